/*
 * Creates the folder if it is missing, then judges what actually stands at the path, so a folder
 * left from before passes the same checks as a new one.
 */
#include "Platform/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Logger.h"

namespace platform {

bool PrivateFolder::ensure(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        VMR_LOG_ERROR("private folder refused, not an absolute path: %s", path.c_str());
        return false;
    }
    std::error_code ec;
    // Parents get the default mode, not 0700; an error here is not read, since the mkdir below
    // then fails and reports it.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(parent, ec);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        VMR_LOG_ERROR("private folder not created: %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // lstat describes a link itself; stat would follow it and the link test could never match.
    if (::lstat(path.c_str(), &info) != 0) {
        VMR_LOG_ERROR("private folder not found: %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* refusal = nullptr;
    if (S_ISLNK(info.st_mode))
        refusal = "a symbolic link";
    else if (!S_ISDIR(info.st_mode))
        refusal = "not a folder";
    else if (info.st_uid != ::geteuid())
        refusal = "owned by another user";
    else if (info.st_mode & (S_IWGRP | S_IWOTH))
        refusal = "writable by other users";
    if (refusal) {
        VMR_LOG_ERROR("private folder refused, %s: %s", refusal, path.c_str());
        return false;
    }
    // Only read, execute or special bits can still differ here: 0755 becomes 0700, while 0775 was
    // already refused above.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
        VMR_LOG_ERROR("private folder mode not set: %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace platform
