#include "Engine3D/Materials/EngineResourceLoader.h"

#include "Engine3D/Materials/MaterialManager.h"
#include "Platform/Logger.h"

namespace engine3D {

bool EngineResourceLoader::loadModel(const std::string& group, const std::string& modelPath,
                                     std::vector<engine3D::Mesh*>& meshes) {
    (void)meshes;
    VMR_LOG_ERROR("Can't load model : \"%s\" (group \"%s\"): the engine loads no models yet",
                  modelPath.c_str(), group.c_str());
    return false;
}

bool EngineResourceLoader::getMaterial(const std::string& fileName,
                                       const std::shared_ptr<engine3D::Material>& material) {
    if (!material) return false;
    return MaterialManager::instance().getMaterial(fileName, material);
}

} // namespace engine3D
