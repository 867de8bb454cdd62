#pragma once
// Mirrors every project package to the user's cloud record store, one record per project
// (record type "Projects", named by the project's UUID), so that projects follow the
// user from machine to machine. It decides what to copy in which direction, keeps the
// bookkeeping of what was last synchronised (user defaults per UUID), and reports
// conflicts and projects deleted elsewhere to the project manager through the
// CloudProjectHost, whose listeners bring them to the projects menu.
//
//   upload    the project's package replaces its record (with the conflict test: unless
//             the record changed since this machine's last sync, or, never synced,
//             holds another package; without it, while a conflict waits for the user,
//             only the record whose copy was shown: "keep local" replaces nothing newer)
//   update    every record is compared with the local projects: a record changed since
//             the last sync replaces a local project that is unchanged since then,
//             makes a conflict with one that is changed (or open with an edit not yet
//             saved into its package), and creates a missing one; a
//             local project whose record is gone is reported (or uploaded when it was
//             never mirrored)
//   delete    removes the project's record
//
// "Changed here since the last sync" is seen two ways, as either suffices: the local
// modification date lies more than 0.1 s after the synced record date (both machines'
// clocks), or the package's entries differ from the digest kept at that sync (no clock
// at all; see CloudMirrorDigest). A project that was never synced here and differs from
// the cloud copy is a conflict too; an equal one is synced silently.
//
// Every change this machine makes to the cloud starts a 15 s force wait: while it runs,
// no update starts and a finished query is discarded, so that this machine's own change,
// not yet visible everywhere, is not taken for a change made elsewhere.
//
// Records come from other machines: one is used only when its "ProjectUUID" is a UUID
// (8-4-4-4-12 hexadecimal digits) equal to its record name; its folder becomes a path
// only through containedPath, else the copy lands at the projects root.
//
// Owned by the platform facade, beside the record store and the main-thread queue it is
// given (which outlive it). Main thread: the store's completions and every timer arrive
// through the queue, and all state, the user defaults, the logger and the host are
// touched there only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CloudMirrorDateFormat.h"
#include "Platform/CloudMirrorFiles.h"
#include "Platform/CloudProjectHost.h"
#include "Platform/CloudRecord.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/MainThreadQueue.h"

namespace platform {

class UserDefaults;

struct CloudMirrorOptions {
    // The private temporary folder of the cloud copies (UUID + ".vmra").
    std::string temporaryFolder;
    // This machine's user-visible name, stored with every upload.
    std::string deviceName;
    // The conflict dates' locale and time zone (see CloudMirrorDateFormat); empty: the user's.
    std::string dateLocale;
    std::string dateTimeZone;
    // Removes the loading label, when one is still shown, after a delayed processing.
    std::function<void()> removeLoadingLabel;
    // Records asked per query page.
    std::size_t queryPageSize = 100;
    // For tests: runs before each cloud copy is renamed into the projects tree.
    CloudMirrorFiles::BeforeRename beforePlacing;
};

class CloudMirror {
public:
    using Date = CloudRecord::Date;

    // User-defaults keys, each followed by the project's UUID.
    static constexpr const char* kModificationDateKey = "iCloudModificationDate_"; // date
    static constexpr const char* kConflictDateKey = "iCloudTemConflictDate_";      // date
    static constexpr const char* kConflictSubDirKey = "iCloudTemConflictSubDir_";  // text
    static constexpr const char* kSyncedDigestKey = "iCloudSyncedDigest_";         // text
    static constexpr const char* kPackageExtension = ".vmra";

    static constexpr Clock::Duration kForceWait = std::chrono::seconds(15);
    static constexpr Clock::Duration kProcessingDelay = std::chrono::seconds(1);
    static constexpr Clock::Duration kQueryTimeout = std::chrono::seconds(10);
    // A local date this far after the synced date counts as an edit.
    static constexpr std::chrono::milliseconds kEditTolerance{100};

