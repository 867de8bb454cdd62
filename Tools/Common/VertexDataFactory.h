#pragma once
// The vertex data objects the tools load model geometry into: CPU-only ones for
// checking baked files without a GL context, and drawable ones for the thumbnails.
// Both start empty (mask 0, mode 0) and are filled by VertexData::loadFromMessage.

#include <memory>

#include "Engine3D/Render/VertexData.h"

namespace tools {

// `withGLBuffers` false gives an object that never touches GL; true needs a current
// context and draws with its own index buffer.
std::unique_ptr<engine3D::VertexData> makeModelVertexData(bool withGLBuffers);

} // namespace tools
