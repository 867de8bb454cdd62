// Cel shading drawn on the driver: over a synthetic colour image and object-id image it
// darkens the pixels along every change of object id (the slightest one included) and
// leaves the rest of the image exactly as it was; with an empty image size it draws no
// outline at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "GLTestSupport.h"

namespace {

using engine3D::PostEffectCELShading;
using Pixels = std::vector<uint8_t>;

constexpr int kSize = engine3D::testing::kHostWidth;
static_assert(engine3D::testing::kHostHeight == kSize);

// The full-screen quad as the scene builds it: two triangles over clip space, texture
// coordinates (0, 0) at the bottom left and (1, 1) at the top right.
std::unique_ptr<engine3D::VertexData> fullScreenQuad() {
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition2D) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
    auto quad = std::make_unique<engine3D::VertexData>(mask, GL_TRIANGLES, GL_STATIC_DRAW,
                                                       engine3D::VertexDataOptions{.useGLBuffers = true});
    const std::array<std::array<float, 2>, 6> positions = {
        {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}}};
    const engine3D::VertexLayout& layout = quad->getLayout();
    std::vector<uint8_t> bytes(6u * layout.getStride());
    for (std::size_t v = 0; v < 6; ++v) {
        const float texCoord[2] = {(positions[v][0] + 1) / 2, (positions[v][1] + 1) / 2};
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributePosition2D, positions[v].data());
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeTexCoord0, texCoord);
    }
    quad->setVertices(6, bytes.data());
    return quad;
}

std::size_t at(int x, int y) {
    return (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
}

// The scene colour: a smooth gradient, so that a pixel passed through unchanged is told
// from one merely close to its neighbours.
Pixels colourImage() {
    Pixels pixels(at(0, kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &pixels[at(x, y)];
            p[0] = static_cast<uint8_t>(120 + 2 * x);
            p[1] = static_cast<uint8_t>(200 - y);
            p[2] = static_cast<uint8_t>(90 + x + y);
            p[3] = 255;
        }
    return pixels;
}

// Object ids: a background, and on it a square whose two halves are two objects whose
// ids differ by one step of blue only.
Pixels objectIdImage() {
    Pixels pixels(at(0, kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &pixels[at(x, y)];
            const bool inSquare = x >= 22 && x < 42 && y >= 22 && y < 42;
            p[0] = inSquare ? 10 : 0;
            p[1] = inSquare ? 20 : 0;
            p[2] = inSquare ? (x < 32 ? 30 : 31) : 0;
            p[3] = 255;
        }
    return pixels;
}

GLuint makeTexture(const Pixels& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

class PostEffectCELShadingGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        quad = fullScreenQuad();
        colourTexture = makeTexture(colour);
        idTexture = makeTexture(ids);
        cel.applyPrepass(0);
        ASSERT_NE(cel.getProgram(), nullptr);
        ASSERT_TRUE(cel.getProgram()->isLinked());
    }
    void TearDown() override {
        if (context) {
            glDeleteTextures(1, &colourTexture);
            glDeleteTextures(1, &idTexture);
            glActiveTexture(GL_TEXTURE0);
            glUseProgram(0);
        }
        quad.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // The effect's pass drawn over the host framebuffer as the scene draws it (no depth
    // test, no blending), read back bottom row first like the input images.
    Pixels draw(int32_t width, int32_t height) {
        cel.resize(width, height, 0);
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        cel.apply(colourTexture, 0, idTexture, 0, 0, 0);
        quad->draw();
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        Pixels topFirst;
        EXPECT_TRUE(engine3D::RenderDriver::readPixels(0, 0, kSize, kSize, topFirst));
        Pixels pixels(topFirst.size());
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&topFirst[at(0, kSize - 1 - y)], kSize * 4, &pixels[at(0, y)]);
        return pixels;
    }

    // True when one of the four pixels next to (x, y) holds another object.
    bool besideAnotherObject(int x, int y) const {
        const std::array<std::array<int, 2>, 4> around = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (const auto& d : around) {
            const int nx = x + d[0];
            const int ny = y + d[1];
            if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
            for (std::size_t k = 0; k < 3; ++k)
                if (ids[at(nx, ny) + k] != ids[at(x, y) + k]) return true;
        }
        return false;
    }
    // True when every pixel within `reach` of (x, y), diagonals included, holds the same object.
    bool farFromOtherObjects(int x, int y, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int nx = std::clamp(x + dx, 0, kSize - 1);
                const int ny = std::clamp(y + dy, 0, kSize - 1);
                for (std::size_t k = 0; k < 3; ++k)
                    if (ids[at(nx, ny) + k] != ids[at(x, y) + k]) return false;
            }
        return true;
    }

    const Pixels colour = colourImage();
    const Pixels ids = objectIdImage();
    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::VertexData> quad;
    PostEffectCELShading cel;
    GLuint colourTexture = 0;
    GLuint idTexture = 0;
};

TEST_F(PostEffectCELShadingGL, DarkensTheColourAlongEveryChangeOfObjectId) {
    const Pixels out = draw(kSize, kSize);
    int outlined = 0;
    int untouched = 0;
    int wrong = 0;
    bool splitOutlined = true;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* in = &colour[at(x, y)];
            const uint8_t* got = &out[at(x, y)];
            if (besideAnotherObject(x, y)) {
                ++outlined;
                const bool dark = got[0] * 3 < in[0] && got[1] * 3 < in[1] && got[2] * 3 < in[2];
                if (!dark) ++wrong;
                // Where the two halves of the square meet.
                if ((x == 31 || x == 32) && y > 23 && y < 40 && !dark) splitOutlined = false;
            } else if (farFromOtherObjects(x, y, 3)) {
                ++untouched;
                for (std::size_t k = 0; k < 3; ++k)
                    if (std::abs(got[k] - in[k]) > 1) ++wrong;
            }
            if (got[3] != 255) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(splitOutlined);
    // The square's rim, inside and out, and the split down its middle.
    EXPECT_GT(outlined, 4 * 20 * 2);
    EXPECT_GT(untouched, kSize * kSize / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// After resize (0, 0, 0) the pass gets an image size of (0, 0) and draws the colour image
// unchanged, outlines and all edges included.
TEST_F(PostEffectCELShadingGL, AnEmptyImageSizeDrawsNoOutline) {
    engine3D::testing::GLCallCounter counter;
    const Pixels out = draw(0, 0);
    const engine3D::testing::GLCall* size = counter.counts().lastUpload("u_custom1");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->values, (std::vector<float>{0.0f, 0.0f}));
    const engine3D::testing::GLCall* width = counter.counts().lastUpload("u_custom0");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->values, (std::vector<float>{2.0f, 2.0f}));
    int changed = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (std::abs(out[i] - colour[i]) > 1) ++changed;
    EXPECT_EQ(changed, 0);
}

} // namespace