    // `container` is the application's record store (null: the platform has none, and
    // nothing is ever mirrored). Checks the account at once (the answer comes through
    // the queue).
    CloudMirror(CloudRecordStore* container, MainThreadQueue& queue, UserDefaults& defaults,
                CloudMirrorOptions options);
    ~CloudMirror();
    CloudMirror(const CloudMirror&) = delete;
    CloudMirror& operator=(const CloudMirror&) = delete;

    // The project manager, registered by the core once it exists; null until then (and
    // no update starts, no upload finds a project).
    void setProjectHost(CloudProjectHost* host);

    // ---- State ----
    bool iCloudIsEnabled() const { return iCloudIsEnabled_; }
    // The store while the account is available, else null.
    CloudRecordStore* iCloudPrivateDatabase() const { return iCloudPrivateDatabase_; }
    // True while an upload runs (the core waits for it before the process is suspended).
    bool isSavingToCloud() const { return uploadsRunning_ > 0; }
    bool isUpdatingCloud() const { return isUpdatingCloud_; }
    // True while the force wait runs.
    bool iCloudForceWaitTimer() const { return forceWaitTimer_ != 0; }
    // The records the running update has received so far.
    std::size_t resultCount() const { return resultCount_; }
    const std::set<std::string>& recordsNotInDBYet() const { return recordsNotInDBYet_; }
    // For tests: store operations whose completion has not run yet.
    std::size_t operationsInFlight() const { return operationsInFlight_; }

    // ---- Operations ----
    // Asks the store for the account status: "available" enables the mirror.
    void detectiCloud();
    // Starts an update: queries every record, then compares (computeICloudDatas).
    void iCloudUpdateProjects();
    // Queries the first page, or the page after `cursor`; the completion continues the
    // query or ends it. Each page has kQueryTimeout.
    void executeQueryOperation(std::optional<CloudQueryCursor> cursor);
    // Compares the records received with the local projects.
    void computeICloudDatas();
    // Uploads the project's package. With `testConflict`, a record changed since the last
    // sync is a conflict. Without it (the user keeps the local version, or a project
    // deleted elsewhere), a conflict waiting for the user is still tested: a record whose
    // date is not the shown copy's was saved elsewhere since, and is registered as a new
    // conflict, not replaced. A saved upload settles the waiting conflict.
    void iCloudUploadProject(const std::string& uuid, bool testConflict);
    void iCloudDeleteProject(const std::string& uuid);

    // The record's package: the "ProjectAsset" file, else the older "ProjectData" bytes,
    // else null.
    static const std::string* dataFromRecord(const CloudRecord& record);
    // Records `date` as the project's synced date (and `digest`, the synced package's,
    // when known) and as its last modification date.
    void setModificationDate(Date date, const CloudProject& project,
                             const std::optional<std::string>& digest);
    // Places the cloud copy at `temporaryPath` in the projects tree as a new project with
    // that UUID, in `relativePath` (checked; refused: the root). None, with nothing
    // registered, when it cannot be placed.
    std::optional<CloudProject> createProjectFromArchive(const std::string& temporaryPath,
                                                         const std::string& uuid,
                                                         const std::string& relativePath);
    // Replaces the project's package with the cloud copy, then takes the copy's name and
    // folder. None, with the local package as it was, when the copy cannot be placed.
    std::optional<CloudProject> updateProjectFromArchive(const std::string& temporaryPath,
                                                         const CloudProject& project,
                                                         const std::string& relativePath);
    void restartWaitTimer();
    void iCloudEndForceWaitTimer();

    // The temporary cloud copy of a project.
    std::string temporaryCopyPath(const std::string& uuid) const;

