// The post effects: which textures each pass reads and writes along the scene's
// ping-pong, the uniforms of the ambient-occlusion and light-scattering passes as GL holds
// them after apply, when each effect is supported, that every program links on the
// driver and is loaded once and given back, and that an effect missing what it needs is
// refused instead of crashing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/PostEffect.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/PostEffectLightScattering.h"
#include "Engine3D/Render/PostEffectPingPong.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "GLTestSupport.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::PostEffect;
using engine3D::PostEffectCELShading;
using engine3D::PostEffectLightScattering;
using engine3D::PostEffectPingPong;
using engine3D::PostEffectSAO;
using engine3D::RenderDriver;
using engine3D::ShaderProgram;
using engine3D::ShaderProgramManager;
using Vector3f = math::Vector3<float>;

constexpr float kPi = 3.14159265f;

// An effect of two passes whose first writes the auxiliary pair.
class TwoPassEffect : public PostEffect {
public:
    void resize(int32_t, int32_t, int32_t) override {}
    void applyPrepass(int32_t) override {}
    void apply(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t) override {}
    bool isSupported() const override { return true; }
    int32_t getEffectId() const override { return 16; }
    bool isReady() const override { return true; }
    int32_t getPassCount() const override { return 2; }
    bool needsObjectIds() const override { return false; }
    bool writesToAuxiliary(int32_t pass) const override { return pass == 0; }
    std::string getName() const override { return "TwoPass"; }
};

// Turns `object` (with no parent) so that its local −z points along `direction`, and
// places it at `position`.
void aim(engine3D::MovableObject& object, Vector3f direction, Vector3f position = {0.0f, 0.0f, 0.0f}) {
    direction = direction.normalized();
    const Vector3f from{0.0f, 0.0f, -1.0f};
    Vector3f axis{from.y * direction.z - from.z * direction.y, from.z * direction.x - from.x * direction.z,
                  from.x * direction.y - from.y * direction.x};
    const float sine = axis.length();
    const float cosine = from.dot(direction);
    axis = sine < 1e-6f ? Vector3f{0.0f, 1.0f, 0.0f} : axis * (1.0f / sine);
    object.inheritTransform.set(false);
    object.transform.set(math::Transform3<float>(
        position, math::Quaternion<float>::fromAxisAngle(axis, std::atan2(sine, cosine))));
}

// ---- The ping-pong, without GL ----

TEST(PostEffectPingPong, EachPassReadsWhatThePreviousWroteAndTheChainEndsInTheRightColourTexture) {
    PostEffectSAO sao;
    TwoPassEffect twoPass;
    PostEffectCELShading cel;
    using Pass = PostEffectPingPong::Pass;
    struct Case {
        const char* name;
        std::vector<const PostEffect*> chain;
        // {colour read, auxiliary read, writes auxiliary, index written} for every pass.
        std::vector<Pass> passes;
        int32_t finalColor;
    };
    const Case cases[] = {
        {"occlusion, two blurs, composition",
         {&sao},
         {{0, 0, true, 1}, {0, 1, true, 0}, {0, 0, true, 1}, {0, 1, false, 1}},
         1},
        {"two passes, the first into the auxiliary pair", {&twoPass}, {{0, 0, true, 1}, {0, 1, false, 1}}, 1},
        {"an outline pass before the occlusion passes",
         {&cel, &sao},
         {{0, 0, false, 1}, {1, 0, true, 1}, {1, 1, true, 0}, {1, 0, true, 1}, {1, 1, false, 0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostEffectPingPong chain;
        std::vector<Pass> seen;
        for (const PostEffect* effect : c.chain)
            for (int32_t pass = 0; pass < effect->getPassCount(); ++pass)
                seen.push_back(chain.next(*effect, pass));
        ASSERT_EQ(seen.size(), c.passes.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].colorIndex, c.passes[i].colorIndex) << "pass " << i;
            EXPECT_EQ(seen[i].auxIndex, c.passes[i].auxIndex) << "pass " << i;
            EXPECT_EQ(seen[i].writesAuxiliary, c.passes[i].writesAuxiliary) << "pass " << i;
            EXPECT_EQ(seen[i].targetIndex, c.passes[i].targetIndex) << "pass " << i;
        }
        EXPECT_EQ(chain.getColorIndex(), c.finalColor);
    }
}

// ---- With GL ----

// Uniform values as GL holds them for a program.
std::vector<float> uniformFloats(const ShaderProgram* program, const char* name, int components) {
    const GLint location = glGetUniformLocation(program->getGLName(), name);
    EXPECT_GE(location, 0) << name;
    std::vector<float> values(static_cast<std::size_t>(components), -12345.0f);
    if (location >= 0) glGetUniformfv(program->getGLName(), location, values.data());
    return values;
}

std::vector<int> uniformInts(const ShaderProgram* program, const char* name, int components) {
    const GLint location = glGetUniformLocation(program->getGLName(), name);
    EXPECT_GE(location, 0) << name;
    std::vector<int> values(static_cast<std::size_t>(components), -12345);
    if (location >= 0) glGetUniformiv(program->getGLName(), location, values.data());
    return values;
}

GLuint currentProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return static_cast<GLuint>(program);
}

