#pragma once
// The cloud database that projects are mirrored to, kept in a folder that every machine
// of the user sees: one sub-folder per record type, one folder per record inside it.
//
//   <folder>/<recordType>/<recordName>/record.json           the fields, the server
//                                                             date, the change tag
//   <folder>/<recordType>/<recordName>/asset-<tag>.vmra      the asset of that save
//   <folder>/<recordType>/<recordName>/.lock                 while a save or delete runs
//
// Operations: the account status, a query by pages continued by cursor, fetch, save
// (checked against the change tag the record was fetched with) and delete. Each is a
// plain synchronous function, and has an asynchronous form that runs it on the store's
// one worker thread and posts its completion to the main-thread queue, where it runs
// when the queue is pumped.
//
// Supported setup: one folder that every machine sees at once, with its renames and
// exclusive creation (a local disk, NFS, SMB, sshfs). A folder copied between machines
// by a replicating tool (file-sync services, cloud-drive clients) is not supported: the
// tool's conflict copies are not read, and the record locks mean nothing there.
//
// The folder holds one user's data: files are created 0600 and folders 0700. Record
// types and names become paths only through platform::containedPath.
//
// Threads: the synchronous forms may run on any thread. The query's WARNING of a
// skipped record is the store's only log line; the asynchronous forms carry it to the
// main thread and log it there. Setters of the folder and of the handlers are for the
// owning (main) thread. Destroying the store waits for the operations already started;
// their completions are still posted.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "Platform/CloudRecord.h"
#include "Platform/CloudResult.h"

namespace platform {

class MainThreadQueue;
class UserDefaults;

enum class CloudAccountStatus {
    Available,   // the folder is set, is a folder, and can be written
    NoAccount,   // no folder is set
    Unavailable, // the folder is missing, not a folder, or read-only
};
// "available", "no account", "unavailable".
const char* cloudAccountStatusText(CloudAccountStatus status);

// Where a query continues: after the record of that name (names sort byte-wise).
struct CloudQueryCursor {
    std::string recordType;
    std::string afterName;
    bool operator==(const CloudQueryCursor& other) const = default;
};

struct CloudQueryPage {
    std::vector<CloudRecord> records;       // in name order
    std::optional<CloudQueryCursor> cursor; // set while more records remain
    // Records of `records` that have an asset in the store whose bytes were not read,
    // because the query's asset filter said the caller does not need them.
    std::vector<std::string> assetsLeftOut;
};

// Asked of each record a query reads, as read without its asset: whether the caller needs
// the asset's bytes. Runs on the store's worker thread in the asynchronous forms, so it
// must only read what it owns (a snapshot taken before the query).
using CloudAssetFilter = std::function<bool(const CloudRecord&)>;

struct CloudRecordStoreOptions {
    // The time of server dates and lock times; the system clock when empty. Server
    // dates are kept as whole nanoseconds.
    std::function<CloudRecord::Date()> clock;
    // This machine's name in locks; the host name when empty.
    std::string hostName;
    // How long a save or delete waits for another holder's lock (real time). A stalled
    // holder's lock is taken over after 30 s of waiting, so keep this above that.
    std::chrono::milliseconds lockWaitLimit{60000};
};

class CloudRecordStore {
public:
    // The user-defaults key of the cloud folder, and the environment variable that
    // overrides it.
    static constexpr const char* kFolderKey = "CloudFolder";
    static constexpr const char* kFolderVariable = "VELMORA_CLOUD_PATH";

    // A store on `folder` (empty: no account); completions go to `queue`.
    CloudRecordStore(std::string folder, MainThreadQueue& queue, CloudRecordStoreOptions options = {});
    ~CloudRecordStore();
    CloudRecordStore(const CloudRecordStore&) = delete;
    CloudRecordStore& operator=(const CloudRecordStore&) = delete;

    // The configured cloud folder: kFolderVariable when set and not empty, else the
    // kFolderKey entry, else empty.
    static std::string folderSetting(const UserDefaults& defaults);

    std::string folder() const;
    // Moves the store to another folder. A different folder is another account: the
    // account-changed handler runs (on this thread) after the change.
    void setFolder(std::string folder);
    // Stores `folder` under kFolderKey, then moves the store to the resulting setting.
    bool changeFolderSetting(UserDefaults& defaults, const std::string& folder);
    // Runs when the folder changes (the caller checks the account again there).
    void setAccountChangedHandler(std::function<void()> handler);

