// The post effects as the architecture scene runs them: which effects run, the textures each
// pass reads and writes, the debug groups of a frame with effects, cel shading on llvmpipe
// (outlines, a picture on its rectangle, a reference picture) and a driver without depth
// textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ArchitectureSceneFrameTestSupport.h"
#include "Engine3D/Render/PostEffect.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/ShaderProgram.h"

namespace {

using engine3D::PostEffect;
using engine3D::PostEffectCELShading;
using engine3D::RenderDriver;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::GLCall;
using engine3D::testing::GLCallCounter;
using engine3D::testing::kHostHeight;
using engine3D::testing::kHostWidth;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;
using engine3D::testing::Seen;
using engine3D::testing::TinySceneGL;
using Strings = std::vector<std::string>;

using TinySceneEffectsGL = TinySceneGL;

GLuint colourAttachment() {
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return static_cast<GLuint>(name);
}

// An effect whose every pass copies its colour input into the texture the scene attached,
// so the picture comes through the chain unchanged; it records what each pass was given.
class CopyEffect : public PostEffect {
public:
    struct Applied {
        GLuint color = 0;
        GLuint aux = 0;
        GLuint target = 0;
        int32_t pass = 0;
        bool operator==(const Applied&) const = default;
    };

    CopyEffect(engine3D::ShaderProgram* copy, std::vector<bool> auxiliaryPasses)
        : mCopy(copy), mAuxiliary(std::move(auxiliaryPasses)) {}

    void resize(int32_t width, int32_t height, int32_t samples) override {
        sizes.push_back({width, height, samples});
    }
    void applyPrepass(int32_t) override { ++prepasses; }
    void apply(uint32_t colorTexture, uint32_t, uint32_t, uint32_t auxTexture, int32_t pass,
               int32_t) override {
        applied.push_back({colorTexture, auxTexture, colourAttachment(), pass});
        mCopy->use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTexture);
    }
    bool isSupported() const override { return true; }
    int32_t getEffectId() const override { return 16; }
    bool isReady() const override { return true; }
    int32_t getPassCount() const override { return static_cast<int32_t>(mAuxiliary.size()); }
    bool needsObjectIds() const override { return false; }
    bool writesToAuxiliary(int32_t pass) const override { return mAuxiliary[static_cast<std::size_t>(pass)]; }
    std::string getName() const override { return "Copy"; }

    std::vector<std::array<int32_t, 3>> sizes;
    int prepasses = 0;
    std::vector<Applied> applied;

private:
    engine3D::ShaderProgram* mCopy;
    std::vector<bool> mAuxiliary;
};

// Each pass reads the colour image so far and the auxiliary image last written, and writes
// the other texture of the pair it names; the chain ends on the colour texture its last
// colour pass wrote, which is the picture blit copies. Disabled effects take no part.
TEST_F(TinySceneEffectsGL, EachPassReadsWhatThePreviousWrote) {
    // Textures by number: 0 and 1 the colour pair, 2 and 3 the auxiliary pair.
    struct Case {
        const char* name;
        std::vector<bool> auxiliaryPasses;
        // Per pass: the colour texture read, the auxiliary texture read, the target.
        std::vector<std::array<int, 3>> expected;
        int finalColor;
    };
    const Case cases[] = {
        {"auxiliary pass, then colour pass", {true, false}, {{0, 2, 3}, {0, 3, 1}}, 1},
        {"three auxiliary passes, then colour",
         {true, true, true, false},
         {{0, 2, 3}, {0, 3, 2}, {0, 2, 3}, {0, 3, 1}},
         1},
        {"two colour passes", {false, false}, {{0, 2, 1}, {1, 2, 0}}, 0},
    };
    scene->setMSAASamples(0);
    std::vector<std::unique_ptr<CopyEffect>> effects;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::unique_ptr<CopyEffect>& earlier : effects) earlier->mEnabled = false;
        effects.push_back(std::make_unique<CopyEffect>(scene->getCopyProgram(), c.auxiliaryPasses));
        CopyEffect& effect = *effects.back();
        scene->addPostEffect(&effect);
        frame();

        ASSERT_EQ(effect.sizes.size(), 1u);
        EXPECT_EQ(effect.sizes[0], (std::array<int32_t, 3>{kHostWidth, kHostHeight, 0}));
        EXPECT_EQ(effect.prepasses, 1);
        const auto texture = [this](int number) {
            return number < 2 ? scene->getColorTexture(number) : scene->getAuxTexture(number - 2);
        };
        std::vector<CopyEffect::Applied> expected;
        for (std::size_t pass = 0; pass < c.expected.size(); ++pass)
            expected.push_back({texture(c.expected[pass][0]), texture(c.expected[pass][1]),
                                texture(c.expected[pass][2]), static_cast<int32_t>(pass)});
        EXPECT_EQ(effect.applied, expected);
        glBindFramebuffer(GL_FRAMEBUFFER, scene->getMainFramebuffer());
        EXPECT_EQ(colourAttachment(), scene->getColorTexture(c.finalColor));
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        EXPECT_EQ(classify(picture().at(32, 36)), Seen::eBox) << "the picture came through";
        for (std::size_t i = 0; i + 1 < effects.size(); ++i) {
            EXPECT_EQ(effects[i]->sizes.size(), 1u) << "effect " << i << " ran only while enabled";
            EXPECT_EQ(effects[i]->applied.size(), cases[i].auxiliaryPasses.size()) << "effect " << i;
        }
    }
}

