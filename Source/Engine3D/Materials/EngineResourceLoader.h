#pragma once
// The engine's side of the resource locator: models through the render engine's mesh
// manager, materials by file name through the material manager.
//
// The application core makes one and registers it with
// platform::ResourceLocator::setResourceLoader at start-up (tests do the same); not
// owned by the locator. Main thread, with the engine's GL context current.

#include "Platform/ResourceLoader.h"

namespace engine3D {

class EngineResourceLoader : public platform::ResourceLoader {
public:
    // MeshManager::loadModel; false, with an ERROR, while no render engine exists.
    bool loadModel(const std::string& group, const std::string& modelPath,
                   std::vector<engine3D::Mesh*>& meshes) override;
    // MaterialManager::getMaterial of the file name ("oak.mat").
    bool getMaterial(const std::string& fileName,
                     const std::shared_ptr<engine3D::Material>& material) override;
};

} // namespace engine3D