    CloudAccountStatus accountStatus() const;

    // The first page of the records of `recordType`, at most `pageSize` (> 0) of them.
    // A record whose files do not parse is skipped with one WARNING. With `wantsAsset`,
    // the asset of a record it refuses is not read (see CloudQueryPage::assetsLeftOut):
    // a caller that already holds most records spares reading every package.
    CloudResult<CloudQueryPage> query(const std::string& recordType, std::size_t pageSize,
                                      const CloudAssetFilter& wantsAsset = {});
    // The page after `cursor`: every record whose name sorts after the cursor's, so none
    // is repeated or skipped; one added meanwhile is reached when its name sorts after it.
    CloudResult<CloudQueryPage> query(const CloudQueryCursor& cursor, std::size_t pageSize,
                                      const CloudAssetFilter& wantsAsset = {});

    // The record, or "unknown item".
    CloudResult<CloudRecord> fetch(const std::string& recordType, const std::string& recordName);

    // Stores the record and gives it back with its new server date and change tag. The
    // record's change tag must be the stored one (it was fetched, and not saved elsewhere
    // since), and a record without one must not exist yet; otherwise "server record
    // changed" and nothing is replaced. A change tag of a record deleted since gives
    // "unknown item". Leftovers of earlier saves of this record are removed.
    CloudResult<CloudRecord> save(CloudRecord record);

    // Deletes the record, or "unknown item".
    CloudStatus deleteRecord(const std::string& recordType, const std::string& recordName);

    // The asynchronous forms: run on the worker thread, completion on the main thread.
    void accountStatusAsync(std::function<void(CloudAccountStatus)> done);
    void queryAsync(std::string recordType, std::size_t pageSize,
                    std::function<void(CloudResult<CloudQueryPage>)> done, CloudAssetFilter wantsAsset = {});
    void queryAsync(CloudQueryCursor cursor, std::size_t pageSize,
                    std::function<void(CloudResult<CloudQueryPage>)> done, CloudAssetFilter wantsAsset = {});
    void fetchAsync(std::string recordType, std::string recordName,
                    std::function<void(CloudResult<CloudRecord>)> done);
    void saveAsync(CloudRecord record, std::function<void(CloudResult<CloudRecord>)> done);
    void deleteRecordAsync(std::string recordType, std::string recordName,
                           std::function<void(CloudStatus)> done);

    // For tests: runs inside a save once the new asset is on the disk, just before the
    // lock is checked and record.json replaced. Set it before saves start.
    void setBeforeCommitHook(std::function<void()> hook);

private:
    struct Paths; // the checked folders of one record type (and record)

    CloudResult<CloudQueryPage> queryPage(const std::string& recordType, const std::string& afterName,
                                          std::size_t pageSize, const CloudAssetFilter& wantsAsset,
                                          std::vector<std::string>& warnings);
    bool listNames(const std::string& typeFolder, const std::string& afterName, std::size_t limit,
                   std::vector<std::string>& names, bool& more, int& error);
    CloudResult<CloudRecord> saveRecord(CloudRecord record);
    CloudStatus removeRecord(const std::string& recordType, const std::string& recordName);
    CloudStatus resolve(const std::string& recordType, const std::string* recordName, bool create,
                        Paths& paths);
    CloudRecord::Date now() const;

    void run(std::function<void()> job);
    void workerLoop();

    MainThreadQueue& queue_;
    CloudRecordStoreOptions options_;
    std::string host_;

    mutable std::mutex folderMutex_;
    std::string folder_;
    std::function<void()> accountChanged_;
    std::function<void()> beforeCommit_;

    // The names a query listed beyond its page, kept for the next page while the type
    // folder is unchanged (see listNames).
    struct Listing {
        std::string folder;
        std::string afterName;
        std::vector<std::string> names; // sorted, all after afterName
        bool more = false;              // other names sort after the last of them
        struct timespec modified {};
        struct timespec changed {};
        nlink_t links = 0;
        ino_t inode = 0;
    };
    std::mutex listingMutex_;
    Listing listing_;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace platform
