#pragma once
// What the resource locator needs from the engine to load a model or a material by
// name. The foundation cannot include the engine, so the engine implements this
// interface and registers it with the locator at start-up (tests pass a fake).
// Main thread.

#include <memory>
#include <string>
#include <vector>

namespace engine3D {
class Material;
class Mesh;
} // namespace engine3D

namespace platform {

class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;

    // The engine's model loading, cached per group and path: appends the model's meshes
    // (owned by the engine) to `meshes`; false when the model cannot be loaded.
    virtual bool loadModel(const std::string& group, const std::string& modelPath,
                           std::vector<engine3D::Mesh*>& meshes) = 0;
    // The engine's material lookup by file name ("oak.mat"): fills the caller's material.
    virtual bool getMaterial(const std::string& fileName,
                             const std::shared_ptr<engine3D::Material>& material) = 0;
};

} // namespace platform
