#include "Platform/CloudRecordStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/CloudRecordFolder.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordLock.h"
#include "Platform/Containment.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/UserDefaults.h"

namespace platform {

const char* cloudErrorText(CloudError error) {
    switch (error) {
    case CloudError::None:
        return "no error";
    case CloudError::UnknownItem:
        return "unknown item";
    case CloudError::ServerRecordChanged:
        return "server record changed";
    case CloudError::InvalidArguments:
        return "invalid arguments";
    case CloudError::IoError:
        return "I/O error";
    }
    return "I/O error";
}

const char* cloudAccountStatusText(CloudAccountStatus status) {
    switch (status) {
    case CloudAccountStatus::Available:
        return "available";
    case CloudAccountStatus::NoAccount:
        return "no account";
    case CloudAccountStatus::Unavailable:
        return "unavailable";
    }
    return "unavailable";
}

namespace {

CloudStatus invalid(std::string why) {
    return CloudStatus::failure(CloudError::InvalidArguments, std::move(why));
}

CloudStatus checkNames(const std::string& recordType, const std::string* recordName) {
    if (!CloudRecord::isValidName(recordType)) return invalid("invalid record type");
    if (recordName && !CloudRecord::isValidName(*recordName)) return invalid("invalid record name");
    return {};
}

// The first `limit` (> 0) names, sorted, of the record folders of a type folder that sort after
// `afterName` (all when it is empty): real folders (not links) with valid record names;
// `more` tells whether other such folders sort after the last of them. A query pages
// through a large folder `limit` records at a time and lists the folder again for each
// page (so that a record added meanwhile is reached), so only the names of the page are
// kept and sorted, not every name of the folder. False with `error` when the folder
// cannot be listed; a missing folder has no records.
bool listRecordNames(const std::string& typeFolder, const std::string& afterName, std::size_t limit,
                     std::vector<std::string>& names, bool& more, int& error) {
    names.clear();
    more = false;
    DIR* dir = ::opendir(typeFolder.c_str());
    if (!dir) {
        error = errno;
        return error == ENOENT;
    }
    const int dirFd = ::dirfd(dir);
    // `names` is a max-heap of the smallest names seen so far while the folder is read.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!CloudRecord::isValidName(entry->d_name)) continue; // also ".", ".." and leftovers
        if (!afterName.empty() && name <= afterName) continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder =
                ::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (!isFolder) continue;
        if (names.size() < limit) {
            names.emplace_back(name);
            std::push_heap(names.begin(), names.end());
            continue;
        }
        more = true;
        if (name >= names.front()) continue;
        std::pop_heap(names.begin(), names.end());
        names.back() = name;
        std::push_heap(names.begin(), names.end());
    }
    ::closedir(dir);
    std::sort_heap(names.begin(), names.end());
    return true;
}

} // namespace

// How many pages a listing reads ahead: a query of N records lists its folder about
// N / (pageSize * kPagesAhead) times instead of N / pageSize.
constexpr std::size_t kPagesAhead = 16;

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct CloudRecordStore::Paths {
    std::string root;
    std::string type;
    std::string record;
};

CloudRecordStore::CloudRecordStore(std::string folder, MainThreadQueue& queue,
                                   CloudRecordStoreOptions options)
    : queue_(queue), options_(std::move(options)), folder_(std::move(folder)) {
    host_ = options_.hostName.empty() ? CloudRecordLock::localHostName() : options_.hostName;
}

CloudRecordStore::~CloudRecordStore() {
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// ---- the folder setting ----

std::string CloudRecordStore::folderSetting(const UserDefaults& defaults) {
    const char* variable = std::getenv(kFolderVariable);
    if (variable && *variable) return variable;
    return defaults.getString(kFolderKey).value_or(std::string());
}

std::string CloudRecordStore::folder() const {
    std::lock_guard<std::mutex> lock(folderMutex_);
    return folder_;
}

void CloudRecordStore::setFolder(std::string folder) {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(folderMutex_);
        if (folder == folder_) return;
        folder_ = std::move(folder);
        handler = accountChanged_;
    }
    if (handler) handler();
}

bool CloudRecordStore::changeFolderSetting(UserDefaults& defaults, const std::string& folder) {
    const bool stored = defaults.set(kFolderKey, folder);
    setFolder(folderSetting(defaults));
    return stored;
}

void CloudRecordStore::setAccountChangedHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(folderMutex_);
    accountChanged_ = std::move(handler);
}

void CloudRecordStore::setBeforeCommitHook(std::function<void()> hook) {
    beforeCommit_ = std::move(hook);
}

CloudRecord::Date CloudRecordStore::now() const {
    const CloudRecord::Date time = options_.clock ? options_.clock() : std::chrono::system_clock::now();
    // Whole nanoseconds, as stored, so a date kept elsewhere compares equal to the record's.
    return CloudRecord::Date(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()));
}

