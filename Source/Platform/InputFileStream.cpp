#include "Platform/InputFileStream.h"

#include <fstream>

#include "Platform/FileHelper.h"

namespace platform {

InputFileStream::InputFileStream() : stream_(std::make_unique<std::ifstream>()) {}

InputFileStream::~InputFileStream() = default;

bool InputFileStream::open(const std::string& path, bool binary) {
    if (stream_->is_open()) stream_->close();
    stream_->open(path, binary ? std::ios::in | std::ios::binary : std::ios::in);
    if (stream_->is_open()) stream_->clear();
    return stream_->is_open();
}

bool InputFileStream::close() {
    // Through the buffer, so that the result is the close's own and not an earlier
    // end-of-file or read failure.
    const bool closed = stream_->rdbuf()->close() != nullptr;
    if (!closed) stream_->setstate(std::ios::failbit);
    return closed;
}

size_t InputFileStream::read(void* buffer, size_t count) {
    stream_->read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<size_t>(stream_->gcount());
}

size_t InputFileStream::size() {
    // A read that reached the end leaves eofbit and failbit set, which would make the
    // seeks fail; a broken stream (badbit) stays broken.
    stream_->clear(stream_->rdstate() & std::ios::badbit);
    const std::streampos position = stream_->tellg();
    if (position < 0) return 0;
    stream_->seekg(0, std::ios::beg);
    const std::streampos start = stream_->tellg();
    stream_->seekg(0, std::ios::end);
    const std::streampos end = stream_->tellg();
    stream_->seekg(position);
    if (start < 0 || end < start) return 0;
    return static_cast<size_t>(end - start);
}

template <typename Buffer> bool InputFileStream::readAllInto(Buffer& out) {
    const size_t length = size();
    out.resize(length);
    stream_->seekg(0, std::ios::beg);
    if (length > 0) stream_->read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(length));
    return !stream_->fail() && !stream_->bad();
}

bool InputFileStream::readAll(std::string& out) {
    return readAllInto(out);
}

bool InputFileStream::readAll(std::vector<uint8_t>& out) {
    return readAllInto(out);
}

bool InputFileStream::exists(const std::string& path) {
    return FileHelper::exists(path);
}

} // namespace platform
