// The architecture scene's frame on llvmpipe: the tiny scene as drawn and blitted, the
// same picture after the camera is given the frustum it has, the dimensions over or behind
// the geometry by edition mode, a frame skipped during the application's update, the debug
// groups of a frame, the shadow passes and reference images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArchitectureSceneFrameTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Scene/ShadowMapAssigner.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace {

using engine3D::Frustum;
using engine3D::Light;
using engine3D::LightRegistry;
using engine3D::Renderable;
using engine3D::RenderEngine;
using engine3D::testing::classify;
using engine3D::testing::contains;
using engine3D::testing::describe;
using engine3D::testing::GLCall;
using engine3D::testing::GLCallCounter;
using engine3D::testing::kHostHeight;
using engine3D::testing::kHostWidth;
using engine3D::testing::Layer;
using engine3D::testing::maskOf;
using engine3D::testing::Picture;
using engine3D::testing::Seen;
using engine3D::testing::TinySceneGL;
using Strings = std::vector<std::string>;

constexpr float kPi = 3.14159265f;

// Places the sun 20 m away from the origin against the direction it shines in, so that its
// shadow camera looks at the tiny scene: straight down, or down at 45 degrees towards +x
// (the box's shadow then falls on the ground from x = 1 to 2.5 beside it).
void placeSun(Light& sun, bool tilted) {
    const float angle = tilted ? kPi / 4.0f : 0.0f;
    sun.inheritTransform.set(false);
    sun.transform.set(
        math::Transform3<float>({-20.0f * std::sin(angle), 0.0f, 20.0f * std::cos(angle)},
                                math::Quaternion<float>::fromAxisAngle({0.0f, 1.0f, 0.0f}, -angle)));
}

// The names of the debug groups pushed, in order; fails when a pop has no push or a push
// stays open.
Strings balancedMarkers(const GLCallCounter& counter) {
    int depth = 0;
    for (const GLCall& call : counter.counts().calls) {
        if (call.name == "pushGroupMarker") ++depth;
        if (call.name == "popGroupMarker" && --depth < 0)
            ADD_FAILURE() << "a debug group popped without a push";
    }
    EXPECT_EQ(depth, 0) << "debug groups left open";
    return counter.counts().markers;
}

TEST_F(TinySceneGL, ShowsTheClearColourAtTheCornersAndTheBoxAtTheCentre) {
    scene->setMSAASamples(0);
    frame();
    const Picture image = picture();
    for (const auto& corner : {std::array<int, 2>{1, 1}, {62, 1}, {1, 62}, {62, 62}})
        EXPECT_EQ(classify(image.at(corner[0], corner[1])), Seen::eClear)
            << corner[0] << ", " << corner[1] << ": " << describe(image.at(corner[0], corner[1]));
    EXPECT_EQ(classify(image.at(32, 32)), Seen::eBox) << describe(image.at(32, 32));
    const auto groundPixel = pixelOf(-2.5f, 2.5f);
    EXPECT_EQ(classify(image.at(groundPixel[0], groundPixel[1])), Seen::eGround);

    const std::string path = resources->tempPath() + "/TinyScene.png";
    ASSERT_TRUE(image.save(path));
    const platform::Image written = platform::ImageFile::loadPlatformImage(path);
    EXPECT_EQ(written.width(), kHostWidth);
    EXPECT_EQ(written.height(), kHostHeight);
}

