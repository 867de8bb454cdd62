// The shadow-map depth pass, the object-id pass and the unlit pass: which renderables
// each draws and in which part, the culling, textures and debug groups they switch, the
// state they leave, and the object-id image.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "GLTestSupport.h"
#include "Math/Matrix4.h"

namespace {

using engine3D::Material;
using engine3D::PointerArray;
using engine3D::Renderable;
using engine3D::RenderEngine;
using engine3D::Texture;
using engine3D::testing::GLCallCounter;

const math::Matrix4<float> kIdentity = math::Matrix4<float>::identity();

// A triangle covering the middle of the view in clip space, with texture coordinates.
std::unique_ptr<engine3D::VertexData> makeTriangle() {
    const float vertices[15] = {-0.9f, -0.9f, 0.0f, 0.0f, 0.0f, 0.9f, -0.9f, 0.0f,
                                1.0f,  0.0f,  0.0f, 0.9f, 0.0f, 0.5f, 1.0f};
    auto data = std::make_unique<engine3D::VertexData>(
        engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
            engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0),
        GL_TRIANGLES, GL_STATIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
    data->setVertices(3, vertices);
    return data;
}

// A 2×2 texture of one colour, with or without an alpha channel.
std::shared_ptr<Texture> makeTexture(bool hasAlpha, uint8_t alpha = 255) {
    auto texture = std::make_shared<Texture>();
    const std::vector<uint8_t> pixels = {200, 100, 50, alpha, 200, 100, 50, alpha,
                                         200, 100, 50, alpha, 200, 100, 50, alpha};
    // Mipmapped, so that GL's default minification finds a complete texture.
    texture->create("test", 2, 2, hasAlpha, Texture::eFormatRGBA, 1, pixels, true);
    return texture;
}

class RenderEnginePasses : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
    }
    void TearDown() override {
        renderables.clear();
        geometry.clear();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A drawable renderable with its own material, appended to `list`.
    Renderable* add(float alpha, float opacity = 1.0f, std::shared_ptr<Texture> texture = nullptr) {
        geometry.push_back(makeTriangle());
        auto renderable = std::make_unique<Renderable>();
        renderable->setVertexData(geometry.back().get(), false);
        renderable->setEnabled(true);
        auto material = std::make_shared<Material>();
        material->setDiffuseColor(math::Vector4<float>(1.0f, 1.0f, 1.0f, alpha));
        material->setOpacity(opacity);
        if (texture) material->setTexture(0, texture);
        renderable->setMaterial(material);
        list.append(renderable.get(), 4);
        renderables.push_back(std::move(renderable));
        return renderables.back().get();
    }

    // The GL_CULL_FACE switches seen, true for enable.
    static std::vector<bool> cullingSwitches(const engine3D::testing::GLCallCounts& counts) {
        std::vector<bool> result;
        for (std::size_t i = 0; i < counts.switched.size(); ++i)
            if (counts.switched[i] == GL_CULL_FACE) result.push_back(counts.switchedOn[i]);
        return result;
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::vector<std::unique_ptr<engine3D::VertexData>> geometry;
    std::vector<std::unique_ptr<Renderable>> renderables;
    PointerArray<Renderable> list;
};

TEST_F(RenderEnginePasses, OpaqueCastersBelowHalfAlphaTimesOpacityCastNoShadow) {
    struct Case {
        float alpha, opacity;
        bool casts;
    };
    const Case cases[] = {{0.6f, 0.8f, false}, {1.0f, 0.6f, true}, {0.5f, 1.0f, false}, {1.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << " opacity " << c.opacity);
        list.setCount(0);
        add(c.alpha, c.opacity);
        GLCallCounter counter;
        engine->drawRenderablesShadow(list, kIdentity);
        EXPECT_EQ(counter.counts().draws, c.casts ? 1 : 0);
    }
}

TEST_F(RenderEnginePasses, PushesItsTwoGroupsAndPopsThemAndEndsWithBlendingAndCulling) {
    add(1.0f);
    GLCallCounter counter;
    engine->drawRenderablesShadow(list, kIdentity);
    EXPECT_EQ(counter.counts().markers,
              (std::vector<std::string>{"RenderEngine::drawRenderablesShadow - Opaque",
                                        "RenderEngine::drawRenderablesShadow - Translent"}));
    EXPECT_EQ(counter.counts().pops, 2);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(texture, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderEnginePasses, EverythingFromTheFirstAlphaTextureOnIsDrawnByTheTranslucentPart) {
    // The first caster's texture has alpha, so the opaque part draws nothing; the second
    // is opaque with a texture and still goes to the translucent part; the third has no
    // texture to test its texels against and is left out.
    add(1.0f, 1.0f, makeTexture(true));
    add(1.0f, 1.0f, makeTexture(false));
    add(1.0f);
    GLCallCounter counter;
    engine->drawRenderablesShadow(list, kIdentity);
    ASSERT_EQ(counter.counts().drawsAtMarker.size(), 2u);
    EXPECT_EQ(counter.counts().drawsAtMarker[1], 0);
    EXPECT_EQ(counter.counts().draws, 2);
}

TEST_F(RenderEnginePasses, AFloorWithoutShadowCullingIsDrawnUnculledAndCullingReturnsForTheNext) {
    add(1.0f)->shadowCullFaceEnabled = false;
    add(1.0f);
    add(1.0f);
    GLCallCounter counter;
    engine->drawRenderablesShadow(list, kIdentity);
    EXPECT_EQ(counter.counts().draws, 3);
    // On at the start, off for the floor, on for the next caster (and not again for the
    // third), on at the end.
    EXPECT_EQ(cullingSwitches(counter.counts()), (std::vector<bool>{true, false, true, true}));
}

TEST_F(RenderEnginePasses, DisabledAndCpuOnlyRenderablesAreSkipped) {
    add(1.0f)->setEnabled(false);
    Renderable* cpuOnly = add(1.0f);
    engine3D::VertexData cpuData(engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D),
                                 GL_TRIANGLES, GL_STATIC_DRAW, {});
    const float vertices[9] = {};
    cpuData.setVertices(3, vertices);
    cpuOnly->setVertexData(&cpuData, false);
    add(1.0f);
    GLCallCounter counter;
    engine->drawRenderablesShadow(list, kIdentity);
    engine->drawRenderablesObjectId(list, kIdentity);
    // One draw in each pass: the shadow pass skips both, the object-id pass draws no
    // CPU-only geometry (and has no enabled test).
    EXPECT_EQ(counter.counts().draws, 1 + 2);
    cpuOnly->setVertexData(nullptr, false);
}

TEST_F(RenderEnginePasses, ObjectIdPassDrawsAboveThreeQuartersAlphaAndPushesNoGroup) {
    struct Case {
        float alpha;
        int draws;
    };
    for (const Case& c : {Case{0.75f, 0}, Case{0.76f, 1}, Case{1.0f, 1}}) {
        SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha);
        list.setCount(0);
        add(c.alpha);
        GLCallCounter counter;
        engine->drawRenderablesObjectId(list, kIdentity);
        EXPECT_EQ(counter.counts().draws, c.draws);
        EXPECT_TRUE(counter.counts().markers.empty());
        EXPECT_EQ(counter.counts().pops, 0);
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The id colour reaches the image, and see-through texels of an alpha texture leave the
// clear colour.
TEST_F(RenderEnginePasses, ObjectIdImageHoldsTheIdColourExceptWhereTheTextureIsSeeThrough) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        bool written;
    };
    const Case cases[] = {{"untextured", nullptr, true},
                          {"opaque alpha texture", makeTexture(true, 255), true},
                          {"see-through alpha texture", makeTexture(true, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.setCount(0);
        Renderable::setNextObjectId(0x4080C0);
        add(1.0f, 1.0f, c.texture);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine->drawRenderablesObjectId(list, kIdentity);
        std::vector<uint8_t> pixels;
        engine3D::RenderDriver::readPixels(context->width() / 2, context->height() / 2, 1, 1, pixels);
        ASSERT_EQ(pixels.size(), 4u);
        if (c.written) {
            // 0x40 / 256 of 255, and so on.
            EXPECT_NEAR(pixels[0], 64, 1);
            EXPECT_NEAR(pixels[1], 128, 1);
            EXPECT_NEAR(pixels[2], 191, 1);
            EXPECT_EQ(pixels[3], 255);
        } else {
            EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 0, 0}));
        }
    }
}

