// Importing a project file that reaches the application from outside (another
// application, the document picker, a community download): a package is copied into the
// projects root, a previous-generation file is converted into a new project there, and
// either gets an identity of its own, so that it never collides with the project it was
// made from.
//
// The file is outside data. Only its file name becomes the project's name, repaired as any
// name from elsewhere; a package is checked against the archive limits before anything
// reads or copies it, is copied byte for byte, never extracted, and its copy must open as
// a project would (its meta data and scene read and parse) before it takes its place.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Projects/PreviousProjectFile.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Utilities/UuidHelper.h"

namespace core {

using platform::FileHelper;

namespace {

constexpr const char* kExtension = "vmra";
// The smallest file that can be a package or an old project: the two letters of a zip
// archive, or the start of an old file's length.
constexpr std::streamsize kSignatureBytes = 2;
constexpr std::size_t kCopyChunk = 1024 * 1024;

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

std::string withoutFileScheme(std::string text) {
    static const std::string scheme = "file://";
    for (size_t at = text.find(scheme); at != std::string::npos; at = text.find(scheme, at))
        text.erase(at, scheme.size());
    return text;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the package at `path` would not open as a project, or "" when it would: it must open
// as an archive with unique names, hold a scene, and its meta data (when it has any: the
// import writes fresh values into a package without) and its scene must read whole and
// parse, as opening the project reads them.
std::string unopenableReason(const std::string& path) {
    FileHelper::ArchiveReader reader;
    if (!reader.open(path, false)) {
        if (reader.failure() == FileHelper::ArchiveReader::Failure::kDuplicateNames)
            return "two entries are named '" + reader.duplicateName() + "'";
        return "it is not a readable archive";
    }
    if (reader.contains(Project::kMetaEntry)) {
        std::string bytes;
        proto::core::ProjectMetaData meta;
        if (!reader.read(Project::kMetaEntry, bytes, false)) return "its meta data cannot be read";
        if (!meta.ParseFromString(bytes)) return "its meta data does not parse";
    }
    if (!reader.contains(Project::kSceneEntry)) return "it holds no scene";
    std::string bytes;
    if (!reader.read(Project::kSceneEntry, bytes, false)) return "its scene cannot be read";
    proto::core::SceneManager scene;
    if (!scene.ParseFromString(bytes)) return "its scene does not parse";
    return std::string();
}

// Copies the source's bytes into a new file at `target` through a temporary beside it,
// flushed and renamed into place: the projects root never shows half a package, nor one
// that would not open (`refusal` then says why). Only a regular file is copied; one
// shorter than a signature is neither a package nor an old project: refused.
bool copyIntoRoot(const std::string& source, const std::string& target, std::string& refusal) {
    // A device or a pipe named like a package would be copied without end.
    std::error_code status;
    if (!std::filesystem::is_regular_file(source, status)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::error_code error; // reported below as the copy's failure
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    platform::AtomicFileWriter::Temporary temporary;
    if (!temporary.create(target, 0644)) return false;
    std::vector<char> buffer(kCopyChunk);
    std::uint64_t copied = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        if (!temporary.writeAll(std::string_view(buffer.data(), static_cast<size_t>(got)))) return false;
        copied += static_cast<std::uint64_t>(got);
    }
    if (in.bad() || copied < static_cast<std::uint64_t>(kSignatureBytes)) return false;
    // The copy is checked, not the source: what is registered is what was read.
    refusal = unopenableReason(temporary.path());
    return refusal.empty() && temporary.commit();
}

// The new identity of an imported project, each step saved (where saving is permitted):
// it must not share the UUID, the cloud copy or the community identity of the project it
// was made from. `userId` is the downloading user's, or null.
void giveNewIdentity(Project& project, Project& temporary, const std::string* userId) {
    // A tutorial project is never saved: imported with its flag, every edit of it (its new
    // UUID first) would be lost without a word.
    project.setIsTutoProject(false);
    project.setUuid(utilities::UuidHelper::generate());
    project.saveMetaData(false);
    if (userId != nullptr)
        project.copyGalleryInfoFrom(temporary, *userId);
    else
        project.copyGalleryInfoFrom(temporary);
    project.setIsOnCloud(false);
    project.saveMetaData(false);
    project.setLastModificationDate(Project::now());
    project.saveMetaData(false);
    project.setIsFreeProject(false);
    project.saveMetaData(false);
}

// Both forms of the import; `userId` null for the one without a user.
int importProject(ProjectManager& manager, const std::string& source, bool addImportedSuffix,
                  const std::string* userId) {
    const std::string path = withoutFileScheme(source);
    const std::string fileName = fileNameOf(path);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.compare(dot + 1, std::string::npos, kExtension) != 0) return -1;

    // An archive built to inflate into gigabytes is refused before anything reads it. A
    // file that does not open as an archive (an old project) goes on.
    const FileHelper::ArchiveLimitCheck limits = FileHelper::checkArchiveLimits(path);
    if (!limits.withinLimits() && limits.exceeded != FileHelper::ArchiveLimit::kUnreadable) {
        VMR_LOG_ERROR("Application::importCompressedProject '%s' refused: %s", path.c_str(),
                      limits.description.c_str());
        return -1;
    }

    // What the file says of its community identity; construction values when unreadable.
    Project temporary;
    temporary.loadMetaData(path);

    std::string name = fileName.substr(0, dot);
    if (addImportedSuffix) name += " " + localize("IMPORTED_PROJECT_NAME_SUFFIX");
    std::string target;
    manager.makeValidProjectName("", name, target);

    if (ProjectManager::isV2Project(path)) {
        const int created = manager.createNewProject(name, "", true, false);
        if (created < 0) return created;
        Project* project = manager.getProjectByIndex(created);
        archi_pb::Project message;
        if (project == nullptr || !PreviousProjectFile::read(path, &message) ||
            !V2ProjectImporter::import(message, project)) {
            VMR_LOG_ERROR("Failed to load V2 project : '%s'", path.c_str());
            // An empty or half-written project would only look like a failed conversion
            // the user never asked for: a failed import leaves nothing behind.
            if (project != nullptr) manager.deleteProject(project, false);
            return -1;
        }
        // An old file has no community identity: the user's does not apply.
        giveNewIdentity(*project, temporary, nullptr);
        return manager.getProjectIndex(project);
    }

    std::string refusal;
    if (!copyIntoRoot(path, target, refusal)) {
        if (!refusal.empty())
            VMR_LOG_ERROR("Application::importCompressedProject '%s' refused: %s", path.c_str(),
                          refusal.c_str());
        else
            VMR_LOG_ERROR("Application::importCompressedProject Failed to copy '%s' to '%s'", path.c_str(),
                          target.c_str());
        return -1;
    }
    auto record = std::make_unique<Project>();
    Project* project = record.get();
    // Missing meta data leaves the construction values, which the saves below write.
    project->loadMetaData(target);
    manager.registerProject(target, std::move(record));
    giveNewIdentity(*project, temporary, userId);
    return manager.getProjectIndex(project);
}

} // namespace

bool ProjectManager::isV2Project(const std::string& path) {
    // Only the signature is read: the file may be of any size. What cannot be read whole
    // (missing, empty, a folder) cannot be opened either.
    std::error_code error;
    const bool readable = std::filesystem::is_regular_file(path, error) &&
                          std::filesystem::file_size(path, error) > 0 && !error;
    std::ifstream in;
    if (readable) in.open(path, std::ios::binary);
    if (!readable || !in) {
        VMR_LOG_ERROR("Error Application::isV2Project open error '%s' ", path.c_str());
        return false;
    }
    char signature[kSignatureBytes] = {};
    in.read(signature, kSignatureBytes);
    const std::streamsize got = in.gcount();
    if (got < kSignatureBytes) {
        VMR_LOG_ERROR("Error Application::isV2Project read error fileContent.size() = %d  fileName = '%s' ",
                      static_cast<int>(got), path.c_str());
        return false;
    }
    return std::tolower(static_cast<unsigned char>(signature[0])) != 'p' ||
           std::tolower(static_cast<unsigned char>(signature[1])) != 'k';
}

int ProjectManager::importCompressedProject(const std::string& source, bool addImportedSuffix) {
    return importProject(*this, source, addImportedSuffix, nullptr);
}

int ProjectManager::importCompressedProject(const std::string& source, bool addImportedSuffix,
                                            const std::string& userId) {
    return importProject(*this, source, addImportedSuffix, &userId);
}

} // namespace core
