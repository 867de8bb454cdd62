/*
 * Carries the projects menu's requests to the core project manager and turns its raw records into
 * values the screens may keep. Each operation passes onMainThread() first and gives an empty
 * answer, false or -1 when that says no. On the way out, records are wrapped as Project values; on
 * the way in, a Project is looked up again, and the operation stops if its record is gone.
 * Messages from the core travel the other way, through the relay to the delegate slot. Most cloud
 * requests go straight to the platform facade, while the lists of conflicts and deletions are read
 * from the core.
 */
#include "GUI/Bindings/ProjectManager.h"

#include <map>
#include <utility>

#include "Core/Entities/EditorContext.h"
#include "Core/Projects/DataRecord.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "GUI/Bindings/Internal/CoreProjects.h"
#include "GUI/Bindings/Internal/ProjectListing.h"
#include "GUI/Bindings/Internal/ProjectManagerRelay.h"
#include "GUI/Bindings/Internal/QuantityRecords.h"
#include "Platform/Assert.h"
#include "Platform/ImageFile.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings {

namespace {

// The share sheet's kind for project packages.
constexpr std::int32_t kShareProjectPackages = 1;

} // namespace

// Leaves the core, facade, look-up and relay null; onMainThread() then answers false, which keeps
// the operations here from using them.
ProjectManager::ProjectManager() = default;

// The relay is built from mDelegate, so the class must go on declaring mDelegate before mRelay:
// the slot then exists first and is destroyed last.
ProjectManager::ProjectManager(core::ProjectManager& manager, platform::PlatformSpecifications& facade,
                               const core::EditorContext* context)
    : mManager(&manager), mFacade(&facade), mContext(context),
      mProjects(std::make_shared<CoreProjects>(manager, facade)),
      mRelay(std::make_unique<ProjectManagerRelay>(mDelegate)) {
    // Done last, when everything a message may need has been built.
    mManager->setListener(mRelay.get());
}

ProjectManager::~ProjectManager() {
    // Another listener installed since stays; ours never outlives this wrapper.
    if (mManager != nullptr && mManager->getListener() == mRelay.get()) mManager->setListener(nullptr);
    // Project values hold the look-up by shared pointer and can outlive this wrapper, so it has to
    // be told that the wrapper is going. It is null in a double without a core.
    if (mProjects) mProjects->detach();
}

// True also means that mManager, mFacade and mProjects may be used, since the constructor taking a
// core sets them together. It does not cover mContext, which the quantity reports test themselves.
bool ProjectManager::onMainThread() const {
    VMR_ASSERT(std::this_thread::get_id() == mThread, false,
               "the project manager is used from the main thread only");
    // A double without a core answers what it overrides; the rest gets the empty answer
    // (nothing listed, nothing done) rather than a call into a core that is not there.
    return mManager != nullptr;
}

DelegateRegistration ProjectManager::setDelegate(ProjectManagerDelegate* delegate) {
    // Called for the assertion alone. The answer is dropped so that a double without a core can
    // register a delegate too.
    onMainThread();
    return mDelegate.set(delegate);
}

// Finds the path through the record, which costs a search of the core's map. Callers that already
// have the path use mProjects->wrap directly. Null becomes nullopt, so the core's "no such
// project" needs no test in the callers.
std::optional<Project> ProjectManager::wrap(core::Project* project) const {
    if (project == nullptr) return std::nullopt;
    return mProjects->wrap(*project, mManager->getProjectPath(project));
}

// The look-up also gives the current path, dropped here; share() needs it and asks mProjects
// itself. Callers must test for null, and should use the record at once rather than store it.
core::Project* ProjectManager::find(const Project& project) const {
    return mProjects->find(project).record;
}

// ---- Lists and queries ----