// Whatever hands the camera a frustum (a zoom, a change of view) may hand it the one it has
// already, as a new frustum that carries no view. Every layer is drawn and culled with the
// camera's view-projection: the lit ground, the batched box, the dimension band and an
// overlay mark must all show as before, in the first frame after it and in the next.
TEST_F(TinySceneGL, DrawsTheSamePictureAfterTheCameraIsGivenTheFrustumItHas) {
    scene->setMSAASamples(0);
    addMesh(maskOf(Layer::eLayerOverlay3D), flatMaterial({0.95f, 0.9f, 0.1f, 1.0f}),
            quadAt(2.0f, -3.0f, 3.0f, -2.0f, 0.1f), false);
    const auto mark = pixelOf(2.5f, -2.5f, 0.1f);
    const auto groundPixel = pixelOf(-2.5f, 2.5f);
    const auto band = pixelOf(2.5f, 0.0f, kBoxHeight / 2.0f);
    frame();
    const Picture before = picture();
    const struct {
        const char* name;
        std::array<int, 2> pixel;
        Seen seen;
    } probes[] = {{"box", {32, 32}, Seen::eBox},
                  {"ground", groundPixel, Seen::eGround},
                  {"dimension band", band, Seen::eLine},
                  {"overlay mark", mark, Seen::eFarBox}};
    for (const auto& probe : probes)
        ASSERT_EQ(classify(before.at(probe.pixel[0], probe.pixel[1])), probe.seen) << probe.name;

    camera.setFrustum(
        Frustum(camera.getFovY(), camera.getAspect(), camera.getFrustum().getNear(), camera.getFar()));
    for (const int frameIndex : {1, 2}) {
        SCOPED_TRACE(frameIndex);
        frame();
        const Picture after = picture();
        for (const auto& probe : probes)
            EXPECT_EQ(classify(after.at(probe.pixel[0], probe.pixel[1])), probe.seen)
                << probe.name << ": " << describe(after.at(probe.pixel[0], probe.pixel[1]));
        EXPECT_TRUE(after.rows == before.rows) << "the picture changed";
    }
}

// In the plan view (edition-mode state 0) the dimensions are drawn over everything; in the
// other states the depth test hides the band where it runs inside the box. Outside the box
// it shows either way, directly and off-screen.
TEST_F(TinySceneGL, DimensionsShowOverTheBoxOnlyInThePlanView) {
    struct Case {
        std::int32_t editionMode;
        int samples;
        Seen atCentre;
    };
    const Case cases[] = {{0, 0, Seen::eLine}, {2, 0, Seen::eBox}, {0, 4, Seen::eLine}, {2, 4, Seen::eBox}};
    const auto beside = pixelOf(2.5f, 0.0f, kBoxHeight / 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "edition mode " << c.editionMode << ", samples " << c.samples);
        host->editionModeState = c.editionMode;
        scene->setMSAASamples(c.samples);
        frame();
        const Picture image = picture();
        EXPECT_EQ(classify(image.at(32, 32)), c.atCentre) << describe(image.at(32, 32));
        EXPECT_EQ(classify(image.at(beside[0], beside[1])), Seen::eLine)
            << describe(image.at(beside[0], beside[1]));
    }
}

// A frame asked for during the application's update draws nothing and touches no GL; the
// last frame's off-screen flag stays, so its blit copies that frame again.
TEST_F(TinySceneGL, DrawsNothingWhileTheApplicationUpdates) {
    scene->setMSAASamples(4);
    frame();
    ASSERT_TRUE(scene->drewOffscreen());
    host->updating = true;
    clearHost();
    {
        GLCallCounter counter;
        scene->render({0, 0, kHostWidth, kHostHeight});
        EXPECT_EQ(counter.total(), 0);
    }
    EXPECT_EQ(classify(picture().at(32, 32)), Seen::eOther) << "the host stays black";
    EXPECT_TRUE(scene->drewOffscreen());
    scene->blit({0, 0, kHostWidth, kHostHeight});
    EXPECT_EQ(classify(picture().at(32, 32)), Seen::eBox);

    scene->setMSAASamples(0);
    host->updating = false;
    frame();
    EXPECT_FALSE(scene->drewOffscreen());
    host->updating = true;
    scene->setMSAASamples(4);
    scene->render({0, 0, kHostWidth, kHostHeight});
    EXPECT_FALSE(scene->drewOffscreen());
}

