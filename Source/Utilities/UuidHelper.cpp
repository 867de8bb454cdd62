#include "Utilities/UuidHelper.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Platform/Logger.h"

namespace utilities {

namespace {

// Reads exactly `size` bytes; retries interrupted and partial reads. False on an error or
// when the device ends early (a device that ends must not make the caller spin).
bool readExactly(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string UuidHelper::generate() {
    return generateFrom("/dev/urandom");
}

std::string UuidHelper::generateFrom(const char* devicePath) {
    int fd;
    do {
        fd = ::open(devicePath, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int error = errno;
        VMR_LOG_ERROR("open %s: %s (%d)", devicePath, std::strerror(error), error);
        return {};
    }
    uint8_t bytes[16];
    bool ok = readExactly(fd, bytes, sizeof bytes);
    int error = errno;
    ::close(fd);
    if (!ok) {
        VMR_LOG_ERROR("read: %s (%d)", std::strerror(error), error);
        return {};
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 10

    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace utilities