std::vector<Project> ProjectManager::getProjects(const std::string& folder, const std::string& filter) {
    std::vector<Project> projects;
    if (!onMainThread()) return projects;
    const std::string root = mManager->getProjectsPath();
    // Lowered once here rather than for each project; an empty filter stays empty.
    const std::string lowered = filter.empty() ? std::string() : ProjectListing::lowerCase(filter);
    // One pass over (path, record): the record's own path look-up searches the whole map.
    for (auto& [path, record] : mManager->getProjectEntries()) {
        // Compares the whole relative folder, so with "a" asked for, a project in "a/b" is left
        // out.
        if (core::Project::relativeDirectoryOf(path, root) != folder) continue;
        if (!ProjectListing::matches(record->name.get(), lowered)) continue;
        // The path is given away only now, after the folder test has read it.
        projects.push_back(mProjects->wrap(*record, std::move(path)));
    }
    return projects;
}

std::vector<Folder> ProjectManager::getFolders(const std::string& folder, const std::string& filter) {
    std::vector<Folder> folders;
    if (!onMainThread()) return folders;
    // ProjectListing does the choosing and ordering. Its result is a temporary list, so the names
    // can be moved out of it.
    for (std::string& name : ProjectListing::subFolderNames(mManager->getFolders(), folder, filter))
        folders.emplace_back(std::move(name));
    return folders;
}

std::optional<Project> ProjectManager::getCurrentProject() {
    return onMainThread() ? wrap(mManager->getCurrentProject()) : std::nullopt;
}
bool ProjectManager::hasCurrentProject() {
    return onMainThread() && mManager->hasCurrentProject();
}
// Without a core the index is -1, which no project can have.
std::int32_t ProjectManager::getCurrentProjectIndex() {
    return onMainThread() ? mManager->getCurrentProjectIndex() : -1;
}
std::optional<Project> ProjectManager::getProjectByUUID(const std::string& uuid) {
    return onMainThread() ? wrap(mManager->getProjectByUUID(uuid)) : std::nullopt;
}

std::optional<Project> ProjectManager::getProjectByPath(const std::string& path) {
    if (!onMainThread()) return std::nullopt;
    core::Project* project = mManager->getProjectByPath(path);
    if (project == nullptr) return std::nullopt;
    // The path asked for is the record's path, so wrapping with it avoids the map search of
    // wrap().
    return mProjects->wrap(*project, path);
}

std::vector<RoomQuantity> ProjectManager::getCurrentProjectRoomsSurfaces() {
    std::vector<RoomQuantity> rooms;
    // The core needs the editor's context to work out the quantities; without one the report is
    // empty, just as for a missing core.
    if (!onMainThread() || mContext == nullptr) return rooms;
    for (const core::DataRecord& record : mManager->getCurrentProjectRoomsSurfaces(*mContext))
        rooms.push_back(QuantityRecords::room(record));
    return rooms;
}

std::vector<MaterialQuantity> ProjectManager::getCurrentProjectMaterialsSurfaces() {
    std::vector<MaterialQuantity> materials;
    if (!onMainThread() || mContext == nullptr) return materials;
    // Same path as the rooms: the core's generic records are turned into typed values one by one,
    // in the core's order.
    for (const core::DataRecord& record : mManager->getCurrentProjectMaterialsSurfaces(*mContext))
        materials.push_back(QuantityRecords::material(record));
    return materials;
}

// ---- Project operations ----

bool ProjectManager::setCurrentProject(const Project& project) {
    if (!onMainThread()) return false;
    // The record is looked up at the moment of use, since it may have been deleted after the
    // screen received its Project. The operations below that take a Project follow the same
    // pattern.
    core::Project* record = find(project);
    return record != nullptr && mManager->setCurrentProject(record);
}
void ProjectManager::closeCurrentProject() {
    if (onMainThread()) mManager->closeCurrentProject();
}
bool ProjectManager::saveCurrentProject() {
    return onMainThread() && mManager->saveCurrentProject();
}
bool ProjectManager::saveCurrentProjectAsVMRA(bool) {
    return onMainThread() && mManager->saveCurrentProjectAsVMRA();
}

