/*
 * Replaces a file in one step: the bytes go to a temporary in the target's folder, which is
 * synced, closed and renamed over the target, so readers meet the old content or the new, not a
 * mixture. write runs create, writeAll and commit in that order, and a failure in one of them
 * leaves the target alone while discard removes the temporary. These steps report their cause
 * through errno, which discard preserves. A process that dies midway leaves its temporary behind
 * for removeStaleTemporaries to find by name.
 */
#include "Platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Platform/Logger.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

AtomicFileWriter::BeforeRenameHook g_beforeRename = nullptr;
AtomicFileWriter::SyncFunction g_sync = nullptr;

constexpr char kMarker[] = ".velmora-tmp-";
constexpr size_t kRandomLength = 6; // the XXXXXX of mkostemp

std::string folderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Makes a rename in the folder durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    AtomicFileWriter::sync(fd);
    ::close(fd);
}

bool fail(const std::string& path, const char* step, int error) {
    VMR_LOG_ERROR("cannot write %s (%s): %s", path.c_str(), step, std::strerror(error));
    return false;
}

} // namespace

// For the target a.json, .a.json.velmora-tmp-x7Qp2Z matches: 1 + 6 + 13 + 6 = 26 characters.
// Checking the length first keeps the later offsets in range.
bool AtomicFileWriter::isTemporaryOf(const std::string& fileName, const std::string& targetName) {
    const size_t markerLength = sizeof kMarker - 1;
    if (targetName.empty() || fileName.size() != 1 + targetName.size() + markerLength + kRandomLength)
        return false;
    if (fileName[0] != '.' || fileName.compare(1, targetName.size(), targetName) != 0 ||
        fileName.compare(1 + targetName.size(), markerLength, kMarker) != 0)
        return false;
    return std::all_of(fileName.end() - kRandomLength, fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A temporary still being written matches too, so call this while no write to the same path is
// under way.
int AtomicFileWriter::removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string targetName = target.filename().string();
    if (targetName.empty()) return 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Collected first and removed afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which the loop tests: one unreadable entry must not end the scan.
        std::error_code typeError;
        if (isTemporaryOf(it->path().filename().string(), targetName) && it->is_regular_file(typeError))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& file : stale) {
        if (!fs::remove(file, ec)) continue;
        ++removed;
        VMR_LOG_INFO("Removed \"%s\", left by an interrupted write", file.c_str());
    }
    return removed;
}

AtomicFileWriter::Temporary::~Temporary() {
    discard();
}

bool AtomicFileWriter::Temporary::create(const std::string& target, mode_t mode) {
    discard();
    const fs::path targetPath(target);
    const std::string folder = folderOf(target);
    // The temporary shares the target's folder because rename works only within one file system.
    // mkostemp replaces the X characters in place, so pattern then holds the real name.
    std::string pattern = (folder.empty() ? std::string() : folder + "/") + "." +
                          targetPath.filename().string() + kMarker + std::string(kRandomLength, 'X');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    target_ = target;
    path_ = std::move(pattern);
    fd_ = fd;
    // mkostemp creates the file readable and writable by its owner only; fchmod sets the requested
    // mode, unaffected by the umask.
    if (::fchmod(fd_, mode) != 0) {
        const int error = errno;
        discard();
        errno = error;
        return false;
    }
    return true;
}

// A write may take fewer bytes than offered: if 4 of 10 are taken, the loop goes on with the
// remaining 6.
bool AtomicFileWriter::Temporary::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so the caller is given a cause here.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool AtomicFileWriter::Temporary::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content. The error is saved at once because close may overwrite errno.
    bool ok = sync(fd_) == 0;
    int error = errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Cleared even when close failed, so that discard does not close the same descriptor number
    // again.
    fd_ = -1;
    if (ok) {
        if (g_beforeRename) g_beforeRename(path_.c_str());
        ok = ::rename(path_.c_str(), target_.c_str()) == 0;
        error = errno;
    }
    if (!ok) {
        discard();
        errno = error;
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it stops the destructor from
    // unlinking that path.
    path_.clear();
    syncFolder(folderOf(target_));
    return true;
}

void AtomicFileWriter::Temporary::discard() {
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    errno = error;
}

bool AtomicFileWriter::write(const std::string& path, std::string_view bytes, mode_t mode) {
    const std::string folder = folderOf(path);
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) return fail(path, "create folder", ec.value());

    Temporary temporary;
    if (!temporary.create(path, mode)) return fail(path, "create", errno);
    if (!temporary.writeAll(bytes)) return fail(path, "write", errno);
    if (!temporary.commit()) return fail(path, "commit", errno);
    return true;
}

void AtomicFileWriter::setBeforeRenameHook(BeforeRenameHook hook) {
    g_beforeRename = hook;
}

// Used for both the file and its folder, so a replacement function sees two calls in a successful
// commit if the folder can be opened.
int AtomicFileWriter::sync(int fd) {
    return g_sync != nullptr ? g_sync(fd) : ::fsync(fd);
}

void AtomicFileWriter::setSyncFunction(SyncFunction function) {
    g_sync = function;
}

} // namespace platform