// Cel shading darkens the pixels along the box's silhouette (the object ids change there),
// whether the frame is multisampled or not, and leaves the box's inside and the ground away
// from any edge as they were.
TEST_F(TinySceneEffectsGL, CelShadingDarkensTheBoxSilhouette) {
    PostEffectCELShading cel;
    ASSERT_TRUE(cel.isSupported());
    scene->addPostEffect(&cel);
    const auto lightness = [](const Rgba& c) { return c[0] + c[1] + c[2]; };
    const auto groundAway = pixelOf(-2.5f, -2.5f);
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(::testing::Message() << samples << " samples");
        scene->setMSAASamples(samples);
        cel.mEnabled = false;
        frame();
        const Picture plain = picture();
        cel.mEnabled = true;
        frame();
        EXPECT_TRUE(scene->drewOffscreen());
        EXPECT_TRUE(scene->isObjectIdNeeded());
        const Picture outlined = picture();
        // The box's left edge lies between pixels 24 and 25 on row 36.
        for (const int x : {23, 24, 25, 26})
            EXPECT_LT(lightness(outlined.at(x, 36)), lightness(plain.at(x, 36)) / 2)
                << x << ": " << describe(outlined.at(x, 36)) << " was " << describe(plain.at(x, 36));
        for (const auto& p : {std::array<int, 2>{32, 36}, groundAway, {1, 1}})
            EXPECT_NEAR(lightness(outlined.at(p[0], p[1])), lightness(plain.at(p[0], p[1])), 6)
                << p[0] << ", " << p[1];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The object-id pre-pass of cel shading ends with the depth test off; the frame turns it
// on again, so that a scene without a sky dome (which would do it) still hides the far box
// (drawn later, in the elements layer) behind the near one.
TEST_F(TinySceneEffectsGL, AfterTheObjectIdPassTheNearBoxStillHidesTheFarOne) {
    addMesh(engine3D::testing::maskOf(engine3D::ArchitectureScene::eLayerElements),
            litMaterial({0.85f, 0.85f, 0.1f}),
            engine3D::testing::boxTriangles({-2.5f, -2.5f, 0.0f}, {2.5f, 2.5f, 0.5f}), false);
    PostEffectCELShading cel;
    scene->addPostEffect(&cel);
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(::testing::Message() << samples << " samples");
        scene->setMSAASamples(samples);
        frame();
        ASSERT_TRUE(scene->isObjectIdNeeded());
        const Picture image = picture();
        EXPECT_EQ(classify(image.at(32, 36)), Seen::eBox) << describe(image.at(32, 36));
        const auto farBox = pixelOf(1.8f, 1.8f, 0.5f); // away from every outline
        EXPECT_EQ(classify(image.at(farBox[0], farBox[1])), Seen::eFarBox);
    }
}

// Without depth textures cel shading is unsupported: the frame runs no effect, makes no
// object-id image and, single-sampled, draws on the host.
TEST_F(TinySceneEffectsGL, WithoutDepthTexturesCelShadingDoesNotRun) {
    RenderDriver::setCapabilityOverride(RenderDriver::eDepthTexture, false);
    RenderDriver::initialize();
    PostEffectCELShading cel;
    scene->addPostEffect(&cel);
    scene->setMSAASamples(0);
    GLCallCounter counter;
    frame();
    EXPECT_FALSE(scene->isObjectIdNeeded());
    EXPECT_FALSE(scene->drewOffscreen());
    EXPECT_EQ(cel.getProgram(), nullptr);
    const Strings& markers = counter.counts().markers;
    for (const char* absent : {"Post-effects initialization", "CELShading::applyPrepass",
                               "ArchitectureScene::initializeObjectIdTexture", "Post-effects"})
        EXPECT_EQ(std::find(markers.begin(), markers.end(), absent), markers.end()) << absent;
    EXPECT_EQ(classify(picture().at(32, 36)), Seen::eBox);
}

// The debug groups of a multisampled frame with cel shading, balanced and in order.
TEST_F(TinySceneEffectsGL, LabelsTheEffectPassesInOrder) {
    PostEffectCELShading cel;
    scene->addPostEffect(&cel);
    scene->setMSAASamples(4);
    clearHost();
    GLCallCounter counter;
    scene->render({0, 0, kHostWidth, kHostHeight});
    const Strings expected = {"ArchitectureScene::render",
                              "Update VertexData of batches",
                              "Main viewport",
                              "Post-effects initialization",
                              "CELShading::applyPrepass",
                              "ArchitectureScene::initializeObjectIdTexture",
                              "ArchitectureScene::attachObjectIdTexture",
                              "ArchitectureScene::detachObjectIdTexture",
                              "SkyDome",
                              "ArchitectureScene::attachObjectIdTexture",
                              "Ground",
                              "Background",
                              "Plan",
                              "BatchableElements",
                              "Elements",
                              "Lens flare occlusion query",
                              "CotationsFrames",
                              "Cotations",
                              "Post-effects",
                              "Resolving MSAA before post-effects",
                              "Applying post-effects",
                              "CELShading::apply/draw",
                              "Bliting non-MSAA to MSAA buffers with a draw",
                              "Lens flare draw",
                              "Overlay3D"};
    EXPECT_EQ(counter.counts().markers, expected);
    int depth = 0;
    for (const GLCall& call : counter.counts().calls) {
        if (call.name == "pushGroupMarker") ++depth;
        if (call.name == "popGroupMarker") {
            ASSERT_GE(--depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
