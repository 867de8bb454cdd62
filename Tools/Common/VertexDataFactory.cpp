/*
 * Fixes the constructor arguments of the vertex data, static draw usage included, except for the
 * caller's GL buffer choice.
 */
#include "Common/VertexDataFactory.h"

namespace tools {

std::unique_ptr<engine3D::VertexData> makeModelVertexData(bool withGLBuffers) {
    return std::make_unique<engine3D::VertexData>(0u, GLenum(0), GLenum(GL_STATIC_DRAW),
                                                  engine3D::VertexDataOptions{withGLBuffers, false});
}

} // namespace tools
