#include "Engine3D/Render/PVRTextureFile.h"

#include <algorithm>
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

// How the bytes of one mipmap level are counted. PVRTC levels are read as the texture
// uploader sizes them: bits per pixel × width × height / 8, at least 32 bytes. Block
// formats take whole 4 × 4 blocks of `blockBytes` each.
struct LevelSize {
    uint32_t bitsPerPixel; // PVRTC; 0 for a block format
    uint32_t blockBytes;   // block formats
};

struct FormatEntry {
    uint64_t pixelFormat;
    int32_t engineFormat;
    bool hasAlpha;
    LevelSize levelSize;
};

// PVRTC 2 bpp RGB / RGBA, PVRTC 4 bpp RGB / RGBA, ETC1, DXT1, DXT5.
constexpr FormatEntry kFormats[] = {
    {0, 6, false, {2, 0}},  {1, 7, true, {2, 0}},   {2, 8, false, {4, 0}},   {3, 9, true, {4, 0}},
    {6, 12, false, {0, 8}}, {7, 13, false, {0, 8}}, {11, 17, true, {0, 16}},
};

const FormatEntry* findFormat(uint64_t pixelFormat) {
    for (const FormatEntry& entry : kFormats)
        if (entry.pixelFormat == pixelFormat) return &entry;
    return nullptr;
}

uint64_t saturatingMultiply(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

uint64_t levelBytes(const LevelSize& size, uint64_t width, uint64_t height) {
    if (size.bitsPerPixel != 0)
        return std::max<uint64_t>(32, saturatingMultiply(width * height, size.bitsPerPixel) / 8);
    const uint64_t blocks =
        ((std::max<uint64_t>(width, 1) + 3) / 4) * ((std::max<uint64_t>(height, 1) + 3) / 4);
    return saturatingMultiply(blocks, size.blockBytes);
}

// The bytes that `levels` mipmap levels need (0 and 1 both mean one level), or the first
// total past `available`: each level needs at least 8 bytes, so the count stays bounded
// by the file's size whatever the header says.
uint64_t bytesNeeded(const LevelSize& size, uint32_t width, uint32_t height, uint32_t levels,
                     uint64_t available) {
    uint64_t total = 0;
    const uint32_t count = std::max<uint32_t>(levels, 1);
    for (uint32_t i = 0; i < count && total <= available; ++i) {
        const uint64_t w = i < 32 ? width >> i : 0;
        const uint64_t h = i < 32 ? height >> i : 0;
        total += levelBytes(size, w, h);
    }
    return total;
}

} // namespace

bool PVRTextureFile::engineFormat(uint64_t pixelFormat, int32_t& format, bool& hasAlpha) {
    const FormatEntry* entry = findFormat(pixelFormat);
    if (!entry) return false;
    format = entry->engineFormat;
    hasAlpha = entry->hasAlpha;
    return true;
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
    const uint32_t height = readUint32(bytes, 24);
    const uint32_t width = readUint32(bytes, 28);
    const uint32_t mipmapCount = readUint32(bytes, 44);
    if (width == 0 || height == 0) {
        VMR_LOG_ERROR("PVR file \"%s\" declares a texture of %u x %u pixels.", fileName.c_str(), width,
                      height);
        return false;
    }
    const std::size_t dataOffset = kHeaderSize + metadataSize;
    const std::size_t dataSize = bytes.size() - dataOffset;
    const uint64_t pixelFormat = readUint64(bytes, 8);
    // Formats outside the table are not uploaded by the engine; their sizes are not known.
    if (const FormatEntry* format = findFormat(pixelFormat)) {
        const uint64_t needed = bytesNeeded(format->levelSize, width, height, mipmapCount, dataSize);
        if (needed > dataSize) {
            VMR_LOG_ERROR("PVR file \"%s\": %u level(s) of %u x %u pixels need more than the %zu bytes of "
                          "texture data it holds.",
                          fileName.c_str(), std::max<uint32_t>(mipmapCount, 1), width, height, dataSize);
            return false;
        }
    }
    out.height = height;
    out.width = width;
    out.mipmapCount = mipmapCount;
    engineFormat(pixelFormat, out.format, out.hasAlpha);

    out.dataSize = dataSize;
    out.data = std::make_unique<uint8_t[]>(out.dataSize);
    if (out.dataSize > 0) std::memcpy(out.data.get(), bytes.data() + dataOffset, out.dataSize);
    return true;
}

} // namespace engine3D
