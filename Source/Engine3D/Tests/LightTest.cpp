// Lights and the light registry: shadow cameras, the fit around the shadow bounds, the
// shadow-map count and slots, and sampling a shadow map's depth on the GL driver.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "GLTestSupport.h"
#include "Math/Vector4.h"

namespace {

using engine3D::Light;
using engine3D::LightRegistry;
using engine3D::RenderEngine;
using engine3D::ShadowMapSlot;

// The registry is process-wide: each test starts from no slots and a count of 0 and
// leaves it so.
class LightRegistryState {
public:
    LightRegistryState() : mSavedMax(LightRegistry::getInstance().getMaxShadowMaps()) { reset(); }
    ~LightRegistryState() {
        reset();
        LightRegistry::getInstance().setMaxShadowMaps(mSavedMax);
    }
    LightRegistryState(const LightRegistryState&) = delete;
    LightRegistryState& operator=(const LightRegistryState&) = delete;

private:
    static void reset() {
        LightRegistry::getInstance().destroyShadowMaps();
        LightRegistry::getInstance().setShadowMapCount(0);
    }
    int32_t mSavedMax;
};

TEST(Light, ShadowIntensityIsKeptBetweenZeroAndOne) {
    struct Case {
        float given;
        float stored;
    };
    const Case cases[] = {
        {1.7f, 1.0f}, {-3.0f, 0.0f}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Light light;
    for (const Case& c : cases) {
        light.setShadowIntensity(c.given);
        EXPECT_EQ(light.getShadowIntensity(), c.stored) << c.given;
    }
}

TEST(Light, TheTypeChoosesTheShadowCamera) {
    Light light;
    EXPECT_EQ(light.getType(), Light::eTypeDirectional);
    EXPECT_EQ(light.getFrustum().getType(), engine3D::Frustum::eOrthographic);
    EXPECT_FLOAT_EQ(light.getFrustum().getFar(), 30.0f);
    light.setType(Light::eTypePoint);
    EXPECT_EQ(light.getFrustum().getType(), engine3D::Frustum::ePerspective);
    EXPECT_FLOAT_EQ(light.getFrustum().getFovY(), 2.268928f);
    EXPECT_FLOAT_EQ(light.getFrustum().getNear(), 1.0f);
    // Spot takes the same perspective camera again; an unknown type keeps any camera.
    light.getFrustum().setFar(80.0f);
    light.setType(Light::eTypeSpot);
    EXPECT_FLOAT_EQ(light.getFrustum().getFar(), 50.0f);
    light.getFrustum().setFar(80.0f);
    light.setType(7);
    EXPECT_EQ(light.getType(), 7);
    EXPECT_FLOAT_EQ(light.getFrustum().getFar(), 80.0f);
}

TEST(Light, TheDirectionalCameraIsFittedAroundTheShadowBounds) {
    Light sun; // at (0, 0, 20) looking down −z
    sun.inheritTransform.set(false);
    sun.transform.set(math::Transform3<float>({0, 0, 20}, {}));
    sun.shadowBounds = {{0, 0, 0}, {10, 4, 3}};
    sun.fitShadowFrustum();
    engine3D::Frustum& f = sun.getFrustum();
    // The box grown by 0.2: 10.4 × 4.4, 16.8 to 20.2 below the light.
    EXPECT_NEAR(f.getAspect(), 10.4f / 4.4f, 1e-4f);
    EXPECT_NEAR(f.getOrthoSize(), 4.4f, 1e-4f);
    EXPECT_NEAR(f.getNear(), 16.8f, 1e-4f);
    EXPECT_NEAR(f.getFar(), 20.2f, 1e-4f);
    // Centred on the view axis: the box centre projects to the middle of the map, the
    // grown corners to its edges.
    const math::Matrix4<float>& vp = f.getViewProjection();
    const math::Vector4<float> centre = vp * math::Vector4<float>{5, 2, 1.5f, 1};
    EXPECT_NEAR(centre.x / centre.w, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y / centre.w, 0.0f, 1e-4f);
    const math::Vector4<float> corner = vp * math::Vector4<float>{10.2f, 4.2f, 1.5f, 1};
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-4f);

    // Empty bounds give a degenerate camera.
    sun.shadowBounds = {};
    sun.fitShadowFrustum();
    EXPECT_EQ(f.getOrthoSize(), 0.0f);
    EXPECT_EQ(f.getNear(), 0.0f);
    EXPECT_EQ(f.getFar(), 0.0f);
}

TEST(LightRegistry, TheMaximumIsTwoAndTheCountNeverExceedsTheSlots) {
    LightRegistryState state;
    LightRegistry& registry = LightRegistry::getInstance();
    registry.setMaxShadowMaps(5);
    EXPECT_EQ(registry.getMaxShadowMaps(), 2);
    // The count is stored before any slot exists; nothing can be used yet.
    registry.setShadowMapCount(2);
    EXPECT_EQ(registry.getShadowMapCount(), 2);
    EXPECT_EQ(registry.getUsableShadowMapCount(), 0);
    EXPECT_TRUE(registry.shadowMatrices.empty());
}

TEST(LightRegistry, EnablingMovesALightInAndOutOfTheActiveLights) {
    LightRegistry& registry = LightRegistry::getInstance();
    auto light = std::make_unique<Light>();
    Light* raw = light.get();
    EXPECT_EQ(registry.getLights().back(), raw);
    light->setEnabled(true);
    EXPECT_EQ(registry.getActiveLights().back(), raw);
    light->setEnabled(false);
    EXPECT_EQ(std::count(registry.getActiveLights().begin(), registry.getActiveLights().end(), raw), 0);
    light->setEnabled(true);
    light.reset(); // destroyed while enabled
    EXPECT_EQ(std::count(registry.getActiveLights().begin(), registry.getActiveLights().end(), raw), 0);
    EXPECT_EQ(std::count(registry.getLights().begin(), registry.getLights().end(), raw), 0);
}

// Lights disabled out of order, some enabled again, and one destroyed while enabled: the
// active lights are the enabled ones, each once, in the order they were (last) enabled.
TEST(LightRegistry, ActiveLightsKeepTheEnablingOrderThroughDisablingInAnyOrder) {
    LightRegistry& registry = LightRegistry::getInstance();
    const std::vector<Light*> before = registry.getActiveLights();
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < 8; ++i) {
        lights.push_back(std::make_unique<Light>());
        lights.back()->setEnabled(true);
    }
    const auto ours = [&] {
        std::vector<int> order;
        for (Light* active : registry.getActiveLights()) {
            EXPECT_NE(active, nullptr);
            for (std::size_t i = 0; i < lights.size(); ++i)
                if (lights[i].get() == active) order.push_back(static_cast<int>(i));
        }
        return order;
    };
    for (int i : {0, 3, 4, 7}) lights[i]->setEnabled(false);
    EXPECT_EQ(ours(), (std::vector<int>{1, 2, 5, 6}));
    lights[3]->setEnabled(true);
    lights[0]->setEnabled(true);
    lights[5]->setEnabled(false);
    EXPECT_EQ(ours(), (std::vector<int>{1, 2, 6, 3, 0}));
    // Disabled and enabled again without a read in between, then many disabled at once.
    lights[2]->setEnabled(false);
    lights[2]->setEnabled(true);
    for (int i : {1, 6, 0}) lights[i]->setEnabled(false);
    lights[7]->setEnabled(true);
    EXPECT_EQ(ours(), (std::vector<int>{3, 2, 7}));
    lights[2].reset();
    EXPECT_EQ(ours(), (std::vector<int>{3, 7}));
    lights.clear();
    EXPECT_EQ(registry.getActiveLights(), before);
}

class LightRegistryGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine = std::make_unique<RenderEngine>();
        engine->setFeatureFlags(RenderEngine::eFeatureShadows);
        state = std::make_unique<LightRegistryState>();
    }
    void TearDown() override {
        state.reset();
        engine.reset();
        GLTest::TearDown();
    }
    // As the application core does at start-up.
    void createShadowMaps(int32_t count) {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.setMaxShadowMaps(2);
        registry.setShadowMapCount(2);
        // The small map first, so that the order shows the sort.
        if (count > 0) registry.createShadowMap(1024, 1024);
        if (count > 1) registry.createShadowMap(2048, 2048);
    }

    std::unique_ptr<RenderEngine> engine;
    std::unique_ptr<LightRegistryState> state;
};

TEST_F(LightRegistryGL, SlotsAreSortedLargestFirstAndBoundTheUsableCount) {
    LightRegistry& registry = LightRegistry::getInstance();
    createShadowMaps(1);
    EXPECT_EQ(registry.getUsableShadowMapCount(), 1);
    EXPECT_EQ(registry.shadowMapTextures.size(), 1u);
    registry.createShadowMap(2048, 2048);
    ASSERT_EQ(registry.getShadowMapSlots().size(), 2u);
    EXPECT_EQ(registry.getShadowMapSlots()[0].width, 2048);
    EXPECT_EQ(registry.getShadowMapSlots()[1].width, 1024);
    EXPECT_EQ(registry.getUsableShadowMapCount(), 2);
    for (std::size_t size : {registry.shadowMapTextures.size(), registry.shadowMatrices.size(),
                             registry.shadowLightTypes.size(), registry.shadowLightVectors.size(),
                             registry.shadowIntensities.size(), registry.shadowBaseBiases.size()})
        EXPECT_EQ(size, 2u);
    // The shadow feature off: no slot is made.
    engine->setFeatureFlags(0);
    registry.createShadowMap(32, 32);
    EXPECT_EQ(registry.getShadowMapSlots().size(), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightRegistryGL, DisablingALightFreesItsSlot) {
    createShadowMaps(2);
    LightRegistry& registry = LightRegistry::getInstance();
    ShadowMapSlot& slot = registry.getShadowMapSlots()[0];
    Light sun;
    sun.setEnabled(true);
    // As the light manager hands slots out.
    slot.light = &sun;
    sun.setShadowMap(&slot);
    sun.setEnabled(false);
    EXPECT_EQ(slot.light, nullptr);
    EXPECT_EQ(sun.shadowMap, nullptr);
}

TEST_F(LightRegistryGL, ALightDestroyedWhileHoldingASlotLeavesNoneBehind) {
    createShadowMaps(1);
    LightRegistry& registry = LightRegistry::getInstance();
    ShadowMapSlot& slot = registry.getShadowMapSlots()[0];
    {
        Light disabled; // handed a slot without being enabled
        slot.light = &disabled;
        disabled.setShadowMap(&slot);
    }
    EXPECT_EQ(slot.light, nullptr);
    registry.destroyShadowMaps(); // walks the slots' lights: must not reach the dead one
    EXPECT_TRUE(registry.getShadowMapSlots().empty());
}

// The depth texture of a shadow map is complete on this driver: its parameters read back
// as set, and a shader reading a known depth through the lighting shader's path (a plain
// sampler2D, NEAREST, no compare mode) gets that depth.
TEST_F(LightRegistryGL, AShadowMapsDepthSamplesAsWritten) {
    createShadowMaps(1);
    LightRegistry& registry = LightRegistry::getInstance();
    ShadowMapSlot& slot = registry.getShadowMapSlots()[0];

    glBindTexture(GL_TEXTURE_2D, slot.depthTexture);
    GLint minFilter = 0, magFilter = 0, compareMode = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compareMode);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(compareMode, GL_NONE);

    // The shadow pass clears to depth 1; write a known depth of 0.25 over it.
    Light light;
    light.setType(Light::eTypePoint);
    light.setShadowMap(&slot);
    light.beginShadowPass();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), slot.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glClearDepthf(0.25f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    light.endShadowPass(context->framebuffer());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), context->framebuffer());

    const char* vertexSource =
        "#version 300 es\n"
        "void main() {\n"
        "    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
        "    gl_Position = vec4(p, 0.0, 1.0);\n"
        "}\n";
    const char* fragmentSource =
        "#version 300 es\n"
        "precision highp float;\n"
        "uniform sampler2D u_shadowMap;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = vec4(texture(u_shadowMap, vec2(0.5)).r, 0.0, 0.0, 1.0); }\n";
    const auto compile = [](GLenum stage, const char* source) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    glViewport(0, 0, context->width(), context->height());
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE8);
    glBindTexture(GL_TEXTURE_2D, slot.depthTexture);
    glUniform1i(glGetUniformLocation(program, "u_shadowMap"), 8);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<uint8_t> pixels;
    engine3D::RenderDriver::readPixels(context->width() / 2, context->height() / 2, 1, 1, pixels);
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_NEAR(pixels[0], 64, 2); // 0.25 of 255

    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
