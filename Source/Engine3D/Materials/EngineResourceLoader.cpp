/*
 * Forwards model and material requests to the engine's managers, and turns a missing mesh manager
 * or a null material into a plain false.
 */
#include "Engine3D/Materials/EngineResourceLoader.h"

#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Platform/Logger.h"

namespace engine3D {

bool EngineResourceLoader::loadModel(const std::string& group, const std::string& modelPath,
                                     std::vector<engine3D::Mesh*>& meshes) {
    MeshManager* manager = MeshManager::getInstance();
    if (!manager) {
        VMR_LOG_ERROR("Can't load model : \"%s\": no render engine", modelPath.c_str());
        return false;
    }
    return manager->loadModel(group, modelPath, meshes);
}

bool EngineResourceLoader::getMaterial(const std::string& fileName,
                                       const std::shared_ptr<engine3D::Material>& material) {
    // The caller supplies the material object to be passed on, so without one there is nothing to
    // ask the manager for.
    if (!material) return false;
    return MaterialManager::instance().getMaterial(fileName, material);
}

} // namespace engine3D
