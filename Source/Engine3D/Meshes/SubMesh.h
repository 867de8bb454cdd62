#pragma once
// One drawable part of a mesh: its own vertex data and the material it is drawn with.
// Filled from a model file (loadFromMessage) or built directly from vertex arrays by the
// entities.
//
// Owns its vertex data; shares its material (with the materials library's cache and every
// other sub-mesh naming the same key). Belongs to its mesh, which deletes it. Main thread,
// with the engine's GL context current (the vertex data has GL buffers).

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Vector3.h"

namespace proto::engine3D {
class SubMesh;
} // namespace proto::engine3D

namespace engine3D {

class Material;
class MaterialsLibrary;
class Mesh;
class VertexData;

class SubMesh {
public:
    // An empty sub-mesh of `owner` (not owned), for loadFromMessage.
    SubMesh(Mesh* owner, const std::string& name);
    // A sub-mesh of the given vertices (vertexCount × the mask's stride bytes) and indices,
    // in a vertex data with GL buffers and an index buffer of its own.
    SubMesh(Mesh* owner, const std::string& name, uint32_t attributeMask, GLenum primitiveMode,
            std::size_t vertexCount, const void* vertices, std::size_t indexCount, const uint16_t* indices,
            const std::shared_ptr<Material>& material);
    // Deletes the vertex data and lets go of the material.
    ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    // Takes the name, the material the library holds under the key of the lower-cased
    // `modelStem`, "___" and the stored material name (none: an INFO line, and the
    // sub-mesh keeps no material), and the vertex data. Without the engine's normal-map
    // feature the found material loses its normal map (slot 1). The message must have
    // passed the model checks of MeshManager::checkModel.
    void loadFromMessage(const proto::engine3D::SubMesh& message, const std::string& modelStem,
                         const MaterialsLibrary& library);

    const std::string& getName() const { return mName; }
    Mesh* getOwner() const { return mOwner; }
    std::shared_ptr<Material> getMaterial() const { return mMaterial; }
    void setMaterial(const std::shared_ptr<Material>& material) { mMaterial = material; }
    VertexData* getVertexData() const { return mVertexData.get(); }
    // The position of every index's vertex, in index order (see VertexData).
    void getTrianglePositions(std::vector<math::Vector3<float>>& out) const;

private:
    std::string mName;
    Mesh* mOwner;
    std::shared_ptr<Material> mMaterial;
    std::unique_ptr<VertexData> mVertexData;
};

} // namespace engine3D
