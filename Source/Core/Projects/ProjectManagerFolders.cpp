// What the projects menu does to a folder of projects.
#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/UuidHelper.h"

namespace core {

using platform::FileHelper;

namespace {

// True when `folder` is `parent` or lies below it (relative paths).
bool isWithin(const std::string& folder, const std::string& parent) {
    return folder == parent ||
           (folder.size() > parent.size() && folder.compare(0, parent.size(), parent) == 0 &&
            folder[parent.size()] == '/');
}

} // namespace

bool ProjectManager::deleteSubDirectory(const std::string& folder) {
    if (folder.empty()) return false;
    // The deletion is recursive: a folder that is not strictly inside the projects root
    // ("..", "Kitchen/../..", "/") would take the user's other data with it.
    const std::string root = getProjectsPath();
    const size_t first = folder.find_first_not_of('/');
    const std::string trimmed = first == std::string::npos
                                    ? std::string()
                                    : folder.substr(first, folder.find_last_not_of('/') - first + 1);
    const std::optional<std::string> contained = platform::containedPath(root, trimmed);
    if (!contained) {
        VMR_LOG_ERROR("ProjectManager::deleteSubDirectory - folder outside the projects : \"%s\".",
                      folder.c_str());
        return false;
    }
    const std::string relative = contained->substr(root.size() + 1);
    const std::string absolute = FileHelper::relativeToAbsolutePath(*contained);

    // Every project in the folder and below it is unregistered through deleteProject, the
    // open one first: it is closed before its package goes.
    Project* current = currentProject.get();
    if (current != nullptr && isWithin(current->getRelativeDirectory(), relative))
        deleteProject(current, true);
    for (Project* project : getProjects())
        if (isWithin(project->getRelativeDirectory(), relative)) deleteProject(project, true);

    if (!FileHelper::deletePath(absolute)) {
        VMR_LOG_ERROR("Failed to remove project directory : \"%s\".", absolute.c_str());
        return false;
    }
    for (auto it = mFolders.begin(); it != mFolders.end();)
        it = isWithin(*it, relative) ? mFolders.erase(it) : std::next(it);
    if (mListener != nullptr) mListener->directoryRemoved(this, relative);
    return true;
}

namespace {

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

// The error pop-up of the projects menu: the localised "Error" over the message.
void showFolderError(int line, const std::string& message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, line, localize("TEXT_ERROR"), message);
}

std::string withoutOuterSlashes(const std::string& text) {
    const size_t first = text.find_first_not_of('/');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of('/') - first + 1);
}

std::string lastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `path` with the leading `from` replaced by `to` (both ending before a '/' or the end).
std::string rebased(const std::string& path, const std::string& from, const std::string& to) {
    return to + path.substr(from.size());
}

} // namespace

bool ProjectManager::createNewDirectory(const std::string& name, const std::string& parent) {
    if (isForbiddenName(name)) {
        showFolderError(__LINE__, localize("NEW_DIRECTORY_ERROR_WRONG_NAME"));
        return false;
    }
    // The parent comes from the caller and the name from the user: together they must
    // name a folder inside the projects root ("..", "Kitchen/../.." would not). An empty
    // name names the parent itself, which exists.
    const std::string root = getProjectsPath();
    const std::string trimmedParent = withoutOuterSlashes(parent);
    const std::optional<std::string> path =
        name.empty()
            ? (trimmedParent.empty() ? std::optional<std::string>(root)
                                     : platform::containedPath(root, trimmedParent))
            : platform::containedPath(root, trimmedParent.empty() ? name : trimmedParent + "/" + name);
    if (!path) {
        VMR_LOG_ERROR("ProjectManager::createNewDirectory - folder outside the projects : \"%s\" in \"%s\".",
                      name.c_str(), parent.c_str());
        showFolderError(__LINE__, localize("NEW_DIRECTORY_ERROR_WRONG_NAME"));
        return false;
    }
    if (FileHelper::exists(*path)) {
        showFolderError(__LINE__, localize("PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"));
        return false;
    }
    if (!FileHelper::mkPath(*path)) {
        VMR_LOG_ERROR("platform::FileHelper::mkPath failed");
        return false;
    }
    const std::string folder = path->substr(root.size() + 1);
    mFolders.insert(folder);
    if (mListener != nullptr) mListener->directoryAdded(this, folder);
    return true;
}

