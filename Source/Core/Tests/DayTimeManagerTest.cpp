// The day-time manager: its default day, the time and season factors with their repaint
// and trophy requests, the frame clock and the speed steps, the graphics options that
// switch its effects, the shadows and the light manager, saving and loading its state,
// and its place in the architecture scene and among the settings' listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/LightManager.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/core.pb.h"
#include "DayTimeHostFakes.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/PostEffectLightScattering.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Sky/DayTimeSimulation.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/Tests/SceneHostFakes.h"

namespace {

using core::DayTimeManager;
using core::LightManager;
using engine3D::RenderEngine;

// The clock counts in nanoseconds; this is one millisecond in that unit.
constexpr std::int64_t kMillisecond = 1000000;

// The frame clock the tests drive.
std::int64_t gNow = 0;
// The timer is given a plain function pointer, which can't carry state, so the time it returns
// lives in the global above.
std::int64_t fakeNow() {
    return gNow;
}

class DayTimeManagerGL : public engine3D::testing::GLTest {
protected:
    // Everything is built from the bottom up: clock, resources, engine, then the fakes that a
    // DayTimeManager created by a test will find registered.
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so without
        // this check the engine would be initialized with no usable GL context.
        if (IsSkipped() || HasFatalFailure()) return;
        // Reset for each test, as the global keeps the value the previous test left in it.
        gNow = 1000 * kMillisecond;
        engine3D::Timer::setClock(&fakeNow);
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        engine->setFeatureFlags(RenderEngine::eFeatureLights);
        application = std::make_unique<engine3D::testing::FakeEngineHost>();
        // State 1 is the ordinary starting point: state 0 is the plan view, where cel-shading
        // changes are ignored, and in state 2 the day-time factor reads as noon.
        application->editionModeState = 1;
        settings = std::make_unique<core::testing::FakeGraphicsSettings>();
        host = std::make_unique<core::testing::FakeDayTimeHost>();
    }
    // Releases in the reverse of the order of creation, so the engine goes before the resources it
    // was built on. It also runs after a skipped SetUp, when these pointers are still null and
    // reset() does nothing.
    void TearDown() override {
        host.reset();
        settings.reset();
        application.reset();
        engine.reset();
        resources.reset();
        // The registry is a singleton and outlives the test, so a shadow map count set through the
        // options would carry over into the next one.
        engine3D::LightRegistry::getInstance().setShadowMapCount(0);
        engine3D::Timer::setClock(nullptr);
        GLTest::TearDown();
    }

    // Moves the clock alone. The simulation notices nothing until the manager's update() is
    // called.
    static void advanceClock(std::int64_t milliseconds) { gNow += milliseconds * kMillisecond; }
    bool celShadingFeature() const {
        return (engine->getFeatureFlags() & RenderEngine::eFeatureCelShading) != 0;
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::unique_ptr<engine3D::testing::FakeEngineHost> application;
    std::unique_ptr<core::testing::FakeGraphicsSettings> settings;
    std::unique_ptr<core::testing::FakeDayTimeHost> host;
};

TEST_F(DayTimeManagerGL, StartsPausedAtNoonOfDay183InParisAndLeavesNoTraceWhenDestroyed) {
    auto manager = std::make_unique<DayTimeManager>();
    engine3D::DayTimeSimulation& simulation = manager->getSimulation();
    EXPECT_EQ(DayTimeManager::instance(), manager.get());
    EXPECT_EQ(simulation.dayOfYear.get(), 183);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), 43200.0f);
    // The factor is the fraction of a day: 43200 of 86400 seconds is 0.5.
    EXPECT_FLOAT_EQ(manager->getDayTimeFactor(), 0.5f);
    EXPECT_FALSE(manager->isTimeSimulationRunning());
    EXPECT_EQ(manager->getTimeSimulationSpeed(), 1);
    EXPECT_EQ(simulation.getSpeed(), DayTimeManager::speedOfStep(1));
    EXPECT_FLOAT_EQ(simulation.getLatitude(), 48.85197f);
    EXPECT_FLOAT_EQ(simulation.getLongitude(), 2.4259379f);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_FALSE(manager->getLightScattering().mEnabled);
    EXPECT_FALSE(manager->getSAO().mEnabled);
    EXPECT_FALSE(manager->getCELShading().mEnabled);
    EXPECT_EQ(manager->getLightScattering().mSimulation, &simulation);
    // Setting up the default day and time must not count as a change, so constructing the manager
    // asks for no repaint and earns no trophy.
    EXPECT_EQ(host->repaints, 0);
    EXPECT_TRUE(host->trophies.empty());
    // Fatal on mismatch, because the next line indexes the list.
    ASSERT_EQ(settings->listeners.size(), 1u);
    EXPECT_EQ(settings->listeners[0], manager.get());

    // The settings keep raw listener pointers, so a manager that failed to remove itself would be
    // called after its destruction at the next option change.
    manager.reset();
    EXPECT_EQ(DayTimeManager::instance(), nullptr);
    EXPECT_TRUE(settings->listeners.empty());
}

