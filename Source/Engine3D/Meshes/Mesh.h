#pragma once
// One named part of a catalogue model ("chair", "b_o", "topview_chair"): its sub-meshes,
// each with its own vertex data and material, and the free key/value properties the model
// file carries. The name says what the part is for (see MeshKind.h).
//
// Meshes read from model files belong to the mesh manager, which keeps them for the life
// of the process and hands out plain pointers; meshes built by entities belong to them.
// A mesh owns its sub-meshes. Main thread, with the engine's GL context current.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/AABB3.h"

namespace proto::engine3D {
class Mesh;
} // namespace proto::engine3D

namespace engine3D {

class MaterialsLibrary;
class SubMesh;

class Mesh {
public:
    explicit Mesh(const std::string& name = std::string());
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Takes the name, one sub-mesh per stored sub-mesh in order (materials from `library`
    // under the keys of `modelStem`) and the properties (a repeated key keeps its last
    // value). The message must have passed the model checks of MeshManager::checkModel.
    void loadFromMessage(const proto::engine3D::Mesh& message, const std::string& modelStem,
                         const MaterialsLibrary& library);
    // Appends a sub-mesh built by the caller; returns it.
    SubMesh* addSubMesh(std::unique_ptr<SubMesh> subMesh);

    // The union of the sub-meshes' vertex data boxes; empty without sub-meshes.
    math::AABB3<float> computeAABB() const;

    const std::string& getName() const { return mName; }
    const std::vector<std::unique_ptr<SubMesh>>& getSubMeshes() const { return mSubMeshes; }
    const std::map<std::string, std::string>& getProperties() const { return mProperties; }

private:
    std::string mName;
    std::vector<std::unique_ptr<SubMesh>> mSubMeshes;
    std::map<std::string, std::string> mProperties;
};

} // namespace engine3D
