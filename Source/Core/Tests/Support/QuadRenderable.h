#pragma once
// Flat quads for entity tests and benchmarks: the vertex data of one axis-aligned quad
// lying at a height and facing up (positions and normals, two triangles), and a renderable
// that owns such vertex data. CPU-only unless GL buffers are asked for, which need the GL
// context current. Main thread.

#include <memory>

namespace engine3D {
class Renderable;
class VertexData;
} // namespace engine3D

namespace velmora_test {

// The rectangle [x0, x1] × [y0, y1] at height z.
struct Quad {
    float x0 = -0.5f;
    float y0 = -0.5f;
    float x1 = 0.5f;
    float y1 = 0.5f;
    float z = 0.0f;
};

std::unique_ptr<engine3D::VertexData> quadVertexData(const Quad& quad, bool withGLBuffers = false);
// A new renderable owning the quad's vertex data, for the caller to hand to a sub-entity.
std::unique_ptr<engine3D::Renderable> newQuadRenderable(const Quad& quad, bool withGLBuffers = false);

} // namespace velmora_test
