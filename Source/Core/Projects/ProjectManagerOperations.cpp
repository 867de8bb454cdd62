// What the projects menu does to one project: creating it from the template, renaming,
// moving, deleting and copying it. Each keeps the package on disk, the map of records, the
// folders and the listener in step. Refusals of a name the user typed are shown as an
// error pop-up; file-system failures behind them are only logged.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Core/Localization.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/UuidHelper.h"

namespace core {

using platform::FileHelper;

namespace {

// The localised text of the key; the key itself without a localisation table.
std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

// The error pop-up of the projects menu: the localised "Error" over the message, recorded
// with this file and `line` for the crash reporter.
void showError(int line, const std::string& message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, line, localize("TEXT_ERROR"), message);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string trimSlashes(const std::string& text) {
    const size_t first = text.find_first_not_of('/');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of('/') - first + 1);
}

// Removes the hidden files that an interrupted save may have left beside the package. The
// start-up scan puts a backup back in place of a package that is missing: left behind when
// the package is deleted or takes another name, it would bring the project back. Nothing
// else reads them while the package is there, so they go before it moves. False (logged)
// when the backup stays.
bool removeSaveFiles(const std::string& packagePath) {
    const ProjectManager::SaveFiles files = ProjectManager::saveFilesOf(packagePath);
    // The next save deletes a leftover temporary anyway; the scan never reads one.
    FileHelper::deleteFile(files.temporary);
    if (FileHelper::deleteFile(files.backup)) return true;
    VMR_LOG_ERROR("ProjectManager - cannot remove the save backup '%s'", files.backup.c_str());
    return false;
}

void uploadToCloud(const Project& project) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->iCloudUploadProject(project.getUuid(), true);
}

} // namespace

std::string ProjectManager::getTemplatePath() const {
    return getProjectsPath() + "/../empty_project.vmra";
}

std::string ProjectManager::imageFolder(const std::string& folder, const std::string& name) const {
    // The name must stay one folder of its own below the project's folder: joined as it is,
    // "" or "." would name the folder that holds other projects' screenshots (the library
    // root itself in the projects root) and ".." the support folder, which deleting the last
    // screenshot would remove whole.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return std::string();
    return platform::containedPath(getImageLibraryPath(), folder.empty() ? name : folder + "/" + name)
        .value_or(std::string());
}

int ProjectManager::createNewProject(const std::string& name, const std::string& folder, bool displayErrors,
                                     bool open) {
    // The length first: an over-long name is reported as such whatever it holds.
    if (name.size() > kMaxUserNameBytes) {
        if (displayErrors) showError(__LINE__, localize("PROJECTS_MENU_ERROR_NAME_TOO_LONG"));
        return -4;
    }
    if (isForbiddenName(name)) {
        if (displayErrors) showError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return -1;
    }
    // The user chooses another name: it is not numbered here.
    const std::string path = packagePath(folder, name);
    if (FileHelper::exists(path)) {
        if (displayErrors) showError(__LINE__, localize("PROJECTS_MENU_CREATE_ERROR_ALREADY_EXIST"));
        return -2;
    }
    if (!FileHelper::copyFile(getTemplatePath(), path)) {
        VMR_LOG_ERROR("ProjectManager::createNewProject - platform::FileHelper::copyFile failed");
        return -3;
    }

    auto record = std::make_unique<Project>();
    Project* project = record.get();
    // The package is rewritten (and flushed) once: the record carries its name before it is
    // registered, so registering it writes nothing, and the one write follows.
    project->name.set(name);
    if (open) {
        addProjectEntry(path, std::move(record));
        // Forced: an opened new project always gets its name into the package.
        project->saveMetaData(true);
        // A project that cannot be opened is still created.
        setCurrentProject(project);
        if (mListener != nullptr) mListener->projectAdded(this, path);
    } else {
        registerProject(path, std::move(record));
        project->saveMetaData(false);
    }
    if (mHost != nullptr) mHost->incrementTrophy(kNewProjectTrophy, 1);
    return getProjectIndex(project);
}

