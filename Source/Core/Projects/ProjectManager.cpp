// The project manager's registry: paths, look-ups and registration of records.
#include "Core/Projects/ProjectManager.h"

#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Services/EditorProjects.h"
#include "Engine3D/Materials/ProjectFolders.h"

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Core/Projects/QuantityWalks.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

ProjectManager::ProjectManager() {
    // Set before the services are made, so getInstance() already answers while they register.
    sInstance = this;
    registerServices();
}

ProjectManager::~ProjectManager() {
    // The open project is let go while its record still exists: mProjects is a member, destroyed
    // only after this body has run.
    currentProject.set(nullptr);
    // The services unregister themselves as they go.
    mEditorProjects.reset();
    mImportedTextures.reset();
    mProjectFolders.reset();
    // A manager constructed later has already put itself in sInstance, and destroying this one
    // must not clear that.
    if (sInstance == this) sInstance = nullptr;
}

std::string ProjectManager::getProjectsPath() const {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Without a platform facade the root is "./projects", relative to the working directory.
    return (facade != nullptr ? facade->getBackupPath() : std::string(".")) + "/projects";
}

std::string ProjectManager::getImportedTexturesPath() const {
    return getProjectsPath() + "/../ImportedTextures";
}

std::string ProjectManager::getImportedMaterialsPath() const {
    return getImportedTexturesPath() + "/Materials";
}

std::vector<Project*> ProjectManager::getProjects() const {
    std::vector<Project*> projects;
    projects.reserve(mProjects.size());
    for (const auto& entry : mProjects) projects.push_back(entry.second.get());
    return projects;
}

Project* ProjectManager::getProjectByIndex(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge size_t; the upper bound
    // keeps std::advance from running past the end of the map.
    if (index < 0 || static_cast<size_t>(index) >= mProjects.size()) return nullptr;
    auto it = mProjects.begin();
    std::advance(it, index);
    return it->second.get();
}

Project* ProjectManager::getProjectByUUID(const std::string& uuid) const {
    for (const auto& entry : mProjects)
        if (entry.second->getUuid() == uuid) return entry.second.get();
    return nullptr;
}

Project* ProjectManager::getProjectByPath(const std::string& path) const {
    auto it = mProjects.find(path);
    return it != mProjects.end() ? it->second.get() : nullptr;
}

std::string ProjectManager::getProjectPath(const Project* project) const {
    // Only addresses are compared, so null or a record moved to mDisplaced matches nothing and
    // gets the empty path.
    for (const auto& entry : mProjects)
        if (entry.second.get() == project) return entry.first;
    return std::string();
}

int ProjectManager::getProjectIndex(const Project* project) const {
    int index = 0;
    for (const auto& entry : mProjects) {
        if (entry.second.get() == project) return index;
        ++index;
    }
    return -1;
}

Project* ProjectManager::getCurrentProject() {
    return currentProject.get();
}

bool ProjectManager::hasCurrentProject() {
    return currentProject.get() != nullptr;
}

int ProjectManager::getCurrentProjectIndex() {
    Project* project = currentProject.get();
    // Also -1 for an open project whose record has been displaced from the map: it stays open but
    // has no index.
    return project != nullptr ? getProjectIndex(project) : -1;
}

void ProjectManager::addProjectEntry(const std::string& path, std::unique_ptr<Project> project) {
    Project* record = project.get();
    std::unique_ptr<Project>& slot = mProjects[path];
    if (slot && slot.get() != record) mDisplaced.push_back(std::move(slot));
    // The record must be in the map before the rename below, because saving looks up the package
    // path through the manager and an unheld record has none.
    slot = std::move(project);

    // The stored name follows the package's file name.
    const size_t slash = path.rfind('/');
    // For "/p/House/Villa.v2.vmra" this leaves "Villa.v2.vmra"; cutting at the last dot then gives
    // "Villa.v2".
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    if (record->name.get() != stem) record->setNameAndSave(stem, true);
}

void ProjectManager::registerProject(const std::string& path, std::unique_ptr<Project> project) {
    Project* record = project.get();
    addProjectEntry(path, std::move(project));
    // Asked only after the entry is made, since the folder depends on the path the record is held
    // under.
    const std::string folder = record->getRelativeDirectory();
    // The insert stands before the listener test, so a new folder is recorded even when nobody
    // listens. A folder already known is not announced again, and a new one is announced before
    // its project.
    if (!folder.empty() && mFolders.insert(folder).second && mListener != nullptr)
        mListener->directoryAdded(this, folder);
    if (mListener != nullptr) mListener->projectAdded(this, path);
}

void ProjectManager::notifyCloudDataChanged() {
    if (mListener == nullptr) return;
    mListener->forceUpdateProjectList(this);
    mListener->forceUpdateProjectList(this);
}

} // namespace core
