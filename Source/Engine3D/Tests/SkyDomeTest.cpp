// The sky dome: its meshes, its five parts with materials and programs whether or not
// the clear-sky texture is found, showing and hiding, and the stars fading in at night.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Render/SkyTextures.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Math/Matrix4.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::SkyDome;
using engine3D::testing::GLCallCounter;

// The loops below take their parts from this list, so a new part must be added here too, or the
// material, program and enable checks pass it by.
constexpr SkyDome::Part kAllParts[] = {SkyDome::eSky, SkyDome::eGround, SkyDome::eStars, SkyDome::eSunDome,
                                       SkyDome::eSunDisk};

// Gives each test a GL context, the context's own framebuffer as the draw target and an empty data
// folder. Tests write the textures they need before they make a SkyDome, because the dome looks
// for them while it is being built.
class SkyDomeGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip inside GLTest::SetUp ends only that function, so it has to be asked for here
        // before the context is used.
        if (IsSkipped()) return;
        // An empty data folder of the test's own: the textures are the test's to write.
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        // Draws and readPixels both work on this framebuffer, and the viewport covers all of it,
        // so a full read-back is exactly the rendered view.
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp. After a skipped SetUp the pointer is empty and
        // reset does nothing.
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

TEST_F(SkyDomeGL, EachDomeMeshHas1089VerticesAnd2016Triangles) {
    // The sun disk is left out because the counts below hold for the four dome meshes only.
    for (SkyDome::Part part : {SkyDome::eSky, SkyDome::eGround, SkyDome::eStars, SkyDome::eSunDome}) {
        SCOPED_TRACE(part);
        const std::unique_ptr<engine3D::VertexData> mesh = SkyDome::makeDomeMesh(part);
        EXPECT_EQ(mesh->getVertexCount(), 1089u);
        // The mesh is an indexed triangle list with three indices a triangle: 2016 × 3 = 6048.
        EXPECT_EQ(mesh->getIndexCount(), 2016u * 3u);
    }
}

// Without any of its textures (the clear-sky one included) the dome still has all five
// parts, each with a material and a linked program, in the sky layer; a sky pass over
// them draws all five, and hiding and destroying the dome meet no missing part.
TEST_F(SkyDomeGL, WithoutTheClearSkyTextureAllFivePartsStillExistAndDraw) {
    // The capture has to start before the dome is made, since the message about the missing
    // texture is logged during construction.
    platform::ScopedLogCapture logs;
    auto dome = std::make_unique<SkyDome>();
    EXPECT_FALSE(dome->hasSkyTexture());
    // The text says "Error", but the entry is expected at info level: a missing sky texture is a
    // supported state.
    EXPECT_TRUE(logs.contains(platform::kLogInfo, "Error loading texture '3D/clear_sky.webp'"));
    engine3D::PointerArray<engine3D::Renderable> skyLayer;
    for (SkyDome::Part part : kAllParts) {
        SCOPED_TRACE(part);
        engine3D::Renderable* renderable = dome->getPart(part);
        // These are ASSERTs because the lines after them dereference the pointers; an EXPECT would
        // go on into a null one.
        ASSERT_NE(renderable, nullptr);
        ASSERT_NE(renderable->getMaterial(), nullptr);
        ASSERT_NE(renderable->getMaterial()->getShaderProgram(), nullptr);
        EXPECT_TRUE(renderable->getMaterial()->getShaderProgram()->isLinked());
        EXPECT_EQ(renderable->getRenderLayers(), 1);
        EXPECT_TRUE(renderable->isEnabled());
        skyLayer.append(renderable, 8);
    }
    EXPECT_EQ(*dome->getPart(SkyDome::eSky)->getName(), "SkyDome::Sky");
    EXPECT_EQ(*dome->getPart(SkyDome::eSunDisk)->getName(), "SkyDome::SunDisk");
    // The disk is drawn whichever way its triangles face.
    EXPECT_FALSE(dome->getPart(SkyDome::eSunDisk)->cullFaceEnabled);

    engine3D::RenderEngine engine;
    {
        // The counter lives only for this block, so it sees the draws of this one pass: one for
        // each of the five parts. A plain scale stands in for the camera's view-projection.
        GLCallCounter counter;
        engine.drawSkyDome(skyLayer, math::Matrix4<float>::makeScale({0.05f, 0.05f, 0.05f}));
        EXPECT_EQ(counter.counts().draws, 5);
    }
    // GL keeps an error pending until it is read, so one check at the end covers all the GL calls
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The switch is tried in both directions, and each part is asked for its own flag, so a part
    // that setEnabled fails to reach shows up by its number.
    dome->setEnabled(false);
    EXPECT_FALSE(dome->isEnabled());
    for (SkyDome::Part part : kAllParts) EXPECT_FALSE(dome->getPart(part)->isEnabled()) << part;
    dome->setEnabled(true);
    for (SkyDome::Part part : kAllParts) EXPECT_TRUE(dome->getPart(part)->isEnabled()) << part;
    // Destroyed by hand so that it goes while the engine and the layer listing its parts still
    // exist, the reverse of the usual scope order.
    dome.reset();
}

