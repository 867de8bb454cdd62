#include "Platform/CompressedFrame.h"

#include <fstream>
#include <new>

#include <zlib.h>

#include "Platform/Logger.h"

namespace platform {

namespace {

void putLittleEndian32(std::uint32_t value, char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

std::uint32_t getLittleEndian32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

} // namespace

bool CompressedFrame::encode(std::string_view payload, std::string* frame) {
    if (payload.size() > kMaxUncompressedSize) {
        VMR_LOG_ERROR("Can't compress %zu bytes: more than the %u bytes a compressed file may hold.",
                      payload.size(), kMaxUncompressedSize);
        return false;
    }
    uLongf compressedSize = compressBound(static_cast<uLong>(payload.size()));
    frame->assign(kHeaderSize + compressedSize, '\0');
    // The default zlib window (2^15 bytes) and header: method 8, a zlib stream any reader
    // of the format can inflate.
    const int status = compress2(reinterpret_cast<Bytef*>(frame->data() + kHeaderSize), &compressedSize,
                                 reinterpret_cast<const Bytef*>(payload.data()),
                                 static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK) {
        VMR_LOG_ERROR("Can't compress %zu bytes, zlib error %d.", payload.size(), status);
        frame->clear();
        return false;
    }
    frame->resize(kHeaderSize + compressedSize);
    putLittleEndian32(static_cast<std::uint32_t>(payload.size()), frame->data());
    putLittleEndian32(static_cast<std::uint32_t>(compressedSize), frame->data() + 4);
    return true;
}

CompressedFrame::Header CompressedFrame::parseHeader(const unsigned char* bytes) {
    return {getLittleEndian32(bytes), getLittleEndian32(bytes + 4)};
}

bool CompressedFrame::checkHeader(const Header& header, std::size_t available, const std::string& fileName) {
    if (header.compressedSize > available) {
        VMR_LOG_ERROR("Compressed file \"%s\" declares %u compressed bytes but holds only %zu.",
                      fileName.c_str(), header.compressedSize, available);
        return false;
    }
    if (header.uncompressedSize > kMaxUncompressedSize) {
        VMR_LOG_ERROR("Compressed file \"%s\" declares %u uncompressed bytes, more than the %u allowed.",
                      fileName.c_str(), header.uncompressedSize, kMaxUncompressedSize);
        return false;
    }
    return true;
}

bool CompressedFrame::inflate(const Header& header, std::string_view stream, const std::string& fileName,
                              std::string* payload) {
    if (!stream.empty() && (static_cast<unsigned char>(stream[0]) & 0x0fu) == kMethodLzham) {
        VMR_LOG_ERROR("Compressed file \"%s\" holds an LZHAM stream, which this build can't decode.",
                      fileName.c_str());
        return false;
    }
    payload->assign(header.uncompressedSize, '\0');
    uLongf produced = header.uncompressedSize;
    uLong consumed = static_cast<uLong>(stream.size());
    // One call, as the format was designed for: capacity N in, produced length out.
    const int status = uncompress2(reinterpret_cast<Bytef*>(payload->data()), &produced,
                                   reinterpret_cast<const Bytef*>(stream.data()), &consumed);
    if (status != Z_OK) {
        // Names the codec this framing had before zlib, with its odd "! on": kept as written, tests and logs
        // rely on it.
        VMR_LOG_ERROR("lzham uncompress failed! on file \"%s\" with error %d", fileName.c_str(), status);
        payload->clear();
        return false;
    }
    payload->resize(produced);
    return true;
}

bool CompressedFrame::decode(std::string_view frame, const std::string& fileName, std::string* payload) {
    if (frame.size() < kHeaderSize) {
        VMR_LOG_ERROR("Compressed file \"%s\" is too short for its header.", fileName.c_str());
        return false;
    }
    const Header header = parseHeader(reinterpret_cast<const unsigned char*>(frame.data()));
    if (!checkHeader(header, frame.size() - kHeaderSize, fileName)) return false;
    return inflate(header, frame.substr(kHeaderSize, header.compressedSize), fileName, payload);
}

bool CompressedFrame::readFile(const std::string& path, std::string* payload) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff fileSize = in.tellg();
    unsigned char headerBytes[kHeaderSize];
    if (fileSize < static_cast<std::streamoff>(kHeaderSize) || !in.seekg(0) ||
        !in.read(reinterpret_cast<char*>(headerBytes), kHeaderSize)) {
        VMR_LOG_ERROR("Compressed file \"%s\" is too short for its header.", path.c_str());
        return false;
    }
    const Header header = parseHeader(headerBytes);
    if (!checkHeader(header, static_cast<std::size_t>(fileSize) - kHeaderSize, path)) return false;
    std::string stream(header.compressedSize, '\0');
    if (!in.read(stream.data(), header.compressedSize)) {
        VMR_LOG_ERROR("Can't read compressed file \"%s\".", path.c_str());
        return false;
    }
    return inflate(header, stream, path, payload);
}

} // namespace platform