std::int32_t ProjectManager::createNewProject(const std::string& name, const std::string& folder,
                                              bool displayErrors) {
    // The -1 given without a core is also the core's code for a forbidden name, so a caller cannot
    // tell the two apart by the number.
    return onMainThread() ? mManager->createNewProject(name, folder, displayErrors, true) : -1;
}
// The same as createNewProject, which already makes the new project current. Both overloads go
// through that virtual method, so a double that overrides it receives their calls as well.
std::int32_t ProjectManager::createNewProjectAsCurrent(const std::string& name, const std::string& folder,
                                                       bool displayErrors) {
    return createNewProject(name, folder, displayErrors);
}
std::int32_t ProjectManager::createNewProjectAsCurrent() {
    return createNewProject(kDefaultNewProjectName, std::string(), true);
}

bool ProjectManager::renameProject(const Project& project, const std::string& newName) {
    if (!onMainThread()) return false;
    core::Project* record = find(project);
    return record != nullptr && mManager->renameProject(record, newName, true);
}
bool ProjectManager::moveProject(const Project& project, const std::string& folder) {
    if (!onMainThread()) return false;
    core::Project* record = find(project);
    return record != nullptr && mManager->moveProject(record, folder, true);
}
std::int32_t ProjectManager::copyProject(const Project& project) {
    if (!onMainThread()) return -1;
    core::Project* record = find(project);
    // The -1 for a project that is gone is given here, before the core is asked.
    return record != nullptr ? mManager->copyProject(record) : -1;
}
bool ProjectManager::deleteProject(const Project& project, bool deleteFromCloud) {
    if (!onMainThread()) return false;
    core::Project* record = find(project);
    return record != nullptr && mManager->deleteProject(record, deleteFromCloud);
}

// Shares each package from the path found now, not the one it was listed with. Projects that are
// gone are skipped: of three with one deleted, two paths are sent. If none is left, the share
// sheet is not opened.
void ProjectManager::share(const std::vector<Project>& projects) {
    if (!onMainThread()) return;
    std::vector<std::string> paths;
    paths.reserve(projects.size());
    for (const Project& project : projects)
        if (const CoreProjects::Found found = mProjects->find(project); found.record != nullptr)
            paths.push_back(found.path);
    if (!paths.empty()) mFacade->shareFiles(paths, kShareProjectPackages);
}

// ---- Folders ----

bool ProjectManager::createNewDirectory(const std::string& name, const std::string& folder) {
    return onMainThread() && mManager->createNewDirectory(name, folder);
}
std::string ProjectManager::addNewDirectory(const std::string& path) {
    return onMainThread() ? mManager->addNewDirectory(path) : std::string();
}
bool ProjectManager::renameDirectory(const std::string& folder, const std::string& newName) {
    // A rename is the core's directory move, given the bare new name instead of a path.
    return onMainThread() && mManager->moveDirectory(folder, newName);
}
bool ProjectManager::deleteSubDirectory(const std::string& folder) {
    return onMainThread() && mManager->deleteSubDirectory(folder);
}
std::int32_t ProjectManager::copyDirectory(const std::string& folder) {
    return onMainThread() ? mManager->copyDirectory(folder) : -1;
}

// ---- The image library ----

std::string ProjectManager::takeScreenshotForImageLibrary() {
    return onMainThread() ? mManager->takeScreenshotForImageLibrary() : std::string();
}

// Groups the core's flat list of (project, path) pairs. The pairs (A, 1), (B, 2), (A, 3) give two
// entries, A with 1 and 3, then B with 2. The map holds positions, not pointers, because entries
// may move in memory as the vector grows.
std::vector<ImageLibraryEntry> ProjectManager::getImageLibraryPaths() {
    std::vector<ImageLibraryEntry> entries;
    if (!onMainThread()) return entries;
    // A project's entry is made at its first screenshot; later ones join it.
    std::map<const core::Project*, std::size_t> entryOf;
    for (const auto& [project, path] : mManager->getImageLibraryPaths()) {
        // The size before the push is the position the new entry will take. For a project already
        // seen, emplace changes nothing and gives back its earlier position.
        const auto [at, added] = entryOf.emplace(project, entries.size());
        // The dereference relies on the core pairing each path with a record, since wrap() gives
        // nullopt for null. Wrapping only here keeps the path search to one per project.
        if (added) entries.push_back({*wrap(project), {}});
        entries[at->second].paths.push_back(path);
    }
    return entries;
}

