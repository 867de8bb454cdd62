/*
 * Creates, fills, samples and deletes one 2D GL texture, keeping a record of its size, format and
 * sampling indices beside the GL object. create() goes through release() first, checks format and
 * size, makes the GL name, then sends the pixels down the PVRTC or the uncompressed path; a
 * refusal at any step leaves the object in its released state. update() later rewrites the pixels,
 * choosing its GL call by whether storage already exists. Uploads and parameter setters bind the
 * texture first and leave it bound on the active unit, so callers must not count on an earlier
 * binding surviving.
 */
#include "Engine3D/Render/Texture.h"

#include <GLES2/gl2ext.h>

#include <array>

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/TextureManager.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

// The position in each table is the stored index, so reordering entries changes the meaning of the
// default and created indices: 4 must stay GL_NEAREST_MIPMAP_LINEAR and 5 GL_LINEAR_MIPMAP_LINEAR.
constexpr std::array<GLenum, 6> kMinFilters = {
    GL_LINEAR,
    GL_NEAREST,
    GL_NEAREST_MIPMAP_NEAREST,
    GL_LINEAR_MIPMAP_NEAREST,
    GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_LINEAR,
};
constexpr std::array<GLenum, 2> kMagFilters = {GL_LINEAR, GL_NEAREST};
constexpr std::array<GLenum, 3> kWraps = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};

// The parameter record that create() leaves: trilinear, repeating.
constexpr int32_t kCreatedMinFilter = 5;
constexpr int32_t kCreatedMagFilter = 0;
constexpr int32_t kCreatedWrap = 1;

// Sides beyond any driver's texture size; refusing them keeps the byte counts in range.
constexpr uint64_t kMaxSide = 1u << 16;

// The sign is tested before the cast, because -1 as std::size_t would become a huge number. The 0
// returned outside the table is none of GL's filter or wrap values.
template <std::size_t N> GLenum tableValue(const std::array<GLenum, N>& table, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : 0;
}

// Expects a format that has passed isCompressedFormat(); the default branch serves four-bit RGBA
// and would also take anything else.
GLenum compressedInternalFormat(int32_t format) {
    switch (format) {
    case Texture::eFormatPVRTC2RGB:
        return GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
    case Texture::eFormatPVRTC2RGBA:
        return GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
    case Texture::eFormatPVRTC4RGB:
        return GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
    default:
        return GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
    }
}

// GL's internal and pixel format of an uncompressed format (the same value in ES).
GLenum pixelFormat(int32_t format) {
    if (format == Texture::eFormatRGB) return GL_RGB;
    if (format == Texture::eFormatRGBA) return GL_RGBA;
    return GL_ALPHA;
}

// Every format other than RGB and RGBA counts as one byte, so callers rule out the compressed ones
// first.
std::size_t bytesPerPixel(int32_t format) {
    if (format == Texture::eFormatRGB) return 3;
    if (format == Texture::eFormatRGBA) return 4;
    return 1;
}

// Rows of uploaded pixels are tightly packed: an RGB row of an odd width is no multiple
// of GL's default unpack alignment of 4, which would skew rows and read past the data.
class TightUnpackRows {
public:
    TightUnpackRows() {
        // An RGB row 5 pixels wide holds 15 bytes, but with an alignment of 4 GL would step 16 per
        // row. The previous value is saved here and put back by the destructor, since the setting
        // is shared by the whole context.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &mSaved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpackRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, mSaved); }
    TightUnpackRows(const TightUnpackRows&) = delete;
    TightUnpackRows& operator=(const TightUnpackRows&) = delete;

private:
    GLint mSaved = 4;
};

} // namespace

Texture::~Texture() {
    // Must come before release(), which clears the path that the manager needs to find its entry.
    TextureManager::getInstance().forgetDestroyed(mPath);
    release();
}

bool Texture::isUploadableFormat(int32_t format) {
    return format >= eFormatAlpha && format <= eFormatPVRTC4RGBA;
}

std::size_t Texture::compressedLevelSize(int32_t format, uint64_t width, uint64_t height) {
    const uint64_t bitsPerPixel = (format == eFormatPVRTC2RGB || format == eFormatPVRTC2RGBA) ? 2 : 4;
    // At 4 bits, 256×256 takes 32768 bytes; 4×4 works out at 8 and is raised to 32, as is a level
    // with a side of 0.
    const uint64_t bytes = bitsPerPixel * width * height / 8;
    return static_cast<std::size_t>(bytes < 32 ? 32 : bytes);
}

GLenum Texture::minFilterValue(int32_t index) {
    return tableValue(kMinFilters, index);
}

GLenum Texture::magFilterValue(int32_t index) {
    return tableValue(kMagFilters, index);
}

GLenum Texture::wrapValue(int32_t index) {
    return tableValue(kWraps, index);
}

