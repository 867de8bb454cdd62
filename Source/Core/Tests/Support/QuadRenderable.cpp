/*
 * Builds a quad's vertex data in a temporary storage and, on request, wraps it in a renderable
 * that takes it over.
 */
#include "Core/Tests/Support/QuadRenderable.h"

#include <GLES3/gl3.h>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"

namespace velmora_test {

std::unique_ptr<engine3D::VertexData> quadVertexData(const Quad& quad, bool withGLBuffers) {
    engine3D::DynamicStorage storage;
    // Six vertices, since the quad is drawn as two separate triangles.
    storage.reset(GL_TRIANGLES, 6, true, false, false);
    // The corners go counter-clockwise seen from above, which makes the face point up.
    storage.addQuad({quad.x0, quad.y0, quad.z}, {quad.x1, quad.y0, quad.z}, {quad.x1, quad.y1, quad.z},
                    {quad.x0, quad.y1, quad.z});
    return storage.createVertexData(false, withGLBuffers, withGLBuffers);
}

std::unique_ptr<engine3D::Renderable> newQuadRenderable(const Quad& quad, bool withGLBuffers) {
    auto renderable = std::make_unique<engine3D::Renderable>();
    // release() gives up the pointer because the renderable becomes its owner.
    renderable->setVertexData(quadVertexData(quad, withGLBuffers).release(), true);
    return renderable;
}

} // namespace velmora_test