// Slots 0, 1 and 3 filled: the gap at 2 ends the binding. A second renderable with the
// same material binds nothing again; a third with other textures rebinds only what
// differs.
TEST_F(RenderEnginePasses, UnlitPassBindsUpToTheFirstEmptySlotAndOnlyWhatChanged) {
    const std::shared_ptr<Texture> a = makeTexture(false);
    const std::shared_ptr<Texture> b = makeTexture(false);
    const std::shared_ptr<Texture> c = makeTexture(false);
    Renderable* first = add(1.0f);
    std::shared_ptr<Material> material = first->getMaterial();
    material->setShaderProgram(RenderEngine::getColorProgram());
    material->setTexture(0, a);
    material->setTexture(1, b);
    material->setTexture(3, c);
    add(1.0f)->setMaterial(material);
    Renderable* third = add(1.0f);
    third->getMaterial()->setShaderProgram(RenderEngine::getColorProgram());
    third->getMaterial()->setTexture(0, a);
    third->getMaterial()->setTexture(1, c);

    GLCallCounter counter;
    engine->drawRenderablesUnlit(list, kIdentity);
    EXPECT_EQ(counter.counts().draws, 3);
    // Units 0 and 1 for the first, none for the second, unit 1 only for the third.
    EXPECT_EQ(counter.counts().textureBindUnits, (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(counter.counts().markers.empty());
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Drawn blended, unculled, in the material colour with alpha × opacity; renderables
// without GL geometry or program are passed over.
TEST_F(RenderEnginePasses, UnlitPassDrawsTheMaterialColourBlended) {
    Renderable* drawn = add(1.0f, 0.5f);
    drawn->getMaterial()->setShaderProgram(RenderEngine::getColorProgram());
    drawn->getMaterial()->setDiffuseColor(math::Vector4<float>(1.0f, 0.0f, 0.0f, 1.0f));
    drawn->getMaterial()->setOpacity(0.5f);
    add(1.0f); // no program
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLCallCounter counter;
    engine->drawRenderablesUnlit(list, kIdentity);
    EXPECT_EQ(counter.counts().draws, 1);
    std::vector<uint8_t> pixel;
    engine3D::RenderDriver::readPixels(context->width() / 2, context->height() / 2, 1, 1, pixel);
    ASSERT_EQ(pixel.size(), 4u);
    EXPECT_NEAR(pixel[0], 128, 2);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_NEAR(pixel[2], 128, 2);
}

} // namespace