// The stored time is compared and set, not the noon the application may be showing.
TEST_F(DayTimeManagerGL, TheDayTimeFactorMovesTheSunAndAsksForOneRepaint) {
    DayTimeManager manager;
    manager.setDayTimeFactor(0.25f);
    EXPECT_FLOAT_EQ(manager.getSimulation().timeOfDay.get(), 6.0f * 3600.0f);
    EXPECT_FLOAT_EQ(manager.getDayTimeFactor(), 0.25f);
    EXPECT_EQ(host->repaints, 1);
    // The same factor again changes nothing and must not cost a second repaint.
    manager.setDayTimeFactor(0.25f);
    EXPECT_EQ(host->repaints, 1);

    application->editionModeState = 2;
    // In this state the getter reports noon while the stored time is still 6:00. Setting 0.5 next
    // must therefore compare with the stored 0.25; compared with the getter's value it would look
    // unchanged and be dropped.
    EXPECT_FLOAT_EQ(manager.getDayTimeFactor(), 0.5f);
    manager.setDayTimeFactor(0.5f);
    EXPECT_EQ(host->repaints, 2);
    EXPECT_FLOAT_EQ(manager.getSimulation().timeOfDay.get(), 43200.0f);
}

// One repaint per frame while the clock runs, the time moved on by the real time since the
// last frame; none while paused, and starting again skips the paused time.
TEST_F(DayTimeManagerGL, ARunningClockAsksForARepaintEveryFrame) {
    DayTimeManager manager;
    engine3D::DayTimeSimulation& simulation = manager.getSimulation();
    const float speed = DayTimeManager::speedOfStep(1);
    manager.setTimeSimulationRunning(true);
    EXPECT_TRUE(manager.isTimeSimulationRunning());
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        advanceClock(16);
        manager.update();
        EXPECT_EQ(host->repaints, frame);
        // Each frame adds 16 ms of real time multiplied by the speed: about 3.84 simulated seconds
        // at 240, so roughly 43203.84 after the first frame and 43211.52 after the third. The
        // tolerance leaves room for float rounding, whose step at this size is about 0.004.
        EXPECT_NEAR(simulation.timeOfDay.get(), 43200.0f + float(frame) * 0.016f * speed, 0.01f);
    }
    const float runningTime = simulation.timeOfDay.get();

    manager.setTimeSimulationRunning(false);
    for (int frame = 0; frame < 3; ++frame) {
        advanceClock(16);
        manager.update();
    }
    // Ten seconds pass with no update at all. If starting again counted them, the clock would jump
    // by about 2400 simulated seconds instead of the 3.84 of a single frame.
    advanceClock(10000);
    EXPECT_EQ(host->repaints, 3);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), runningTime);

    manager.setTimeSimulationRunning(true);
    advanceClock(16);
    manager.update();
    EXPECT_EQ(host->repaints, 4);
    EXPECT_NEAR(simulation.timeOfDay.get(), runningTime + 0.016f * speed, 0.01f);
}

// Unknown steps run at step 1's speed but are kept as given.
TEST_F(DayTimeManagerGL, SpeedStepsSetTheSimulationSpeed) {
    // The speed is the next float above 240, not 240 itself, and the comparison is exact; a
    // rounded constant would fail here.
    EXPECT_EQ(DayTimeManager::speedOfStep(1), std::nextafter(240.0f, 1000.0f));
    EXPECT_EQ(DayTimeManager::speedOfStep(2), std::nextafter(960.0f, 2000.0f));
    struct Case {
        int step;
        float speed;
    };
    // The unknown steps 0, 9 and -1 come after step 4, so reading 240.00002 shows that the speed
    // was really set back and not left at 5760.
    const Case cases[] = {{2, 960.00006f}, {3, 2880.0f},     {4, 5760.0f},   {0, 240.00002f},
                          {9, 240.00002f}, {-1, 240.00002f}, {1, 240.00002f}};
    DayTimeManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        manager.setTimeSimulationSpeed(c.step);
        EXPECT_EQ(manager.getTimeSimulationSpeed(), c.step);
        EXPECT_EQ(manager.getSimulation().getSpeed(), c.speed);
    }
}

