// The copy program (the clip-space quad's vertex shader with the texture fragment shader)
// compiled from the shipped files and drawn over the host framebuffer: every texel of a
// small texture lands, unchanged, on its block of pixels, the right way up.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::ShaderProgram;
using engine3D::ShaderProgramManager;

// Provides the GL context of the base fixture and the shipped data directory, from which the
// programs are loaded by relative path.
class CopyShaderGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns here rather than ending the test, so
        // it has to be checked before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(). Resetting is harmless if SetUp() returned early
        // and the pointer is still empty.
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

// The full-screen quad as the scene builds it: two triangles over clip space, texture
// coordinates (0, 0) at the bottom left and (1, 1) at the top right.
std::unique_ptr<engine3D::VertexData> fullScreenQuad() {
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition2D) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
    auto quad = std::make_unique<engine3D::VertexData>(mask, GL_TRIANGLES, GL_STATIC_DRAW,
                                                       engine3D::VertexDataOptions{.useGLBuffers = true});
    // Both triangles run counter-clockwise, and they share the diagonal from the bottom right to
    // the top left.
    const std::array<std::array<float, 2>, 6> positions = {
        {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}}};
    const engine3D::VertexLayout& layout = quad->getLayout();
    // Stride and attribute offsets come from the layout, so the quad does not depend on how the
    // two attributes are arranged within a vertex.
    std::vector<uint8_t> bytes(6u * layout.getStride());
    for (std::size_t v = 0; v < 6; ++v) {
        // Maps clip space −1..1 to 0..1: −1 gives 0 and 1 gives 1.
        const float texCoord[2] = {(positions[v][0] + 1) / 2, (positions[v][1] + 1) / 2};
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributePosition2D, positions[v].data());
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeTexCoord0, texCoord);
    }
    quad->setVertices(6, bytes.data());
    return quad;
}

} // namespace

TEST_F(CopyShaderGL, CopiesEveryTexelOntoItsPixelsTheRightWayUp) {
    // Capturing starts before the first load, so that messages from compiling and linking are seen
    // by the check below.
    platform::ScopedLogCapture log;
    ShaderProgram* copy = ShaderProgramManager::getInstance().loadProgram("Shader/DiffuseTextureDirect.vsh",
                                                                          "Shader/DiffuseTexture.fsh");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isLinked());
    EXPECT_TRUE(log.at(platform::kLogError).empty());
    // The fragment shader also serves the textured geometry's vertex shader.
    ShaderProgram* textured = ShaderProgramManager::getInstance().loadProgram("Shader/DiffuseTexture.vsh",
                                                                              "Shader/DiffuseTexture.fsh");
    ASSERT_NE(textured, nullptr);
    EXPECT_TRUE(textured->isLinked());

    // A 4 × 4 texture, each texel its own colour and alpha; the first row uploaded is the
    // bottom one (texture coordinate t = 0).
    constexpr int kTexels = 4;
    // Red tells the column and green the row, so a flip, mirror or transposition shows up. The
    // values fit a byte: for the last texel, index 15, blue is 17 * 15 = 255 and alpha 255 − 13 *
    // 15 = 60.
    std::vector<uint8_t> texels;
    for (int row = 0; row < kTexels; ++row)
        for (int column = 0; column < kTexels; ++column)
            texels.insert(texels.end(),
                          {static_cast<uint8_t>(60 * column + 10), static_cast<uint8_t>(60 * row + 5),
                           static_cast<uint8_t>(17 * (row * kTexels + column)),
                           static_cast<uint8_t>(255 - 13 * (row * kTexels + column))});
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Sampler uniforms start out at unit 0, and this test sets none itself.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest filtering also keeps neighbouring texels from blending, which the exact
    // comparison needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const std::unique_ptr<engine3D::VertexData> quad = fullScreenQuad();
    engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
    glViewport(0, 0, context->width(), context->height());
    // Blending would mix the varying alphas into the result, and depth or face culling could drop
    // the quad.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // No texel is all zero (red is at least 10, alpha at least 60), so a pixel the quad missed is
    // counted as wrong.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    copy->use();
    quad->draw();
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    // GL keeps an error flag until it is read, so one check here covers the calls before it as
    // well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(engine3D::RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels));
    // Pixels per texel along one side, 16 for a 64-pixel framebuffer. The lookup below uses it for
    // both directions, hence the check that the height gives the same.
    const int block = context->width() / kTexels;
    ASSERT_EQ(context->height() / kTexels, block);
    int wrong = 0;
    // Here y counts from the bottom, as the texture rows do, and is turned round only to index the
    // pixels read back.
    for (int y = 0; y < context->height(); ++y) {
        for (int x = 0; x < context->width(); ++x) {
            // Rows are read top row first.
            const std::size_t at = (static_cast<std::size_t>(context->height() - 1 - y) *
                                        static_cast<std::size_t>(context->width()) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            // With 64 × 64 pixels, x = 20 and y = 40 fall in column 1 and row 2, so the texel
            // starts at byte (2 * 4 + 1) * 4 = 36, and the pixel at (23 * 64 + 20) * 4 = 5968.
            const std::size_t texel =
                (static_cast<std::size_t>(y / block) * kTexels + static_cast<std::size_t>(x / block)) * 4;
            // Counts differing channels, not pixels, and leaves one expectation at the end instead
            // of a failure message per channel.
            for (std::size_t k = 0; k < 4; ++k)
                if (pixels[at + k] != texels[texel + k]) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}
