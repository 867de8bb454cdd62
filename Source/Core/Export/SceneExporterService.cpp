/*
 * Copies the caller's export options onto a SceneExporter that lives for one call, then starts the
 * OBJ export.
 */
#include "Core/Export/SceneExporterService.h"

#include "Core/Export/SceneExporter.h"

namespace core {

void SceneExporterService::configure(SceneExporter& exporter, const SceneExportOptions& options) {
    exporter.exportObjects = options.skipCategories;
    exporter.excludedFurnishings = options.skippedCategories;
    exporter.exportHiddenCeilingRooms = options.exportOutdoor;
    exporter.flipTextureV = options.flipTextureV;
    // Rotation wins over scale: with a rotation of 90 and a scale of 2, only the rotation is set.
    if (options.rootRotationX != 0.0f)
        exporter.setRootRotationX(options.rootRotationX);
    else if (options.rootScale != 1.0f)
        exporter.setRootScale(options.rootScale);
}

bool SceneExporterService::exportObj(const SceneExportOptions& options, const std::string& path) {
    SceneExporter exporter;
    // Must come first, since exportObj reads exportObjects at once for its low-memory refusal.
    configure(exporter, options);
    return exporter.exportObj(path);
}

SceneExporterService& SceneExporterService::shared() {
    static SceneExporterService sService;
    return sService;
}

} // namespace core