void ProjectManager::makeUniqueDirectoryPath(const std::string& path, std::string& result) const {
    result = path;
    for (unsigned counter = 1; FileHelper::exists(result); ++counter)
        result = path + "(" + std::to_string(counter) + ")";
}

bool ProjectManager::renameProject(Project* project, const std::string& newName, bool upload) {
    if (project == nullptr) {
        VMR_LOG_ERROR("ProjectManager::renameProject - project null");
        return false;
    }
    const std::string oldName = project->name.get();
    if (newName == oldName) return false;
    if (newName.size() > kMaxUserNameBytes) {
        showError(__LINE__, localize("PROJECTS_MENU_ERROR_NAME_TOO_LONG"));
        return false;
    }
    if (isForbiddenName(newName)) {
        showError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return false;
    }
    const std::string oldPath = getProjectPath(project);
    if (oldPath.empty()) {
        VMR_LOG_ERROR("ProjectManager::renameProject - project not registered");
        return false;
    }
    const std::string newPath = folderOf(oldPath) + "/" + newName + ".vmra";
    if (FileHelper::exists(newPath)) {
        showError(__LINE__, localize("PROJECTS_MENU_RENAME_OR_MOVE_ERROR_ALREADY_EXIST"));
        return false;
    }
    if (!removeSaveFiles(oldPath)) return false;

    // The name goes into the package before the package moves: a package never carries a
    // file name its meta data does not know.
    if (!project->setNameAndSave(newName, true)) {
        project->name.set(oldName);
        return false;
    }
    if (!FileHelper::moveFile(oldPath, newPath)) {
        VMR_LOG_ERROR("ProjectManager::renameProject - platform::FileHelper::rename failed : '%s' to '%s'",
                      oldPath.c_str(), newPath.c_str());
        project->setNameAndSave(oldName, false);
        return false;
    }
    auto node = mProjects.extract(oldPath);
    addProjectEntry(newPath, std::move(node.mapped()));
    if (mListener != nullptr) mListener->projectRenamed(this, oldPath, newPath);
    if (upload) uploadToCloud(*project);

    // The screenshots are found by the project's folder and name: they follow the name.
    const std::string folder = project->getRelativeDirectory();
    const std::string oldImages = imageFolder(folder, oldName);
    const std::string newImages = imageFolder(folder, newName);
    if (!oldImages.empty() && !newImages.empty() && FileHelper::exists(oldImages))
        FileHelper::rename(oldImages, newImages);
    return true;
}

bool ProjectManager::moveProject(Project* project, const std::string& folder, bool upload) {
    if (project == nullptr) {
        VMR_LOG_ERROR("ProjectManager::moveProject - project null");
        return false;
    }
    std::string target = trimSlashes(folder);
    const std::string oldFolder = project->getRelativeDirectory();
    if (target == oldFolder) return false;

    // The target may come from another device's cloud record: each part must be a folder
    // name ("..", which climbs out of the projects root, is none), and the whole must stay
    // inside the root.
    bool refused = false;
    for (size_t start = 0; start <= target.size();) {
        size_t end = target.find('/', start);
        if (end == std::string::npos) end = target.size();
        refused = refused || isForbiddenName(target.substr(start, end - start));
        start = end + 1;
    }
    const std::string root = getProjectsPath();
    std::string targetFolder = root + "/";
    if (!refused && !target.empty()) {
        const std::optional<std::string> contained = platform::containedPath(root, target);
        refused = !contained.has_value();
        if (contained) {
            // Repeated slashes are dropped: the folder is known by its plain form.
            target = contained->substr(root.size() + 1);
            targetFolder = *contained + "/";
        }
    }
    if (refused) {
        showError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return false;
    }
    if (target == oldFolder) return false;

    const std::string name = project->name.get();
    const std::string oldPath = getProjectPath(project);
    const std::string newPath = targetFolder + name + ".vmra";
    if (oldPath.empty()) {
        VMR_LOG_ERROR("ProjectManager::moveProject - project not registered");
        return false;
    }
    if (FileHelper::exists(newPath)) {
        showError(__LINE__, localize("PROJECTS_MENU_RENAME_OR_MOVE_ERROR_ALREADY_EXIST"));
        return false;
    }
    if (!removeSaveFiles(oldPath)) return false;
    if (!FileHelper::exists(targetFolder)) {
        FileHelper::mkPath(targetFolder);
        mFolders.insert(target);
    }
    if (!FileHelper::moveFile(oldPath, newPath)) {
        VMR_LOG_ERROR("ProjectManager::renameProject - platform::FileHelper::rename failed : '%s' to '%s'",
                      oldPath.c_str(), newPath.c_str());
        return false;
    }
    if (mListener != nullptr) mListener->projectRemoved(this, oldPath);
    auto node = mProjects.extract(oldPath);
    addProjectEntry(newPath, std::move(node.mapped()));

    // The screenshots are found by the project's folder and name: left behind, they would
    // no longer be listed under the project. A screenshot folder already at the target is
    // kept as it is.
    const std::string oldImages = imageFolder(oldFolder, name);
    const std::string newImages = imageFolder(target, name);
    if (!oldImages.empty() && !newImages.empty() && FileHelper::exists(oldImages)) {
        FileHelper::mkPath(folderOf(newImages));
        FileHelper::rename(oldImages, newImages);
    }

    // A folder that the move leaves empty goes (the root stays).
    const std::string oldFolderPath = folderOf(oldPath);
    if (!oldFolder.empty() &&
        FileHelper::entryList(oldFolderPath, FileHelper::kEntryFolders | FileHelper::kEntryFiles).empty())
        deleteSubDirectory(oldFolder);
    if (upload) uploadToCloud(*project);
    return true;
}

