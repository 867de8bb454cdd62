// The upload: export, package, optional downloads, request and answer. Everything runs
// on the main thread; the downloads' end and the service's answer come back through the
// main-thread queue, and both hold only a weak reference to the uploader.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Export/ModelServiceReply.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Export/SketchFabUploader.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Math/Units.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"
#include "Platform/PlatformSpecifications.h"

namespace utilities {

namespace {

// The candidates of a texture's file in the project package, in the order tried.
constexpr const char* kPackageExtensions[] = {".webp", ".jpg", ".jpeg", ".png"};
// addPackageTextures reads these by index 0 and 1, so a folder added here would be searched by
// findTexturesInPackage but not read until that method is extended too.
constexpr const char* kPackageFolders[] = {"Textures/", "Plans/"};
// The root turned by -π/2 about X, so that the file's y axis is up.
constexpr float kYUpRotation = math::degreesToRadians(-90.0f);

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::optional<SketchFabUploader::UploadProject> projectManagerCurrentProject() {
    core::ProjectManager* manager = core::ProjectManager::getInstance();
    core::Project* project = manager != nullptr ? manager->getCurrentProject() : nullptr;
    if (project == nullptr) return std::nullopt;
    return SketchFabUploader::UploadProject{project->name.get(), project->getPath()};
}

bool exportForModelService(const std::string& objPath) {
    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.tagWallMaterials = true;
    exporter.tagRoomMaterials = true;
    exporter.setRootRotationX(kYUpRotation);
    return exporter.exportObj(objPath);
}

} // namespace

// Keeps the first two parts of a version: "5.2.1" gives "5.2", while "5.2", "5" and an empty name
// come back unchanged.
std::string SketchFabUploader::versionFolder(const std::string& versionName) {
    const size_t first = versionName.find('.');
    if (first == std::string::npos) return versionName;
    const size_t second = versionName.find('.', first + 1);
    return versionName.substr(0, second);
}

// The result goes into the filename parameter of a multipart header, where quotes, semicolons,
// backslashes and line breaks have a meaning of their own. "My;House" becomes "My_House.zip".
std::string SketchFabUploader::archiveFileName(const std::string& projectName) {
    std::string name = projectName + ".zip";
    for (char& c : name)
        if (c == '\r' || c == '\n' || c == '"' || c == ';' || c == '\\') c = '_';
    return name;
}

// The name must be a single path component: "wood/oak.jpg" is refused by the slash test before
// containedPath is asked.
bool SketchFabUploader::isPackageableTextureName(const std::string& folder, const std::string& name) {
    return name.find('/') == std::string::npos && platform::containedPath(folder, name).has_value();
}

void SketchFabUploader::setUploadCallback(UploadCallback callback) {
    uploadCallback = std::move(callback);
}

// Leaves the texture folder alone, so textures downloaded for one upload are found on disk by the
// next.
void SketchFabUploader::deleteExportFiles() {
    for (const std::string* path : {&objPath, &mtlPath, &zipPath})
        if (!path->empty() && platform::FileHelper::exists(*path)) platform::FileHelper::deleteFile(*path);
}

// True means that the request or the downloads before it were started, and the outcome follows
// through uploadCallback. Failures found before that point are reported by returning false.
bool SketchFabUploader::uploadCurrentProjectToSketchfab() {
    if (settings.apiBaseUrl.empty()) {
        VMR_LOG_ERROR("model service not configured");
        return false;
    }
    if (!ModelServiceSettings::isAllowedBaseUrl(settings.apiBaseUrl)) {
        VMR_LOG_ERROR(
            "model service address refused: https is required (plain http only on a loopback host)");
        return false;
    }
    if (workFolder.empty()) {
        VMR_LOG_ERROR("No work folder for model-service uploads");
        return false;
    }
    // The project's name and package path are held in uploadProject until the upload ends, because
    // the later steps may run after the downloads, when another project could be current.
    uploadProject = currentProject ? currentProject() : projectManagerCurrentProject();
    if (!uploadProject) {
        VMR_LOG_ERROR("No open project to upload to the model service");
        return false;
    }

    // Files of an earlier upload go first, so that they cannot be mistaken for the result of this
    // export.
    deleteExportFiles();
    const bool exported = exportScene ? exportScene(objPath) : exportForModelService(objPath);
    if (!exported) {
        VMR_LOG_ERROR("Error exporting project for Sketchfab");
        return false;
    }
    // Must come before the material file is loaded below, since the text packed is whatever is on
    // disk at that point.
    processMaterials();

    std::string mtlText;
    std::string objText;
    if (!platform::FileHelper::loadFile(objPath, objText)) {
        VMR_LOG_ERROR("Cant open file %s", objPath.c_str());
        return false;
    }
    if (!platform::FileHelper::loadFile(mtlPath, mtlText)) {
        VMR_LOG_ERROR("Cant open file %s", mtlPath.c_str());
        return false;
    }
    // The archive is written once, when the textures are added (addTexturesToZip): one
    // rewrite per entry would copy the whole export again for every texture.
    pendingEntries.clear();
    pendingEntries.emplace_back("export.mtl", std::move(mtlText));
    pendingEntries.emplace_back("export.obj", std::move(objText));

    if (!platform::FileHelper::exists(texturesFolder)) platform::FileHelper::mkPath(texturesFolder);

    // Names from the material file that could leave the texture folder are dropped here,
    // before they reach a path, an archive entry or a download address.
    for (auto it = exportTextures.begin(); it != exportTextures.end();) {
        if (isPackageableTextureName(texturesFolder, *it)) {
            ++it;
            continue;
        }
        VMR_LOG_ERROR("Texture name refused for the model service: '%s'", it->c_str());
        // erase returns the next element, so the iterator is not advanced on this path. A refused
        // name only leaves its texture out; the upload goes on.
        it = exportTextures.erase(it);
    }

    std::vector<std::string> missing;
    for (const std::string& name : exportTextures)
        if (!platform::FileHelper::exists(texturesFolder + name)) missing.push_back(name);
    // Cleared even when nothing is missing, because addPackageTextures would otherwise pack the
    // entries of an earlier upload again.
    packageTextures.clear();

    if (missing.empty()) {
        // With all textures on disk the request starts at once, and a failure can still be
        // reported by the return value.
        if (startSketchfabUploadRequest()) return true;
        uploadProject.reset();
        return false;
    }

    downloadManager.destinationFolder = texturesFolder;
    downloadManager.progressEnd = 100.0f;
    downloadManager.progressStart = 0.0f;
    std::vector<std::string> download;
    findTexturesInPackage(missing, download);
    // Names found in the package are taken out of exportTextures, as addTexturesToZip would look
    // for them in the texture folder. What remains is on disk or expected from a download.
    for (const auto& entry : packageTextures) exportTextures.erase(entry.first);

    // An unusable address costs only the textures. Their names stay in exportTextures, and
    // addTexturesToZip logs and skips each one that it cannot load.
    if (!download.empty() && !ModelServiceSettings::isAllowedBaseUrl(settings.printableTexturesUrl)) {
        VMR_LOG_ERROR("printable texture address refused or not set: %zu textures left out", download.size());
        download.clear();
    }
    if (!download.empty()) {
        platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
        const std::string version =
            versionFolder(facade != nullptr ? facade->getVersionName() : std::string());
        // For version "5.2.1" and "oak.jpg" the address is the base followed by
        // "5.2/Database/PrintableTextures/oak.jpg". No slash is put between base and version, so
        // the base has to bring its own. Single results are ignored here, because packing tries
        // each file anyway.
        for (const std::string& name : download)
            downloadManager.addDownload(
                settings.printableTexturesUrl + version + "/Database/PrintableTextures/" + name,
                [](const std::string&, DownloadManager::DownloadEndStatusCode, const std::string&) {});
    }

    // The callback captures a raw this, so it must test this token before touching any member.
    std::weak_ptr<char> alive = alive_;
    // Started even when the download list is empty, for example when the package held every
    // missing texture, because the end callback is what sends the request on this path. The end
    // status is ignored: failed downloads do not stop the upload.
    downloadManager.start(
        [this, alive](DownloadManager::DownloadsEndStatusCode, const std::string&) {
            if (alive.expired()) return;
            // uploadCurrentProjectToSketchfab has promised an outcome by returning true, so a
            // failure here has to reach the caller through the callback.
            if (!startSketchfabUploadRequest()) failStartedUpload();
        },
        {});
    return true;
}

// Splits the missing names into packageTextures and download. For "oak.jpg" it tries oak.webp in
// both folders, then oak.jpg, oak.jpeg and oak.png, and the first hit wins. If the package cannot
// be opened, every name goes to download.
void SketchFabUploader::findTexturesInPackage(const std::vector<std::string>& missing,
                                              std::vector<std::string>& download) {
    platform::FileHelper::ArchiveReader package;
    const bool opened = uploadProject && package.open(uploadProject->packagePath, false);
    for (const std::string& name : missing) {
        bool found = false;
        for (const char* extension : kPackageExtensions) {
            std::string candidate = name;
            // Only lower-case ".jpg" and ".png" are swapped; a name such as "oak.jpeg" is tried
            // unchanged each time.
            replaceAll(candidate, ".jpg", extension);
            replaceAll(candidate, ".png", extension);
            for (const char* folder : kPackageFolders) {
                if (opened && package.contains(folder + candidate)) {
                    // The key is the name used by the export and the value the file in the
                    // package, without its folder. addPackageTextures therefore tries the folders
                    // again.
                    packageTextures[name] = candidate;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) download.push_back(name);
    }
}

// Completes pendingEntries, which already holds the material and object files, with textures from
// disk and then from the package, and writes the archive in one go.
void SketchFabUploader::addTexturesToZip() {
    for (const std::string& name : exportTextures) {
        const std::string path = texturesFolder + name;
        std::string bytes;
        if (!platform::FileHelper::loadFile(path, bytes)) {
            VMR_LOG_ERROR("Error opening '%s' for Sketchfab", path.c_str());
            continue;
        }
        pendingEntries.emplace_back(name, std::move(bytes));
    }
    addPackageTextures();
    // A failed write is only logged; the next check is the caller's attempt to load zipPath.
    if (!platform::FileHelper::writeFilesInArchive(zipPath, pendingEntries, true, true))
        VMR_LOG_ERROR("Error writing '%s' to zip for Sketchfab", zipPath.c_str());
    // Releases the texture bytes before the caller reads the whole archive into memory.
    pendingEntries.clear();
}

// Decodes each texture found in the package and encodes it again under the name the export uses,
// since the packaged file may have another format. A texture that fails any step is skipped
// without stopping the others.
void SketchFabUploader::addPackageTextures() {
    if (packageTextures.empty() || !uploadProject) return;
    platform::FileHelper::ArchiveReader package;
    if (!package.open(uploadProject->packagePath, false)) return;
    for (const auto& [name, file] : packageTextures) {
        std::string bytes;
        if (!package.read(std::string(kPackageFolders[0]) + file, bytes, false) &&
            !package.read(std::string(kPackageFolders[1]) + file, bytes, false))
            continue;
        int width = 0;
        int height = 0;
        int hasAlpha = 0;
        // A WebP is decoded by its name, any other image by its content.
        const bool webp = file.size() >= 5 && file.compare(file.size() - 5, 5, ".webp") == 0;
        // The pixel source below is built on this buffer's raw pointer, so the buffer has to live
        // until encodeImage returns.
        const std::unique_ptr<uint8_t[]> pixels = platform::ImageFile::loadImage(
            webp ? file : std::string(), bytes, width, height, hasAlpha, false);
        if (!pixels) {
            VMR_LOG_INFO("Error loading image '%s' ", name.c_str());
            continue;
        }
        const size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        // The format follows the requested name, not the packaged file: "oak.png" stored as
        // oak.webp is encoded as PNG. Any other extension, or none, gives JPEG.
        const bool png = extension == "png" || extension == "PNG";
        const auto source = platform::PixelSource::packed(pixels.get(), width, height, hasAlpha != 0);
        std::vector<uint8_t> encoded;
        if (!platform::ImageFile::encodeImage(source,
                                              platform::PixelRendering{width, height, 0.0f, std::nullopt},
                                              png ? "png" : "jpg", kJpegQuality, encoded)) {
            VMR_LOG_INFO("Error opening image '%s' ", name.c_str());
            continue;
        }
        pendingEntries.emplace_back(name, std::string(encoded.begin(), encoded.end()));
    }
}

// Runs either directly or after the downloads. It does no cleanup when it returns false; resetting
// the project and telling anyone is left to the two callers.
bool SketchFabUploader::startSketchfabUploadRequest() {
    if (!uploadProject) {
        VMR_LOG_ERROR("No open project to upload to the model service");
        return false;
    }
    addTexturesToZip();
    const std::string& name = uploadProject->name;

    std::string archive;
    if (!platform::FileHelper::loadFile(zipPath, archive)) {
        VMR_LOG_ERROR("Can't load %s", zipPath.c_str());
        return false;
    }
    // This can run long after the first check, once downloads have ended, so the address is tested
    // again before the token is put into a header.
    if (!ModelServiceSettings::isAllowedBaseUrl(settings.apiBaseUrl)) {
        VMR_LOG_ERROR("model service not configured");
        return false;
    }

    std::vector<platform::NetworkManager::FormPart> parts{
        {"name", {}, name},
        {"description", {}, "Velmora 3D"},
        {"tags", {}, "\"Velmora 3D\""},
        {"private", {}, "0"},
        {"license", {}, "by-nc-sa"},
        {"isPublished", {}, "1"},
        {"isInspectable", {}, "1"},
        {"modelFile",
         {{"Content-Type", "application/octet-stream"}, {"filename", archiveFileName(name)}},
         std::move(archive)},
    };
    // The size is read from the last part because the archive was moved into it, so modelFile has
    // to stay at the end of the list.
    VMR_LOG_INFO("Uploading model to sketchFab : %d bytes", static_cast<int>(parts.back().data.size()));

    const platform::NetworkHeaders headers{{"Authorization", "Token " + settings.token}};
    if (!networkManager) return false;
    std::weak_ptr<char> alive = alive_;
    return networkManager->postMultipart(settings.modelEndpoint(), headers, parts,
                                         [this, alive](platform::NetworkStatusCode status,
                                                       const std::string& statusText, int32_t httpCode,
                                                       const std::string& httpText, const std::string& body) {
                                             if (alive.expired()) return;
                                             onUploadReply(status, statusText, httpCode, httpText, body);
                                         });
}

// Success depends on a readable body, while the HTTP code is only logged. After a network error or
// an unreadable reply both uid and uri stay empty, which is how the callback learns of the
// failure.
void SketchFabUploader::onUploadReply(platform::NetworkStatusCode status, const std::string& statusText,
                                      int32_t httpCode, const std::string&, const std::string& body) {
    std::string uid;
    std::string uri;
    if (status != platform::NetworkStatusCode::Finished) {
        VMR_LOG_INFO("projectUploadedToSketchfabError - Code %d / Error : '%s' ", static_cast<int>(status),
                     statusText.c_str());
    } else {
        VMR_LOG_INFO("Result ( %d ) : '%s'", static_cast<int>(httpCode), body.c_str());
        if (const std::optional<ModelServiceReply> reply = readModelServiceReply(body)) {
            uid = reply->uid;
            uri = reply->uri;
        } else {
            VMR_LOG_ERROR("json error");
        }
    }
    // Files and project are cleared before the callback runs, so an upload started from inside it
    // would not lose its own state afterwards.
    deleteExportFiles();
    uploadProject.reset();
    if (uploadCallback) uploadCallback(uid, uri);
}

// Ends an upload that failed after its start had been reported, with the same cleanup order and
// the same pair of empty strings as a failed reply.
void SketchFabUploader::failStartedUpload() {
    deleteExportFiles();
    uploadProject.reset();
    if (uploadCallback) uploadCallback(std::string(), std::string());
}

} // namespace utilities
