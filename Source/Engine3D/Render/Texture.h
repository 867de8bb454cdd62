#pragma once
// One 2D GL texture with its size, pixel format, sampling parameters and mipmap levels.
// Uploads uncompressed RGB, RGBA and single-channel pixels and the four PVRTC formats;
// the ETC1 and DXT containers that the compressed-file loader also recognises have no
// upload path and are refused.
//
// Held by shared pointers: materials, glyph atlases and effects share a texture, and the
// TextureManager keeps a weak reference to it under its path. Main thread, with the
// engine's GL context current.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine3D {

class Texture {
public:
    // The engine's texture format codes.
    enum Format : int32_t {
        eFormatNone = 0,
        eFormatAlpha = 1, // single channel (glyph atlases), GL_ALPHA
        eFormatRGB = 2,
        eFormatRGBA = 3,
        eFormatPVRTC2RGB = 6,
        eFormatPVRTC2RGBA = 7,
        eFormatPVRTC4RGB = 8,
        eFormatPVRTC4RGBA = 9,
        eFormatETC1 = 12,
        eFormatDXT1 = 13,
        eFormatDXT5 = 17,
    };

    // Filter and wrap indices (tables in Texture.cpp). Indices outside a table reach GL as 0.
    static constexpr int32_t kDefaultMagFilter = 0; // GL_LINEAR
    static constexpr int32_t kDefaultMinFilter = 4; // GL_NEAREST_MIPMAP_LINEAR
    static constexpr int32_t kDefaultWrap = 1;      // GL_REPEAT

    Texture() = default;
    // Removes its path from the texture manager (when the entry there is this texture),
    // then releases.
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Releases what the texture held, stores the values and creates the GL texture. With
    // pixel data, uploads it: uncompressed formats as one level of width × height pixels,
    // PVRTC formats as `mipmapCount` levels read one after the other from `data`. With
    // one level and `generateMipmaps`, mipmaps are generated (on ES 2 only for sides that
    // are powers of two). Afterwards the parameter record reads magnification 0,
    // minification 5, wrap 1 and 1, while GL keeps its defaults until the setters run.
    // Refuses, with an ERROR and no GL name, the formats without an upload path (ETC1,
    // DXT1, DXT5, none) and data shorter than its levels need.
    bool create(const std::string& path, uint64_t width, uint64_t height, bool hasAlpha, int32_t format,
                int32_t mipmapCount, std::span<const uint8_t> data, bool generateMipmaps);
    // Re-specifies the pixels of an uncompressed texture at its size (sub-image once
    // storage exists). False, changing nothing, for a compressed format or data shorter
    // than width × height pixels.
    bool update(std::span<const uint8_t> data);
    // glBindTexture(GL_TEXTURE_2D, name).
    void bind() const;

    // Each binds the texture, stores the index and sets the GL parameter.
    void setMinFilter(int32_t index);
    void setMagFilter(int32_t index);
    void setWrapS(int32_t index);
    void setWrapT(int32_t index);

    // Deletes the GL texture when it owns one and clears everything: as freshly constructed.
    void release();

    const std::string& getPath() const { return mPath; }
    uint64_t getWidth() const { return mWidth; }
    uint64_t getHeight() const { return mHeight; }
    GLuint getGLName() const { return mGLName; }
    int32_t getFormat() const { return mFormat; }
    bool hasAlpha() const { return mHasAlpha; }
    bool isUploaded() const { return mUploaded; }
    bool isPowerOfTwo() const { return mPowerOfTwo; }
    int32_t getMipmapCount() const { return mMipmapCount; }
    int32_t getMinFilter() const { return mMinFilter; }
    int32_t getMagFilter() const { return mMagFilter; }
    int32_t getWrapS() const { return mWrapS; }
    int32_t getWrapT() const { return mWrapT; }
    // Marks a picture the user imported (kept in the imported-textures folder or in a
    // project's package rather than the resources); false when made. Set by the material
    // file and by the material manager, never by the texture manager.
    bool isImported() const { return mImported; }
    void setImported(bool imported) { mImported = imported; }

    // True for 1, 2, 4, ... (exact; 0 is not).
    static bool isPowerOfTwo(uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }
    static bool isCompressedFormat(int32_t format) {
        return format >= eFormatPVRTC2RGB && format <= eFormatPVRTC4RGBA;
    }
    // Whether a texture of this format can be uploaded at all.
    static bool isUploadableFormat(int32_t format);
    // The bytes of one PVRTC level: bits per pixel × width × height / 8, at least 32.
    static std::size_t compressedLevelSize(int32_t format, uint64_t width, uint64_t height);
    // The GL values of the tables (0 outside them).
    static GLenum minFilterValue(int32_t index);
    static GLenum magFilterValue(int32_t index);
    static GLenum wrapValue(int32_t index);

private:
    bool uploadCompressed(std::span<const uint8_t> data);
    void uploadUncompressed(const uint8_t* pixels) const;
    void resetRecord();

    std::string mPath;
    uint64_t mWidth = 0;
    uint64_t mHeight = 0;
    GLuint mGLName = 0;
    int32_t mFormat = eFormatNone;
    int32_t mMagFilter = kDefaultMagFilter;
    int32_t mMinFilter = kDefaultMinFilter;
    int32_t mWrapS = kDefaultWrap;
    int32_t mWrapT = kDefaultWrap;
    int32_t mMipmapCount = 0;
    bool mUploaded = false;
    bool mHasAlpha = false;
    bool mOwnsGLName = false;
    bool mPowerOfTwo = false;
    bool mImported = false;
};

} // namespace engine3D
