#include "Platform/AtomicFileWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Logger.h"

namespace platform {

namespace {

AtomicFileWriter::BeforeRenameHook g_beforeRename = nullptr;

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool fail(const std::string& path, const char* step, int error) {
    VMR_LOG_ERROR("cannot write %s (%s): %s", path.c_str(), step, std::strerror(error));
    return false;
}

} // namespace

bool AtomicFileWriter::write(const std::string& path, std::string_view bytes, mode_t mode) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return fail(path, "create folder", ec.value());

    std::string temporary = path + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(path, "create", errno);
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(path, "write", error);
    }
    if (g_beforeRename) g_beforeRename(temporary.c_str());
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return fail(path, "rename", error);
    }
    syncFolder(folder);
    return true;
}

void AtomicFileWriter::setBeforeRenameHook(BeforeRenameHook hook) {
    g_beforeRename = hook;
}

} // namespace platform
