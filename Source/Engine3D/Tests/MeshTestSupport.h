#pragma once
// Shared pieces of the mesh and preview tests: stored models built field by field (boxes
// of triangles with normals, named meshes), written as model files and materials libraries
// the way the model baker writes them, and a recording fake of the mesh registrar.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/AABB3.h"
#include "Math/MathProto.h"
#include "Math/Vector3.h"
#include "Platform/CompressedFrame.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace engine3D::testing {

// The layout of the stored boxes: 3D positions and normals.
inline uint32_t boxLayoutMask() {
    return vertexAttributeBit(eVertexAttributePosition3D) | vertexAttributeBit(eVertexAttributeNormal);
}

// A closed box from `min` to `max`: 24 vertices (four per face, normals outwards), 36
// indices of counter-clockwise triangles seen from outside, GL_TRIANGLES, its own box.
inline proto::engine3D::SubMesh storedBox(const std::string& name, const std::string& material,
                                          const math::Vector3<float>& min, const math::Vector3<float>& max) {
    const VertexLayout layout(boxLayoutMask());
    std::vector<uint8_t> vertices(24u * layout.getStride());
    std::string indices;
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    std::size_t vertex = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // Corners in counter-clockwise order around the outward normal.
            const int order[2][4][2] = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            const std::size_t first = vertex;
            for (const auto& corner : order[side]) {
                float position[3];
                position[axis] = side ? hi[axis] : lo[axis];
                position[u] = corner[0] ? hi[u] : lo[u];
                position[v] = corner[1] ? hi[v] : lo[v];
                float normal[3] = {0.0f, 0.0f, 0.0f};
                normal[axis] = side ? 0.99f : -0.99f;
                layout.setAttribute(vertices.data(), vertex, eVertexAttributePosition3D, position);
                layout.setAttribute(vertices.data(), vertex, eVertexAttributeNormal, normal);
                ++vertex;
            }
            for (const std::size_t i : {0, 1, 2, 2, 3, 0}) {
                const auto index = static_cast<uint16_t>(first + i);
                indices.push_back(static_cast<char>(index & 0xff));
                indices.push_back(static_cast<char>(index >> 8));
            }
        }
    }
    proto::engine3D::SubMesh subMesh;
    subMesh.set_name(name);
    subMesh.set_default_material(material);
    proto::engine3D::VertexData* data = subMesh.mutable_vertexdata();
    math::toProto(math::AABB3<float>(min, max), data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(boxLayoutMask()));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(GL_TRIANGLES);
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return subMesh;
}

// A stored sub-mesh of the given triangle positions (three per triangle), drawn in order.
inline proto::engine3D::SubMesh storedTriangles(const std::string& name,
                                                const std::vector<math::Vector3<float>>& positions) {
    const uint32_t mask = vertexAttributeBit(eVertexAttributePosition3D);
    const VertexLayout layout(mask);
    std::vector<uint8_t> vertices(positions.size() * layout.getStride());
    std::string indices;
    math::AABB3<float> box;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const float p[3] = {positions[i].x, positions[i].y, positions[i].z};
        layout.setAttribute(vertices.data(), i, eVertexAttributePosition3D, p);
        indices.push_back(static_cast<char>(i & 0xff));
        indices.push_back(static_cast<char>(i >> 8));
        box.extend(positions[i]);
    }
    proto::engine3D::SubMesh subMesh;
    subMesh.set_name(name);
    subMesh.set_default_material("volume");
    proto::engine3D::VertexData* data = subMesh.mutable_vertexdata();
    math::toProto(box, data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(mask));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(GL_TRIANGLES);
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return subMesh;
}

inline proto::engine3D::Mesh storedMesh(const std::string& name,
                                        const std::vector<proto::engine3D::SubMesh>& subMeshes) {
    proto::engine3D::Mesh mesh;
    mesh.set_name(name);
    for (const proto::engine3D::SubMesh& subMesh : subMeshes) *mesh.add_sub_meshes() = subMesh;
    return mesh;
}

inline proto::engine3D::Model storedModel(const std::vector<proto::engine3D::Mesh>& meshes) {
    proto::engine3D::Model model;
    for (const proto::engine3D::Mesh& mesh : meshes) *model.add_meshes() = mesh;
    return model;
}

// Writes the frame of `payload`; `declaredSize` replaces the uncompressed size of the header.
inline void writeFrame(const std::string& path, const std::string& payload,
                       std::optional<uint32_t> declaredSize = std::nullopt) {
    std::string frame;
    ASSERT_TRUE(platform::CompressedFrame::encode(payload, &frame));
    if (declaredSize)
        for (int i = 0; i < 4; ++i)
            frame[static_cast<std::size_t>(i)] = static_cast<char>(*declaredSize >> (8 * i));
    velmora_test::writeFile(path, frame);
}

inline void writeModel(const std::string& path, const proto::engine3D::Model& model) {
    writeFrame(path, model.SerializeAsString());
}

// A library named `name` of the stored materials given.
inline void writeLibrary(const std::string& path, const std::string& name,
                         const std::vector<proto::engine3D::Material>& materials) {
    proto::engine3D::MaterialsLibrary library;
    library.set_name(name);
    for (const proto::engine3D::Material& material : materials) *library.add_materials() = material;
    velmora_test::writeFile(path, library.SerializeAsString());
}

// Records every mesh handed over while it is registered.
class RecordingMeshRegistrar : public MeshRegistrar {
public:
    struct Call {
        MeshManager* manager;
        std::string modelPath;
        Mesh* mesh;
    };

    RecordingMeshRegistrar() { MeshRegistrar::setInstance(this); }
    ~RecordingMeshRegistrar() override { MeshRegistrar::setInstance(nullptr); }
    RecordingMeshRegistrar(const RecordingMeshRegistrar&) = delete;
    RecordingMeshRegistrar& operator=(const RecordingMeshRegistrar&) = delete;

    void registerMesh(MeshManager& manager, const std::string& modelPath, Mesh& mesh) override {
        calls.push_back({&manager, modelPath, &mesh});
    }

    std::vector<Call> calls;
};

} // namespace engine3D::testing
