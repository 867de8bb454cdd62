#include "Platform/CloudRecordLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Platform/CloudRecordJson.h"

namespace platform {

namespace {

constexpr std::size_t kMaxLockSize = 1024;

// The whole content of a file, opened without following a link; none when it cannot be
// read (gone, a link, too large).
std::optional<std::string> readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content(kMaxLockSize + 1, '\0');
    size_t size = 0;
    while (size < content.size()) {
        const ssize_t n = ::read(fd, content.data() + size, content.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += size_t(n);
    }
    ::close(fd);
    if (size > kMaxLockSize) return std::nullopt;
    content.resize(size);
    return content;
}

// What a lock file holds, to compare before and after a take-over: its content, a mark
// for a lock that exists but cannot be read (a link, a folder), none when it is gone.
std::optional<std::string> snapshot(const std::string& path) {
    if (std::optional<std::string> content = readSmallFile(path)) return content;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return std::string("\0unreadable lock", 16);
}

bool writeAllAt(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
        offset += n;
    }
    return true;
}

// One "key value" line; advances `content` past it.
bool takeLine(std::string_view& content, std::string_view key, std::string_view& value) {
    const size_t end = content.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(end + 1);
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
        return false;
    value = line.substr(key.size() + 1);
    return !value.empty();
}

bool parseNumber(std::string_view text, int64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || value > (INT64_MAX - 9) / 10) return false;
        value = value * 10 + (text[i] - '0');
    }
    out = text[0] == '-' ? -value : value;
    return true;
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

std::string cleanHost(std::string_view host) {
    std::string out;
    for (char c : host.substr(0, 255)) out += isHostCharacter(c) ? c : '_';
    return out.empty() ? "localhost" : out;
}

bool processRuns(int64_t pid) {
    if (pid <= 0 || pid > INT32_MAX) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

CloudRecordLock::CloudRecordLock(std::string folder, std::string host, TimeSource clock)
    : folder_(std::move(folder)), path_(folder_ + "/" + kFileName), clock_(std::move(clock)) {
    self_.host = cleanHost(host);
    self_.pid = ::getpid();
    self_.token = CloudRecordJson::newChangeTag();
}

CloudRecordLock::~CloudRecordLock() {
    release();
}

std::string CloudRecordLock::localHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return cleanHost(name);
}

std::string CloudRecordLock::format(const Holder& holder) {
    // Fixed widths, so a refresh rewrites the file in place at the same length.
    char numbers[64];
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(holder.time.time_since_epoch()).count();
    std::snprintf(numbers, sizeof numbers, "pid %010lld\ntime %020lld\n", static_cast<long long>(holder.pid),
                  static_cast<long long>(nanoseconds));
    return "host " + holder.host + "\n" + numbers + "token " + holder.token + "\n";
}

std::optional<CloudRecordLock::Holder> CloudRecordLock::parse(std::string_view content) {
    Holder holder;
    std::string_view host, pid, time, token;
    int64_t nanoseconds = 0;
    if (!takeLine(content, "host", host) || !takeLine(content, "pid", pid) ||
        !takeLine(content, "time", time) || !takeLine(content, "token", token) || !content.empty())
        return std::nullopt;
    if (!parseNumber(pid, holder.pid) || !parseNumber(time, nanoseconds)) return std::nullopt;
    if (!CloudRecordJson::isValidChangeTag(token)) return std::nullopt;
    holder.host = std::string(host);
    holder.time = CloudRecord::Date(std::chrono::nanoseconds(nanoseconds));
    holder.token = std::string(token);
    return holder;
}

