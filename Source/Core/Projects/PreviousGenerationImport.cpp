// The previous generation's projects and user textures, imported once at start-up.
//
// Names: every old project used to be created under the same default name, so that all
// but the first were refused. Each now takes its own old name, repaired and made free by
// the project manager ("A", "A ( 1 )", ...); an empty name, or one the manager still
// refuses, takes the localised default name, made free the same way.
//
// Old textures: only what was copied is deleted from the old folder, which goes only once
// empty. A texture that could not be copied stays where it was (the flag keeps it from
// being tried again, but it is not lost) and gets no material, which would name a picture
// that is not there.
#include "Core/Projects/PreviousGenerationImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Platform/Analytics.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Containment.h"
#include "Platform/DefaultsValue.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/UserDefaults.h"

namespace core {

namespace {

using platform::DefaultsValue;

constexpr std::size_t kCopyChunk = 256 * 1024;

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

// The pop-up message of a creation refused with `result` (createNewProject's codes).
const char* refusalMessage(int result) {
    switch (result) {
    case -4:
        return "PROJECTS_MENU_ERROR_NAME_TOO_LONG";
    case -1:
        return "PROJECTS_MENU_ERROR_WRONG_NAME";
    case -2:
        return "PROJECTS_MENU_CREATE_ERROR_ALREADY_EXIST";
    default:
        return "PROJECTS_MENU_ERROR_CREATION_FAILED";
    }
}

// An open file descriptor, closed when it goes.
struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Copies the regular file at `source` (never through a symbolic link) to `target` through
// a temporary beside it, flushed and renamed into place. At most `maxBytes` are taken:
// a file that grows past them while it is read is refused.
bool copyRegularFile(const std::string& source, const std::string& target, std::uint64_t maxBytes) {
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return false;
    struct stat status {};
    if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > maxBytes)
        return false;
    platform::AtomicFileWriter::Temporary temporary;
    if (!temporary.create(target, 0644)) return false;
    std::vector<char> buffer(kCopyChunk);
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        copied += static_cast<std::uint64_t>(got);
        if (copied > maxBytes) return false;
        if (!temporary.writeAll(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return false;
    }
    return temporary.commit();
}

// The names in the folder, sorted so that every run handles them in the same order.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True when the entry is a regular file itself (not a link to one), small enough and
// readable; the reason it is not is logged.
bool isTakenTexture(const std::string& path, std::uint64_t maxBytes) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        VMR_LOG_WARNING("Old texture '%s' is not a regular file; skipped", path.c_str());
        return false;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        VMR_LOG_WARNING("Old texture '%s' is larger than %llu bytes; skipped", path.c_str(),
                        static_cast<unsigned long long>(maxBytes));
        return false;
    }
    return ::access(path.c_str(), R_OK) == 0;
}

std::string stemOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void removeOrLog(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) VMR_LOG_ERROR("Error removing path '%s' : %s", path.c_str(), error.message().c_str());
}

} // namespace

PreviousGenerationImport::PreviousGenerationImport(platform::PlatformSpecifications& facade,
                                                   ProjectManager& manager)
    : mFacade(facade), mManager(manager) {}

// ---- The collection ----

void PreviousGenerationImport::importV2Projects() {
    platform::UserDefaults& defaults = mFacade.getUserDefaults();
    const std::optional<DefaultsValue::Array> array = defaults.getArray(kCollectionKey);
    if (!array) return;
    VMR_LOG_INFO("importV2Projects()");
    // Moved before it is read: a collection that crashes the conversion is not met again.
    defaults.set(kCollectionBackupKey, *array);
    defaults.remove(kCollectionKey);

    mConverted = 0;
    if (array->size() <= kCollectionIndex) return;
    const DefaultsValue::Bytes* data = (*array)[kCollectionIndex].as<DefaultsValue::Bytes>();
    if (data == nullptr) return;

    auto backup = std::make_unique<archi_pb::VelmoraBackup>();
    const std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
    if (parseCollection(bytes, *backup)) {
        for (const archi_pb::Project& old : backup->saved_projects_collection())
            if (convert(old)) ++mConverted;
        mManager.notifyCloudDataChanged();
    } else {
        VMR_LOG_ERROR("importV2Projects: the collection of the previous generation does not parse");
    }
    backup.reset();

    platform::AnalyticsParameters parameters;
    parameters["count"] = std::to_string(mConverted);
    mFacade.analyticsLogEvent(kEventName, parameters, false);
}

