#pragma once
// Roof models for the roof pan tests: a pan is one flat sub-mesh of a "b_roof" mesh,
// fanned from its first point, so its triangles turn as its points do.

#include <string>
#include <vector>

#include "Engine3D/Tests/MeshTestSupport.h"
#include "Math/Vector3.h"

namespace roof_test {

using Points = std::vector<math::Vector3<float>>;

// One flat sub-mesh of the fans over `rings` (positions, zero normals, GL_TRIANGLES): one
// ring is one pan, more rings make a pan in pieces.
inline proto::engine3D::SubMesh storedPan(const std::string& name, const std::vector<Points>& rings) {
    const engine3D::VertexLayout layout(engine3D::testing::boxLayoutMask());
    std::vector<math::Vector3<float>> corners;
    for (const Points& ring : rings)
        for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
            corners.push_back(ring[0]);
            corners.push_back(ring[i]);
            corners.push_back(ring[i + 1]);
        }
    std::vector<uint8_t> vertices(corners.size() * layout.getStride());
    std::string indices;
    math::AABB3<float> box;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float position[3] = {corners[i].x, corners[i].y, corners[i].z};
        const float normal[3] = {0.0f, 0.0f, 0.0f};
        layout.setAttribute(vertices.data(), i, engine3D::eVertexAttributePosition3D, position);
        layout.setAttribute(vertices.data(), i, engine3D::eVertexAttributeNormal, normal);
        indices.push_back(static_cast<char>(i & 0xff));
        indices.push_back(static_cast<char>(i >> 8));
        box.extend(corners[i]);
    }
    proto::engine3D::SubMesh subMesh;
    subMesh.set_name(name);
    subMesh.set_default_material("");
    proto::engine3D::VertexData* data = subMesh.mutable_vertexdata();
    math::toProto(box, data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(engine3D::testing::boxLayoutMask()));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(GL_TRIANGLES);
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return subMesh;
}

inline Points reversedPoints(Points ring) {
    return Points(ring.rbegin(), ring.rend());
}

// A gable roof over [x0, x1] × [y0, y1]: eaves at `eaves` along y0 and y1, the ridge one
// metre higher along the middle of y. Both pans counter-clockwise seen from above.
struct Gable {
    float x0 = 0.0f, y0 = 0.0f, x1 = 4.0f, y1 = 2.0f, eaves = 2.5f;
    float ridgeY() const { return (y0 + y1) / 2.0f; }
    Points south() const {
        return {{x0, y0, eaves}, {x1, y0, eaves}, {x1, ridgeY(), eaves + 1.0f}, {x0, ridgeY(), eaves + 1.0f}};
    }
    Points north() const {
        return {{x0, ridgeY(), eaves + 1.0f}, {x1, ridgeY(), eaves + 1.0f}, {x1, y1, eaves}, {x0, y1, eaves}};
    }
};

} // namespace roof_test