TEST_F(SkyDomeGL, FindsItsSkyTextureInTheDataFolder) {
    resources->writeData("3D/clear_sky.webp", engine3D::testing::webpFile(8, 8, 40, 90, 200, std::nullopt));
    SkyDome dome;
    EXPECT_TRUE(dome.hasSkyTexture());
    EXPECT_EQ(dome.getPart(SkyDome::eSky)->getMaterial()->getShaderProgram(), dome.getSkyShaderProgram());
    EXPECT_NE(dome.getPart(SkyDome::eSky)->getMaterial()->getTexture(0), nullptr);
}

// The stars part alone, added onto black: nothing by day or at sunset, light at night.
TEST_F(SkyDomeGL, StarsShowOnlyAfterTheSunHasSet) {
    // A pure white texture, so any star that is drawn adds light to all three colour channels.
    resources->writeData("3D/stars2.webp", engine3D::testing::webpFile(4, 4, 255, 255, 255, std::nullopt));
    SkyDome dome;
    engine3D::Renderable& stars = *dome.getPart(SkyDome::eStars);
    ASSERT_NE(stars.getMaterial()->getTexture(0), nullptr);
    engine3D::ShaderProgram* program = stars.getMaterial()->getShaderProgram();
    struct Case {
        float sunDepth;
        bool lit;
    };
    // Day, sunset and night in terms of sun depth: the stars must still be dark at 0.5 and visible
    // at 1.0.
    for (const Case& c : {Case{0.05f, false}, Case{0.5f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.sunDepth);
        // Blending below only adds, so without a clear for each case the light of one would still
        // be there in the next.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // With depth test and culling off, no star is lost to old depth values or to being seen
        // from inside the sphere.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Source plus destination: on black this leaves the part's own output, so a pixel of 0
        // means that the part added nothing.
        glBlendFunc(GL_ONE, GL_ONE);
        // glUniform calls write to the program in use, so this must come before them.
        program->use();
        // The sphere shrunk to half the view around the eye.
        const math::Matrix4<float> identity = math::Matrix4<float>::identity();
        const math::Matrix4<float> shrink = math::Matrix4<float>::makeScale({0.05f, 0.05f, 0.05f});
        glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformViewProjectionMatrix), 1,
                           GL_FALSE, identity.m);
        glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformModelMatrix), 1, GL_FALSE,
                           shrink.m);
        // No engine pass runs here, so the sun depth goes straight into the uniform; the test of
        // the whole dome sets it on the materials with setCustomValue(0, ...).
        glUniform1f(program->getUniformLocation(engine3D::eAutoUniformCustom0), c.sunDepth);
        glActiveTexture(GL_TEXTURE0);
        stars.getMaterial()->getTexture(0)->bind();
        stars.getVertexData()->draw();
        std::vector<uint8_t> pixels;
        engine3D::RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels);
        int brightest = 0;
        // Steps over four bytes a pixel and leaves out alpha, which the clear set to 1.0: read as
        // 255, it would make every case look lit.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            brightest = std::max({brightest, static_cast<int>(pixels[i]), static_cast<int>(pixels[i + 1]),
                                  static_cast<int>(pixels[i + 2])});
        if (c.lit)
            EXPECT_GT(brightest, 100);
        else
            EXPECT_EQ(brightest, 0);
    }
    // Takes the additive blending back, so that it does not carry over into later drawing.
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The dome with the drawn textures, seen from the origin 20 degrees above the horizon:
// the mean colour of the upper half of the view by day, at sunset and at night.
TEST_F(SkyDomeGL, TheSkyIsBlueByDayOrangeRedAtSunsetAndDarkAtNight) {
    // The ASSERT in this lambda leaves only the lambda, not the test; for the sky texture the
    // hasSkyTexture check below then stops the test.
    auto save = [this](const char* name, const platform::Image& image) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ImageEncoder::encodeWebp(image, 100, bytes));
        resources->writeData(name, std::string(bytes.begin(), bytes.end()));
    };
    save("3D/clear_sky.webp", engine3D::skyTextures::clearSky());
    save("3D/sun_gradient.webp", engine3D::skyTextures::sunGradient());
    save("3D/stars2.webp", engine3D::skyTextures::stars());
    save("3D/sun_disk.webp", engine3D::skyTextures::sunDisk());
    SkyDome dome;
    ASSERT_TRUE(dome.hasSkyTexture());
    dome.getPart(SkyDome::eGround)
        ->getMaterial()
        ->setDiffuseColor(math::Vector4<float>(0.3f, 0.3f, 0.25f, 1.0f));
    engine3D::PointerArray<engine3D::Renderable> skyLayer;
    for (SkyDome::Part part : kAllParts) skyLayer.append(dome.getPart(part), 8);

    engine3D::SceneNode node;
    // An unrotated camera looks along -z. Turned by 110° about x it looks along (0, sin 110°, -cos
    // 110°) = (0, 0.94, 0.34), which is 20° above the horizon with z up.
    node.transform.set(math::Transform3<float>(
        {0.0f, 0.0f, 0.0f},
        math::Quaternion<float>::fromAxisAngle({1.0f, 0.0f, 0.0f}, 110.0f * 3.14159265f / 180.0f)));
    engine3D::Camera camera;
    camera.setSceneNode(&node);
    camera.setAspect(1.0f);
    engine3D::Frustum frustum(camera.getFrustum());
    frustum.setView(camera.getViewMatrix());
    const math::Matrix4<float> viewProjection = frustum.getViewProjection();

    struct Case {
        const char* name;
        float sunDepth;
    };
    engine3D::RenderEngine engine;
    for (const Case& c : {Case{"day", 0.05f}, Case{"sunset", 0.5f}, Case{"night", 0.9f}}) {
        SCOPED_TRACE(c.name);
        // The ground is not in this list: its colour was fixed above and it is given no sun depth.
        for (SkyDome::Part part : {SkyDome::eSky, SkyDome::eSunDome, SkyDome::eSunDisk, SkyDome::eStars})
            dome.getPart(part)->getMaterial()->setCustomValue(0, c.sunDepth);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine.drawSkyDome(skyLayer, viewProjection);
        std::vector<uint8_t> pixels;
        engine3D::RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels);
        // Channels are summed as values from 0 to 1 and divided by the number of pixels, so the
        // means also lie between 0 and 1 whatever the framebuffer's size.
        double sum[3] = {0.0, 0.0, 0.0};
        int count = 0;
        // Rows come top row first: the upper half is the first half.
        for (int y = 0; y < context->height() / 2; ++y)
            for (int x = 0; x < context->width(); ++x, ++count)
                for (int k = 0; k < 3; ++k)
                    sum[k] += pixels[(static_cast<std::size_t>(y) * context->width() + x) * 4 + k] / 255.0;
        const double r = sum[0] / count, g = sum[1] / count, b = sum[2] / count;
        SCOPED_TRACE(::testing::Message() << "mean " << r << " " << g << " " << b);
        // The limits 0.3 and 0.7 only sort the three cases: 0.05 is day, 0.5 sunset, 0.9 night.
        if (c.sunDepth < 0.3f) {
            EXPECT_GT(b, r);
        } else if (c.sunDepth < 0.7f) {
            EXPECT_GT(r, g);
            EXPECT_GT(g, b);
        } else {
            // 0.15 is about 38 of 255. The bound is not zero because the stars are part of this
            // mean.
            EXPECT_LT(r, 0.15);
            EXPECT_LT(g, 0.15);
            EXPECT_LT(b, 0.15);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