// A texture bind: (unit, texture).
struct Bind {
    int unit;
    GLuint texture;
    bool operator==(const Bind&) const = default;
};

// The texture binds the counter saw since the last call, each on its unit.
class BindTrace {
public:
    std::vector<Bind> take() {
        std::vector<Bind> binds;
        const std::vector<engine3D::testing::GLCall>& calls = mCounter.counts().calls;
        for (; mSeen < calls.size(); ++mSeen)
            if (calls[mSeen].name == "glBindTexture")
                binds.push_back(
                    {static_cast<int>(calls[mSeen].values[0]), static_cast<GLuint>(calls[mSeen].values[1])});
        return binds;
    }

private:
    engine3D::testing::GLCallCounter mCounter;
    std::size_t mSeen = 0;
};

// The effects' GL tests: the shipped shaders, the host framebuffer bound, and a set of
// real textures for the passes to bind.
class PostEffectGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        RenderDriver::bindFramebuffer(context->framebuffer());
        glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }
    void TearDown() override {
        if (context) {
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
            glActiveTexture(GL_TEXTURE0);
            glUseProgram(0);
        }
        resources.reset();
        GLTest::TearDown();
    }

    GLuint color(int index) const { return textures[static_cast<std::size_t>(index)]; }
    GLuint aux(int index) const { return textures[static_cast<std::size_t>(2 + index)]; }
    GLuint depth() const { return textures[4]; }
    GLuint objectIds() const { return textures[5]; }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::array<GLuint, 6> textures{};
    engine3D::Camera camera; // at the origin looking down −z: 70 degrees, 4:3, near 0.1, far 150
};

// The same, named after the effect each test is about.
class PostEffectSAOGL : public PostEffectGL {};
class PostEffectLightScatteringGL : public PostEffectGL {};

