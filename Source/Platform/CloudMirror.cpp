#include "Platform/CloudMirror.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <utility>

#include "Platform/CloudMirrorDigest.h"
#include "Platform/Containment.h"
#include "Platform/Logger.h"
#include "Platform/UserDefaults.h"

namespace platform {

namespace {

int64_t nanosecondsOf(CloudMirror::Date date) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count();
}

// The largest date in milliseconds that a Date holds.
constexpr uint64_t kMaxMilliseconds = uint64_t(
    std::chrono::duration_cast<std::chrono::milliseconds>(CloudMirror::Date::duration::max()).count());

// A local date from a project's metadata (which may come from elsewhere), held within range.
CloudMirror::Date dateOfMilliseconds(uint64_t milliseconds) {
    return CloudMirror::Date(std::chrono::duration_cast<CloudMirror::Date::duration>(
        std::chrono::milliseconds(static_cast<int64_t>(std::min(milliseconds, kMaxMilliseconds)))));
}

int64_t floorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::string textOr(const CloudRecord& record, const char* key) {
    const std::string* text = record.text(key);
    return text ? *text : std::string();
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

template <typename F> auto CloudMirror::guarded(F function) {
    return [weak = std::weak_ptr<char>(alive_), function = std::move(function)](auto&&... args) mutable {
        if (weak.expired()) return;
        function(std::forward<decltype(args)>(args)...);
    };
}

CloudMirror::CloudMirror(CloudRecordStore* container, MainThreadQueue& queue, UserDefaults& defaults,
                         CloudMirrorOptions options)
    : container_(container), queue_(queue), defaults_(defaults), options_(std::move(options)),
      dateFormat_(options_.dateLocale, options_.dateTimeZone) {
    if (options_.queryPageSize == 0) options_.queryPageSize = 1;
    detectiCloud();
}

CloudMirror::~CloudMirror() {
    for (MainThreadQueue::TimerId timer : {forceWaitTimer_, queryTimeoutTimer_, processingTimer_})
        if (timer != 0) queue_.cancel(timer);
}

void CloudMirror::setProjectHost(CloudProjectHost* host) {
    host_ = host;
}

// ---- the account ----

void CloudMirror::detectiCloud() {
    if (!container_) return; // the platform has no cloud container
    // No folder is set: the answer needs no disk, and no worker is started for it.
    if (container_->folder().empty()) {
        accountChecked(CloudAccountStatus::NoAccount);
        return;
    }
    try {
        ++operationsInFlight_;
        container_->accountStatusAsync(guarded([this](CloudAccountStatus status) {
            --operationsInFlight_;
            accountChecked(status);
        }));
    } catch (const std::exception& e) { // the store could not start its worker
        --operationsInFlight_;
        VMR_LOG_WARNING("Error checking icloud container '%s' : %s", container_->folder().c_str(), e.what());
        iCloudIsEnabled_ = false;
        iCloudPrivateDatabase_ = nullptr;
    }
}

void CloudMirror::accountChecked(CloudAccountStatus status) {
    if (status == CloudAccountStatus::Available) {
        iCloudPrivateDatabase_ = container_;
        iCloudIsEnabled_ = true;
        VMR_LOG_INFO("iCloud is enabled");
    } else {
        iCloudPrivateDatabase_ = nullptr;
        iCloudIsEnabled_ = false;
        VMR_LOG_INFO("iCloud is disabled");
    }
}

// ---- the force wait ----

void CloudMirror::restartWaitTimer() {
    if (forceWaitTimer_ != 0) queue_.cancel(forceWaitTimer_);
    forceWaitTimer_ = queue_.postAfter(kForceWait, guarded([this] { iCloudEndForceWaitTimer(); }));
}

void CloudMirror::iCloudEndForceWaitTimer() {
    forceWaitTimer_ = 0;
}

// ---- the update ----

void CloudMirror::iCloudUpdateProjects() {
    if (!iCloudIsEnabled_ || isUpdatingCloud_ || !host_ || !host_->isTemplateReady() ||
        iCloudForceWaitTimer())
        return;
    isUpdatingCloud_ = true;
    results_.clear();
    resultCount_ = 0;
    assetFilter_ = packagesNotInSync();
    executeQueryOperation(std::nullopt);
}

// The query reads the package of a record only when its project may need it: a local
// project whose synced date equals the record's date is skipped by the processing
// anyway, so reading its package (every project's whole package, at every update) would
// be wasted. The filter runs on the store's worker: it holds its own copy of the dates.
CloudAssetFilter CloudMirror::packagesNotInSync() const {
    auto inSync = std::make_shared<std::map<std::string, Date>>();
    for (CloudProjectBrief& project : host_->projectBriefs())
        if (!project.uuid.empty())
            if (const std::optional<Date> synced = syncedDate(project.uuid))
                inSync->emplace(std::move(project.uuid), *synced);
    return [inSync](const CloudRecord& record) {
        const auto found = inSync->find(record.recordName());
        return found == inSync->end() || record.modificationDate() != found->second;
    };
}

void CloudMirror::executeQueryOperation(std::optional<CloudQueryCursor> cursor) {
    CloudRecordStore* database = iCloudPrivateDatabase_;
    if (!database) {
        endQuery();
        return;
    }
    const uint64_t generation = ++queryGeneration_;
    if (queryTimeoutTimer_ != 0) queue_.cancel(queryTimeoutTimer_);
    queryTimeoutTimer_ =
        queue_.postAfter(kQueryTimeout, guarded([this, generation] { queryTimedOut(generation); }));
    ++operationsInFlight_;
    auto done = guarded([this, generation](CloudResult<CloudQueryPage> page) {
        --operationsInFlight_;
        queryCompleted(generation, std::move(page));
    });
    if (cursor)
        database->queryAsync(std::move(*cursor), options_.queryPageSize, std::move(done), assetFilter_);
    else
        database->queryAsync(CloudRecord::kProjectsType, options_.queryPageSize, std::move(done),
                             assetFilter_);
}

void CloudMirror::queryTimedOut(uint64_t generation) {
    if (generation != queryGeneration_) return;
    queryTimeoutTimer_ = 0;
    ++queryGeneration_; // the late completion is dropped
    VMR_LOG_WARNING("Error iCloudUpdateProjects : %s", "the query did not complete within 10 s");
    endQuery();
}

void CloudMirror::endQuery() {
    results_.clear();
    resultCount_ = 0;
    assetFilter_ = nullptr; // the next update takes its own snapshot of the synced dates
    isUpdatingCloud_ = false;
}

void CloudMirror::queryCompleted(uint64_t generation, CloudResult<CloudQueryPage> page) {
    if (generation != queryGeneration_) return; // timed out meanwhile
    if (queryTimeoutTimer_ != 0) queue_.cancel(queryTimeoutTimer_);
    queryTimeoutTimer_ = 0;
    if (!page.ok()) {
        VMR_LOG_WARNING("Error iCloudUpdateProjects : %s", page.status.message().c_str());
        endQuery();
        return;
    }
    std::optional<CloudQueryCursor> cursor = std::move(page.value.cursor);
    resultCount_ += page.value.records.size();
    std::sort(page.value.assetsLeftOut.begin(), page.value.assetsLeftOut.end());
    results_.push_back(std::move(page.value));
    if (cursor) {
        executeQueryOperation(std::move(cursor));
        return;
    }
    if (iCloudForceWaitTimer() || !host_) {
        endQuery();
        return;
    }
    if (resultCount_ == host_->projectCount()) {
        computeICloudDatas();
        return;
    }
    // The counts differ: projects are about to appear or go; the processing waits a little.
    processingTimer_ = queue_.postAfter(kProcessingDelay, guarded([this] {
                                            processingTimer_ = 0;
                                            computeICloudDatas();
                                            if (options_.removeLoadingLabel) options_.removeLoadingLabel();
                                        }));
}

void CloudMirror::computeICloudDatas() {
    if (iCloudForceWaitTimer() || !host_) {
        endQuery();
        return;
    }
    const std::vector<CloudQueryPage> pages = std::move(results_);
    results_.clear();
    resultCount_ = 0;
    // The UUIDs of the records processed, as views into `pages`.
    std::vector<std::string_view> seen;
    bool changed = false;
    for (const CloudQueryPage& page : pages)
        for (const CloudRecord& record : page.records) {
            const bool packageLeftOut =
                std::binary_search(page.assetsLeftOut.begin(), page.assetsLeftOut.end(), record.recordName());
            if (processRecord(record, packageLeftOut, seen)) changed = true;
        }
    std::sort(seen.begin(), seen.end());

    // Local projects without a record: deleted elsewhere, or never mirrored.
    for (const CloudProjectBrief& project : host_->projectBriefs()) {
        if (project.uuid.empty() || std::binary_search(seen.begin(), seen.end(), project.uuid) ||
            recordsNotInDBYet_.count(project.uuid))
            continue;
        if (project.onCloud)
            host_->addCloudDeletedProject(project.uuid);
        else
            iCloudUploadProject(project.uuid, false);
        changed = true;
    }
    if (changed) host_->notifyCloudDataChanged();
    endQuery();
}

bool CloudMirror::processRecord(const CloudRecord& record, bool packageLeftOut,
                                std::vector<std::string_view>& seen) {
    const std::string* uuidField = record.text(CloudRecord::kProjectUUID);
    // A package left in the store is there all the same (and comes before older data).
    const std::string* data = packageLeftOut ? nullptr : dataFromRecord(record);
    if (!uuidField || (!data && !packageLeftOut) || !record.modificationDate()) return false;
    // The UUID names a temporary file and a project: only a real UUID, the record's own.
    if (!isProjectUUID(*uuidField) || *uuidField != record.recordName()) {
        VMR_LOG_WARNING("iCloud record '%s' ignored: its ProjectUUID is not its UUID",
                        record.recordName().c_str());
        return false;
    }
    const std::string& uuid = *uuidField;
    seen.push_back(uuid);
    recordsNotInDBYet_.erase(uuid);
    // The package was left out because the project was in sync with this record when the
    // query started: in sync still, nothing to do; no longer (an upload ended, the project
    // went), the next update reads the package. Either way the record stops here, without
    // describing the project.
    if (packageLeftOut) return false;

    const std::optional<CloudProject> local = host_->projectByUUID(uuid);
    const Date cloudDate = *record.modificationDate();
    const std::optional<Date> synced = syncedDate(uuid);
    if (local && synced && *synced == cloudDate) return false; // nothing changed since the last sync

    const std::string copy = temporaryCopyPath(uuid);
    if (!CloudMirrorFiles::writeTemporaryCopy(options_.temporaryFolder, copy, *data)) {
        // Whatever the file holds (an older copy, maybe) is no cloud version: skip the record.
        VMR_LOG_INFO("   -> Error creating tmp project at path '%s'", copy.c_str());
        return false;
    }
    std::optional<std::string> cloudDigest;
    // An edit the open project holds but its package does not is a local change as well:
    // replacing the package and loading it again would drop it.
    if (local &&
        (host_->hasUnsavedChanges(local->path) || isEditedLocally(*local, synced, copy, cloudDigest))) {
        registerConflict(uuid, record, *local);
        return true;
    }
    const std::string relativePath = textOr(record, CloudRecord::kProjectRelativePath);
    const std::optional<CloudProject> placed = local ? updateProjectFromArchive(copy, *local, relativePath)
                                                     : createProjectFromArchive(copy, uuid, relativePath);
    if (placed)
        setModificationDate(cloudDate, *placed,
                            cloudDigest ? cloudDigest : CloudMirrorDigest::ofPackage(copy));
    return true;
}

bool CloudMirror::isEditedLocally(const CloudProject& local, const std::optional<Date>& synced,
                                  const std::string& cloudCopy,
                                  std::optional<std::string>& cloudDigest) const {
    if (synced) {
        // local > synced + tolerance, in whole milliseconds on the local side.
        const int64_t limit = floorDivide(nanosecondsOf(*synced), 1'000'000) + kEditTolerance.count();
        if (limit < 0 || local.lastModificationDate > static_cast<uint64_t>(limit)) return true;
        // The dates come from two machines' clocks; the content does not depend on them.
        const std::optional<std::string> syncedDigest = defaults_.getString(kSyncedDigestKey + local.uuid);
        if (!syncedDigest) return false; // synced before digests were kept: the dates decide
        const std::optional<std::string> localDigest = CloudMirrorDigest::ofPackage(local.path);
        return !localDigest || *localDigest != *syncedDigest;
    }
    // Never synced here (a new install, a copied project): only an equal package is replaced.
    const std::optional<std::string> localDigest = CloudMirrorDigest::ofPackage(local.path);
    cloudDigest = CloudMirrorDigest::ofPackage(cloudCopy);
    return !localDigest || !cloudDigest || *localDigest != *cloudDigest;
}

void CloudMirror::registerConflict(const std::string& uuid, const CloudRecord& record,
                                   const CloudProject& local) {
    const Date cloudDate = record.modificationDate().value_or(Date());
    defaults_.set(kConflictDateKey + uuid, cloudDate);
    defaults_.set(kConflictSubDirKey + uuid, textOr(record, CloudRecord::kProjectRelativePath));
    host_->addCloudConflict(uuid, textOr(record, CloudRecord::kProjectDeviceName),
                            dateFormat_.format(cloudDate),
                            dateFormat_.format(dateOfMilliseconds(local.lastModificationDate)));
}

// ---- placing a cloud copy ----

std::string CloudMirror::projectFolder(const std::string& relativePath, const std::string& uuid) const {
    if (relativePath.empty()) return {};
    std::string root = host_->projectsRoot();
    const std::optional<std::string> contained = containedPath(root, relativePath);
    if (!root.empty() && root.back() != '/') root += '/';
    if (!contained || contained->size() <= root.size()) {
        VMR_LOG_WARNING(
            "iCloud record '%s': its folder leads outside the projects tree, the project goes to the "
            "projects root",
            uuid.c_str());
        return {};
    }
    return contained->substr(root.size());
}

bool CloudMirror::placeCopy(const std::string& source, const std::string& target, bool replace) const {
    std::string why;
    if (CloudMirrorFiles::placeCopy(source, target, replace, options_.beforePlacing, why)) return true;
    VMR_LOG_ERROR("platform::FileHelper::copyFile error '%s' -> '%s'", source.c_str(), target.c_str());
    VMR_LOG_INFO("   -> %s", why.c_str());
    return false;
}

std::optional<CloudProject> CloudMirror::createProjectFromArchive(const std::string& temporaryPath,
                                                                  const std::string& uuid,
                                                                  const std::string& relativePath) {
    if (!host_) return std::nullopt;
    std::optional<std::string> name = host_->packageProjectName(temporaryPath);
    if (!name) {
        VMR_LOG_ERROR("iCloud copy of '%s': its metadata cannot be read", uuid.c_str());
        return std::nullopt;
    }
    const std::string path = host_->makeValidProjectName(projectFolder(relativePath, uuid), *name);
    if (!placeCopy(temporaryPath, path, false)) return std::nullopt;
    if (!host_->registerProject(path)) {
        VMR_LOG_ERROR("iCloud copy of '%s': the project cannot be registered", uuid.c_str());
        std::remove(path.c_str());
        return std::nullopt;
    }
    CloudMetaDataChange change;
    change.onCloud = true;
    change.uuid = uuid;
    host_->saveCloudMetaData(path, change);
    return host_->projectByUUID(uuid);
}

std::optional<CloudProject> CloudMirror::updateProjectFromArchive(const std::string& temporaryPath,
                                                                  const CloudProject& project,
                                                                  const std::string& relativePath) {
    if (!host_) return std::nullopt;
    std::string path = project.path;
    const std::string uuid = project.uuid;
    const std::optional<std::string> cloudName = host_->packageProjectName(temporaryPath);
    if (!cloudName) {
        VMR_LOG_ERROR("iCloud copy of '%s': its metadata cannot be read", uuid.c_str());
        return std::nullopt;
    }
    // Beside the local package, then renamed over it: a failed copy leaves the project as it was.
    if (!placeCopy(temporaryPath, path, true)) return std::nullopt;
    if (*cloudName != project.name)
        if (std::optional<std::string> renamed = host_->renameProject(path, *cloudName)) path = *renamed;
    if (std::optional<std::string> moved = host_->moveProject(path, projectFolder(relativePath, uuid)))
        path = *moved;
    host_->reloadMetaData(path);
    CloudMetaDataChange change;
    change.onCloud = true;
    change.uuid = uuid;
    host_->saveCloudMetaData(path, change);
    host_->reloadIfCurrent(path);
    return host_->projectByUUID(uuid);
}

void CloudMirror::setModificationDate(Date date, const CloudProject& project,
                                      const std::optional<std::string>& digest) {
    defaults_.set(kModificationDateKey + project.uuid, date);
    if (digest)
        defaults_.set(kSyncedDigestKey + project.uuid, *digest);
    else
        defaults_.remove(kSyncedDigestKey + project.uuid);
    if (!host_) return;
    CloudMetaDataChange change;
    change.lastModificationDate = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
    host_->saveCloudMetaData(project.path, change);
}

// ---- the upload ----

void CloudMirror::iCloudUploadProject(const std::string& uuid, bool testConflict) {
    CloudRecordStore* database = iCloudPrivateDatabase_;
    if (!iCloudIsEnabled_ || !database || !host_ || uuid.empty()) return;
    const std::optional<CloudProject> project = host_->projectByUUID(uuid);
    if (!project || project->uuid.empty()) return;
    ++uploadsRunning_;
    const bool wasOnCloud = project->onCloud;
    restartWaitTimer();
    ++operationsInFlight_;
    database->fetchAsync(
        CloudRecord::kProjectsType, uuid,
        guarded([this, database, uuid, testConflict, wasOnCloud](CloudResult<CloudRecord> fetched) {
            --operationsInFlight_;
            uploadFetched(database, uuid, testConflict, wasOnCloud, std::move(fetched));
        }));
}

void CloudMirror::uploadFetched(CloudRecordStore* database, const std::string& uuid, bool testConflict,
                                bool wasOnCloud, CloudResult<CloudRecord> fetched) {
    if (!fetched.ok() && fetched.error() != CloudError::UnknownItem) {
        VMR_LOG_WARNING("Error iCloudUploadProject fetchRecordWithID : %s", fetched.status.message().c_str());
        endUpload();
        return;
    }
    const std::optional<CloudProject> project = host_ ? host_->projectByUUID(uuid) : std::nullopt;
    if (!project) {
        endUpload();
        return;
    }
    std::string package, why;
    if (!CloudMirrorFiles::readWhole(project->path, CloudRecord::kMaxAssetSize, package, why)) {
        VMR_LOG_WARNING("Error iCloudUploadProject saveRecord : %s", why.c_str());
        endUpload();
        return;
    }
    const std::optional<std::string> digest = CloudMirrorDigest::ofPackageBytes(package);

    // A conflict waiting for the user's answer: the date of the cloud copy that was shown.
    const std::optional<Date> shown = defaults_.getDate(kConflictDateKey + uuid);

    CloudRecord record(CloudRecord::kProjectsType, uuid);
    if (fetched.ok()) {
        record = std::move(fetched.value);
        if (meetsConflict(record, uuid, testConflict, shown, digest)) {
            const std::string copy = temporaryCopyPath(uuid);
            const std::string* data = dataFromRecord(record);
            if (!data || !CloudMirrorFiles::writeTemporaryCopy(options_.temporaryFolder, copy, *data))
                VMR_LOG_INFO("   -> Error creating tmp project '%s' at path '%s'", project->name.c_str(),
                             copy.c_str());
            else
                registerConflict(uuid, record, *project);
            endUpload();
            return;
        }
    }
    record.setText(CloudRecord::kProjectUUID, project->uuid);
    record.setAsset(CloudRecord::kProjectAsset, std::move(package));
    record.setText(CloudRecord::kProjectRelativePath, project->relativeFolder);
    record.setText(CloudRecord::kProjectDeviceName, options_.deviceName);
    ++operationsInFlight_;
    database->saveAsync(std::move(record),
                        guarded([this, uuid, wasOnCloud, digest, shown](CloudResult<CloudRecord> saved) {
                            --operationsInFlight_;
                            uploadSaved(uuid, wasOnCloud, digest, shown, std::move(saved));
                        }));
}

bool CloudMirror::meetsConflict(const CloudRecord& record, const std::string& uuid, bool testConflict,
                                const std::optional<Date>& shown,
                                const std::optional<std::string>& digest) const {
    if (!testConflict) {
        // Keeping the local version answers the conflict that was shown: a record saved
        // elsewhere since then is a version nobody here has seen, and is not replaced unseen.
        return shown && record.modificationDate() != shown;
    }
    if (const std::optional<Date> synced = syncedDate(uuid)) return record.modificationDate() != synced;
    const std::string* cloudPackage = dataFromRecord(record);
    if (!cloudPackage) return false;
    // Never synced here: replace only a record that holds this very package.
    const std::optional<std::string> cloudDigest = CloudMirrorDigest::ofPackageBytes(*cloudPackage);
    return !digest || !cloudDigest || *digest != *cloudDigest;
}

void CloudMirror::uploadSaved(const std::string& uuid, bool wasOnCloud,
                              const std::optional<std::string>& digest, const std::optional<Date>& shown,
                              CloudResult<CloudRecord> saved) {
    if (!saved.ok()) {
        VMR_LOG_WARNING("Error iCloudUploadProject saveRecord : %s", saved.status.message().c_str());
        endUpload();
        return;
    }
    restartWaitTimer();
    endUpload();
    recordsNotInDBYet_.insert(uuid);
    // The record now holds this package: the cloud copy kept for the conflict is older than
    // it, and taking it later would bring back a replaced version. A conflict registered
    // meanwhile (another date) stays.
    if (shown && defaults_.getDate(kConflictDateKey + uuid) == shown) dropConflict(uuid);
    std::optional<CloudProject> project = host_ ? host_->projectByUUID(uuid) : std::nullopt;
    if (!project) return;
    if (!wasOnCloud) {
        CloudMetaDataChange change;
        change.onCloud = true;
        host_->saveCloudMetaData(project->path, change);
    }
    setModificationDate(saved.value.modificationDate().value_or(Date()), *project, digest);
}

void CloudMirror::endUpload() {
    if (uploadsRunning_ > 0) --uploadsRunning_;
}

// ---- the deletion ----

void CloudMirror::iCloudDeleteProject(const std::string& uuid) {
    CloudRecordStore* database = iCloudPrivateDatabase_;
    if (!iCloudIsEnabled_ || !database || uuid.empty()) return;
    restartWaitTimer();
    ++operationsInFlight_;
    database->deleteRecordAsync(CloudRecord::kProjectsType, uuid, guarded([this, uuid](CloudStatus status) {
                                    --operationsInFlight_;
                                    if (!status.ok()) {
                                        VMR_LOG_WARNING("Error iCloudDeleteProject : %s",
                                                        status.message().c_str());
                                        return;
                                    }
                                    defaults_.remove(kModificationDateKey + uuid);
                                    defaults_.remove(kSyncedDigestKey + uuid);
                                    recordsNotInDBYet_.erase(uuid);
                                    restartWaitTimer();
                                }));
}

// ---- helpers ----

const std::string* CloudMirror::dataFromRecord(const CloudRecord& record) {
    if (const std::string* asset = record.asset(CloudRecord::kProjectAsset)) return asset;
    return record.bytes(CloudRecord::kProjectData);
}

std::optional<CloudMirror::Date> CloudMirror::syncedDate(const std::string& uuid) const {
    return defaults_.getDate(kModificationDateKey + uuid);
}

std::string CloudMirror::temporaryCopyPath(const std::string& uuid) const {
    return options_.temporaryFolder + "/" + uuid + kPackageExtension;
}

bool CloudMirror::isProjectUUID(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i])) return false;
    }
    return true;
}

} // namespace platform
