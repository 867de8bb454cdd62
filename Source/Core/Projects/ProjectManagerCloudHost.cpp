/*
 * Answers the cloud mirror's questions from the project manager's records and carries out on the
 * manager what a cloud copy changes. Projects go out as plain value descriptions; a change to a
 * held project comes back with its package path, and the record is looked up again from that path,
 * so a project gone meanwhile gives a failure and not a dangling pointer. Renaming and moving
 * return the path the record has afterwards, which later calls must use. The UUID index is shared
 * by the full listing and the look-up by UUID, and serves only as a hint that is checked before
 * use.
 */
#include "Core/Projects/ProjectManagerCloudHost.h"

#include <memory>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/Logger.h"

namespace core {

ProjectManagerCloudHost::ProjectManagerCloudHost(ProjectManager& manager) : manager_(manager) {}

// The folder is worked out from `path` and `root`, not asked of the record, so both must be
// current when this is called.
platform::CloudProject ProjectManagerCloudHost::describe(Project& project, const std::string& path,
                                                         const std::string& root) const {
    platform::CloudProject out;
    out.uuid = project.getUuid();
    out.name = project.name.get();
    out.path = path;
    out.relativeFolder = Project::relativeDirectoryOf(path, root);
    out.lastModificationDate = project.getLastModificationDate();
    out.onCloud = project.getIsOnCloud();
    return out;
}

// ---- The registered projects ----

std::vector<platform::CloudProject> ProjectManagerCloudHost::projects() const {
    const std::string root = manager_.getProjectsPath();
    std::vector<platform::CloudProject> out;
    // Emptied first, because emplace() below never replaces an entry: the old path of a moved
    // project would otherwise stay.
    pathByUUID_.clear();
    for (const auto& [path, project] : manager_.getProjectEntries()) {
        out.push_back(describe(*project, path, root));
        // If two records share a UUID, the list holds both but the index keeps the one met first.
        pathByUUID_.emplace(project->getUuid(), path);
    }
    return out;
}

// The light form of projects(): it works out no paths or folders and leaves the index as it is.
std::vector<platform::CloudProjectBrief> ProjectManagerCloudHost::projectBriefs() const {
    const std::vector<Project*> held = manager_.getProjects();
    std::vector<platform::CloudProjectBrief> out;
    out.reserve(held.size());
    for (Project* project : held) out.push_back({project->getUuid(), project->getIsOnCloud()});
    return out;
}

std::size_t ProjectManagerCloudHost::projectCount() const {
    return manager_.getProjects().size();
}

std::optional<platform::CloudProject> ProjectManagerCloudHost::projectByUUID(const std::string& uuid) const {
    // The manager's look-up finds a project without a UUID for "": no such project is mirrored.
    if (uuid.empty()) return std::nullopt;
    // The first pass tries the index as it stands, the second a fresh one. For a project moved
    // from "A/x.vmra" to "B/x.vmra", the first pass finds no matching record at the old path, the
    // index is rebuilt, and the second pass finds the new path. A UUID that no record holds costs
    // one full walk per call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const auto known = pathByUUID_.find(uuid); known != pathByUUID_.end()) {
            Project* project = manager_.getProjectByPath(known->second);
            if (project != nullptr && project->getUuid() == uuid)
                return describe(*project, known->second, manager_.getProjectsPath());
        }
        if (attempt == 0) {
            pathByUUID_.clear();
            for (const auto& [path, project] : manager_.getProjectEntries())
                pathByUUID_.emplace(project->getUuid(), path);
        }
    }
    return std::nullopt;
}

bool ProjectManagerCloudHost::isTemplateReady() const {
    return manager_.isReady;
}

std::string ProjectManagerCloudHost::projectsRoot() const {
    return manager_.getProjectsPath();
}

// ---- The manager's cloud lists ----

void ProjectManagerCloudHost::addCloudConflict(const std::string& uuid, const std::string& deviceName,
                                               const std::string& cloudDate, const std::string& localDate) {
    manager_.addCloudConflict(uuid, deviceName, cloudDate, localDate);
}

void ProjectManagerCloudHost::addCloudDeletedProject(const std::string& uuid) {
    manager_.addCloudDeletedProject(uuid);
}

void ProjectManagerCloudHost::notifyCloudDataChanged() {
    manager_.notifyCloudDataChanged();
}

// ---- Packages and placing ----

std::optional<std::string> ProjectManagerCloudHost::packageProjectName(const std::string& packagePath) {
    // A throwaway record reads the package, so its name can be learned without registering
    // anything.
    Project copy;
    if (!copy.loadMetaData(packagePath)) return std::nullopt;
    return copy.name.get();
}

