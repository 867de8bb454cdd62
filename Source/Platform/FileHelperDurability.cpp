// The durability helpers of FileHelper: flushing files and folders to the disk, and
// second names of files (hard links) that a writer keeps as its backup.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace platform {

namespace {

bool syncPath(const std::string& path, int flags, const char* operation) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        VMR_LOG_ERROR("%s failed for '%s': %s", operation, path.c_str(), std::strerror(errno));
        return false;
    }
    int result = 0;
    do {
        result = AtomicFileWriter::sync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        VMR_LOG_ERROR("%s failed for '%s': %s", operation, path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

} // namespace

bool FileHelper::syncFile(const std::string& path) {
    return syncPath(path, O_RDONLY, "syncFile");
}

bool FileHelper::syncFolder(const std::string& folder) {
    return syncPath(folder, O_RDONLY | O_DIRECTORY, "syncFolder");
}

bool FileHelper::linkOrCopyFile(const std::string& source, const std::string& target) {
    if (::link(source.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    // Links refused by the file system (FAT and some network shares) or across devices:
    // a copy holds the same bytes. Any other failure is the caller's to hear about.
    if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOTSUP && error != EOPNOTSUPP) {
        VMR_LOG_ERROR("linkOrCopyFile failed '%s' -> '%s': %s", source.c_str(), target.c_str(),
                      std::strerror(error));
        return false;
    }
    return copyFile(source, target);
}

} // namespace platform