bool ProjectManager::deleteProject(Project* project, bool deleteFromCloud) {
    if (project == nullptr) {
        VMR_LOG_ERROR("ProjectManager::deleteProject - project null");
        return false;
    }
    const std::string path = getProjectPath(project);
    if (path.empty()) {
        // Not one of ours: neither its package nor the record may be destroyed here.
        VMR_LOG_ERROR("ProjectManager::deleteProject - project not registered");
        return false;
    }
    if (currentProject.get() == project) closeCurrentProject();
    if (!removeSaveFiles(path) || !FileHelper::deleteFile(path)) {
        VMR_LOG_ERROR("Failed to remove project directory : \"%s\".", path.c_str());
        return false;
    }
    if (currentProject.get() == project) currentProject.set(nullptr);
    // Held until the end: the listener and the cloud may still read the record.
    auto node = mProjects.extract(path);
    if (mListener != nullptr) mListener->projectRemoved(this, path);
    if (deleteFromCloud && mHost != nullptr && mHost->canSaveProject(project)) {
        if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
            facade->iCloudDeleteProject(project->getUuid());
    }
    return true;
}

int ProjectManager::copyProject(Project* source) {
    if (source == nullptr) {
        VMR_LOG_ERROR("copyProject project failed, no project");
        return -1;
    }
    std::string name = source->name.get() + " " + localize("DUPLICATE_PROJECT_NAME_SUFFIX");
    std::string path;
    makeUniqueProjectPath(source->getRelativeDirectory(), name, path);
    const std::string sourcePath = getProjectPath(source);
    if (!FileHelper::copyFile(sourcePath, path)) {
        VMR_LOG_ERROR("ProjectManager::copyProject cant copy file '%s' to '%s'", sourcePath.c_str(),
                      path.c_str());
        return -1;
    }

    auto record = std::make_unique<Project>();
    Project* copy = record.get();
    *copy = *source;
    // A copy is a project of its own: its own cloud identity, and none of the source's
    // community identity beyond where it comes from.
    copy->setUuid(utilities::UuidHelper::generate());
    copy->setIsOnCloud(false);
    copy->name.set(name);
    copy->copyGalleryInfoFrom(*source);
    copy->setLastModificationDate(Project::now());
    registerProject(path, std::move(record));
    copy->setIsDefaultProject(false);
    copy->setIsTutoProject(false);
    copy->saveMetaData(false);
    return getProjectIndex(copy);
}

} // namespace core
