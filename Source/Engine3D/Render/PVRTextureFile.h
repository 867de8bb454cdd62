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
    // file that is not a PVR container) and for a header or metadata block that runs
    // past the end (logged with `fileName`). A pixel format outside the table of
    // engineFormat leaves `out.hasAlpha` and `out.format` as the caller set them.
    static bool parse(std::string_view bytes, const std::string& fileName, CompressedTextureDescription& out);

    // The engine's format and alpha flag of a PVR pixel format; false when it has none.
    static bool engineFormat(uint64_t pixelFormat, int32_t& format, bool& hasAlpha);
};

} // namespace engine3D