TEST_F(PostEffectGL, EveryProgramLinksIsLoadedOnceAndIsGivenBack) {
    platform::ScopedLogCapture log;
    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    struct Loaded {
        const ShaderProgram* program;
        int32_t uses;
    };
    std::vector<Loaded> loaded;
    // Loads the effect's programs (a second prepass loads nothing more), then destroys it.
    const auto check = [&](std::unique_ptr<PostEffect> effect,
                           const std::function<std::vector<ShaderProgram*>(PostEffect&)>& programsOf) {
        effect->applyPrepass(0);
        const std::vector<ShaderProgram*> first = programsOf(*effect);
        loaded.clear();
        for (ShaderProgram* program : first) {
            ASSERT_NE(program, nullptr);
            EXPECT_TRUE(program->isLinked());
            loaded.push_back({program, programs.getUsageCount(program)});
        }
        effect->applyPrepass(0);
        EXPECT_EQ(programsOf(*effect), first);
        for (const Loaded& l : loaded) EXPECT_EQ(programs.getUsageCount(l.program), l.uses);
        effect.reset();
        for (const Loaded& l : loaded) EXPECT_EQ(programs.getUsageCount(l.program), l.uses - 1);
    };
    {
        SCOPED_TRACE("cel shading");
        auto cel = std::make_unique<PostEffectCELShading>();
        EXPECT_EQ(cel->getProgram(), nullptr);
        check(std::move(cel),
              [](PostEffect& e) { return std::vector{static_cast<PostEffectCELShading&>(e).getProgram()}; });
    }
    {
        SCOPED_TRACE("ambient occlusion");
        auto sao = std::make_unique<PostEffectSAO>();
        EXPECT_EQ(sao->getAOProgram(), nullptr);
        check(std::move(sao), [](PostEffect& e) {
            auto& sao = static_cast<PostEffectSAO&>(e);
            return std::vector{sao.getAOProgram(), sao.getBlurProgram(), sao.getComposerProgram()};
        });
    }
    {
        SCOPED_TRACE("light scattering");
        // Loaded at construction already.
        auto scattering = std::make_unique<PostEffectLightScattering>();
        EXPECT_NE(scattering->getProgram(), nullptr);
        check(std::move(scattering), [](PostEffect& e) {
            return std::vector{static_cast<PostEffectLightScattering&>(e).getProgram()};
        });
    }
    EXPECT_TRUE(log.at(platform::kLogError).empty()) << log.at(platform::kLogError).front().text;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Only cel shading is ever supported, and only with depth textures; light scattering is
// not ready without its camera and sun, nor with them.
TEST_F(PostEffectGL, OnlyCelShadingIsSupportedAndOnlyWithDepthTextures) {
    PostEffectCELShading cel;
    PostEffectSAO sao;
    sao.setCamera(&camera);
    PostEffectLightScattering scattering;
    engine3D::Light sun;
    scattering.setCamera(&camera);
    scattering.setSunLight(&sun);
    for (const bool depthTextures : {true, false}) {
        SCOPED_TRACE(depthTextures ? "with depth textures" : "without depth textures");
        RenderDriver::clearCapabilityOverride();
        if (!depthTextures) RenderDriver::setCapabilityOverride(RenderDriver::eDepthTexture, false);
        RenderDriver::initialize();
        ASSERT_EQ(RenderDriver::hasExtension(RenderDriver::eDepthTexture), depthTextures);
        // Only that one capability changes.
        EXPECT_TRUE(RenderDriver::hasExtension(RenderDriver::eOpenGLES3));
        EXPECT_TRUE(RenderDriver::hasExtension(RenderDriver::eLogicalMultisample));

        EXPECT_EQ(cel.isSupported(), depthTextures);
        EXPECT_EQ(cel.isReady(), depthTextures);
        EXPECT_FALSE(sao.isSupported());
        EXPECT_FALSE(sao.isReady());
        EXPECT_FALSE(scattering.isSupported());
        EXPECT_FALSE(scattering.isReady());
    }
    // The three are enabled until their owner says otherwise.
    EXPECT_TRUE(cel.mEnabled && sao.mEnabled && scattering.mEnabled);
}

// The four passes along the scene's ping-pong: which program is in use, which texture
// each pass binds on which unit, and where its samplers point.
TEST_F(PostEffectSAOGL, PassesBindTheTexturesThePingPongHandsThem) {
    PostEffectSAO sao;
    sao.setCamera(&camera);
    sao.resize(64, 48, 0);
    sao.applyPrepass(0);
    BindTrace binds;
    PostEffectPingPong chain;
    struct Expected {
        const ShaderProgram* program;
        std::vector<Bind> binds;
        // Sampler uniform and its unit.
        std::vector<std::pair<const char*, int>> samplers;
    };
    const Expected expected[] = {
        {sao.getAOProgram(), {{0, depth()}}, {{"CS_Z_buffer", 0}}},
        {sao.getBlurProgram(), {{0, aux(1)}}, {{"source", 0}}},
        {sao.getBlurProgram(), {{0, aux(0)}}, {{"source", 0}}},
        {sao.getComposerProgram(), {{0, color(0)}, {1, aux(1)}}, {{"diffuse_buffer", 0}, {"AO_buffer", 1}}},
    };
    for (int32_t pass = 0; pass < sao.getPassCount(); ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const Expected& e = expected[pass];
        const PostEffectPingPong::Pass textures = chain.next(sao, pass);
        sao.apply(color(textures.colorIndex), depth(), objectIds(), aux(textures.auxIndex), pass, 0);
        EXPECT_EQ(currentProgram(), e.program->getGLName());
        EXPECT_EQ(binds.take(), e.binds);
        for (const auto& [name, unit] : e.samplers)
            EXPECT_EQ(uniformInts(e.program, name, 1)[0], unit) << name;
        if (pass == 1 || pass == 2) {
            EXPECT_EQ(uniformInts(e.program, "axis", 2), (pass == 1 ? std::vector{1, 0} : std::vector{0, 1}));
        }
    }
    // The composition wrote the second colour texture: the final image.
    EXPECT_EQ(chain.getColorIndex(), 1);

    // A pass the effect does not have sets nothing.
    sao.apply(color(0), depth(), objectIds(), aux(0), 4, 0);
    EXPECT_TRUE(binds.take().empty());
    EXPECT_EQ(currentProgram(), sao.getComposerProgram()->getGLName());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostEffectSAOGL, OcclusionUniformsFollowTheCameraProjection) {
    struct Case {
        const char* name;
        float fovYDegrees;
        float near, far;
        int32_t width, height;
        float projScale;
        std::array<float, 3> clipInfo;
    };
    const Case cases[] = {
        {"70 degrees, far plane at 150",
         70.0f,
         0.1f,
         150.0f,
         1333,
         1000,
         1428.148f,
         {15.0f, 149.9f, -150.0f}},
        // Far 0: no far plane, depth values map to view depth as for a plane at infinity.
        {"no far plane", 70.0f, 0.25f, 0.0f, 1333, 1000, 1428.148f, {-0.25f, -1.0f, 1.0f}},
        {"90 degrees, small view", 90.0f, 1.0f, 10.0f, 64, 48, 48.0f, {10.0f, 9.0f, -10.0f}},
    };
    PostEffectSAO sao;
    sao.setCamera(&camera);
    sao.applyPrepass(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float fovY = c.fovYDegrees * kPi / 180.0f;
        camera.setFovY(fovY);
        camera.setNear(c.near);
        camera.setFar(c.far);
        sao.resize(c.width, c.height, 0);
        sao.apply(color(0), depth(), objectIds(), aux(0), 0, 0);

        const ShaderProgram* program = sao.getAOProgram();
        EXPECT_NEAR(uniformFloats(program, "projScale", 1)[0], c.projScale, 1e-2f);
        const std::vector<float> clipInfo = uniformFloats(program, "clipInfo", 3);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(clipInfo[i], c.clipInfo[i], 1e-4f) << "clipInfo " << i;
        // Pixel (0, 0) is the top left corner; at view depth −1 it lies at
        // (−tan · aspect, tan), the bottom right corner at (tan · aspect, −tan).
        const float t = std::tan(fovY / 2.0f);
        const float a = camera.getAspect();
        const std::vector<float> projInfo = uniformFloats(program, "projInfo", 4);
        const std::array<float, 4> expected = {-2.0f * t * a / static_cast<float>(c.width),
                                               2.0f * t / static_cast<float>(c.height), t * a, -t};
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(projInfo[i], expected[i], 1e-5f) << "projInfo " << i;
    }
}

// The sun on the screen and the strength of the shafts, with the camera turned and moved
// away from the origin (only its rotation counts: the sun is at infinity).
TEST_F(PostEffectLightScatteringGL, PlacesTheSunAndFadesTheShaftsWithTheAngle) {
    PostEffectLightScattering scattering;
    engine3D::Light sun;
    sun.setShadowIntensity(0.6f);
    scattering.setCamera(&camera);
    scattering.setSunLight(&sun);
    scattering.resize(64, 48, 0);
    const Vector3f view = Vector3f{1.0f, 0.5f, -2.0f}.normalized();
    aim(camera, view, {40.0f, -7.0f, 3.0f});
    ASSERT_NEAR(camera.getDirection().dot(view), 1.0f, 1e-5f);
    // The camera's right and up in the world: the first two rows of its view matrix.
    const float* m = camera.getViewMatrix().m;
    const Vector3f right{m[0], m[4], m[8]};
    const Vector3f up{m[1], m[5], m[9]};
    const float t = std::tan(camera.getFovY() / 2.0f);
    const float aspect = camera.getAspect();
    const auto degreesOff = [&](float degrees) {
        const float r = degrees * kPi / 180.0f;
        return view * std::cos(r) + right * std::sin(r);
    };
    struct Case {
        const char* name;
        Vector3f towardsSun;
        float ratio;
        bool onScreen;
        // The sun's position in the screen's texture coordinates, when on the screen.
        float x, y;
    };
    // (0.2, 0.1, −1) in view space: cosine 1 / √1.05 from the view.
    const float offCentreCosine = 1.0f / std::sqrt(1.05f);
    const Case cases[] = {
        {"straight ahead", view, 1.0f, true, 0.5f, 0.5f},
        {"up and to the right", view + right * 0.2f + up * 0.1f, 2.0f * (offCentreCosine - 0.5f), true,
         (0.2f / (t * aspect) + 1.0f) / 2.0f, (0.1f / t + 1.0f) / 2.0f},
        {"30 degrees off", degreesOff(30.0f), 2.0f * (std::cos(30.0f * kPi / 180.0f) - 0.5f), false, 0, 0},
        {"60 degrees off", degreesOff(60.0f), 0.0f, false, 0, 0},
        {"90 degrees off", degreesOff(90.0f), 0.0f, false, 0, 0},
        {"behind", -view, 0.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The light shines from the sun towards the scene.
        aim(sun, -c.towardsSun);
        scattering.apply(color(0), depth(), objectIds(), aux(0), 0, 0);
        const ShaderProgram* program = scattering.getProgram();
        ASSERT_EQ(currentProgram(), program->getGLName());
        EXPECT_NEAR(uniformFloats(program, "ratio", 1)[0], c.ratio, 1e-4f);
        if (c.onScreen) {
            const std::vector<float> position = uniformFloats(program, "lightScreenPos", 2);
            EXPECT_NEAR(position[0], c.x, 1e-5f);
            EXPECT_NEAR(position[1], c.y, 1e-5f);
        }
        EXPECT_EQ(uniformFloats(program, "lightColor", 3), (std::vector{0.6f, 0.6f, 0.6f}));
    }

    const ShaderProgram* program = scattering.getProgram();
    EXPECT_FLOAT_EQ(uniformFloats(program, "exposure", 1)[0], 0.0034f);
    EXPECT_FLOAT_EQ(uniformFloats(program, "decay", 1)[0], 1.0f);
    EXPECT_FLOAT_EQ(uniformFloats(program, "density", 1)[0], 0.84f);
    EXPECT_FLOAT_EQ(uniformFloats(program, "weight", 1)[0], 5.65f);
    EXPECT_EQ(uniformInts(program, "u_texture0", 1)[0], 0);
    EXPECT_EQ(uniformInts(program, "u_texture1", 1)[0], 1);
}

// Without the programs' shader files every program is unlinked, yet each pass still runs
// its binds and leaves no GL error behind for the next caller to trip on.
TEST_F(PostEffectSAOGL, MissingShaderFilesLeaveUnlinkedProgramsWhosePassesStillRun) {
    platform::ScopedLogCapture log;
    // An empty resource folder.
    resources.reset();
    resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
    PostEffectSAO sao;
    sao.setCamera(&camera);
    sao.resize(64, 48, 0);
    sao.applyPrepass(0);
    ASSERT_NE(sao.getAOProgram(), nullptr);
    EXPECT_FALSE(sao.getAOProgram()->isLinked());
    EXPECT_FALSE(log.at(platform::kLogError).empty());
    BindTrace binds;
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int32_t pass = 0; pass < sao.getPassCount(); ++pass) {
        sao.apply(color(0), depth(), objectIds(), aux(0), pass, 0);
        EXPECT_FALSE(binds.take().empty()) << "pass " << pass;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An effect applied without what its owner must give it first logs an assertion and
// sets nothing.
TEST_F(PostEffectGL, ApplyingWithoutTheNeededInputsIsRefused) {
    PostEffectCELShading cel;
    PostEffectSAO saoWithoutCamera;
    saoWithoutCamera.applyPrepass(0);
    PostEffectSAO saoWithoutPrepass;
    saoWithoutPrepass.setCamera(&camera);
    PostEffectLightScattering withoutSun;
    withoutSun.setCamera(&camera);
    PostEffectLightScattering withoutCamera;
    engine3D::Light sun;
    withoutCamera.setSunLight(&sun);
    struct Case {
        const char* name;
        PostEffect* effect;
        int32_t pass;
        const char* message;
    };
    const Case cases[] = {
        {"cel shading before its prepass", &cel, 0,
         "PostEffectCELShading::apply before the first applyPrepass"},
        {"occlusion without a camera", &saoWithoutCamera, 0, "PostEffectSAO::apply without a camera"},
        {"blur before the prepass", &saoWithoutPrepass, 1,
         "PostEffectSAO::apply before the first applyPrepass"},
        {"light scattering without a sun", &withoutSun, 0,
         "PostEffectLightScattering::apply without a camera or a sun light"},
        {"light scattering without a camera", &withoutCamera, 0,
         "PostEffectLightScattering::apply without a camera or a sun light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture log;
        BindTrace binds;
        glUseProgram(0);
        c.effect->apply(color(0), depth(), objectIds(), aux(0), c.pass, 0);
        const std::vector<platform::LogEntry> asserts = log.at(platform::kLogAssert);
        ASSERT_EQ(asserts.size(), 1u);
        EXPECT_EQ(asserts[0].text.rfind(c.message, 0), 0u) << asserts[0].text;
        EXPECT_TRUE(binds.take().empty());
        EXPECT_EQ(currentProgram(), 0u);
    }
}

} // namespace
