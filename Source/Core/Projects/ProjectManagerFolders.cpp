// What the projects menu does to a folder of projects.
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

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

} // namespace core