    // ---- Resolving a conflict ----
    // The file name prefix of an extracted thumbnail (followed by UUID + ".vmra"; the name
    // is relied on by the projects menu's callers as it is).
    static constexpr const char* kThumbnailPrefix = "icloud_temp_thubnail_";
    // The thumbnail of the cloud copy kept for a conflict: the copy's thumbnail entry
    // written to its own file in the temporary folder, and that file's path. None for an
    // unknown project, without a temporary copy, or when the entry cannot be read.
    std::optional<std::string> iCloudGetCloudThumbnail(const std::string& uuid);
    // Keeps the cloud version of a conflict: the temporary copy replaces the project (in
    // the record's folder), the record's date becomes the synced date, and the project
    // manager's listeners are told. Once the project is replaced, the conflict entries and
    // the temporary copy are removed, so that a later take or thumbnail cannot bring that
    // copy back. Nothing happens for an unknown project or without a pending conflict.
    void iCloudGetCloudVersion(const std::string& uuid);
    // True for 8-4-4-4-12 hexadecimal digits.
    static bool isProjectUUID(const std::string& text);

private:
    template <typename F> auto guarded(F function);

    void accountChecked(CloudAccountStatus status);
    void queryCompleted(uint64_t generation, CloudResult<CloudQueryPage> page);
    void queryTimedOut(uint64_t generation);
    void endQuery();
    bool processRecord(const CloudRecord& record, bool packageLeftOut, std::vector<std::string_view>& seen);
    CloudAssetFilter packagesNotInSync() const;
    bool isEditedLocally(const CloudProject& local, const std::optional<Date>& synced,
                         const std::string& cloudCopy, std::optional<std::string>& cloudDigest) const;
    void registerConflict(const std::string& uuid, const CloudRecord& record, const CloudProject& local);
    // Forgets the project's settled conflict: its two entries and its temporary copy.
    void dropConflict(const std::string& uuid);
    void uploadFetched(CloudRecordStore* database, const std::string& uuid, bool testConflict,
                       bool wasOnCloud, CloudResult<CloudRecord> fetched);
    // Whether the fetched record must not be replaced by the package (of `digest`); `shown`
    // is the date of the cloud copy of a conflict waiting for the user.
    bool meetsConflict(const CloudRecord& record, const std::string& uuid, bool testConflict,
                       const std::optional<Date>& shown, const std::optional<std::string>& digest) const;
    void uploadSaved(const std::string& uuid, bool wasOnCloud, const std::optional<std::string>& digest,
                     const std::optional<Date>& shown, CloudResult<CloudRecord> saved);
    void endUpload();
    std::string projectFolder(const std::string& relativePath, const std::string& uuid) const;
    bool placeCopy(const std::string& source, const std::string& target, bool replace) const;
    std::optional<Date> syncedDate(const std::string& uuid) const;

    CloudRecordStore* container_;
    MainThreadQueue& queue_;
    UserDefaults& defaults_;
    CloudMirrorOptions options_;
    CloudMirrorDateFormat dateFormat_;
    CloudProjectHost* host_ = nullptr;

    bool iCloudIsEnabled_ = false;
    CloudRecordStore* iCloudPrivateDatabase_ = nullptr;
    int uploadsRunning_ = 0;
    bool isUpdatingCloud_ = false;
    MainThreadQueue::TimerId forceWaitTimer_ = 0;
    // The query's pages as they came, each with the names of its records whose package the
    // query left in the store (their project was in sync when the update started, see
    // iCloudUpdateProjects). Kept whole: an update of many projects moves no record.
    std::vector<CloudQueryPage> results_;
    std::size_t resultCount_ = 0;
    CloudAssetFilter assetFilter_;
    std::set<std::string> recordsNotInDBYet_;

    uint64_t queryGeneration_ = 0; // a completion of an older generation is dropped
    MainThreadQueue::TimerId queryTimeoutTimer_ = 0;
    MainThreadQueue::TimerId processingTimer_ = 0;
    std::size_t operationsInFlight_ = 0;
    // Completions and timers hold a weak reference: once the mirror is gone they do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace platform
