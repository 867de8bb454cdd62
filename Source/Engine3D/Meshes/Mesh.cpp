/*
 * Fills a mesh from a stored message or from sub-meshes built by the caller, and merges their
 * boxes on request. Sub-meshes loaded from a message are constructed with a pointer to this mesh.
 */
#include "Engine3D/Meshes/Mesh.h"

#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/engine3D.pb.h"

namespace engine3D {

Mesh::Mesh(const std::string& name) : mName(name) {}

// Defined here because destroying the unique_ptr elements needs the complete SubMesh type.
Mesh::~Mesh() = default;

void Mesh::loadFromMessage(const proto::engine3D::Mesh& message, const std::string& modelStem,
                           const MaterialsLibrary& library) {
    mName = message.name();
    // Loading appends to the sub-meshes already held, so their number is part of the reservation.
    mSubMeshes.reserve(mSubMeshes.size() + static_cast<std::size_t>(message.sub_meshes_size()));
    for (const proto::engine3D::SubMesh& stored : message.sub_meshes()) {
        auto subMesh = std::make_unique<SubMesh>(this, std::string());
        subMesh->loadFromMessage(stored, modelStem, library);
        mSubMeshes.push_back(std::move(subMesh));
    }
    for (const proto::engine3D::Property& property : message.properties())
        mProperties[property.key()] = property.value();
}

SubMesh* Mesh::addSubMesh(std::unique_ptr<SubMesh> subMesh) {
    mSubMeshes.push_back(std::move(subMesh));
    return mSubMeshes.back().get();
}

math::AABB3<float> Mesh::computeAABB() const {
    math::AABB3<float> box;
    // Sub-meshes without vertex data add nothing to the box.
    for (const std::unique_ptr<SubMesh>& subMesh : mSubMeshes)
        if (VertexData* vertexData = subMesh->getVertexData()) box.merge(vertexData->getAABB());
    return box;
}

} // namespace engine3D
