// The render engine: its registry of renderables, the feature flags its initialisation
// sets from the driver, the fixed programs made from the shipped shaders, and a first
// image drawn through the engine's classes into the headless host framebuffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderCache.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "Math/Matrix4.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::RenderDriver;
using engine3D::RenderEngine;

// Every feature, and those that need no depth textures.
constexpr int32_t kAllFeatures = RenderEngine::eFeatureShadows | RenderEngine::eFeatureNormalMaps |
                                 RenderEngine::eFeatureCelShading | RenderEngine::eFeatureLights;
constexpr int32_t kFeaturesWithoutDepthTextures =
    RenderEngine::eFeatureNormalMaps | RenderEngine::eFeatureLights;

// A renderable as the entities make one: it registers itself on construction and
// unregisters on destruction.
class FakeRenderable : public engine3D::Renderable {
public:
    using Renderable::Renderable;
};

TEST(RenderEngine, KeepsItsRenderablesInConstructionOrder) {
    RenderEngine engine;
    EXPECT_EQ(RenderEngine::getInstance(), &engine);
    EXPECT_EQ(engine.getFeatureFlags(), 0);
    FakeRenderable a;
    auto b = std::make_unique<FakeRenderable>();
    FakeRenderable c;
    EXPECT_EQ(engine.getRenderables(), (std::vector<engine3D::Renderable*>{&a, b.get(), &c}));
    b.reset();
    EXPECT_EQ(engine.getRenderables(), (std::vector<engine3D::Renderable*>{&a, &c}));
}

// Removal finds each renderable by its stored place, and the places close up as the list
// is read or the gaps grow: whatever the pattern of removals (more than half at once, the
// first and the last, interleaved with additions), the rest stay in construction order.
TEST(RenderEngine, KeepsConstructionOrderThroughAnyPatternOfRemovals) {
    RenderEngine engine;
    std::vector<std::unique_ptr<FakeRenderable>> made;
    auto expectRegistered = [&engine, &made] {
        std::vector<engine3D::Renderable*> alive;
        for (const auto& renderable : made)
            if (renderable) alive.push_back(renderable.get());
        EXPECT_EQ(engine.getRenderables(), alive);
    };
    for (int i = 0; i < 40; ++i) made.push_back(std::make_unique<FakeRenderable>());
    for (int i = 0; i < 40; i += 3) made[static_cast<std::size_t>(i)].reset();
    expectRegistered(); // fewer than half gone: compacted by the read
    for (int i = 1; i < 40; i += 3) made[static_cast<std::size_t>(i)].reset();
    made.back().reset();
    for (int i = 0; i < 5; ++i) made.push_back(std::make_unique<FakeRenderable>());
    made[2].reset(); // more than half gone: compacted on removal
    made[41].reset();
    expectRegistered();
    while (made.size() > 1) made.erase(made.begin());
    expectRegistered();
}

// A renderable made under an engine that is gone leaves the next engine's registry as
// it is, even when its old place there is taken.
TEST(RenderEngine, RenderableOfAnEarlierEngineLeavesTheRegistryAlone) {
    auto first = std::make_unique<RenderEngine>();
    FakeRenderable a;
    auto stale = std::make_unique<FakeRenderable>();
    first.reset();
    RenderEngine engine;
    FakeRenderable c;
    FakeRenderable d;
    stale.reset(); // its place (1) is d's in this registry
    EXPECT_EQ(engine.getRenderables(), (std::vector<engine3D::Renderable*>{&c, &d}));
}

