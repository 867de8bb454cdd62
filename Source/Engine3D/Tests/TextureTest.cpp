// One GL texture: the PVRTC level sizes that reach GL, formats and data it refuses, rows
// of any width, mipmaps of sides that are not powers of two, the parameter tables and
// the GL name's lifetime. Headless GL; compressed uploads are recorded, never sampled
// (llvmpipe has no PVRTC).
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/Render/VertexData.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"
#include "TextureTestSupport.h"

namespace {

using engine3D::GLEntryPoints;
using engine3D::RenderDriver;
using engine3D::Texture;
using engine3D::testing::Rgba8;

// What reached glCompressedTexImage2D.
struct CompressedUpload {
    GLint level;
    GLenum internalFormat;
    GLsizei width;
    GLsizei height;
    GLsizei size;
    const void* data;
};

// Records compressed uploads and mipmap generation instead of passing them to GL.
class UploadRecorder {
public:
    // GL entry points are plain function pointers, so the lambdas below cannot capture a recorder
    // and must write to static members. Those outlive one recorder, which is why each construction
    // clears them first. mScope is a member and so exists before this body replaces any entry;
    // keep the replacements in the body.
    UploadRecorder() {
        sUploads.clear();
        sMipmapGenerations = 0;
        GLEntryPoints& gl = GLEntryPoints::get();
        gl.compressedTexImage2D = [](GLenum, GLint level, GLenum internalFormat, GLsizei width,
                                     GLsizei height, GLint, GLsizei size, const void* data) {
            // Only the address of the data is kept, not the bytes. It is good for comparing with
            // the caller's buffer while that buffer lives, and the tests never read through it.
            sUploads.push_back({level, internalFormat, width, height, size, data});
        };
        gl.generateMipmap = [](GLenum) { ++sMipmapGenerations; };
    }

