// Where the architecture scene draws a frame: directly on the host's framebuffer, or in its
// off-screen buffers with multisampling; where blit puts the picture; when the buffers are
// rebuilt; and the depth of a driver without depth textures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "ArchitectureSceneFrameTestSupport.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::GLEntryPoints;
using engine3D::RenderDriver;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::GLCallCounter;
using engine3D::testing::kHostHeight;
using engine3D::testing::kHostWidth;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;
using engine3D::testing::Seen;
using engine3D::testing::TinySceneGL;
using Rect = math::Rect<int>;

using TinySceneBuffersGL = TinySceneGL;

// Without multisampling or an active effect the frame is drawn straight into the rectangle
// of the host's framebuffer: no off-screen buffer is made, and blit has nothing to copy.
TEST_F(TinySceneBuffersGL, SampleCountZeroWithoutEffectsDrawsOnTheHost) {
    scene->setMSAASamples(0);
    const Rect rect{8, 4, 48, 56};
    clearHost();
    scene->render(rect);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<GLint, 4>{8, 4, 48, 56}));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), context->framebuffer());
    EXPECT_FALSE(scene->drewOffscreen());
    EXPECT_EQ(scene->getColorTexture(0), 0u) << "no off-screen buffer";
    EXPECT_EQ(classify(picture().at(32, 32)), Seen::eBox);

    GLCallCounter counter;
    scene->blit(rect);
    EXPECT_EQ(counter.total(), 0);
}

