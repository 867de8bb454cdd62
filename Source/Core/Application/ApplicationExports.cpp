// The OBJ exports of the current project (bricks and 3D printing), the upload to the
// online 3D-model service, and the helpers every export shares.
#include <filesystem>
#include <system_error>

#include "Core/Application/Application.h"
#include "Core/Application/ApplicationExportsFiles.h"
#include "Core/Application/ModelUploadService.h"
#include "Core/Application/SceneExportService.h"
#include "Math/Units.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace exports {

std::string temporaryFolder() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    std::string folder = facade != nullptr ? facade->getTempPath() : std::string();
    if (folder.empty()) VMR_LOG_ERROR("No temporary folder for exports");
    return folder;
}

void showNotExported() {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, __LINE__, kErrorTitle, kNotExportedMessage);
}

bool readBounded(const std::string& path, std::string& out) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return false;
    if (size > kMaxReadBackSize) {
        VMR_LOG_ERROR("File %s is too large to read (%ju bytes, at most %ju)", path.c_str(), size,
                      kMaxReadBackSize);
        return false;
    }
    return platform::FileHelper::loadFile(path, out);
}

} // namespace exports

namespace {

constexpr const char* kObjFolder = "/VMRA_exportObj";
constexpr const char* kBrickFile = "/export_lego_studio.obj";
constexpr const char* kPrintFile = "/export_ultimaker_cura.obj";
constexpr const char* kVegetationCategory = "Vegetations";
// A quarter turn about x: the brick software's up axis.
constexpr float kBrickRootRotation = math::degreesToRadians(-90.0f);
// The uniform scale the printing software receives the model at.
constexpr float kPrintRootScale = 10.0f;

// Runs one OBJ export with exportMode at `mode` while the file is written, the
// application updated once after each setting so that the structures redraw for it;
// shares and returns the path, or shows the pop-up and returns "".
std::string runObjExport(Application& application, bool mode, const SceneExportOptions& options,
                         const char* fileName) {
    const std::string temporary = exports::temporaryFolder();
    if (temporary.empty()) {
        exports::showNotExported();
        return {};
    }
    const std::string folder = temporary + kObjFolder;
    if (!platform::FileHelper::exists(folder)) platform::FileHelper::mkPath(folder);

    if (application.exportMode.get() != mode) application.exportMode.set(mode);
    application.update(0.0f);
    const std::string path = folder + fileName;
    SceneExportService* service = SceneExportService::registered();
    const bool written = service != nullptr && service->exportObj(options, path);
    if (application.exportMode.get()) application.exportMode.set(false);
    application.update(0.0f);

    if (!written) {
        exports::showNotExported();
        return {};
    }
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->shareFiles({path}, exports::kShareExportedModels);
    return path;
}

} // namespace

std::string Application::exportLegoObj() {
    SceneExportOptions options;
    options.skipCategories = false;
    options.exportOutdoor = false;
    options.exportGround = false;
    options.setRootRotation(kBrickRootRotation);
    // Without skipCategories the list leaves nothing out: every category goes to the bricks.
    options.skippedCategories = {kVegetationCategory};
    return runObjExport(*this, true, options, kBrickFile);
}

std::string Application::exportPrint3dObj(bool skipVegetation) {
    SceneExportOptions options;
    options.skipCategories = skipVegetation;
    options.exportOutdoor = true;
    options.uniqueMeshNames = true;
    options.setRootScale(kPrintRootScale);
    options.skippedCategories = {kVegetationCategory};
    return runObjExport(*this, skipVegetation, options, kPrintFile);
}

bool Application::uploadCurrentProjectToSketchfab() {
    ModelUploadService* uploader = modelUploadService();
    return uploader != nullptr && uploader->upload();
}

void Application::setSketchfabUploadCallback(
    std::function<void(const std::string& uid, const std::string& uri)> callback) {
    if (ModelUploadService* uploader = modelUploadService()) uploader->setCallback(std::move(callback));
}

} // namespace core
