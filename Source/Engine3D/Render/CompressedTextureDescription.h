#pragma once
// What the loader of GPU-compressed texture files hands to the texture manager: the size,
// whether the texture has alpha, the engine's texture format code, the mipmap level count
// and the level data (all levels in order from the largest). A plain value that owns its
// data; main thread.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine3D {

struct CompressedTextureDescription {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
    // The engine's texture format code (6 to 9 PVRTC, 12 ETC1, 13 DXT1, 17 DXT5; 0 none).
    int32_t format = 0;
    uint32_t mipmapCount = 0;
    std::unique_ptr<uint8_t[]> data;
    std::size_t dataSize = 0;
};

} // namespace engine3D
