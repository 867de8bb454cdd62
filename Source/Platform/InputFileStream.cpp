/*
 * Reads regular files through a POSIX descriptor that the stream owns. Opening checks the kind and
 * size of the file before the descriptor is stored, and a negative fd_ means that nothing is open.
 * read moves the file position and size leaves it alone, while readAll goes back to the start and
 * reads as many bytes as size reports. failed_ records read and close errors until an open
 * succeeds.
 */
#include "Platform/InputFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace platform {

InputFileStream::InputFileStream() = default;

InputFileStream::~InputFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int InputFileStream::openRegularFile(const std::string& path, struct stat& info) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    int error = 0;
    // Checking the open descriptor, not the path, makes sure that the file examined is the one
    // that will be read. Once it proves regular, O_NONBLOCK is taken off again, as it was needed
    // only for the opening.
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0) return fd;
    ::close(fd);
    // close may change errno, so the saved cause is put back for the caller.
    errno = error;
    return -1;
}

bool InputFileStream::open(const std::string& path, bool /*binary*/) {
    // The old file is given up before the new path is tried, so a failed open leaves the stream
    // closed.
    if (fd_ >= 0) close();
    struct stat info {};
    const int fd = openRegularFile(path, info);
    if (fd < 0) {
        // Nothing there (a missing file, or a file where a folder of its path should
        // be) is for the caller to report.
        if (errno != ENOENT && errno != ENOTDIR)
            VMR_LOG_ERROR("cannot read \"%s\": %s", path.c_str(),
                          errno == EINVAL ? "not a regular file" : std::strerror(errno));
        return false;
    }
    // The cast also turns a negative size into a huge one, which is then refused.
    if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
        ::close(fd);
        VMR_LOG_ERROR("cannot read \"%s\": %lld bytes, more than the %llu a file may have", path.c_str(),
                      static_cast<long long>(info.st_size), static_cast<unsigned long long>(kMaxFileSize));
        return false;
    }
    fd_ = fd;
    failed_ = false;
    return true;
}

bool InputFileStream::close() {
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    const bool closed = ::close(fd_) == 0;
    // Forgotten even when close failed: Linux has released the number by then, and a second close
    // could hit a descriptor opened elsewhere since.
    fd_ = -1;
    if (!closed) failed_ = true;
    return closed;
}

size_t InputFileStream::read(void* buffer, size_t count) {
    if (fd_ < 0) return 0;
    char* at = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // One call may return fewer bytes than asked, so the loop goes on until count is reached,
        // the file ends or an error occurs. An interrupted call is repeated.
        const ssize_t n = ::read(fd_, at + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t InputFileStream::size() {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<size_t>(info.st_size);
}

template <typename Buffer> bool InputFileStream::readAllInto(Buffer& out) {
    const size_t length = size();
    // size also gives 0 for a closed stream, so fd_ is tested separately from an empty file. The
    // limit is checked again because the file may have grown since it was opened.
    if (fd_ < 0 || length > kMaxFileSize || ::lseek(fd_, 0, SEEK_SET) != 0) {
        out.clear();
        return false;
    }
    out.resize(length);
    const size_t got = length > 0 ? read(out.data(), length) : 0;
    // A file that shrank since it was measured gives what it still holds, as a failure.
    if (got < length) {
        out.resize(got);
        return false;
    }
    return !failed_;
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
