// The sky pass: the blending of each of the five parts seen in one pixel, the state it
// leaves, and the lists it refuses without touching GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/GLStateSnapshot.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "GLTestSupport.h"
#include "Math/Matrix4.h"

namespace {

using engine3D::Material;
using engine3D::Renderable;
using engine3D::RenderEngine;
using engine3D::testing::GLCallCounter;

// Passed as the view-projection matrix, so that the vertex positions given in the tests can be
// read directly as clip-space coordinates.
const math::Matrix4<float> kIdentity = math::Matrix4<float>::identity();

constexpr const char* kVertexShader = R"(#version 300 es
in vec3 in_position3D;
uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;
void main() { gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0); }
)";

// A part whose colour is a constant scaled by the material's first custom value.
std::string scaledColourShader(const std::string& rgba) {
    // GLSL ES gives fragment shaders no default float precision, hence the precision line. `rgba`
    // is pasted in as the text of four comma-separated components, and the custom value scales all
    // four, alpha included.
    return "#version 300 es\nprecision mediump float;\nuniform float u_custom0;\nout vec4 fragColor;\n"
           "void main() { fragColor = u_custom0 * vec4(" +
           rgba + "); }\n";
}

// Each test fills `list` through addPart, in drawing order, and hands it to drawSkyDome. The list
// and the renderables hold raw pointers, while `parts` and `geometry` own the objects and must
// keep them alive until the pass has run.
class RenderEngineSkyPass : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // engine would be initialized even though the test is skipped.
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
    }
    void TearDown() override {
        // Renderables go before the vertex data they point to, and everything goes before the base
        // class TearDown.
        parts.clear();
        geometry.clear();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A part covering the whole view, drawn with `program`.
    Material& addPart(engine3D::ShaderProgram* program, float custom) {
        // One oversized triangle: its long edge is x + y = 2, which just touches the corner (1,
        // 1), so the whole clip square from -1 to 1 is covered.
        const float vertices[9] = {-1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f};
        geometry.push_back(std::make_unique<engine3D::VertexData>(
            engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D), GL_TRIANGLES, GL_STATIC_DRAW,
            engine3D::VertexDataOptions{.useGLBuffers = true}));
        geometry.back()->setVertices(3, vertices);
        auto part = std::make_unique<Renderable>();
        part->setVertexData(geometry.back().get(), false);
        auto material = std::make_shared<Material>();
        material->setShaderProgram(program);
        material->setCustomValue(0, custom);
        part->setMaterial(material);
        list.append(part.get(), 8);
        parts.push_back(std::move(part));
        // The reference outlives the local shared pointer because the renderable, kept in `parts`,
        // holds the material too.
        return *material;
    }
    engine3D::ShaderProgram* colourProgram(const std::string& name, const std::string& rgba) {
        return engine3D::ShaderProgramManager::getInstance().getProgram(
            kVertexShader, scaledColourShader(rgba), false, name);
    }
    // The five parts with colours whose sum shows each part's blending.
    void addFiveParts() {
        // Full white, so a ground that was added instead of replacing it would leave every channel
        // saturated.
        addPart(colourProgram("testSky", "1.0, 1.0, 1.0, 1.0"), 1.0f);
        Material& ground = addPart(RenderEngine::getColorProgram(), 0.0f);
        ground.setDiffuseColor(math::Vector4<float>(0.1f, 0.0f, 0.0f, 1.0f));
        addPart(colourProgram("testStars", "0.0, 0.4, 0.0, 1.0"), 0.5f);
        addPart(colourProgram("testSunDome", "0.0, 0.0, 0.3, 0.5"), 1.0f);
        addPart(colourProgram("testSunDisk", "0.1, 0.1, 0.1, 0.25"), 1.0f);
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::vector<std::unique_ptr<engine3D::VertexData>> geometry;
    std::vector<std::unique_ptr<Renderable>> parts;
    engine3D::PointerArray<Renderable> list;
};