std::string ProjectManager::addNewDirectory(const std::string& parent) {
    // The parent must be the projects root or a folder inside it.
    const std::string root = getProjectsPath();
    std::string trimmed = parent;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    std::string relative;
    bool inside = trimmed == root;
    if (!inside && trimmed.size() > root.size() + 1 && trimmed.compare(0, root.size() + 1, root + "/") == 0) {
        const std::optional<std::string> contained =
            platform::containedPath(root, trimmed.substr(root.size() + 1));
        inside = contained.has_value();
        if (contained) relative = contained->substr(root.size() + 1);
    }
    if (!inside) {
        VMR_LOG_ERROR("ProjectManager::addNewDirectory - folder outside the projects : \"%s\".",
                      parent.c_str());
        return std::string();
    }
    const std::string parentPath = relative.empty() ? root : root + "/" + relative;
    std::string path;
    makeUniqueDirectoryPath(parentPath + "/" + localize("PROJECTS_MENU_NEW_DIRECTORY_DEFAULT_NAME"), path);
    if (!FileHelper::mkPath(path)) {
        VMR_LOG_ERROR("platform::FileHelper::mkPath failed");
        return std::string();
    }
    const std::string folder = path.substr(root.size() + 1);
    mFolders.insert(folder);
    if (mListener != nullptr) mListener->directoryAdded(this, folder);
    return path;
}

bool ProjectManager::moveDirectory(const std::string& folder, const std::string& newName) {
    if (isForbiddenName(newName)) {
        showFolderError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return false;
    }
    // Both the folder and its new name must stay inside the projects root: ".." would
    // rename the application's whole data folder (the name test above refuses it as a new
    // name). An empty name names the parent, which exists.
    const std::string root = getProjectsPath();
    const std::optional<std::string> source = platform::containedPath(root, withoutOuterSlashes(folder));
    if (!source) {
        VMR_LOG_ERROR("ProjectManager::moveDirectory - folder outside the projects : \"%s\" to \"%s\".",
                      folder.c_str(), newName.c_str());
        showFolderError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return false;
    }
    const std::string oldFolder = source->substr(root.size() + 1);
    const size_t slash = oldFolder.rfind('/');
    const std::string newFolder =
        (slash == std::string::npos ? std::string() : oldFolder.substr(0, slash + 1)) + newName;
    const std::string oldPath = FileHelper::relativeToAbsolutePath(*source);
    const std::string newPath = FileHelper::relativeToAbsolutePath(root + "/" + newFolder);
    if (newFolder.size() > kMaxUserNameBytes) {
        showFolderError(__LINE__, localize("PROJECTS_MENU_ERROR_NAME_TOO_LONG"));
        return false;
    }
    std::string forbiddenInPart = forbiddenCharacters();
    forbiddenInPart.erase(forbiddenInPart.find('/'), 1);
    if (newFolder.find_first_of(forbiddenInPart) != std::string::npos) {
        showFolderError(__LINE__, localize("PROJECTS_MENU_ERROR_WRONG_NAME"));
        return false;
    }
    if (FileHelper::exists(newPath)) {
        showFolderError(__LINE__, localize("PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"));
        return false;
    }

    // The folder moves whole, in one step: packages the scan could not read, backups of
    // interrupted saves, sub-folders and their projects keep their places in it. A failed
    // rename changes nothing.
    if (!FileHelper::isDirectory(oldPath) || !FileHelper::rename(oldPath, newPath)) {
        VMR_LOG_ERROR("ProjectManager::moveDirectory - platform::FileHelper::moveFile failed : '%s' to '%s'",
                      oldPath.c_str(), newPath.c_str());
        return false;
    }

    // The same records, held under their new paths, in path order.
    const std::string oldPrefix = root + "/" + oldFolder + "/";
    const std::string newPrefix = root + "/" + newFolder + "/";
    std::vector<Project*> moved;
    std::vector<std::string> oldKeys;
    for (auto it = mProjects.lower_bound(oldPrefix);
         it != mProjects.end() && it->first.compare(0, oldPrefix.size(), oldPrefix) == 0; ++it)
        oldKeys.push_back(it->first);
    for (const std::string& key : oldKeys) {
        auto node = mProjects.extract(key);
        moved.push_back(node.mapped().get());
        addProjectEntry(rebased(key, oldPrefix, newPrefix), std::move(node.mapped()));
    }
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        for (Project* project : moved) facade->iCloudUploadProject(project->getUuid(), true);

    std::set<std::string> folders;
    for (const std::string& known : mFolders)
        folders.insert(isWithin(known, oldFolder) ? rebased(known, oldFolder, newFolder) : known);
    folders.insert(newFolder);
    mFolders = std::move(folders);

    // The screenshots are found by each project's folder and name: they go along.
    const std::string parentFolder = slash == std::string::npos ? std::string() : oldFolder.substr(0, slash);
    const std::string oldImages = imageFolder(parentFolder, lastPart(oldFolder));
    const std::string newImages = imageFolder(parentFolder, newName);
    if (!oldImages.empty() && !newImages.empty() && FileHelper::isDirectory(oldImages))
        FileHelper::rename(oldImages, newImages);

    if (mListener != nullptr) mListener->directoryRenamed(this, oldPath, newPath);
    return true;
}