bool ProjectManager::imageLibraryDeleteImage(const Project& project, const std::string& imagePath) {
    if (!onMainThread()) return false;
    // The image path is handed to the core unchanged, together with the record it is to be deleted
    // from.
    core::Project* record = find(project);
    return record != nullptr && mManager->imageLibraryDeleteImage(record, imagePath);
}
bool ProjectManager::imageLibraryDeleteProject(const Project& project) {
    if (!onMainThread()) return false;
    core::Project* record = find(project);
    return record != nullptr && mManager->imageLibraryDeleteProject(record);
}

// ---- Cloud ----

void ProjectManager::saveCurrentProjectToCloud() {
    if (onMainThread()) mManager->saveCurrentProjectToCloud();
}
// The UUID goes to the facade with no look-up, so one that the core does not hold is passed on
// too. The same is true of the other cloud requests by UUID below.
void ProjectManager::uploadProjectToCloud(const std::string& uuid) {
    if (onMainThread()) mFacade->iCloudUploadProject(uuid, false);
}
void ProjectManager::deleteProjectToCloud(const std::string& uuid) {
    if (onMainThread()) mFacade->iCloudDeleteProject(uuid);
}
void ProjectManager::getCloudVersion(const std::string& uuid) {
    if (onMainThread()) mFacade->iCloudGetCloudVersion(uuid);
}
void ProjectManager::updateProjectsFromCloud() {
    if (onMainThread()) mFacade->iCloudUpdateProjects();
}

platform::Image ProjectManager::getCloudThumbnailForProjectUUID(const std::string& uuid) {
    if (!onMainThread()) return {};
    // The facade answers with the path of a picture file, which is then loaded during this call.
    // An empty path means no picture, and nothing is loaded.
    const std::string path = mFacade->iCloudGetCloudThumbnail(uuid);
    return path.empty() ? platform::Image() : platform::ImageFile::loadPlatformImage(path);
}

std::vector<std::string> ProjectManager::cloudDeletedProjects() {
    return onMainThread() ? mManager->cloudDeletedProjects() : std::vector<std::string>();
}
// Position i in this list and in the three after it belongs to the same conflict, so a screen
// should read all four again after a shift.
std::vector<std::string> ProjectManager::cloudConflictProjects() {
    return onMainThread() ? mManager->cloudConflictProjects() : std::vector<std::string>();
}
std::vector<std::string> ProjectManager::cloudConflictDeviceNames() {
    return onMainThread() ? mManager->cloudConflictDeviceNames() : std::vector<std::string>();
}
std::vector<std::string> ProjectManager::cloudConflictLocalDates() {
    return onMainThread() ? mManager->cloudConflictLocalDates() : std::vector<std::string>();
}
std::vector<std::string> ProjectManager::cloudConflictCloudDates() {
    return onMainThread() ? mManager->cloudConflictCloudDates() : std::vector<std::string>();
}

void ProjectManager::shiftCloudArrays() {
    if (onMainThread()) mManager->shiftCloudArrays();
}

// Here the bridge works out the shortened list and hands it to the core: with "a", "b", "c"
// waiting, the core is given "b", "c".
void ProjectManager::shiftDeletedProjectCloudArrays() {
    if (!onMainThread()) return;
    std::vector<std::string> rest = mManager->cloudDeletedProjects();
    // Erasing from an empty vector is undefined, hence the test. The core is still called with the
    // empty list, because its message to the delegate is expected either way.
    if (!rest.empty()) rest.erase(rest.begin());
    mManager->shiftDeletedProjectCloudArrays(rest);
}

} // namespace bindings