// The debug groups of one frame, balanced and in the order of the passes: without shadows,
// drawn directly; and with the sun's shadow map, multisampled, with the blit.
TEST_F(TinySceneGL, LabelsEveryPassWithBalancedDebugGroupsInOrder) {
    const Strings mainViewport = {"Main viewport",
                                  "SkyDome",
                                  "Ground",
                                  "Background",
                                  "Plan",
                                  "BatchableElements",
                                  "Elements",
                                  "Lens flare occlusion query",
                                  "CotationsFrames",
                                  "Cotations",
                                  "Lens flare draw",
                                  "Overlay3D"};
    {
        scene->setMSAASamples(0);
        clearHost();
        GLCallCounter counter;
        scene->render({0, 0, kHostWidth, kHostHeight});
        scene->blit({0, 0, kHostWidth, kHostHeight});
        Strings expected = {"ArchitectureScene::render", "Update VertexData of batches"};
        expected.insert(expected.end(), mainViewport.begin(), mainViewport.end());
        EXPECT_EQ(balancedMarkers(counter), expected);
    }
    {
        enableShadows({{-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 2.0f}});
        placeSun(*scene->getSunLight(), false);
        box->addShadowLight(scene->getSunLight());
        scene->setMSAASamples(4);
        clearHost();
        GLCallCounter counter;
        scene->render({0, 0, kHostWidth, kHostHeight});
        scene->blit({0, 0, kHostWidth, kHostHeight});
        Strings expected = {"ArchitectureScene::render",
                            "Update VertexData of batches",
                            "Render shadow maps",
                            "Light: SunLight",
                            "RenderEngine::drawRenderablesShadow - Opaque",
                            "RenderEngine::drawRenderablesShadow - Translent",
                            "RenderEngine::drawRenderablesShadow - Opaque",
                            "RenderEngine::drawRenderablesShadow - Translent"};
        expected.insert(expected.end(), mainViewport.begin(), mainViewport.end());
        expected.insert(expected.end(), {"ArchitectureScene::blit", "Blit mMainFramebuffer to defaultFBO"});
        EXPECT_EQ(balancedMarkers(counter), expected);
    }
}

// Gives a slot of its own to every light listed, whatever the registry's shadow-map count.
class SlotPerLight : public engine3D::ShadowMapAssigner {
public:
    SlotPerLight() { setInstance(this); }
    ~SlotPerLight() override { setInstance(nullptr); }
    SlotPerLight(const SlotPerLight&) = delete;
    SlotPerLight& operator=(const SlotPerLight&) = delete;
    void assignShadowMaps() override {
        std::vector<engine3D::ShadowMapSlot>& slots = LightRegistry::getInstance().getShadowMapSlots();
        for (std::size_t i = 0; i < lights.size() && i < slots.size(); ++i) {
            slots[i].light = lights[i];
            lights[i]->setShadowMap(&slots[i]);
        }
    }
    std::vector<Light*> lights;
};

// The registry's shadow-map count bounds the shadow passes of a frame: with a count of 1,
// only the first light that casts, is enabled and holds a slot draws its map, even when a
// later one holds a slot too.
TEST_F(TinySceneGL, DrawsNoMoreShadowMapsThanTheRegistryCount) {
    engine->setFeatureFlags(RenderEngine::eFeatureShadows | RenderEngine::eFeatureLights);
    LightRegistry& registry = LightRegistry::getInstance();
    registry.setMaxShadowMaps(2);
    registry.setShadowMapCount(3);
    for (int i = 0; i < 3; ++i) registry.createShadowMap(32, 32);
    registry.setShadowMapCount(1);
    Light withoutSlot, disabled, first, second;
    for (Light* light : {&withoutSlot, &disabled, &first, &second}) light->setEnabled(true);
    disabled.setEnabled(false);
    withoutSlot.name = "WithoutSlot";
    disabled.name = "Disabled";
    first.name = "First";
    second.name = "Second";
    assigner.reset();
    SlotPerLight slots;
    slots.lights = {&disabled, &first, &second};

    GLCallCounter counter;
    scene->render({0, 0, kHostWidth, kHostHeight});
    Strings lightGroups;
    for (const std::string& marker : counter.counts().markers)
        if (marker.rfind("Light: ", 0) == 0) lightGroups.push_back(marker);
    EXPECT_EQ(lightGroups, Strings{"Light: First"});
}

