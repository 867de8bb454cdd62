// The OBJ export of the current storey.
#include "Core/Export/SceneExporter.h"

namespace core {

bool SceneExporter::exportObj(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    outputFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return false;
}

void SceneExporter::exportEntity(Entity* entity, const std::string& nodeName) {
    (void)entity;
    (void)nodeName;
}

} // namespace core
