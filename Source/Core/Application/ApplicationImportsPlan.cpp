// The background plan image: a picture put under the plan of the current storey. The
// picture is kept as the package entry "Plans/plan.webp" of the current project, and a
// plan element sized in metres shows it, made as one undo step.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

constexpr const char* kPlanTypeName = "core::plan";

// True when `path` lies below `folder` (both resolved, symbolic links followed).
bool liesBelow(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error || root.empty()) return false;
    const std::filesystem::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// The pickers hand over copies in the temporary or the caches folder; any other path is
// the user's own file, which an import must not destroy.
bool isPickerCopy(const std::string& path) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade == nullptr) return false;
    return liesBelow(path, facade->getTempPath()) || liesBelow(path, facade->getCachesPath());
}

} // namespace

void Application::importPlan(const std::string& path, float widthInMeters, float heightInMeters,
                             float orientation) {
    ProjectManager* projects = getProjectManager();
    Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr;
    ArchitectureSite* site = currentSite();
    StoreyNode* storey = site != nullptr ? site->currentStoreyNode() : nullptr;
    if (project == nullptr || storey == nullptr) {
        VMR_LOG_WARNING("Cant import plan '%s': no project is open", path.c_str());
        return;
    }

    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    std::vector<uint8_t> bytes;
    {
        // Decoded within the platform's size limits: the picture is outside data.
        const std::unique_ptr<uint8_t[]> pixels =
            platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);
        if (pixels == nullptr || width <= 0 || height <= 0) {
            VMR_LOG_ERROR("Cant load file '%s'", path.c_str());
            return;
        }
        const auto source = platform::PixelSource::packed(pixels.get(), width, height, hasAlpha != 0);
        platform::PixelRendering rendering;
        rendering.outputWidth = kPlanImageSize;
        rendering.outputHeight = kPlanImageSize;
        rendering.rotation = orientation;
        platform::ImageFile::encodeImage(source, rendering, "webp", kPlanImageQuality, bytes);
    }

    const std::string package = project->getPath();
    if (bytes.empty() ||
        !platform::FileHelper::writeFileInArchive(package, kPlanImageEntry, bytes, true, true)) {
        VMR_LOG_ERROR("Cant write '%s' to '%s'", "plan.webp", package.c_str());
        return;
    }
    if (isPickerCopy(path)) platform::FileHelper::deleteFile(path);

    // A new description centred on the origin; its extent follows the scale. The ratio is
    // a whole-number division, as stored projects carry it.
    arch::PlanSnapshot snapshot;
    snapshot.typeName = kPlanTypeName;
    snapshot.echelle = math::Vector2<float>(widthInMeters, heightInMeters);
    snapshot.imageRatio = static_cast<float>(width / height);
    snapshot.opacity = 1.0f;

    beginCommandGroup("Application::importPlan", false);
    storey->createPlan(snapshot, true);
    endCommandGroup();
    if (arch::Architecture* building = getCurrentArchitecture()) building->setCommandGroup(nullptr);
    requestRepaint();
}

} // namespace core