TEST_F(DayTimeManagerGL, TheSeasonTrophyCountsOnlyWhenAskedAndOnlyForANewDay) {
    DayTimeManager manager;
    // The factor is a fraction of 365.25 days: 0.25 gives 91.3, which becomes day 91.
    manager.setYearTimeFactor(true, 0.25f);
    EXPECT_EQ(manager.getSimulation().dayOfYear.get(), 91);
    EXPECT_EQ(host->trophies, std::vector<std::string>{"quatre_saisons"});
    // This lands on day 91 again, so no trophy is counted although one is asked for.
    manager.setYearTimeFactor(true, 91.0f / 365.25f);
    // The day changes here but no trophy is asked for. 0.75 gives 273.94 and day 274, so the day
    // is rounded, not cut off.
    manager.setYearTimeFactor(false, 0.75f);
    EXPECT_EQ(manager.getSimulation().dayOfYear.get(), 274);
    EXPECT_EQ(host->trophies.size(), 1u);
}

TEST_F(DayTimeManagerGL, SavedStateLoadsBackThroughTheWireFormat) {
    std::string bytes;
    {
        // The saving manager lives in its own block, so it is gone before the loading one is
        // created and only the bytes link the two.
        DayTimeManager saved;
        saved.setPlanOrientation(33.5f);
        saved.setTimeSimulationSpeed(3);
        saved.setDayTimeFactor(0.3f);
        saved.setYearTimeFactor(false, 0.8f);
        saved.setTimeSimulationRunning(true);
        proto::core::DayTimeManager message;
        saved.save(message);
        EXPECT_FLOAT_EQ(message.day_time_factor(), 0.3f);
        // The whole day is saved, not the factor that was set: 0.8 of 365.25 is 292.2, kept as day
        // 292, and 292 / 365.25 is about 0.7995.
        EXPECT_FLOAT_EQ(message.year_time_factor(), 292.0f / 365.25f);
        ASSERT_TRUE(message.SerializeToString(&bytes));
    }
    proto::core::DayTimeManager message;
    ASSERT_TRUE(message.ParseFromString(bytes));
    DayTimeManager loaded;
    loaded.load(message);
    engine3D::DayTimeSimulation& simulation = loaded.getSimulation();
    EXPECT_FLOAT_EQ(loaded.getCompassPlanOrientation(), 33.5f);
    EXPECT_EQ(loaded.getTimeSimulationSpeed(), 3);
    EXPECT_EQ(simulation.getSpeed(), 2880.0f);
    EXPECT_NEAR(simulation.timeOfDay.get(), 0.3f * 86400.0f, 0.01f);
    EXPECT_EQ(simulation.dayOfYear.get(), 292);
    EXPECT_TRUE(loaded.isTimeSimulationRunning());
    EXPECT_FLOAT_EQ(simulation.getLatitude(), DayTimeManager::kLatitude);
    // Loading moves the day from 183 to 292 yet must not count as the user changing the season.
    EXPECT_TRUE(host->trophies.empty());
}

// Only the required plan orientation: noon of day 183, paused, step 1.
TEST_F(DayTimeManagerGL, AMessageWithoutTheOptionalFieldsLoadsTheDefaults) {
    DayTimeManager manager;
    // Each value is first moved off its default, so a load that merely skipped the absent fields
    // would leave step 4, the early hour, day 11 and the running clock behind.
    manager.setTimeSimulationSpeed(4);
    manager.setDayTimeFactor(0.1f);
    manager.setYearTimeFactor(false, 0.03f);
    manager.setTimeSimulationRunning(true);
    proto::core::DayTimeManager message;
    message.set_plan_orientation(12.0f);
    manager.load(message);
    engine3D::DayTimeSimulation& simulation = manager.getSimulation();
    EXPECT_FLOAT_EQ(manager.getCompassPlanOrientation(), 12.0f);
    EXPECT_FALSE(manager.isTimeSimulationRunning());
    EXPECT_EQ(manager.getTimeSimulationSpeed(), 1);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), 43200.0f);
    EXPECT_EQ(simulation.dayOfYear.get(), 183);
    EXPECT_TRUE(host->trophies.empty());
}

