#pragma once
// The engine's side of the resource locator: materials by file name through the material
// manager. Models are not loaded by the engine yet: loadModel answers false with an ERROR.
//
// The application core makes one and registers it with
// platform::ResourceLocator::setResourceLoader at start-up (tests do the same); not
// owned by the locator. Main thread, with the engine's GL context current.

#include "Platform/ResourceLoader.h"

namespace engine3D {

class EngineResourceLoader : public platform::ResourceLoader {
public:
    bool loadModel(const std::string& group, const std::string& modelPath,
                   std::vector<engine3D::Mesh*>& meshes) override;
    // MaterialManager::getMaterial of the file name ("oak.mat").
    bool getMaterial(const std::string& fileName,
                     const std::shared_ptr<engine3D::Material>& material) override;
};

} // namespace engine3D