// ---- the operations ----

CloudAccountStatus CloudRecordStore::accountStatus() const {
    const std::string root = folder();
    if (root.empty()) return CloudAccountStatus::NoAccount;
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return CloudAccountStatus::Unavailable;
    if (::access(root.c_str(), W_OK | X_OK) != 0) return CloudAccountStatus::Unavailable;
    return CloudAccountStatus::Available;
}

CloudStatus CloudRecordStore::resolve(const std::string& recordType, const std::string* recordName,
                                      bool create, Paths& paths) {
    paths.root = folder();
    if (paths.root.empty()) return CloudStatus::failure(CloudError::IoError, "no cloud folder is set");
    struct stat info {};
    if (::stat(paths.root.c_str(), &info) != 0)
        return CloudStatus::failure(CloudError::IoError, paths.root + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return CloudStatus::failure(CloudError::IoError, paths.root + ": not a folder");

    const std::optional<std::string> type = containedPath(paths.root, recordType);
    if (!type)
        return CloudStatus::failure(CloudError::IoError, recordType + " leads outside the cloud folder");
    paths.type = *type;
    if (create) {
        if (::mkdir(paths.type.c_str(), 0700) == 0)
            CloudRecordFolder::syncFolder(paths.root);
        else if (errno != EEXIST)
            return CloudStatus::failure(CloudError::IoError, paths.type + ": " + std::strerror(errno));
    }
    if (recordName) {
        const std::optional<std::string> record = containedPath(paths.type, *recordName);
        if (!record)
            return CloudStatus::failure(CloudError::IoError, *recordName + " leads outside the cloud folder");
        paths.record = *record;
    }
    return {};
}

// The names of the next page, as listRecordNames gives them. Each page used to list the
// whole folder again, so a query of a large folder read it once per page; now a listing
// reads several pages ahead and the next page takes its names from there while the type
// folder's status is the one taken before that listing: a record folder made or removed
// since changes its link count and its change and modification times, and the folder is
// listed again. The status is taken before listing, so a change made during the listing
// is seen by the next page.
bool CloudRecordStore::listNames(const std::string& typeFolder, const std::string& afterName,
                                 std::size_t limit, std::vector<std::string>& names, bool& more, int& error) {
    struct stat info {};
    if (::stat(typeFolder.c_str(), &info) != 0) {
        std::lock_guard<std::mutex> lock(listingMutex_);
        listing_ = {};
        return listRecordNames(typeFolder, afterName, limit, names, more, error);
    }
    std::lock_guard<std::mutex> lock(listingMutex_);
    const bool unchanged = listing_.folder == typeFolder && listing_.afterName == afterName &&
                           sameTime(listing_.modified, info.st_mtim) &&
                           sameTime(listing_.changed, info.st_ctim) && listing_.links == info.st_nlink &&
                           listing_.inode == info.st_ino;
    if (!unchanged || (listing_.names.size() < limit && listing_.more)) {
        std::vector<std::string> listed;
        if (!listRecordNames(typeFolder, afterName, limit * kPagesAhead, listed, more, error)) {
            listing_ = {};
            return false;
        }
        listing_ = {typeFolder,   afterName,    std::move(listed), more,
                    info.st_mtim, info.st_ctim, info.st_nlink,     info.st_ino};
    }
    const std::size_t taken = std::min(limit, listing_.names.size());
    names.assign(std::make_move_iterator(listing_.names.begin()),
                 std::make_move_iterator(listing_.names.begin() + std::ptrdiff_t(taken)));
    listing_.names.erase(listing_.names.begin(), listing_.names.begin() + std::ptrdiff_t(taken));
    more = !listing_.names.empty() || listing_.more;
    if (!names.empty()) listing_.afterName = names.back();
    return true;
}

CloudResult<CloudQueryPage> CloudRecordStore::queryPage(const std::string& recordType,
                                                        const std::string& afterName, std::size_t pageSize,
                                                        const CloudAssetFilter& wantsAsset,
                                                        std::vector<std::string>& warnings) {
    if (CloudStatus status = checkNames(recordType, nullptr); !status.ok()) return {status, {}};
    if (!afterName.empty() && !CloudRecord::isValidName(afterName)) return {invalid("invalid cursor"), {}};
    if (pageSize == 0) return {invalid("a page holds at least one record"), {}};
    Paths paths;
    if (CloudStatus status = resolve(recordType, nullptr, false, paths); !status.ok()) return {status, {}};

    // Each name listed gives a record or is skipped; the folder is listed again after the
    // last name taken while skipped names leave the page short.
    std::vector<std::string> names;
    std::string after = afterName;
    CloudQueryPage page;
    for (;;) {
        bool more = false;
        int error = 0;
        if (!listNames(paths.type, after, pageSize - page.records.size(), names, more, error))
            return {CloudStatus::failure(CloudError::IoError, paths.type + ": " + std::strerror(error)), {}};
        for (const std::string& name : names) {
            // Inside the checked type folder without resolving it again (two canonical paths
            // per record were most of a query's cost): a listed name is one component of
            // letters, digits, '-' and '_', and it is still a real folder there, not a link
            // (it may have been listed some pages ago).
            const std::string path = paths.type + "/" + name;
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
            bool assetLeftOut = false;
            CloudResult<CloudRecord> record = CloudRecordFolder(path, recordType, name)
                                                  .read(wantsAsset ? &wantsAsset : nullptr, assetLeftOut);
            if (record.ok()) {
                if (assetLeftOut) page.assetsLeftOut.push_back(name);
                page.records.push_back(std::move(record.value));
            } else if (record.error() != CloudError::UnknownItem) { // a folder being made or deleted
                warnings.push_back(record.status.message());
            }
        }
        if (!more) break;
        after = names.back();
        if (page.records.size() == pageSize) {
            page.cursor = CloudQueryCursor{recordType, after};
            break;
        }
    }
    return {{}, std::move(page)};
}

CloudResult<CloudQueryPage> CloudRecordStore::query(const std::string& recordType, std::size_t pageSize,
                                                    const CloudAssetFilter& wantsAsset) {
    std::vector<std::string> warnings;
    CloudResult<CloudQueryPage> result = queryPage(recordType, {}, pageSize, wantsAsset, warnings);
    for (const std::string& warning : warnings) VMR_LOG_WARNING("cloud record skipped: %s", warning.c_str());
    return result;
}

CloudResult<CloudQueryPage> CloudRecordStore::query(const CloudQueryCursor& cursor, std::size_t pageSize,
                                                    const CloudAssetFilter& wantsAsset) {
    std::vector<std::string> warnings;
    CloudResult<CloudQueryPage> result =
        queryPage(cursor.recordType, cursor.afterName, pageSize, wantsAsset, warnings);
    for (const std::string& warning : warnings) VMR_LOG_WARNING("cloud record skipped: %s", warning.c_str());
    return result;
}

CloudResult<CloudRecord> CloudRecordStore::fetch(const std::string& recordType,
                                                 const std::string& recordName) {
    if (CloudStatus status = checkNames(recordType, &recordName); !status.ok()) return {status, {}};
    Paths paths;
    if (CloudStatus status = resolve(recordType, &recordName, false, paths); !status.ok())
        return {status, {}};
    return CloudRecordFolder(paths.record, recordType, recordName).read();
}

CloudResult<CloudRecord> CloudRecordStore::save(CloudRecord record) {
    return saveRecord(std::move(record));
}

CloudResult<CloudRecord> CloudRecordStore::saveRecord(CloudRecord record) {
    if (const std::string why = record.whyNotStorable(); !why.empty()) return {invalid(why), {}};
    if (!record.changeTag().empty() && !CloudRecordJson::isValidChangeTag(record.changeTag()))
        return {invalid("invalid change tag"), {}};
    Paths paths;
    const std::string& name = record.recordName();
    if (CloudStatus status = resolve(record.recordType(), &name, true, paths); !status.ok())
        return {status, {}};

    CloudRecordLock lock(paths.record, host_, [this] { return now(); });
    if (const std::string error = lock.acquire(options_.lockWaitLimit); !error.empty())
        return {CloudStatus::failure(CloudError::IoError, error), {}};
    const CloudRecordFolder files(paths.record, record.recordType(), name);

    // The check: the stored record must be the one this record was fetched as.
    const CloudResult<CloudRecordJson::Parsed> stored = files.readRecordFile();
    if (stored.error() == CloudError::UnknownItem) {
        if (!record.changeTag().empty())
            return {
                CloudStatus::failure(CloudError::UnknownItem, "the record was deleted since it was fetched"),
                {}};
    } else if (!stored.ok()) {
        return {stored.status, {}};
    } else if (stored.value.record.changeTag() != record.changeTag()) {
        return {CloudStatus::failure(CloudError::ServerRecordChanged, record.changeTag().empty()
                                                                          ? "the record exists"
                                                                          : "the record was saved elsewhere"),
                {}};
    }

    const std::string tag = CloudRecordJson::newChangeTag();
    record.setServerState(tag, now());
    std::string assetFile;
    for (const auto& entry : record.fields()) {
        if (entry.second.type != CloudFieldType::Asset) continue;
        assetFile = CloudRecordJson::assetFileName(tag);
        if (CloudStatus status = files.writeAsset(tag, entry.second.value, [&lock] { lock.refresh(); });
            !status.ok())
            return {status, {}};
    }

    if (beforeCommit_) beforeCommit_();
    // A holder that stalled past the take-over age has lost the record to another save.
    if (!lock.isStillOurs()) {
        if (!assetFile.empty()) files.removeFile(assetFile);
        return {CloudStatus::failure(CloudError::ServerRecordChanged, "the record's lock was taken over"),
                {}};
    }
    if (CloudStatus status = files.writeRecordFile(record); !status.ok()) {
        if (!assetFile.empty()) files.removeFile(assetFile);
        return {status, {}};
    }
    files.removeLeftovers(assetFile);
    return {{}, std::move(record)};
}

CloudStatus CloudRecordStore::deleteRecord(const std::string& recordType, const std::string& recordName) {
    return removeRecord(recordType, recordName);
}

CloudStatus CloudRecordStore::removeRecord(const std::string& recordType, const std::string& recordName) {
    if (CloudStatus status = checkNames(recordType, &recordName); !status.ok()) return status;
    Paths paths;
    if (CloudStatus status = resolve(recordType, &recordName, false, paths); !status.ok()) return status;
    struct stat info {};
    if (::lstat(paths.record.c_str(), &info) != 0 && errno == ENOENT)
        return CloudStatus::failure(CloudError::UnknownItem, recordType + "/" + recordName);

    CloudStatus status;
    {
        CloudRecordLock lock(paths.record, host_, [this] { return now(); });
        if (const std::string error = lock.acquire(options_.lockWaitLimit); !error.empty())
            return CloudStatus::failure(CloudError::IoError, error);
        const CloudRecordFolder files(paths.record, recordType, recordName);
        status = files.removeRecordFile();
        files.removeLeftovers({});
    }
    // Empty once the lock is gone, unless a save has started meanwhile: then it stays.
    if (::rmdir(paths.record.c_str()) == 0) CloudRecordFolder::syncFolder(paths.type);
    return status;
}

// ---- the asynchronous forms ----

void CloudRecordStore::run(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    jobs_.push_back(std::move(job));
    jobsReady_.notify_one();
}

void CloudRecordStore::workerLoop() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, and every started operation is done
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void CloudRecordStore::accountStatusAsync(std::function<void(CloudAccountStatus)> done) {
    run([this, done = std::move(done)] {
        const CloudAccountStatus status = accountStatus();
        queue_.post([done, status] { done(status); });
    });
}

void CloudRecordStore::queryAsync(std::string recordType, std::size_t pageSize,
                                  std::function<void(CloudResult<CloudQueryPage>)> done,
                                  CloudAssetFilter wantsAsset) {
    queryAsync(CloudQueryCursor{std::move(recordType), {}}, pageSize, std::move(done), std::move(wantsAsset));
}

void CloudRecordStore::queryAsync(CloudQueryCursor cursor, std::size_t pageSize,
                                  std::function<void(CloudResult<CloudQueryPage>)> done,
                                  CloudAssetFilter wantsAsset) {
    run([this, cursor = std::move(cursor), pageSize, done = std::move(done),
         wantsAsset = std::move(wantsAsset)] {
        auto warnings = std::make_shared<std::vector<std::string>>();
        auto result = std::make_shared<CloudResult<CloudQueryPage>>(
            queryPage(cursor.recordType, cursor.afterName, pageSize, wantsAsset, *warnings));
        // The logger belongs to the main thread: the warnings travel with the completion.
        queue_.post([done, warnings, result] {
            for (const std::string& warning : *warnings)
                VMR_LOG_WARNING("cloud record skipped: %s", warning.c_str());
            done(std::move(*result));
        });
    });
}

void CloudRecordStore::fetchAsync(std::string recordType, std::string recordName,
                                  std::function<void(CloudResult<CloudRecord>)> done) {
    run([this, recordType = std::move(recordType), recordName = std::move(recordName),
         done = std::move(done)] {
        auto result = std::make_shared<CloudResult<CloudRecord>>(fetch(recordType, recordName));
        queue_.post([done, result] { done(std::move(*result)); });
    });
}

void CloudRecordStore::saveAsync(CloudRecord record, std::function<void(CloudResult<CloudRecord>)> done) {
    auto input = std::make_shared<CloudRecord>(std::move(record));
    run([this, input, done = std::move(done)] {
        auto result = std::make_shared<CloudResult<CloudRecord>>(saveRecord(std::move(*input)));
        queue_.post([done, result] { done(std::move(*result)); });
    });
}

void CloudRecordStore::deleteRecordAsync(std::string recordType, std::string recordName,
                                         std::function<void(CloudStatus)> done) {
    run([this, recordType = std::move(recordType), recordName = std::move(recordName),
         done = std::move(done)] {
        const CloudStatus status = removeRecord(recordType, recordName);
        queue_.post([done, status] { done(status); });
    });
}

} // namespace platform
