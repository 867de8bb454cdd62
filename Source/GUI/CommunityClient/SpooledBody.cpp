/*
 * Spools a multipart form to a file on disk and sees that the file goes away again. Writing makes
 * sure of the folder, creates a uniquely named file and streams the form into it piece by piece,
 * while the returned object owns the file and deletes it when destroyed. The process id in the
 * name links the two halves: a later run reads it back to tell leftovers of ended processes from
 * files still in use.
 */
#include "GUI/CommunityClient/SpooledBody.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/MultipartForm.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/PrivateFolder.h"

namespace community {

namespace {

constexpr const char* kSpoolPrefix = "body-";
constexpr const char* kSpoolSuffix = ".part";

// Two 32-bit values as eight hex digits each make 16 characters, and the 17th place holds the
// terminating zero.
std::string randomSpoolName() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

// The process id in a body file's name, or 0 for a name of another kind.
pid_t spoolOwnerOf(const std::string& name) {
    const std::string prefix = kSpoolPrefix;
    const std::string suffix = kSpoolSuffix;
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    // In "body-1234-ab.part" the search starts at 5 and finds the dash at 9, which leaves "1234".
    // At most nine digits are accepted, so the number fits a 32-bit pid and std::stol cannot
    // overflow.
    const size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
    const std::string digits = name.substr(prefix.size(), dash - prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// One write may take only part of the bytes, so the loop drops what was taken and goes on; a call
// interrupted by a signal is simply repeated.
bool writeSpoolPiece(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

std::string SpooledBody::folderOf(const ClientServices& services) {
    if (!services.transferFolder.empty()) return services.transferFolder;
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (!facade) return std::string();
    const std::string caches = facade->getCachesPath();
    return caches.empty() ? std::string() : caches + "/community-transfers";
}

std::unique_ptr<SpooledBody> SpooledBody::write(const std::string& folder, MultipartForm& form) {
    if (folder.empty() || !platform::PrivateFolder::ensure(folder)) {
        VMR_LOG_ERROR("Community upload not made: no private folder for its body");
        return nullptr;
    }
    const std::string path =
        folder + "/" + kSpoolPrefix + std::to_string(::getpid()) + "-" + randomSpoolName() + kSpoolSuffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        VMR_LOG_ERROR("Community upload not made: its body file cannot be created");
        return nullptr;
    }
    // The owner is made only once the file exists, so that a failed O_EXCL open never deletes a
    // file that was already there. From here on every return without the body removes the file.
    std::unique_ptr<SpooledBody> body(new SpooledBody(path, 0));
    const bool written = form.writeTo([fd, &body](std::string_view piece) {
        body->size_ += piece.size();
        return writeSpoolPiece(fd, piece);
    });
    // Closed even after a failed write, and checked because some file systems report a write error
    // only at close.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        VMR_LOG_ERROR("Community upload not made: its body file cannot be written");
        return nullptr; // the destructor removes what was written
    }
    return body;
}

void SpooledBody::removeStale(const std::string& folder) {
    if (folder.empty()) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = spoolOwnerOf(entry->d_name);
        // Zero means a foreign name, and kill with pid 0 would address the whole process group.
        // Below, signal 0 only probes: just ESRCH proves the process gone, while EPERM means it
        // runs under another user.
        if (owner <= 0 || owner == ::getpid()) continue;
        // A running process may still be sending its file; only a gone one's is stale.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

SpooledBody::~SpooledBody() {
    remove();
}

void SpooledBody::remove() {
    if (removed_) return;
    removed_ = true;
    ::unlink(path_.c_str());
}

} // namespace community