// The engine over the shipped data folder and a test temporary folder.
class RenderEngineGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    }
    void TearDown() override {
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

TEST_F(RenderEngineGL, FeatureFlagsFollowDepthTextures) {
    struct Case {
        const char* name;
        const char* version;
        const char* extensions;
        int32_t flags;
    };
    const std::vector<Case> cases = {
        {"this driver", nullptr, nullptr, kAllFeatures},
        {"ES 2 with depth textures", "OpenGL ES 2.0", "GL_OES_depth_texture", kAllFeatures},
        {"ES 2 without depth textures", "OpenGL ES 2.0", "GL_OES_vertex_array_object",
         kFeaturesWithoutDepthTextures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.version)
            RenderDriver::setCapabilityOverride(c.version, c.extensions);
        else
            RenderDriver::clearCapabilityOverride();
        RenderEngine engine;
        engine.initialize();
        EXPECT_TRUE(engine.isInitialized());
        EXPECT_EQ(engine.getFeatureFlags(), c.flags);
    }
}

TEST_F(RenderEngineGL, InitialisationMakesTheFixedProgramsOnceAndLoadsTheCache) {
    engine3D::ShaderCache::setBinarySource([](GLuint, int32_t& format, std::string& binary) {
        format = 1;
        binary = "binary";
        return true;
    });
    platform::ScopedLogCapture log;
    RenderEngine engine;
    engine.initialize();
    engine3D::ShaderProgram* color = RenderEngine::getColorProgram();
    engine3D::ShaderProgram* shadow = RenderEngine::getTranslucentShadowProgram();
    ASSERT_NE(color, nullptr);
    ASSERT_NE(shadow, nullptr);
    // The shipped shaders compile and link on this driver.
    EXPECT_TRUE(color->isLinked());
    EXPECT_TRUE(shadow->isLinked());
    EXPECT_TRUE(log.at(platform::kLogError).empty());
    EXPECT_GE(color->getUniformLocation(engine3D::eAutoUniformDiffuseColor), 0);
    EXPECT_GE(shadow->getUniformLocation(engine3D::eAutoUniformTexture0), 0);

    const std::string cachePath = resources->tempPath() + "/shader.cache";
    EXPECT_EQ(engine3D::ShaderCache::getInstance().getPath(), cachePath);
    engine.initialize();
    EXPECT_EQ(RenderEngine::getColorProgram(), color);
    EXPECT_EQ(RenderEngine::getTranslucentShadowProgram(), shadow);
    EXPECT_EQ(engine.getFeatureFlags(), kAllFeatures);
}

// Draws a triangle covering the middle of the host framebuffer with the engine's colour
// program and vertex data, with and without vertex array objects.
class RenderEngineFirstImage : public RenderEngineGL, public ::testing::WithParamInterface<bool> {};

TEST_P(RenderEngineFirstImage, ATriangleShowsInTheMiddleAndNotInTheCorner) {
    const bool vertexArrayObjects = GetParam();
    if (!vertexArrayObjects) RenderDriver::setCapabilityOverride("OpenGL ES 2.0", "GL_OES_depth_texture");
    RenderEngine engine;
    engine.initialize();
    ASSERT_EQ(RenderDriver::hasExtension(RenderDriver::eVertexArrayObject), vertexArrayObjects);
    engine3D::ShaderProgram* program = RenderEngine::getColorProgram();
    ASSERT_TRUE(program && program->isLinked());

    // Clip space: the triangle spans -0.8..0.8, the corners stay clear.
    const float vertices[9] = {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f};
    engine3D::VertexData triangle(engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D),
                                  GL_TRIANGLES, GL_STATIC_DRAW, {.useGLBuffers = true});
    triangle.setVertices(3, vertices);

    RenderDriver::bindFramebuffer(context->framebuffer());
    glViewport(0, 0, context->width(), context->height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program->use();
    const math::Matrix4<float> identity = math::Matrix4<float>::identity();
    glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformViewProjectionMatrix), 1, GL_FALSE,
                       identity.m);
    glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformModelMatrix), 1, GL_FALSE,
                       identity.m);
    glUniform4f(program->getUniformLocation(engine3D::eAutoUniformDiffuseColor), 1.0f, 0.5f, 0.0f, 1.0f);
    triangle.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<uint8_t> pixels;
    RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels);
    auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * context->width() + x) * 4;
        return std::vector<int>(pixels.begin() + at, pixels.begin() + at + 4);
    };
    const std::vector<int> centre = pixel(context->width() / 2, context->height() / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_NEAR(centre[1], 128, 1);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(context->width() - 2, 1), (std::vector<int>{0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(RenderEngine, RenderEngineFirstImage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithVertexArrayObjects" : "WithoutVertexArrayObjects";
                         });

} // namespace