// The path becomes the return value, while `name` goes to the manager by reference: the caller
// must read it again after the call.
std::string ProjectManagerCloudHost::makeValidProjectName(const std::string& relativeFolder,
                                                          std::string& name) {
    std::string path;
    manager_.makeValidProjectName(relativeFolder, name, path);
    return path;
}

std::optional<platform::CloudProject>
ProjectManagerCloudHost::registerProject(const std::string& packagePath) {
    auto record = std::make_unique<Project>();
    if (!record->loadMetaData(packagePath)) return std::nullopt;
    // Taken before the move empties `record`. The project itself stays where it is on the heap, so
    // the pointer still holds once the manager owns it.
    Project* held = record.get();
    manager_.registerProject(packagePath, std::move(record));
    return describe(*held, packagePath, manager_.getProjectsPath());
}

std::optional<std::string> ProjectManagerCloudHost::renameProject(const std::string& path,
                                                                  const std::string& name) {
    Project* project = manager_.getProjectByPath(path);
    if (project == nullptr) return std::nullopt;
    // The name comes from another machine: it is repaired, as a name read from elsewhere
    // always is. Once repaired it may be the name held already.
    std::string repaired = name;
    ProjectManager::repairName(repaired);
    const std::string oldName = project->name.get();
    // Nothing to rename counts as success: the unchanged path is returned and the package is not
    // touched.
    if (repaired == oldName) return path;
    // Measured after the repair and in bytes, so accented letters can use up the limit with fewer
    // characters.
    if (repaired.size() > ProjectManager::kMaxUserNameBytes) {
        VMR_LOG_WARNING("cloud copy of '%s': its name is too long to take, the local name stays",
                        path.c_str());
        return std::nullopt;
    }
    std::string target;
    manager_.makeUniqueProjectPath(project->getRelativeDirectory(), repaired, target);
    // The package now holds the cloud copy: its metadata, not the record's older one, is
    // what the rename writes back under the new name.
    if (!project->loadMetaData(path)) return std::nullopt;
    // The load has put the package's own name in the record. With "Kitchen" held here and "Kitchen
    // 2" in the cloud copy, the record reads "Kitchen 2" at this point; putting "Kitchen" back
    // lets the manager see a real change from the old name to the new one.
    project->name.set(oldName);
    if (!manager_.renameProject(project, repaired, false)) return std::nullopt;
    return manager_.getProjectPath(project);
}

std::optional<std::string> ProjectManagerCloudHost::moveProject(const std::string& path,
                                                                const std::string& relativeFolder) {
    Project* project = manager_.getProjectByPath(path);
    if (project == nullptr) return std::nullopt;
    // A plain text comparison: `relativeFolder` must be written as the record writes it, since
    // "Kitchen/" would not match "Kitchen".
    if (project->getRelativeDirectory() == relativeFolder) return path;
    if (!manager_.moveProject(project, relativeFolder, false)) return std::nullopt;
    return manager_.getProjectPath(project);
}

bool ProjectManagerCloudHost::saveCloudMetaData(const std::string& path,
                                                const platform::CloudMetaDataChange& change) {
    Project* project = manager_.getProjectByPath(path);
    if (project == nullptr) return false;
    // Each test asks whether a value is given, not what it is: an `onCloud` of false is still
    // written, and a field left out keeps its value.
    if (change.onCloud) project->setIsOnCloud(*change.onCloud);
    // This makes the index entry of the old UUID stale; projectByUUID() notices that at its next
    // look-up.
    if (change.uuid) project->setUuid(*change.uuid);
    if (change.lastModificationDate) project->setLastModificationDate(*change.lastModificationDate);
    // Written whatever the save permission: without it the next update would redo the sync.
    return project->saveMetaData(true);
}

bool ProjectManagerCloudHost::reloadMetaData(const std::string& path) {
    Project* project = manager_.getProjectByPath(path);
    return project != nullptr && project->loadMetaData(path);
}

bool ProjectManagerCloudHost::hasUnsavedChanges(const std::string& path) const {
    Project* project = manager_.getProjectByPath(path);
    // The host knows only about the open project's edits, so its answer must not be taken for
    // another project.
    if (project == nullptr || project != manager_.currentProject.get()) return false;
    ProjectHost* host = manager_.getHost();
    return host != nullptr && host->hasUnsavedChanges();
}

void ProjectManagerCloudHost::reloadIfCurrent(const std::string& path) {
    Project* project = manager_.getProjectByPath(path);
    // For a project that is not open there is nothing to replace in the editor.
    if (project == nullptr || project != manager_.currentProject.get()) return;
    ProjectHost* host = manager_.getHost();
    if (host == nullptr) return;
    VMR_LOG_INFO("cloud copy of the open project placed: loading it again");
    if (!host->loadProject(*project))
        VMR_LOG_ERROR("the cloud copy of '%s' could not be loaded", path.c_str());
}

} // namespace core