TEST_F(RenderEngineSkyPass, GroundReplacesTheSkyAndStarsAndSunAreAddedOnTop) {
    addFiveParts();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // All parts lie at the same depth, so under GL's default GL_LESS a pass that tested and wrote
    // depth would reject every part after the first.
    glEnable(GL_DEPTH_TEST);
    engine->drawSkyDome(list, kIdentity);
    std::vector<uint8_t> pixel;
    engine3D::RenderDriver::readPixels(context->width() / 2, context->height() / 2, 1, 1, pixel);
    ASSERT_EQ(pixel.size(), 4u);
    // Ground 0.1 red drawn unblended over the white sky, stars 0.4 × 0.5 green, sun dome
    // 0.3 blue, sun disk 0.1 grey, all added; the alpha is the sun disk's own.
    EXPECT_NEAR(pixel[0], 51, 2);
    // Green is 0.5 × 0.4 from the stars plus 0.1 from the disk, 0.3 × 255 = 76.5. The dome's alpha
    // of 0.5 must not weigh its colour: blue is 0.3 + 0.1 = 0.4, which gives 102.
    EXPECT_NEAR(pixel[1], 77, 2);
    EXPECT_NEAR(pixel[2], 102, 2);
    // 0.25 × 255 is about 64; alphas that added up like the colours would clamp to 255.
    EXPECT_NEAR(pixel[3], 64, 2);

    engine3D::GLStateSnapshot after;
    after.capture(2);
    EXPECT_EQ(after.enableFlags[GL_DEPTH_TEST], 1);
    EXPECT_EQ(after.enableFlags[GL_CULL_FACE], 1);
    EXPECT_EQ(after.enableFlags[GL_BLEND], 0);
    EXPECT_TRUE(after.depthMask);
    // The factors must be back to ordinary alpha blending although blending itself is off, so that
    // the additive ones don't linger.
    EXPECT_EQ(after.blendSrcRGB, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(after.blendDstRGB, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(after.activeTextureUnit, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An empty list, one short of the five parts, or a part without a program: nothing is
// drawn, no GL call is made, and only the five first items are ever read.
TEST_F(RenderEngineSkyPass, AnIncompleteSkyLayerLeavesTheGLStateAlone) {
    struct Case {
        const char* name;
        int parts;
        bool dropProgram;
    };
    const Case cases[] = {{"empty", 0, false}, {"four parts", 4, false}, {"a part without program", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties only the list; `parts` keeps the renderables of earlier cases, so it holds nine
        // by the end of the last case.
        list.setCount(0);
        for (int i = 0; i < c.parts; ++i) addPart(RenderEngine::getColorProgram(), 1.0f);
        // The last renderable added is the fifth of this case, so four valid parts precede the one
        // without a program.
        if (c.dropProgram) parts.back()->getMaterial()->setShaderProgram(nullptr);
        glEnable(GL_CULL_FACE);
        // Depth test, blending and depth mask are set opposite to what a completed pass leaves, so
        // a pass that ran would show in the comparison.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        engine3D::GLStateSnapshot before;
        before.capture(2);
        // Created after the state is set up, which keeps those calls out of the expected zero.
        GLCallCounter counter;
        engine->drawSkyDome(list, kIdentity);
        engine3D::GLStateSnapshot after;
        after.capture(2);
        EXPECT_EQ(counter.total(), 0);
        EXPECT_EQ(after.enableFlags, before.enableFlags);
        EXPECT_EQ(after.depthMask, before.depthMask);
        EXPECT_EQ(after.program, before.program);
        EXPECT_EQ(after.blendSrcRGB, before.blendSrcRGB);
    }
}

TEST_F(RenderEngineSkyPass, PartsBeyondTheFifthAreNotDrawn) {
    addFiveParts();
    // The sixth part has geometry and a program like the others, so only its position in the list
    // can keep it from being drawn.
    addPart(RenderEngine::getColorProgram(), 1.0f);
    GLCallCounter counter;
    engine->drawSkyDome(list, kIdentity);
    EXPECT_EQ(counter.counts().draws, 5);
    EXPECT_TRUE(counter.counts().markers.empty());
}

} // namespace