// Multisampled frames blend the colours of the geometry along its edges: the picture then
// holds colours that the single-sampled picture, made of a few flat colours, lacks. A
// sample count above the driver's maximum is drawn with the maximum.
TEST_F(TinySceneBuffersGL, MultisamplingResolvesEdgesToIntermediateColours) {
    scene->setMSAASamples(0);
    frame();
    const Picture plain = picture();
    std::set<Rgba> palette;
    for (int y = 0; y < kHostHeight; ++y)
        for (int x = 0; x < kHostWidth; ++x) palette.insert(plain.at(x, y));
    ASSERT_LE(palette.size(), 8u) << "flat colours only";
    const auto nearPalette = [&palette](const Rgba& c) {
        for (const Rgba& p : palette)
            if (std::abs(p[0] - c[0]) <= 2 && std::abs(p[1] - c[1]) <= 2 && std::abs(p[2] - c[2]) <= 2)
                return true;
        return false;
    };

    for (const int samples : {4, 8}) {
        SCOPED_TRACE(::testing::Message() << samples << " samples");
        scene->setMSAASamples(samples);
        frame();
        EXPECT_TRUE(scene->drewOffscreen());
        const Picture smooth = picture();
        int blended = 0;
        for (int y = 0; y < kHostHeight; ++y)
            for (int x = 0; x < kHostWidth; ++x) blended += nearPalette(smooth.at(x, y)) ? 0 : 1;
        EXPECT_GT(blended, 20);
        EXPECT_EQ(classify(smooth.at(32, 32)), Seen::eBox) << describe(smooth.at(32, 32));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The picture of a rectangle away from the origin lands on that rectangle of the host's
// framebuffer, whether it was drawn there or off-screen (multisampled, or for an effect)
// and copied by blit; a multisampled one cannot be resolved to another place in one copy.
TEST_F(TinySceneBuffersGL, APictureLandsOnItsRectangle) {
    const Rect rect{40, 30, 16, 16};
    engine3D::PostEffectCELShading cel;
    scene->addPostEffect(&cel);
    struct Case {
        int samples;
        bool celShading;
    };
    for (const Case& c : {Case{0, false}, Case{4, false}, Case{0, true}, Case{4, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.samples << " samples" << (c.celShading ? ", cel shading" : ""));
        cel.mEnabled = c.celShading;
        scene->setMSAASamples(c.samples);
        frame(rect);
        EXPECT_EQ(scene->drewOffscreen(), c.samples != 0 || c.celShading);
        const Picture image = picture();
        EXPECT_EQ(classify(image.at(48, 38)), Seen::eBox) << describe(image.at(48, 38));
        // The rectangle's corners show the clear colour (outlined next to the ground's edge).
        const Seen corner = c.celShading ? Seen::eOther : Seen::eClear;
        EXPECT_EQ(classify(image.at(41, 31)), corner) << describe(image.at(41, 31));
        EXPECT_EQ(classify(image.at(54, 44)), corner) << describe(image.at(54, 44));
        EXPECT_NE(classify(image.at(8, 8)), Seen::eBox) << "nothing at the origin";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Without an active effect that needs object ids, the three object-id operations leave GL
// alone: no debug group, no attachment, not even the dither switch.
TEST_F(TinySceneBuffersGL, TheObjectIdOperationsTouchNoGLWhenNoEffectNeedsThem) {
    scene->setMSAASamples(4);
    frame();
    ASSERT_FALSE(scene->isObjectIdNeeded());
    glBindFramebuffer(GL_FRAMEBUFFER, scene->getMainFramebuffer());
    glEnable(GL_DITHER);
    GLint before = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &before);
    GLCallCounter counter;
    for (const int samples : {0, 4}) {
        scene->initializeObjectIdTexture(math::Matrix4<float>::identity(), samples);
        scene->attachObjectIdTexture(samples);
        scene->detachObjectIdTexture(samples);
    }
    EXPECT_EQ(counter.total(), 0);
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    GLint after = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &after);
    EXPECT_EQ(after, before);
    glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
}

int gTextureAllocations = 0;

// The off-screen set is made again only when the rectangle's size or the sample count
// changes: moving the rectangle keeps it, and so does a frame drawn on the host.
TEST_F(TinySceneBuffersGL, OnlyASizeOrSampleChangeRebuildsTheBuffers) {
    engine3D::GLEntryPointsScope restore;
    GLEntryPoints::get().texImage2D = [](GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                         GLsizei height, GLint border, GLenum format, GLenum type,
                                         const void* pixels) {
        ++gTextureAllocations;
        glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    };
    struct Step {
        Rect rect;
        int samples;
        bool rebuilds;
    };
    const Step steps[] = {
        {{0, 0, 64, 64}, 4, true},  {{0, 0, 64, 64}, 4, false}, {{10, 5, 54, 59}, 4, true},
        {{3, 5, 54, 59}, 4, false}, {{3, 7, 54, 40}, 4, true},  {{3, 7, 54, 40}, 2, true},
        {{3, 7, 54, 40}, 0, false}, {{3, 7, 54, 40}, 2, false},
    };
    GLuint previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "rect " << step.rect.x << ", " << step.rect.y << ", " << step.rect.width << " x "
                     << step.rect.height << ", " << step.samples << " samples");
        scene->setMSAASamples(step.samples);
        gTextureAllocations = 0;
        frame(step.rect);
        EXPECT_EQ(gTextureAllocations > 0, step.rebuilds) << gTextureAllocations << " texture allocations";
        if (!step.rebuilds) {
            EXPECT_EQ(scene->getColorTexture(0), previous) << "the same buffers";
        }
        previous = scene->getColorTexture(0);
        EXPECT_NE(previous, 0u);
    }
}

// A driver without depth textures still gets a depth attachment off-screen: a multisampled
// frame hides the far box (drawn later, in the elements layer) behind the near one.
TEST_F(TinySceneBuffersGL, WithoutDepthTexturesTheNearBoxStillHidesTheFarOne) {
    addMesh(engine3D::testing::maskOf(engine3D::ArchitectureScene::eLayerElements),
            litMaterial({0.85f, 0.85f, 0.1f}),
            engine3D::testing::boxTriangles({-1.5f, -1.5f, 0.0f}, {1.5f, 1.5f, 0.5f}), false);
    RenderDriver::setCapabilityOverride(RenderDriver::eDepthTexture, false);
    RenderDriver::initialize();
    ASSERT_FALSE(RenderDriver::hasExtension(RenderDriver::eDepthTexture));
    scene->setMSAASamples(4);
    platform::ScopedLogCapture log;
    frame();
    EXPECT_TRUE(
        log.contains(platform::kLogError,
                     "[ArchitectureScene::updateRenderTargetBuffers] missing Depth Texture extension"));
    ASSERT_TRUE(scene->drewOffscreen());
    EXPECT_NE(scene->getDepthRenderbuffer(), 0u);
    const Picture image = picture();
    EXPECT_EQ(classify(image.at(32, 36)), Seen::eBox) << describe(image.at(32, 36));
    const auto farBox = pixelOf(1.3f, 1.3f, 0.5f);
    EXPECT_EQ(classify(image.at(farBox[0], farBox[1])), Seen::eFarBox)
        << describe(image.at(farBox[0], farBox[1]));
}

} // namespace