Project* PreviousGenerationImport::createProjectFor(const archi_pb::Project& old) {
    const std::string root = mManager.getProjectsPath();
    int refusal = -3;
    for (std::string name : {old.name(), localize(kDefaultNameKey)}) {
        if (name.empty()) continue;
        std::string path;
        mManager.makeValidProjectName("", name, path);
        const std::optional<std::string> contained = platform::containedPath(root, name + ".vmra");
        if (!contained || *contained != path) continue;
        const int index = mManager.createNewProject(name, "", false, false);
        if (index >= 0) return mManager.getProjectByIndex(index);
        refusal = index;
    }
    mFacade.showErrorPopup(__FILE__, __LINE__, localize("TEXT_ERROR"), localize(refusalMessage(refusal)));
    return nullptr;
}

bool PreviousGenerationImport::convert(const archi_pb::Project& old) {
    Project* project = createProjectFor(old);
    if (project == nullptr) return false;
    VMR_LOG_INFO("Converting v2 project '%s'", old.name().c_str());
    if (V2ProjectImporter::import(old, project)) return true;
    // A half-written project would only look like a conversion the user never asked for.
    VMR_LOG_ERROR("Failed to convert v2 project '%s'", old.name().c_str());
    mManager.deleteProject(project, false);
    return false;
}

// ---- The user textures ----

void PreviousGenerationImport::importV2UserTextures() {
    platform::UserDefaults& defaults = mFacade.getUserDefaults();
    if (defaults.contains(kTexturesDoneKey)) return;
    VMR_LOG_INFO("importV2UserTextures()");
    // Set before the work: a texture that fails is not tried at every start.
    defaults.set(kTexturesDoneKey, DefaultsValue("Done"));

    const std::string caches = mFacade.getCachesPath();
    if (caches.empty()) return;
    const std::string textures = mManager.getImportedTexturesPath();
    const std::string materials = mManager.getImportedMaterialsPath();
    platform::FileHelper::mkPath(textures);
    platform::FileHelper::mkPath(materials);

    const std::string oldFolder = caches + "/" + kOldTexturesFolder;
    // A link in place of the folder is not followed: its files would be deleted wherever
    // it points.
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(oldFolder, error))) return;

    std::vector<std::string> copied;
    for (const std::string& name : folderNames(oldFolder)) {
        if (name.find(kTextureMark) == std::string::npos) continue;
        const std::string source = oldFolder + "/" + name;
        if (!isTakenTexture(source, kMaxTextureBytes)) continue;
        if (importTexture(source, name, textures, materials)) copied.push_back(source);
    }

    for (const std::string& source : copied) removeOrLog(source);
    if (folderNames(oldFolder).empty()) removeOrLog(oldFolder);
}

bool PreviousGenerationImport::importTexture(const std::string& source, const std::string& name,
                                             const std::string& textures, const std::string& materials) {
    const std::optional<std::string> target = platform::containedPath(textures, name);
    const std::string stem = stemOf(name);
    const std::optional<std::string> materialFile = platform::containedPath(materials, stem + ".mat");
    if (!target || !materialFile) {
        VMR_LOG_WARNING("Old texture '%s' has a name that cannot be imported; skipped", source.c_str());
        return false;
    }
    if (!copyRegularFile(source, *target, kMaxTextureBytes)) {
        VMR_LOG_ERROR("Problem copying file from '%s' to '%s'", source.c_str(), target->c_str());
        return false;
    }
    const std::shared_ptr<engine3D::Material> material =
        engine3D::MaterialManager::instance().createMaterialFromTexture(*target, stem);
    material->save(*materialFile);
    return true;
}

} // namespace core
