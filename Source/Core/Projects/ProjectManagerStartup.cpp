// The start-up of the project manager: the projects folder prepared and scanned.
#include <algorithm>
#include <cstdlib>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/UuidHelper.h"

namespace core {

using platform::FileHelper;

namespace {

constexpr size_t kLongName = 200; // bytes of a name without its extension
constexpr size_t kKeptOfLongName = 142;
constexpr int kMaxRepairCounter = 99999;
// A folder of the projects root with this number takes no part in the conversion of
// unpacked projects.
constexpr unsigned long long kReservedFolderNumber = 4294967295ull;

std::string fileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The longest prefix of at most `limit` bytes that does not split a UTF-8 character.
std::string cutAtCharacter(const std::string& text, size_t limit) {
    size_t end = std::min(limit, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The folder's name read as a decimal number: leading blanks skipped, reading stops at the
// first character that is not a digit, no number reads as 0.
unsigned long long folderNumber(const std::string& name) {
    return std::strtoull(name.c_str(), nullptr, 10);
}

std::vector<std::string> sortedTree(const std::string& root, int flags) {
    std::list<std::string> listed = FileHelper::entryListRecursive(root, flags);
    std::vector<std::string> entries(listed.begin(), listed.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

void ProjectManager::init() {
    const std::string root = getProjectsPath();
    moveEarlierProjects(root);
    if (!FileHelper::exists(root) && !FileHelper::mkPath(root))
        VMR_LOG_ERROR("Unable to create the backup directory of projects");
    if (mHost != nullptr && mHost->isFirstLaunch()) copyDefaultProjects(root);
    convertOlderLayouts(root);
    repairLongNames(root);
    scan(root);
    if (currentProject.get() != nullptr) currentProject.set(nullptr);
}

void ProjectManager::moveEarlierProjects(const std::string& root) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade == nullptr || mHost == nullptr) return;
    const std::string earlier =
        facade->getBackupPath() + "/Corvela Interactive/" + mHost->productName() + "/projects";
    if (!FileHelper::exists(earlier) || FileHelper::exists(root)) return;
    // The earlier folder goes only once the whole copy is in place.
    if (FileHelper::copy(earlier, root)) FileHelper::deletePath(earlier);
}

void ProjectManager::copyDefaultProjects(const std::string& root) {
    platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (locator == nullptr) return;
    const std::string folder = locator->getPath("Projects/Tervane", false);
    for (const std::string& name : FileHelper::entryList(folder, FileHelper::kEntryFiles)) {
        // Packages only: the shipped folder may hold other files (a build's bookkeeping),
        // which are no projects and have no place among the user's.
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".vmra") != 0) continue;
        const std::string source = folder + "/" + name;
        const std::string target = root + "/" + name;
        if (!FileHelper::exists(target) && !FileHelper::copyFile(source, target))
            VMR_LOG_ERROR("Cant copy default project : '%s' to '%s'", source.c_str(), target.c_str());
        Project marked;
        if (marked.loadMetaData(target)) marked.markAsDefaultProject(target);
    }
}

void ProjectManager::convertOlderLayouts(const std::string& root) {
    const std::string textures = root + "/ImportedTextures";
    if (FileHelper::isDirectory(textures)) FileHelper::rename(textures, getImportedTexturesPath());

    for (const std::string& name : FileHelper::entryList(root, FileHelper::kEntryFolders)) {
        if (folderNumber(name) == kReservedFolderNumber) continue;
        const std::string folder = root + "/" + name;
        if (!FileHelper::exists(folder + "/project.proto") || !FileHelper::exists(folder + "/project.meta"))
            continue;
        // An unpacked project of an earlier version becomes a package named after it.
        Project unpacked;
        std::string bytes;
        FileHelper::loadFile(folder + "/project.meta", bytes);
        std::istringstream in(bytes);
        std::string projectName = unpacked.readMetaData(in) ? unpacked.name.get() : std::string();
        std::string path;
        makeValidProjectName("", projectName, path);
        FileHelper::deleteFile(path);
        if (!FileHelper::createPackage(path, folder)) continue;
        FileHelper::deletePath(folder);
        VMR_LOG_INFO("Convertion OK : '%s'", folder.c_str());
    }
}

void ProjectManager::repairLongNames(const std::string& root) {
    // Package files only (a folder or another file renamed to "… (i).vmra" would turn into
    // a package that is none), and the deepest first, so that no rename moves a path
    // listed after it. The cut keeps a UTF-8 character whole.
    std::vector<std::string> files = sortedTree(root, FileHelper::kEntryFiles);
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    for (const std::string& relative : files) {
        const std::string name = fileName(relative);
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".vmra") != 0) continue;
        const std::string stem = name.substr(0, name.size() - 5);
        if (stem.size() <= kLongName) continue;
        const std::string path = root + "/" + relative;
        const std::string kept = parentOf(path) + "/" + cutAtCharacter(stem, kKeptOfLongName);
        for (int i = 0; i <= kMaxRepairCounter; ++i) {
            const std::string repaired = kept + " (" + std::to_string(i) + ").vmra";
            if (FileHelper::exists(repaired)) continue;
            FileHelper::rename(path, repaired);
            break;
        }
    }
}

void ProjectManager::scan(const std::string& root) {
    std::set<std::string> registered; // one record per path, even when a backup leads there too
    std::set<std::string> uuids;
    auto load = [&](const std::string& path) {
        if (!registered.insert(path).second) return;
        auto record = std::make_unique<Project>();
        if (!record->loadMetaData(path)) {
            VMR_LOG_ERROR("Failed to load project : \"%s\".", fileName(path).c_str());
            return;
        }
        Project* project = record.get();
        registerProject(path, std::move(record));
        const std::string uuid = project->getUuid();
        if (!uuid.empty() && uuids.count(uuid) != 0) {
            VMR_LOG_INFO("uuid already exist '%s' -> reset it", uuid.c_str());
            project->setIsOnCloud(false);
            project->saveMetaData(true);
            project->setUuid(utilities::UuidHelper::generate());
            project->saveMetaData(true);
        }
        if (!project->getUuid().empty()) uuids.insert(project->getUuid());
    };

    // In byte order, so that which of two packages with one UUID keeps it does not depend on
    // the file system.
    for (const std::string& relative :
         sortedTree(root, FileHelper::kEntryFolders | FileHelper::kEntryFiles)) {
        const std::string path = root + "/" + relative;
        if (FileHelper::isDirectory(path)) {
            mFolders.insert(relative);
            continue;
        }
        const std::string name = fileName(relative);
        if (const std::string restored = packageOfBackup(name); !restored.empty()) {
            // The backup of an interrupted save (".Maison_old") goes back beside itself,
            // named as the package was. Other names that end in "_old" are the user's.
            const std::string target = parentOf(path) + "/" + restored;
            if (!FileHelper::exists(target)) FileHelper::rename(path, target);
            load(target);
        } else if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vmra") == 0) {
            load(path);
        }
    }
}

} // namespace core
