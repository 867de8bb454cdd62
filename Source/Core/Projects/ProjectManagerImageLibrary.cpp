// The image library of the project manager: the screenshots the user takes of a project,
// one folder per project beside the projects tree (the library root, the project's folder,
// its name). The files on disk are the data; there is no index of its own.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace core {

using platform::FileHelper;

namespace {

constexpr const char* kScreenshotPrefix = "Screenshot_";
constexpr const char* kScreenshotExtension = ".jpg";

bool isScreenshotFile(const std::string& name) {
    const size_t size = std::char_traits<char>::length(kScreenshotExtension);
    return name.size() >= size && name.compare(name.size() - size, size, kScreenshotExtension) == 0;
}

// The ".jpg" files of the folder, in byte order.
std::vector<std::string> screenshotsIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FileHelper::entryList(folder, FileHelper::kEntryFiles))
        if (isScreenshotFile(name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void removeEvery(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The number after the one the file name holds once every "Screenshot_" and ".jpg" is
// removed from it; 0 when what is left is not a decimal number (a name that did not come
// from the library).
unsigned long long numberAfter(std::string name) {
    removeEvery(name, kScreenshotPrefix);
    removeEvery(name, kScreenshotExtension);
    unsigned long long number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, number);
    if (name.empty() || error != std::errc() || stop != end) return 0;
    return number + 1;
}

std::string screenshotName(unsigned long long number) {
    char name[48];
    std::snprintf(name, sizeof name, "Screenshot_%06llu.jpg", number);
    return name;
}

} // namespace

std::string ProjectManager::getImageLibraryPath() const {
    return getProjectsPath() + "/../ImageLibrary";
}

std::string ProjectManager::takeScreenshotForImageLibrary() {
    Project* project = currentProject.get();
    if (project == nullptr) {
        VMR_LOG_INFO("ProjectManager::takeScreenshotForImageLibrary - no open project");
        return std::string();
    }
    const std::string root = getImageLibraryPath();
    if (!FileHelper::isDirectory(root) && !FileHelper::mkPath(root)) {
        VMR_LOG_INFO("Can't create image library directory : '%s'", root.c_str());
        return std::string();
    }
    const std::string folder = imageFolder(project->getRelativeDirectory(), project->name.get());
    if (folder.empty() || (!FileHelper::isDirectory(folder) && !FileHelper::mkPath(folder))) {
        VMR_LOG_INFO("Can't create project image library directory : '%s'", folder.c_str());
        return std::string();
    }

    // Numbered after the last name in byte order; past 999999 the names grow a digit and
    // sort before the six-digit ones, so the existence test moves on from there.
    const std::vector<std::string> taken = screenshotsIn(folder);
    unsigned long long number = taken.empty() ? 0 : numberAfter(taken.back());
    std::string path = folder + "/" + screenshotName(number);
    while (FileHelper::exists(path)) path = folder + "/" + screenshotName(++number);

    // Whether the file was written is the host's report; the path is the answer anyway.
    if (mHost != nullptr) mHost->takeScreenshot(path);
    return path;
}

std::multimap<Project*, std::string> ProjectManager::getImageLibraryPaths() const {
    std::multimap<Project*, std::string> paths;
    const std::string root = getImageLibraryPath();
    if (!FileHelper::isDirectory(root)) return paths;

    // Each image folder's owner: the first project in path order with that folder and name.
    const std::string projects = getProjectsPath();
    std::unordered_map<std::string, Project*> owners;
    owners.reserve(mProjects.size());
    for (const auto& entry : mProjects) {
        const std::string folder = Project::relativeDirectoryOf(entry.first, projects);
        const std::string name = entry.second->name.get();
        owners.emplace(folder.empty() ? name : folder + "/" + name, entry.second.get());
    }

    for (const std::string& folder : FileHelper::entryListRecursive(root, FileHelper::kEntryFolders)) {
        const auto owner = owners.find(folder);
        if (owner == owners.end()) continue;
        const std::string path = root + "/" + folder;
        for (const std::string& name : screenshotsIn(path)) paths.emplace(owner->second, path + "/" + name);
    }
    return paths;
}

bool ProjectManager::imageLibraryDeleteImage(Project* project, const std::string& imagePath) {
    if (project == nullptr) {
        VMR_LOG_ERROR("ProjectManager::imageLibraryDeleteImage - project null");
        return false;
    }
    if (!FileHelper::deleteFile(imagePath)) return false;
    // The last screenshot takes its folder with it.
    const std::string folder = imageFolder(project->getRelativeDirectory(), project->name.get());
    if (folder.empty() || !screenshotsIn(folder).empty()) return true;
    return imageLibraryDeleteProject(project);
}

bool ProjectManager::imageLibraryDeleteProject(Project* project) {
    if (project == nullptr) {
        VMR_LOG_ERROR("ProjectManager::imageLibraryDeleteProject - project null");
        return false;
    }
    // A project whose name makes no image folder has no screenshots.
    const std::string folder = imageFolder(project->getRelativeDirectory(), project->name.get());
    if (folder.empty() || !FileHelper::exists(folder)) return true;
    // The project's screenshots, then the folder once nothing else is in it: the folder of a
    // project named like a folder of projects ("Kitchen" beside the folder "Kitchen") also
    // holds the image folders of the projects inside, which are not this project's.
    bool removed = FileHelper::isDirectory(folder);
    for (const std::string& name : screenshotsIn(folder))
        removed = FileHelper::deleteFile(folder + "/" + name) && removed;
    if (removed && FileHelper::entryList(folder, FileHelper::kEntryFiles | FileHelper::kEntryFolders).empty())
        removed = FileHelper::deleteFile(folder);
    if (!removed) {
        VMR_LOG_ERROR("Cant imageLibraryDeleteProject %s", folder.c_str());
        return false;
    }
    return true;
}

} // namespace core