bool Texture::create(const std::string& path, uint64_t width, uint64_t height, bool hasAlpha, int32_t format,
                     int32_t mipmapCount, std::span<const uint8_t> data, bool generateMipmaps) {
    release();
    if (!isUploadableFormat(format)) {
        VMR_LOG_ERROR("Texture \"%s\": format %d has no upload path; refused.", path.c_str(), format);
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        VMR_LOG_ERROR("Texture \"%s\": size %llux%llu is beyond any texture size; refused.", path.c_str(),
                      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
        return false;
    }
    mPath = path;
    mWidth = width;
    mHeight = height;
    mHasAlpha = hasAlpha;
    mFormat = format;
    mMipmapCount = mipmapCount;
    mPowerOfTwo = isPowerOfTwo(width) && isPowerOfTwo(height);

    glGenTextures(1, &mGLName);
    // The name is ours from here on, with or without storage.
    mOwnsGLName = true;
    mMagFilter = kCreatedMagFilter;
    mMinFilter = kCreatedMinFilter;
    mWrapS = kCreatedWrap;
    mWrapT = kCreatedWrap;
    // Without data the texture has a name but no storage, and mUploaded stays false, so the first
    // update() allocates the storage.
    if (data.empty()) return true;

    bind();
    if (isCompressedFormat(format)) {
        if (!uploadCompressed(data)) {
            // release() clears mPath, so the message needs a copy taken beforehand.
            const std::string kept = mPath;
            release();
            VMR_LOG_ERROR("Texture \"%s\": its levels need more data than the file holds; refused.",
                          kept.c_str());
            return false;
        }
    } else {
        // Sides are at most 65536 here, so the product stays within 2^34 and can't wrap round in
        // 64 bits.
        if (data.size() < width * height * bytesPerPixel(format)) {
            release();
            VMR_LOG_ERROR("Texture \"%s\": %zu bytes of pixels for %llux%llu; refused.", path.c_str(),
                          data.size(), static_cast<unsigned long long>(width),
                          static_cast<unsigned long long>(height));
            return false;
        }
        uploadUncompressed(data.data());
    }

    // ES 3 makes mipmaps of any size (quirk Q13); ES 2 only of powers of two.
    const bool mipmapsPossible = mPowerOfTwo || RenderDriver::hasExtension(RenderDriver::eOpenGLES3);
    // A count above 1 says that the levels come with the data, so none are generated.
    if (mipmapCount <= 1 && generateMipmaps && mipmapsPossible) {
        glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
        GLEntryPoints::get().generateMipmap(GL_TEXTURE_2D);
    }
    mUploaded = true;
    return true;
}

bool Texture::uploadCompressed(std::span<const uint8_t> data) {
    const GLenum internalFormat = compressedInternalFormat(mFormat);
    const int32_t levels = mMipmapCount > 1 ? mMipmapCount : 1;
    // Every level must lie within the data before any reaches GL.
    std::size_t needed = 0;
    // Stops as soon as the sum passes the data, which bounds the loop even for an absurd level
    // count, as each level adds at least 32. With 40 bytes for three 8×8 four-bit levels, it ends
    // at 64 after the second. Shifting a 64-bit side by 64 or more is undefined, hence the test on
    // level.
    for (int32_t level = 0; level < levels && needed <= data.size(); ++level)
        needed +=
            compressedLevelSize(mFormat, level < 64 ? mWidth >> level : 0, level < 64 ? mHeight >> level : 0);
    if (needed > data.size()) return false;

    uint64_t width = mWidth;
    uint64_t height = mHeight;
    std::size_t offset = 0;
    for (int32_t level = 0; level < levels; ++level) {
        const std::size_t size = compressedLevelSize(mFormat, width, height);
        GLEntryPoints::get().compressedTexImage2D(GL_TEXTURE_2D, level, internalFormat,
                                                  static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                                                  0, static_cast<GLsizei>(size), data.data() + offset);
        offset += size;
        // Halving with truncation gives the same sides as the shifts in the size check, so offset
        // never runs past the bytes counted there.
        width /= 2;
        height /= 2;
    }
    return true;
}

void Texture::uploadUncompressed(const uint8_t* pixels) const {
    const GLenum format = pixelFormat(mFormat);
    TightUnpackRows rows;
    GLEntryPoints::get().texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format),
                                    static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0, format,
                                    GL_UNSIGNED_BYTE, pixels);
}

bool Texture::update(std::span<const uint8_t> data) {
    // Also turns away a texture that was never created or has been released, as its format is
    // eFormatNone.
    if (!isUploadableFormat(mFormat) || isCompressedFormat(mFormat)) return false;
    if (data.size() < mWidth * mHeight * bytesPerPixel(mFormat)) return false;
    bind();
    // glTexSubImage2D needs a level that already exists and keeps its storage; otherwise
    // texImage2D allocates it. Either way only level 0 is written.
    if (mUploaded) {
        TightUnpackRows rows;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight),
                        pixelFormat(mFormat), GL_UNSIGNED_BYTE, data.data());
    } else {
        uploadUncompressed(data.data());
    }
    mUploaded = true;
    return true;
}

void Texture::bind() const {
    glBindTexture(GL_TEXTURE_2D, mGLName);
}

void Texture::setMinFilter(int32_t index) {
    bind();
    mMinFilter = index;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilterValue(index)));
}

void Texture::setMagFilter(int32_t index) {
    bind();
    mMagFilter = index;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilterValue(index)));
}

void Texture::setWrapS(int32_t index) {
    bind();
    mWrapS = index;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapValue(index)));
}

void Texture::setWrapT(int32_t index) {
    bind();
    mWrapT = index;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapValue(index)));
}

void Texture::release() {
    // Deletes only a name that create() made; on an empty object this does nothing, so repeated
    // calls are harmless.
    if (mGLName != 0 && mOwnsGLName) glDeleteTextures(1, &mGLName);
    mGLName = 0;
    mOwnsGLName = false;
    mUploaded = false;
    mPowerOfTwo = false;
    mWidth = 0;
    mHeight = 0;
    mPath.clear();
    mHasAlpha = false;
    mFormat = eFormatNone;
    mMipmapCount = 0;
    // create() passes through here too, so setImported() has to be called after create() to last.
    mImported = false;
    resetRecord();
}

// These indices match the parameters GL gives a new texture, whereas create() records minification
// 5.
void Texture::resetRecord() {
    mMagFilter = kDefaultMagFilter;
    mMinFilter = kDefaultMinFilter;
    mWrapS = kDefaultWrap;
    mWrapT = kDefaultWrap;
}

} // namespace engine3D