int ProjectManager::copyDirectory(const std::string& folder) {
    if (folder.empty()) {
        VMR_LOG_ERROR("copyDirectory failed, no directory to duplicate");
        return -1;
    }
    const std::string root = getProjectsPath();
    const std::optional<std::string> source = platform::containedPath(root, withoutOuterSlashes(folder));
    if (!source) {
        VMR_LOG_ERROR("ProjectManager::copyDirectory - folder outside the projects : \"%s\".",
                      folder.c_str());
        return -1;
    }
    std::string target;
    makeUniqueDirectoryPath(*source + " " + localize("DUPLICATE_PROJECT_NAME_SUFFIX"), target);
    if (!FileHelper::isDirectory(*source) || !FileHelper::copyDirectory(*source, target)) {
        VMR_LOG_ERROR("ProjectManager::copyDirectory cant copy directory '%s' to '%s'", source->c_str(),
                      target.c_str());
        return 0;
    }
    const std::string copied = target.substr(root.size() + 1);
    mFolders.insert(copied);
    if (mListener != nullptr) mListener->directoryAdded(this, copied);

    // In byte order, so that the sub-folders come before what they hold.
    const std::list<std::string> listed =
        FileHelper::entryListRecursive(target, FileHelper::kEntryFolders | FileHelper::kEntryFiles);
    std::vector<std::string> entries(listed.begin(), listed.end());
    std::sort(entries.begin(), entries.end());
    std::set<std::string> registered; // a package reached also through its backup is held once
    for (const std::string& entry : entries) {
        std::string path = target + "/" + entry;
        if (FileHelper::isDirectory(path)) {
            const std::string sub = copied + "/" + entry;
            if (mFolders.insert(sub).second && mListener != nullptr) mListener->directoryAdded(this, sub);
            continue;
        }
        const std::string name = lastPart(entry);
        if (const std::string restored = packageOfBackup(name); !restored.empty()) {
            // A backup goes back beside itself, as the start-up scan restores it.
            const std::string restorePath = path.substr(0, path.size() - name.size()) + restored;
            if (!FileHelper::exists(restorePath)) FileHelper::rename(path, restorePath);
            path = restorePath;
        } else if (!endsWith(name, ".vmra")) {
            continue;
        }
        if (!registered.insert(path).second) continue;
        auto record = std::make_unique<Project>();
        if (!record->loadMetaData(path)) {
            VMR_LOG_ERROR("Failed to load project : \"%s\".", name.c_str());
            continue;
        }
        // A copy is a project of its own: the cloud knows projects by UUID, and a copy
        // uploaded under the source's would replace the source's cloud record.
        Project* project = record.get();
        project->setUuid(utilities::UuidHelper::generate());
        project->setIsOnCloud(false);
        registerProject(path, std::move(record));
        // Forced: the package must carry the identity the record has, whatever the save
        // permission of the project (a tutorial project's copy among them).
        project->saveMetaData(true);
    }
    return 1;
}

} // namespace core
