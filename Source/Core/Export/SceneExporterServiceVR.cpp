// The virtual-reality half of the export seam.
#include "Core/Export/SceneExporter.h"
#include "Core/Export/SceneExporterService.h"

namespace core {

void SceneExporterService::exportVR(const std::vector<ObjectEntity*>& leftOut, const std::string& path) {
    (void)leftOut;
    (void)path;
}

} // namespace core
