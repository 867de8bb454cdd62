#pragma once
// The lock that makes a record's check-and-save (and its deletion) one step for every
// process on every machine that shares the cloud folder: a file ".lock" in the record's
// folder, created exclusively, that names its holder (host, process, time of its last
// refresh, and a random token).
//
// A lock is taken over at once when its holder is a process of this host that no longer
// runs, otherwise once the waiter has seen it unchanged for kTakeOverAge by its own
// clock. The holder rewrites its time every kRefreshInterval while it works, which
// changes the file, so only a dead or stalled holder's lock stands still that long.
// (Comparing the written time with the waiter's clock instead would let a machine whose
// clock runs ahead take live locks at once.) A lock that names no holder (damaged, a
// link) is judged the same way. A take-over moves the old file aside and checks it is
// still the file it judged, so a live holder's lock is never removed by mistake. The
// holder checks ownership (isStillOurs) just before it commits: a holder whose lock was
// taken over must give up.
//
// The lock file appears complete: it is written under a temporary name and hard-linked
// into place (link fails when the lock exists); where the file system has no hard links
// it is created with O_CREAT|O_EXCL instead.
//
// One object per acquisition, used by one thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CloudRecord.h"

namespace platform {

class CloudRecordLock {
public:
    static constexpr const char* kFileName = ".lock";
    static constexpr auto kTakeOverAge = std::chrono::seconds(30);
    static constexpr auto kRefreshInterval = std::chrono::seconds(5);

    using TimeSource = std::function<CloudRecord::Date()>;

    struct Holder {
        std::string host;
        int64_t pid = 0;
        CloudRecord::Date time;
        std::string token;
    };

    // A lock on the record folder `folder` (created 0700 when missing; its parent must
    // exist), for a holder on `host`, timed by `clock`.
    CloudRecordLock(std::string folder, std::string host, TimeSource clock);
    ~CloudRecordLock(); // releases the lock if held
    CloudRecordLock(const CloudRecordLock&) = delete;
    CloudRecordLock& operator=(const CloudRecordLock&) = delete;

    // Waits until the lock is ours, at most `waitLimit` of real time (a stalled holder's
    // lock is taken over only when the limit exceeds kTakeOverAge). An empty text on
    // success; otherwise why not (the system's text, or who holds the lock).
    std::string acquire(std::chrono::milliseconds waitLimit);
    // Writes the current time into the lock when kRefreshInterval has passed since the
    // last write (always when `force`).
    void refresh(bool force = false);
    // True while the lock file is still the one this object created.
    bool isStillOurs() const;
    // Removes the lock file if it is still ours.
    void release();

    const std::string& path() const { return path_; }

    // The holder named by a lock file's content; none when it does not parse.
    static std::optional<Holder> parse(std::string_view content);
    static std::string format(const Holder& holder);
    // This machine's host name, reduced to letters, digits, '.', '-' and '_'.
    static std::string localHostName();

private:
    enum class Create { Created, Exists, FolderMissing, Failed };
    Create tryCreate(std::string& error);
    bool holderIsGone(const std::optional<Holder>& holder) const;
    void takeOver(const std::string& observed);

    std::string folder_;
    std::string path_;
    TimeSource clock_;
    Holder self_;
    int fd_ = -1; // our lock file, open for refreshes
    bool held_ = false;
    CloudRecord::Date lastRefresh_;
};

} // namespace platform