CloudRecordLock::Create CloudRecordLock::tryCreate(std::string& error) {
    self_.time = clock_();
    const std::string content = format(self_);
    const std::string temporary = folder_ + "/" + kFileName + ".new-" + self_.token;
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ENOENT) return Create::FolderMissing;
        error = std::string("cannot create the lock: ") + std::strerror(errno);
        return Create::Failed;
    }
    if (!writeAllAt(fd, content)) {
        error = std::string("cannot write the lock: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return Create::Failed;
    }
    const bool linked = ::link(temporary.c_str(), path_.c_str()) == 0;
    int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        fd_ = fd;
        lastRefresh_ = self_.time;
        return Create::Created;
    }
    ::close(fd);
    if (linkError == EPERM || linkError == ENOSYS || linkError == EOPNOTSUPP) {
        // No hard links on this file system: create the lock itself exclusively.
        const int direct = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (direct >= 0) {
            if (writeAllAt(direct, content)) {
                fd_ = direct;
                lastRefresh_ = self_.time;
                return Create::Created;
            }
            linkError = errno;
            ::close(direct);
            ::unlink(path_.c_str());
            error = std::string("cannot write the lock: ") + std::strerror(linkError);
            return Create::Failed;
        }
        linkError = errno;
    }
    if (linkError == EEXIST) return Create::Exists;
    if (linkError == ENOENT) return Create::FolderMissing;
    error = std::string("cannot create the lock: ") + std::strerror(linkError);
    return Create::Failed;
}

bool CloudRecordLock::holderIsGone(const std::optional<Holder>& holder) const {
    return holder && holder->host == self_.host && !processRuns(holder->pid);
}

void CloudRecordLock::takeOver(const std::string& observed) {
    // Move the lock aside, then make sure it is the one judged stale: a lock refreshed or
    // replaced in between is put back (unless yet another one appeared meanwhile, whose
    // holder wins and whose predecessor then finds its lock gone).
    const std::string aside = folder_ + "/" + kFileName + ".stale-" + CloudRecordJson::newChangeTag();
    if (::rename(path_.c_str(), aside.c_str()) != 0) return;
    const std::optional<std::string> moved = snapshot(aside);
    if (moved && *moved != observed) ::link(aside.c_str(), path_.c_str());
    ::unlink(aside.c_str());
}

std::string CloudRecordLock::acquire(std::chrono::milliseconds waitLimit) {
    if (held_) return {};
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    auto pause = std::chrono::milliseconds(1);
    std::optional<Holder> holder;
    std::optional<std::string> watched; // the lock's content as last seen, and since when
    CloudRecord::Date watchedSince;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && std::chrono::steady_clock::now() >= deadline) {
            if (!holder) return "the record is locked";
            return "the record is locked by process " + std::to_string(holder->pid) + " of " + holder->host;
        }
        // Quick retries (a lock released or taken over meanwhile) turn into waits when they
        // keep failing, so that a lock that cannot be moved never makes this spin.
        if (attempt > 8) {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
        std::string error;
        switch (tryCreate(error)) {
        case Create::Created:
            held_ = true;
            return {};
        case Create::Failed:
            return error;
        case Create::FolderMissing:
            // A deletion may remove the record's folder between our attempts.
            if (::mkdir(folder_.c_str(), 0700) == 0)
                syncFolder(folder_.substr(0, folder_.rfind('/')));
            else if (errno != EEXIST)
                return std::string("cannot create the record folder: ") + std::strerror(errno);
            continue;
        case Create::Exists:
            break;
        }
        const std::optional<std::string> content = snapshot(path_);
        if (!content) continue; // released meanwhile
        holder = parse(*content);
        // The lock's age is how long this waiter has seen it unchanged, by its own clock:
        // the time written in it comes from another machine's clock, which may be far off.
        const CloudRecord::Date now = clock_();
        if (!watched || *watched != *content) {
            watched = *content;
            watchedSince = now;
        }
        if (holderIsGone(holder) || now - watchedSince >= kTakeOverAge) {
            takeOver(*content);
            watched.reset();
            continue;
        }
        attempt = std::max(attempt, 8); // a live holder: wait from now on
    }
}

void CloudRecordLock::refresh(bool force) {
    if (!held_ || fd_ < 0) return;
    const CloudRecord::Date now = clock_();
    if (!force && now - lastRefresh_ < kRefreshInterval) return;
    self_.time = now;
    lastRefresh_ = now;
    // Our own file, even when it was taken over meanwhile: writing it then is harmless.
    writeAllAt(fd_, format(self_));
}

bool CloudRecordLock::isStillOurs() const {
    if (!held_) return false;
    const std::optional<std::string> content = readSmallFile(path_);
    if (!content) return false;
    const std::optional<Holder> holder = parse(*content);
    return holder && holder->token == self_.token;
}

void CloudRecordLock::release() {
    if (held_ && isStillOurs()) ::unlink(path_.c_str());
    held_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace platform