// Enabled, each effect follows its option, the render engine's cel-shading feature follows
// the cel-shading effect, the light manager follows the manager and the registry gets the
// option's number of shadow maps; disabled, all three effects are off.
TEST_F(DayTimeManagerGL, EnablingFollowsTheGraphicsOptions) {
    struct Case {
        const char* name;
        bool lightScattering;
        bool ssao;
        int celShading;
        int maxShadows;
    };
    // The two cases are opposites, so an effect left on from the first would show up in the
    // second.
    const Case cases[] = {{"scattering and cel shading", true, false, 1, 2},
                          {"ambient occlusion alone", false, true, 0, 1}};
    velmora_test::FakeEntityScene scene;
    LightManager lights(scene);
    DayTimeManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are written straight into the fake without announcing them, so
        // setEnabled(true) has to read them itself.
        settings->lightScattering = c.lightScattering;
        settings->ssao = c.ssao;
        settings->celShading = c.celShading;
        settings->maxShadows = c.maxShadows;
        manager.setEnabled(true);
        EXPECT_TRUE(manager.isEnabled());
        EXPECT_EQ(manager.getLightScattering().mEnabled, c.lightScattering);
        EXPECT_EQ(manager.getSAO().mEnabled, c.ssao);
        EXPECT_EQ(manager.getCELShading().mEnabled, c.celShading != 0);
        EXPECT_EQ(celShadingFeature(), c.celShading != 0);
        EXPECT_TRUE(engine->getFeatureFlags() & RenderEngine::eFeatureLights);
        // This feature bit comes from the light manager, so it shows that enabling the day-time
        // manager reached that one too.
        EXPECT_TRUE(engine->getFeatureFlags() & RenderEngine::eFeatureShadows) << "the room lights";
        EXPECT_EQ(engine3D::LightRegistry::getInstance().getShadowMapCount(), c.maxShadows);

        manager.setEnabled(false);
        EXPECT_FALSE(manager.isEnabled());
        EXPECT_FALSE(manager.getLightScattering().mEnabled);
        EXPECT_FALSE(manager.getSAO().mEnabled);
        EXPECT_FALSE(manager.getCELShading().mEnabled);
        EXPECT_FALSE(celShadingFeature());
        EXPECT_FALSE(engine->getFeatureFlags() & RenderEngine::eFeatureShadows) << "the room lights";
        // Disabling leaves the shadow map count as it was; the effects and the feature bits are
        // what get switched off.
        EXPECT_EQ(engine3D::LightRegistry::getInstance().getShadowMapCount(), c.maxShadows);
    }
}

// Changed options reach the effects at once; a cel-shading change is ignored in the plan
// view (edition-mode state 0).
TEST_F(DayTimeManagerGL, ChangedOptionsSwitchTheEffects) {
    DayTimeManager manager;
    // The manager is never enabled in this test: an announced option switches its effect all the
    // same.
    settings->changeLightScattering(true);
    settings->changeSSAO(true);
    EXPECT_TRUE(manager.getLightScattering().mEnabled);
    EXPECT_TRUE(manager.getSAO().mEnabled);
    settings->changeSSAO(false);
    EXPECT_FALSE(manager.getSAO().mEnabled);

    application->editionModeState = 0;
    settings->changeCELShading(1);
    EXPECT_FALSE(manager.getCELShading().mEnabled);
    EXPECT_FALSE(celShadingFeature());

    application->editionModeState = 1;
    // The option already holds 1 from the ignored change. The fake announces every call, changed
    // or not, and this second announcement is what reaches the effect.
    settings->changeCELShading(1);
    EXPECT_TRUE(manager.getCELShading().mEnabled);
    EXPECT_TRUE(celShadingFeature());
    settings->changeCELShading(0);
    EXPECT_FALSE(manager.getCELShading().mEnabled);
    EXPECT_FALSE(celShadingFeature());
}

// The sky dome joins the scene's sky layer and the effects its list, light scattering,
// cel shading, ambient occlusion, once each even when the scene is given twice.
TEST_F(DayTimeManagerGL, TheSceneGetsTheSkyAndTheEffectsInOrder) {
    // Declared before the manager so that it is destroyed after it, as the manager is handed a
    // pointer to the scene.
    engine3D::ArchitectureScene scene;
    DayTimeManager manager;
    manager.setScene(&scene);
    manager.setScene(&scene);
    const std::vector<engine3D::PostEffect*> expected = {&manager.getLightScattering(),
                                                         &manager.getCELShading(), &manager.getSAO()};
    EXPECT_EQ(scene.getPostEffects(), expected);
    EXPECT_EQ(manager.getSkyDome(), manager.getSimulation().getSkyDome());
    // The count is taken after two setScene calls; queueing the dome a second time would raise it.
    EXPECT_EQ(scene.getRenderQueue(engine3D::ArchitectureScene::eLayerSkyDome).count(), 5u);

    manager.setSceneCenter({3.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(manager.getSimulation().getCenter().x, 3.0f);
    // The sun light aims at the centre: it stands on the line from the centre to the sun.
    const math::Vector3<float> offset =
        scene.getSunLight()->worldTransform.get().position - math::Vector3<float>{3.0f, 4.0f, 0.0f};
    // The centre lies 5 units from the origin, so a sun still placed around the origin could miss
    // this distance by up to 5, far beyond the tolerance.
    EXPECT_NEAR(offset.length(), 1000.0f, 0.1f);

    // A null scene detaches the manager, which has to take its sky out of the scene it was in.
    manager.setScene(nullptr);
    EXPECT_EQ(scene.getRenderQueue(engine3D::ArchitectureScene::eLayerSkyDome).count(), 0u);
}

} // namespace
