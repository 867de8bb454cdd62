#pragma once
// The thirteen vertex attributes of the engine: their indices (also the bits of a layout's
// attribute mask), the GLSL names the shaders declare and the locations every program
// binds them to. The index is the location, except that both positions share location 0.
// Constant tables; any thread.

#include <cstdint>

namespace engine3D {

enum VertexAttribute : int {
    eVertexAttributePosition2D = 0,
    eVertexAttributePosition3D = 1,
    eVertexAttributeNormal = 2,
    eVertexAttributeTangent = 3,
    eVertexAttributeTexCoord0 = 4,
    eVertexAttributeTexCoord1 = 5,
    eVertexAttributeTexCoord2 = 6,
    eVertexAttributeTexCoord3 = 7,
    eVertexAttributeTexCoord4 = 8,
    eVertexAttributeTexCoord5 = 9,
    eVertexAttributeTexCoord6 = 10,
    eVertexAttributeTexCoord7 = 11,
    eVertexAttributeTexCoord3D = 12,
    eVertexAttributeCount = 13,
};

constexpr const char* kVertexAttributeNames[eVertexAttributeCount] = {
    "in_position2D", "in_position3D", "in_normal",     "in_tangent",   "in_texCoord0",
    "in_texCoord1",  "in_texCoord2",  "in_texCoord3",  "in_texCoord4", "in_texCoord5",
    "in_texCoord6",  "in_texCoord7",  "in_texCoord3D",
};

// The shader location of an attribute index.
constexpr uint32_t vertexAttributeLocation(int index) {
    return index == eVertexAttributePosition3D ? 0u : static_cast<uint32_t>(index);
}

// The mask bit of an attribute index.
constexpr uint32_t vertexAttributeBit(int index) {
    return 1u << index;
}

} // namespace engine3D