// The box's batch renderables copy its state, but the box itself is the shadow caster of
// the sun and of a lamp: the copies are in no list of either light, so each light's shadow
// pass draws the box's geometry once, through its caster batch. (The lamp draws its
// linked renderables unculled, so a copy among them would be drawn again.)
TEST_F(TinySceneGL, EachShadowPassDrawsABatchedCasterOnce) {
    enableShadows({{-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 2.0f}});
    LightRegistry& registry = LightRegistry::getInstance();
    registry.setShadowMapCount(2);
    registry.createShadowMap(64, 64);
    Light* sun = scene->getSunLight();
    placeSun(*sun, false);
    Light lamp;
    lamp.name = "Lamp";
    lamp.setType(Light::eTypeSpot);
    lamp.setEnabled(true);
    lamp.inheritTransform.set(false);
    lamp.transform.set(math::Transform3<float>({0.0f, 0.0f, 6.0f}, math::Quaternion<float>()));
    assigner->roomLights = {&lamp};
    box->addShadowLight(sun);
    box->addShadowLight(&lamp);
    GLCallCounter counter;
    scene->render({0, 0, kHostWidth, kHostHeight});

    const engine3D::PointerArray<Renderable>& batches = scene->getBatchRenderables(4);
    ASSERT_EQ(batches.count(), 1u);
    const Strings& markers = counter.counts().markers;
    const auto at = [&markers](const std::string& name) {
        return static_cast<std::size_t>(std::find(markers.begin(), markers.end(), name) - markers.begin());
    };
    ASSERT_LT(at("Main viewport"), markers.size());
    const std::vector<int>& draws = counter.counts().drawsAtMarker;
    for (Light* light : {sun, &lamp}) {
        SCOPED_TRACE(light->name);
        EXPECT_FALSE(contains(light->linkedRenderables, batches[0]));
        ASSERT_EQ(light->casterRenderables.count(), 1u);
        EXPECT_FALSE(contains(light->linkedRenderables, light->casterRenderables[0]));
    }
    ASSERT_LT(at("Light: Lamp"), at("Main viewport"));
    EXPECT_EQ(draws[at("Light: Lamp")] - draws[at("Light: SunLight")], 1) << "the sun's pass";
    EXPECT_EQ(draws[at("Main viewport")] - draws[at("Light: Lamp")], 1) << "the lamp's pass";
}

// With the hand-out fake giving the sun its slot, the box darkens the ground on its far
// side from the sun; beside the shadow the ground is lit like the sunny side.
TEST_F(TinySceneGL, TheBoxCastsItsShadowOnTheGround) {
    enableShadows({{-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, kBoxHeight}});
    Light* sun = scene->getSunLight();
    placeSun(*sun, true);
    // The ground receives the sun's shadow and so, like every linked renderable, casts it
    // too: a larger bias keeps the 64-texel map from shading the ground with its own depth.
    sun->shadowBias = 2.0f;
    ground->addShadowLight(sun);
    box->addShadowLight(sun);
    line->setEnabled(false);
    scene->setMSAASamples(0);
    frame();
    ASSERT_EQ(sun->shadowMap, &LightRegistry::getInstance().getShadowMapSlots()[0]);
    const Picture image = picture();
    const auto green = [&image](float x, float y) {
        const auto p = pixelOf(x, y);
        return image.at(p[0], p[1])[1];
    };
    const int inShadow = green(1.75f, 0.0f);
    const int besideShadow = green(1.75f, 2.5f);
    const int sunnySide = green(-2.0f, 0.0f);
    SCOPED_TRACE(::testing::Message()
                 << "shadow " << inShadow << ", beside " << besideShadow << ", sunny side " << sunnySide);
    EXPECT_GT(inShadow, 10);
    EXPECT_GT(besideShadow, inShadow + 40);
    EXPECT_NEAR(sunnySide, besideShadow, 12);
}

// Reference pictures of the tiny scene: drawn directly, with four samples, and with cel
// shading's outlines.
TEST_F(TinySceneGL, MatchesItsReferencePictures) {
    engine3D::PostEffectCELShading cel;
    scene->addPostEffect(&cel);
    struct Case {
        const char* name;
        int samples;
        bool celShading;
    };
    for (const Case& c : {Case{"TinyScenePlain", 0, false}, Case{"TinySceneMSAA4", 4, false},
                          Case{"TinySceneCelShading", 0, true}}) {
        SCOPED_TRACE(c.name);
        cel.mEnabled = c.celShading;
        scene->setMSAASamples(c.samples);
        frame();
        engine3D::testing::expectMatchesGolden(picture(), c.name, 24, 0.5);
    }
}

} // namespace
