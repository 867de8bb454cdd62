#pragma once
// Reads the version 3 PVR container that holds a GPU-compressed texture: size, mipmap
// count, pixel format (turned into the engine's texture format and alpha flag) and the
// level data after the metadata. Only what the texture manager uses is interpreted.
// Stateless; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "Engine3D/Render/CompressedTextureDescription.h"

namespace engine3D {

class PVRTextureFile {
public:
    static constexpr uint32_t kMagic = 0x03525650;
    static constexpr std::size_t kHeaderSize = 52;

    // Fills `out` from the file's bytes. False for a wrong magic (silently, as for any
    // file that is not a PVR container), and, logged with `fileName`, for a header or
    // metadata block that runs past the end, a side of 0 pixels, or level data shorter
    // than the declared levels need (PVRTC levels as the uploader reads them, at least 32
    // bytes each; ETC1 and DXT by 4 × 4 blocks). A pixel format outside the table of
    // engineFormat leaves `out.hasAlpha` and `out.format` as the caller set them, and its
    // level sizes are not checked. `out` is left untouched on failure.
    static bool parse(std::string_view bytes, const std::string& fileName, CompressedTextureDescription& out);

    // The engine's format and alpha flag of a PVR pixel format; false when it has none.
    static bool engineFormat(uint64_t pixelFormat, int32_t& format, bool& hasAlpha);
};

} // namespace engine3D
