// The package writer of Project: the new meta data and the loaded scene's state go into a
// hidden temporary copy of the package, which then replaces the package in one rename.
//
// The package path never lacks a whole package: the previous package is kept under a
// second name (the hidden backup, a hard link or a copy) before the rename, the rename
// replaces the file atomically, and the temporary file and the folder are flushed around
// it, so that neither a killed process nor a power cut leaves the path empty or torn. A
// backup that an interrupted save leaves is put back by the next scan of the projects
// folder; a leftover temporary file is deleted by the next save.

#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace core {

using platform::FileHelper;

namespace {

std::function<bool(Project::PackageStep)>& faultFunction() {
    static std::function<bool(Project::PackageStep)> fault;
    return fault;
}

bool injectedFault(Project::PackageStep step) {
    return faultFunction() && faultFunction()(step);
}

// The package's folder and the hidden files beside it: "<folder>/.<stem>_tmp" and
// "<folder>/.<stem>_old".
struct PackageFiles {
    explicit PackageFiles(const std::string& path) {
        const size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        const ProjectManager::SaveFiles files = ProjectManager::saveFilesOf(path);
        temporary = files.temporary;
        backup = files.backup;
    }
    std::string folder, temporary, backup;
};

// The rooms of the level the user works on: the building's one storey holds every level,
// told apart by the altitudes of the wall lists, so the level's rooms are those whose
// contour stands at its altitude.
std::int32_t roomsOfCurrentLevel(ArchitectureSite& site) {
    arch::Storey* storey = site.architecture()->currentStorey();
    if (storey == nullptr) return 0;
    arch::StoreyDesc* level = site.currentStoreyDesc();
    if (level == nullptr) return static_cast<std::int32_t>(storey->rooms().size());
    std::int32_t count = 0;
    for (arch::NodeList* list : level->nodeListsAtAltitude.get())
        if (list->room() != nullptr) ++count;
    return count;
}

// The loaded scene's state; false when there is no scene or site to write, or when the
// message lacks a required field (the library would write it all the same).
bool serializeScene(std::string& out) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr || scene->architectureSiteManager()->site.get() == nullptr) return false;
    proto::core::SceneManager message;
    scene->save(message);
    return message.IsInitialized() && message.SerializeToString(&out);
}

} // namespace

void Project::setPackageFault(std::function<bool(PackageStep)> fault) {
    faultFunction() = std::move(fault);
}

bool Project::savePackage(const std::string& packagePath) {
    if (packagePath.empty()) {
        VMR_LOG_ERROR("Project::savePackage: the project has no package path");
        return false;
    }
    const PackageFiles files(packagePath);

    // 1-2. A fresh temporary file: a copy of the package, or a new package.
    FileHelper::deleteFile(files.temporary);
    if (!FileHelper::exists(packagePath)) {
        if (injectedFault(PackageStep::kCreate) ||
            !FileHelper::writeFileInArchive(files.temporary, kMimetypeEntry, std::string(kMimetype), false,
                                            true))
            return false;
    } else if (injectedFault(PackageStep::kCopy) || !FileHelper::copyFile(packagePath, files.temporary)) {
        VMR_LOG_ERROR("platform::FileHelper::copyFile failed '%s' -> '%s'", packagePath.c_str(),
                      files.temporary.c_str());
        return false;
    }

    // 3. Dates and working time.
    const std::uint64_t time = now();
    lastModificationDate = time;
    if (workingTime != 0) {
        workingTime += time - workingTimeReference;
        ProjectManager* manager = ProjectManager::getInstance();
        if (ProjectHost* host = manager != nullptr ? manager->getHost() : nullptr)
            host->setTrophyValue(kWorkingTimeTrophy, static_cast<std::int32_t>(workingTime / 60000));
        workingTimeReference = time;
    }

    // 4. The summaries of the open project.
    ProjectManager* manager = ProjectManager::getInstance();
    SceneManager* scene = SceneManager::instance();
    ArchitectureSite* site = scene != nullptr ? scene->architectureSiteManager()->site.get() : nullptr;
    if (manager != nullptr && manager->currentProject.get() == this && site != nullptr) {
        areaSize = site->architecture()->indoorAreaSize();
        roomsNumber = roomsOfCurrentLevel(*site);
    }

    // 5. The meta data entry.
    std::string meta;
    if (!serializeMetaData(meta)) {
        VMR_LOG_ERROR("serializedProject.SerializeToOstream failed");
        return false;
    }
    if (injectedFault(PackageStep::kMetaEntry) ||
        !FileHelper::writeFileInArchive(files.temporary, kMetaEntry, meta, true, true))
        return false;

    // 6. The scene state entry.
    std::string state;
    if (!serializeScene(state)) {
        VMR_LOG_ERROR("serializedProject.SerializeToOstream failed");
        return false;
    }
    if (injectedFault(PackageStep::kSceneEntry) ||
        !FileHelper::writeFileInArchive(files.temporary, kSceneEntry, state, true, true))
        return false;

    // 7-8. The previous package keeps a second name, and stays at its path meanwhile.
    FileHelper::deleteFile(files.backup);
    if (FileHelper::exists(packagePath) &&
        (injectedFault(PackageStep::kBackup) || !FileHelper::linkOrCopyFile(packagePath, files.backup))) {
        VMR_LOG_ERROR("platform::FileHelper::rename '%s' -> '%s'", packagePath.c_str(), files.backup.c_str());
        return false;
    }

    // 9. The new package replaces the old one in one rename, its bytes on the disk first
    // and the rename after it.
    if (injectedFault(PackageStep::kFlush) || !FileHelper::syncFile(files.temporary)) {
        VMR_LOG_ERROR("platform::FileHelper::syncFile '%s'", files.temporary.c_str());
        return false;
    }
    if (injectedFault(PackageStep::kRename) || !FileHelper::moveFile(files.temporary, packagePath)) {
        VMR_LOG_ERROR("platform::FileHelper::rename '%s' -> '%s'", files.temporary.c_str(),
                      packagePath.c_str());
        return false;
    }
    FileHelper::syncFolder(files.folder);

    // 10.
    FileHelper::deleteFile(files.backup);
    return true;
}

} // namespace core
