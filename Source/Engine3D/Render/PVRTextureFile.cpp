#include "Engine3D/Render/PVRTextureFile.h"

#include <cstring>

#include "Platform/Logger.h"

namespace engine3D {

namespace {

uint32_t readUint32(std::string_view bytes, std::size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

uint64_t readUint64(std::string_view bytes, std::size_t offset) {
    return static_cast<uint64_t>(readUint32(bytes, offset)) |
           static_cast<uint64_t>(readUint32(bytes, offset + 4)) << 32;
}

struct FormatEntry {
    uint64_t pixelFormat;
    int32_t engineFormat;
    bool hasAlpha;
};

// PVRTC 2 bpp RGB / RGBA, PVRTC 4 bpp RGB / RGBA, ETC1, DXT1, DXT5.
constexpr FormatEntry kFormats[] = {
    {0, 6, false}, {1, 7, true}, {2, 8, false}, {3, 9, true}, {6, 12, false}, {7, 13, false}, {11, 17, true},
};

} // namespace

bool PVRTextureFile::engineFormat(uint64_t pixelFormat, int32_t& format, bool& hasAlpha) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.pixelFormat != pixelFormat) continue;
        format = entry.engineFormat;
        hasAlpha = entry.hasAlpha;
        return true;
    }
    return false;
}

bool PVRTextureFile::parse(std::string_view bytes, const std::string& fileName,
                           CompressedTextureDescription& out) {
    // The header and the metadata size come from the file: both are checked against the
    // bytes actually there before anything is read or copied.
    if (bytes.size() < 4 || readUint32(bytes, 0) != kMagic) return false;
    if (bytes.size() < kHeaderSize) {
        VMR_LOG_ERROR("PVR file \"%s\" is too short for its header (%zu bytes).", fileName.c_str(),
                      bytes.size());
        return false;
    }
    const uint32_t metadataSize = readUint32(bytes, 48);
    if (metadataSize > bytes.size() - kHeaderSize) {
        VMR_LOG_ERROR("PVR file \"%s\" declares %u bytes of metadata but holds only %zu after its header.",
                      fileName.c_str(), metadataSize, bytes.size() - kHeaderSize);
        return false;
    }
    out.height = readUint32(bytes, 24);
    out.width = readUint32(bytes, 28);
    out.mipmapCount = readUint32(bytes, 44);
    engineFormat(readUint64(bytes, 8), out.format, out.hasAlpha);

    const std::size_t dataOffset = kHeaderSize + metadataSize;
    out.dataSize = bytes.size() - dataOffset;
    out.data = std::make_unique<uint8_t[]>(out.dataSize);
    if (out.dataSize > 0) std::memcpy(out.data.get(), bytes.data() + dataOffset, out.dataSize);
    return true;
}

} // namespace engine3D