    // Shared by all recorders: constructing a second one while the first is in use would empty
    // what the first has recorded. The tests make one per case, inside the loop.
    static inline std::vector<CompressedUpload> sUploads;
    static inline int sMipmapGenerations = 0;

private:
    engine3D::GLEntryPointsScope mScope;
};

// Adds nothing to GLTest; a class of its own gives these tests their suite name, and the base
// supplies the context used below.
class TextureGL : public engine3D::testing::GLTest {};

// Runs each format through create and compares every recorded upload with a table worked out by
// hand, so the expected sizes do not depend on the engine's own arithmetic.
TEST_F(TextureGL, CompressedLevelsReachGLWithTheirSizesOneAfterTheOther) {
    struct Case {
        const char* name;
        int32_t format;
        uint32_t width, height;
        int32_t levels;
        // Bytes per level: width × height × bits per pixel / 8, but at least 32. 256 × 128 at 4
        // bits gives 16384, then 128 × 64 gives 4096 and 64 × 32 gives 1024. 8 × 8 at 2 bits would
        // be 16 and 4 × 4 at 4 bits would be 8, so both are raised to 32. The number of sizes is
        // also the number of uploads expected, which is one for a level count of 0 as well as 1.
        std::vector<GLsizei> sizes;
        GLenum internalFormat;
    };
    const std::vector<Case> cases = {
        {"256 x 128 at 4 bpp, 3 levels",
         Texture::eFormatPVRTC4RGBA,
         256,
         128,
         3,
         {16384, 4096, 1024},
         0x8C02},
        {"16 x 16 at 2 bpp", Texture::eFormatPVRTC2RGB, 16, 16, 1, {64}, 0x8C01},
        {"8 x 8 at 2 bpp, at least 32 bytes", Texture::eFormatPVRTC2RGBA, 8, 8, 1, {32}, 0x8C03},
        {"4 x 4 at 4 bpp, at least 32 bytes", Texture::eFormatPVRTC4RGB, 4, 4, 0, {32}, 0x8C00},
        {"levels down to 1 x 1", Texture::eFormatPVRTC4RGB, 8, 8, 4, {32, 32, 32, 32}, 0x8C00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRecorder recorder;
        std::size_t total = 0;
        // The data is exactly as long as the levels need, 16384 + 4096 + 1024 = 21504 bytes in the
        // first case, so a level computed too large would be refused by create.
        for (GLsizei size : c.sizes) total += static_cast<std::size_t>(size);
        const std::vector<uint8_t> data(total, 0x5A);
        Texture texture;
        ASSERT_TRUE(
            texture.create("/Textures/tiles", c.width, c.height, true, c.format, c.levels, data, true));
        // Fatal on purpose: the loop below indexes sUploads by the expected number of levels and
        // would read past its end if fewer had arrived.
        ASSERT_EQ(UploadRecorder::sUploads.size(), c.sizes.size());
        std::size_t offset = 0;
        uint32_t width = c.width, height = c.height;
        for (std::size_t level = 0; level < c.sizes.size(); ++level) {
            const CompressedUpload& upload = UploadRecorder::sUploads[level];
            EXPECT_EQ(upload.level, static_cast<GLint>(level));
            EXPECT_EQ(upload.internalFormat, c.internalFormat);
            EXPECT_EQ(upload.width, static_cast<GLsizei>(width));
            EXPECT_EQ(upload.height, static_cast<GLsizei>(height));
            EXPECT_EQ(upload.size, c.sizes[level]);
            // Comparing addresses instead of contents shows where each level starts, which the
            // uniform fill byte could not. In the first case the levels start at offsets 0, 16384
            // and 20480 of the caller's own buffer.
            EXPECT_EQ(upload.data, data.data() + offset);
            offset += static_cast<std::size_t>(c.sizes[level]);
            // Plain halving is enough because no case goes past the level where a side reaches 1:
            // 8 × 8 with four levels ends at 1 × 1. A longer chain, or a narrow texture such as 8
            // × 2 with four levels, would need the sides held at 1 here.
            width /= 2;
            height /= 2;
        }
        // A chain of levels is not generated again; a single level is.
        EXPECT_EQ(UploadRecorder::sMipmapGenerations, c.levels > 1 ? 0 : 1);
        EXPECT_TRUE(texture.isUploaded());
    }
}

// Each refusal has to leave the texture without a GL name and log its reason. The expected
// messages contain the numeric value of the format, so renumbering the format constants breaks
// this table.
TEST_F(TextureGL, FormatsWithoutAnUploadPathAndShortDataAreRefused) {
    struct Case {
        const char* name;
        int32_t format;
        uint32_t width, height;
        int32_t levels;
        // The last two cases sit just under the limit. Three PVRTC levels need 21504 bytes and get
        // 20480, so exactly the third level is missing; 4 × 4 RGB needs 48 bytes and gets 47.
        std::size_t bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"ETC1", Texture::eFormatETC1, 8, 8, 1, 32,
         "Texture \"/T/x\": format 12 has no upload path; refused."},
        {"DXT1", Texture::eFormatDXT1, 8, 8, 1, 32,
         "Texture \"/T/x\": format 13 has no upload path; refused."},
        {"DXT5", Texture::eFormatDXT5, 8, 8, 1, 64,
         "Texture \"/T/x\": format 17 has no upload path; refused."},
        {"no format", Texture::eFormatNone, 8, 8, 1, 64,
         "Texture \"/T/x\": format 0 has no upload path; refused."},
        {"PVRTC levels past the data", Texture::eFormatPVRTC4RGBA, 256, 128, 3, 16384 + 4096,
         "Texture \"/T/x\": its levels need more data than the file holds; refused."},
        {"RGB pixels short of the size", Texture::eFormatRGB, 4, 4, 0, 47,
         "Texture \"/T/x\": 47 bytes of pixels for 4x4; refused."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRecorder recorder;
        // The capture has to be in place before create runs, since that is when the error is
        // logged.
        platform::ScopedLogCapture log;
        const std::vector<uint8_t> data(c.bytes, 1);
        Texture texture;
        EXPECT_FALSE(texture.create("/T/x", c.width, c.height, false, c.format, c.levels, data, false));
        EXPECT_TRUE(log.contains(platform::kLogError, c.error));
        EXPECT_EQ(texture.getGLName(), 0u);
        EXPECT_FALSE(texture.isUploaded());
        // For the PVRTC case this means that all levels are measured before the first is uploaded:
        // the first two would have fitted the data, yet neither may reach GL.
        EXPECT_TRUE(UploadRecorder::sUploads.empty());
    }
    // GL keeps an error flag until it is read, so one check after the loop covers every case.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGL, PowerOfTwoIsExactForEverySideUpTo8192) {
    // The side is unsigned 64-bit because std::popcount accepts only unsigned types. Exactly one
    // set bit is the definition of a power of two, which makes it an independent check on the
    // engine's answer.
    for (uint64_t side = 1; side <= 8192; ++side)
        ASSERT_EQ(Texture::isPowerOfTwo(side), std::popcount(side) == 1) << side;
    // Zero needs its own check: the usual test, x & (x - 1) being 0, would accept it.
    EXPECT_FALSE(Texture::isPowerOfTwo(0));

    struct Case {
        uint32_t width, height;
        bool powerOfTwo;
    };
    // Both sides have to be powers of two: 8192 × 1 passes, while 256 × 96 fails on its height
    // alone.
    for (const Case& c :
         {Case{8192, 8192, true}, Case{8192, 1, true}, Case{300, 200, false}, Case{256, 96, false}}) {
        Texture texture;
        // Empty data is accepted and only asks for storage, unlike data that is present but too
        // short, which create refuses.
        ASSERT_TRUE(texture.create("/T/size", c.width, c.height, false, Texture::eFormatRGB, 0, {}, false));
        EXPECT_EQ(texture.isPowerOfTwo(), c.powerOfTwo) << c.width << "x" << c.height;
    }
}

// Rows of 3 × width bytes are no multiple of GL's default unpack alignment of 4 for odd
// widths: uploaded as they are, every row after the first would start 3 bytes late.
TEST_F(TextureGL, RowsOfAnyWidthArriveWhole) {
    // Three RGB pixels make a row of 9 bytes, which GL would by default expect to be padded to 12.
    // Two rows are the fewest that can show the shift.
    const int width = 3, height = 2;
    auto rgbPixels = [&](int seed) {
        std::vector<uint8_t> pixels;
        // The largest value is 13 + 40 × 5 + 7 × 2 = 227, so nothing wraps and all 18 bytes of an
        // image differ. A row read 3 bytes late would be one pixel off, with every channel wrong
        // by 40. The seeds 10 and 13 make each byte of the second image differ from the first, so
        // an update that did nothing would fail.
        for (int i = 0; i < width * height; ++i)
            for (int k = 0; k < 3; ++k) pixels.push_back(static_cast<uint8_t>(seed + 40 * i + 7 * k));
        return pixels;
    };
    Texture texture;
    const std::vector<uint8_t> first = rgbPixels(10);
    ASSERT_TRUE(texture.create("/T/rgb", width, height, false, Texture::eFormatRGB, 0, first, false));
    const std::vector<uint8_t> second = rgbPixels(13);
    // The first pass checks what create uploaded, the second what update put in its place, with
    // the same comparison for both.
    for (const std::vector<uint8_t>* expected : {&first, &second}) {
        if (expected == &second) {
            ASSERT_TRUE(texture.update(second));
        }
        // The read-back has four bytes per pixel and the source three, hence the strides i * 4 and
        // i * 3 below; alpha is not compared.
        const std::vector<uint8_t> read = engine3D::testing::readTexture(texture.getGLName(), width, height);
        for (int i = 0; i < width * height; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(read[static_cast<std::size_t>(i * 4 + k)],
                          (*expected)[static_cast<std::size_t>(i * 3 + k)])
                    << "pixel " << i << " channel " << k << (expected == &second ? " after update" : "");
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ES 3 samples mipmaps of any size; a texture asked for mipmaps that did not get them is
// mipmap-incomplete and samples black.
TEST_F(TextureGL, ANonPowerOfTwoTextureWithMipmapsSamplesItsColour) {
    engine3D::testing::ResourceEnvironment resources;
    // The file has to exist before the manager is asked for it. It is written relative to the
    // resource root, while the request below has a leading slash.
    resources.writeData("Textures/plaster.png",
                        engine3D::testing::solidPng(300, 200, Rgba8{200, 120, 40, 255}));
    // The 5 is the index of the min filter, GL_LINEAR_MIPMAP_LINEAR in the table of
    // TheSettersFollowTheTables, so sampling depends on a complete mipmap chain.
    std::shared_ptr<Texture> texture =
        engine3D::TextureManager::getInstance().getTexture("/Textures/plaster.png", {}, 5, 0, 1);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isPowerOfTwo());
    EXPECT_EQ(texture->getMinFilter(), 5);

    // The whole 64 × 64 host framebuffer shows the 300 × 200 texture: minified.
    engine3D::DynamicStorage quad;
    // With the identity matrix these corners are already clip coordinates, so the quad covers the
    // whole viewport.
    quad.addQuad({math::Vector3<float>{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}},
                 {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    const std::unique_ptr<engine3D::VertexData> data = quad.createVertexData(false, true, true);
    engine3D::testing::TexturedQuadProgram program(engine3D::testing::TexturedQuadProgram::kColour);
    ASSERT_TRUE(program.isLinked());
    RenderDriver::bindFramebuffer(context->framebuffer());
    glViewport(0, 0, context->width(), context->height());
    // Black is also what an incomplete texture samples as, so a draw that did nothing and a
    // texture without its mipmaps both fail the colour checks below.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.draw(*data, texture->getGLName(), math::Matrix4<float>::identity());

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels));
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{5, 5}, std::pair{58, 40}}) {
        // Four bytes per pixel, row by row: in a 64 wide framebuffer pixel (58, 40) starts at (40
        // × 64 + 58) × 4 = 10472. The image has one colour, so neither the row order nor the
        // mipmap level chosen changes the expected value; the tolerance of 2 leaves room for
        // rounding.
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(context->width()) +
                                static_cast<std::size_t>(x)) *
                               4;
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        EXPECT_NEAR(pixels[at], 200, 2);
        EXPECT_NEAR(pixels[at + 1], 120, 2);
        EXPECT_NEAR(pixels[at + 2], 40, 2);
    }
}

TEST_F(TextureGL, TheSettersFollowTheTables) {
    Texture texture;
    ASSERT_TRUE(
        texture.create("/T/p", 2, 2, false, Texture::eFormatRGB, 0, std::vector<uint8_t>(12, 0), false));
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all four setters.
        void (Texture::*setter)(int32_t);
        GLenum parameter;
        int32_t index;
        GLint expected;
    };
    // The order matters: the getters after the loop expect the last index given to each setter.
    // Index 0 of the mag filter and of wrap t comes after index 1, so that it has a change to
    // make.
    const std::vector<Case> cases = {
        {"min 0", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 0, GL_LINEAR},
        {"min 1", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 1, GL_NEAREST},
        {"min 2", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 2, GL_NEAREST_MIPMAP_NEAREST},
        {"min 3", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 3, GL_LINEAR_MIPMAP_NEAREST},
        {"min 4", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 4, GL_NEAREST_MIPMAP_LINEAR},
        {"min 5", &Texture::setMinFilter, GL_TEXTURE_MIN_FILTER, 5, GL_LINEAR_MIPMAP_LINEAR},
        {"mag 1", &Texture::setMagFilter, GL_TEXTURE_MAG_FILTER, 1, GL_NEAREST},
        {"mag 0", &Texture::setMagFilter, GL_TEXTURE_MAG_FILTER, 0, GL_LINEAR},
        {"wrap s 0", &Texture::setWrapS, GL_TEXTURE_WRAP_S, 0, GL_CLAMP_TO_EDGE},
        {"wrap s 2", &Texture::setWrapS, GL_TEXTURE_WRAP_S, 2, GL_MIRRORED_REPEAT},
        {"wrap t 1", &Texture::setWrapT, GL_TEXTURE_WRAP_T, 1, GL_REPEAT},
        {"wrap t 0", &Texture::setWrapT, GL_TEXTURE_WRAP_T, 0, GL_CLAMP_TO_EDGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the binding left by the previous pass. A setter that relied on the texture
        // being bound already would otherwise pass unnoticed.
        glBindTexture(GL_TEXTURE_2D, 0);
        (texture.*c.setter)(c.index);
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.getGLName());
        glGetTexParameteriv(GL_TEXTURE_2D, c.parameter, &value);
        EXPECT_EQ(value, c.expected);
    }
    // The getters return the table index that was set, not the GL constant.
    EXPECT_EQ(texture.getMinFilter(), 5);
    EXPECT_EQ(texture.getMagFilter(), 0);
    EXPECT_EQ(texture.getWrapS(), 2);
    EXPECT_EQ(texture.getWrapT(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A texture owns its GL name from create on, with or without pixels; release and
// destruction delete it.
TEST_F(TextureGL, TheGLNameGoesWithTheTexture) {
    for (const bool withPixels : {true, false}) {
        SCOPED_TRACE(withPixels ? "with pixels" : "storage only");
        const std::vector<uint8_t> pixels(withPixels ? 16 : 0, 9);
        // Declared outside the inner block so that the name can still be queried after the texture
        // is destroyed.
        GLuint name = 0;
        {
            Texture texture;
            ASSERT_TRUE(texture.create("/T/life", 2, 2, true, Texture::eFormatRGBA, 0, pixels, false));
            name = texture.getGLName();
            // Without this a name of 0 would make the check after the block pass for nothing,
            // since glIsTexture(0) is false.
            ASSERT_NE(name, 0u);
            // glIsTexture is true only for a name that has been bound at least once; one that is
            // merely generated does not count.
            texture.bind();
            EXPECT_TRUE(glIsTexture(name));
        }
        EXPECT_FALSE(glIsTexture(name));
    }

    Texture texture;
    ASSERT_TRUE(
        texture.create("/T/life", 4, 4, true, Texture::eFormatRGBA, 0, std::vector<uint8_t>(64, 1), false));
    // Copied before the release, which sets the texture's own name back to 0.
    const GLuint name = texture.getGLName();
    // Sets a filter explicitly, so that the last check sees the release put the default back after
    // a setter has run.
    texture.setMinFilter(1);
    texture.release();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(texture.getGLName(), 0u);
    EXPECT_EQ(texture.getPath(), "");
    EXPECT_EQ(texture.getWidth(), 0u);
    EXPECT_FALSE(texture.isUploaded());
    EXPECT_FALSE(texture.hasAlpha());
    EXPECT_EQ(texture.getMinFilter(), Texture::kDefaultMinFilter);
}

} // namespace
