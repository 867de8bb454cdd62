// The application's side of the settings on the headless context: the defaults and the
// file read at start-up, the renderer's name, the relay of the rendering options to the
// scenes and the light registry, and the first launch deciding the default projects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/core.pb.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Starts the application on a facade whose unit system the test chooses, then reads back the
// settings, the files and the calls that result. Some tests stop after preInitialize, when the
// settings are already read or defaulted; others go through start to the render engine. A
// recording scene turns each rendering option it receives into a line of text, while the shadow
// count is read from the light registry, a single shared instance.
class MetricFacade : public velmora_test::RecordingFacade {
public:
    bool usesMetricSystem() override { return metric; }
    bool metric = true;
};

// A scene that notes the rendering options it is given.
class RecordingScene : public engine3D::Scene {
public:
    void setCamera(engine3D::Camera*) override {}
    void render(const math::Rect<int>&) override {}
    // The three option setters append to one list, so a comparison covers their order as well as
    // their values.
    void setLightScatteringEnabled(bool on) override {
        calls.push_back(std::string("scattering ") + (on ? "on" : "off"));
    }
    void setSSAOEnabled(bool on) override { calls.push_back(std::string("ssao ") + (on ? "on" : "off")); }
    void setMSAASamples(int samples) override { calls.push_back("msaa " + std::to_string(samples)); }
    int getLayerCount() override { return 1; }
    void addRenderable(engine3D::Renderable*, std::uint16_t) override {}
    void removeRenderable(engine3D::Renderable*, std::uint16_t) override {}
    Lines calls;
};

class ApplicationSettings : public application_test::LaunchedApplication<MetricFacade> {
protected:
    void SetUp() override {
        // Set before the base set-up, so that everything from there on sees this model.
        isolated.env.set("VELMORA_DEVICE_MODEL", "iPad8,1");
        LaunchedApplication::SetUp();
    }

    std::string settingsPath() { return facade->getBackupPath() + "/settings.proto"; }
    // Valid only after preInitialize, which checks that the settings exist.
    core::Settings& settings() { return *app->getSettings(); }
    void preInitialize() {
        app = std::make_unique<core::Application>();
        app->preInitialize();
        ASSERT_NE(app->getSettings(), nullptr);
    }
    // Runs all three phases in order; the settings exist from the first one on, before there is a
    // render engine.
    void start() {
        preInitialize();
        app->renderEngineInitialize();
        app->initialize(targetWidth, targetHeight);
    }
};

TEST_F(ApplicationSettings, AFirstLaunchTakesTheDefaultsAndCopiesTheDefaultProjects) {
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        facade->metric = metric;
        // The settings file lives in this folder, so removing it makes each round a first launch.
        std::filesystem::remove_all(facade->getBackupPath());
        preInitialize();
        core::Settings& s = settings();
        EXPECT_FALSE(app->settingsFileRead);
        EXPECT_TRUE(app->isFirstLaunch());
        EXPECT_TRUE(s.isFirstLaunch());
        EXPECT_EQ(s.getCameraControl(), "Arrow");
        EXPECT_EQ(s.getSkin(), "TervaneThemeMilli");
        // The unit is the one default here that follows the facade; the others are the same in
        // both rounds.
        EXPECT_EQ(s.getInMeters(), metric);
        EXPECT_FALSE(s.getRoomNameDisplayed());
        EXPECT_TRUE(s.getWallCotationsDisplayed());
        EXPECT_TRUE(s.getSnap());
        EXPECT_EQ(s.getMaxShadows(), 2);
        EXPECT_EQ(s.getMsaaSamples(), 4);
        EXPECT_EQ(s.getGraphicalQuality(), 1);
        EXPECT_EQ(core::SettingsSource::getInstance(), &s);
        EXPECT_FALSE(platform::FileHelper::entryList(app->getProjectManager()->getProjectsPath(),
                                                     platform::FileHelper::kEntryFiles)
                         .empty());
        // The defaults are in force in memory, but at this point no file has been written for
        // them.
        EXPECT_FALSE(std::filesystem::exists(settingsPath()));
        // The old application must go before the next round: assigning a new one to app would
        // construct it while the old one still lived.
        app.reset();
    }
}

TEST_F(ApplicationSettings, TheStoredFileIsReadAtStartAndWrittenOnlyOnceTheStartIsOver) {
    proto::core::Settings message;
    // The camera control, skin, room names and snap all differ from the first-launch defaults
    // (Stick against Arrow, snap off against on), so finding them later proves that the file was
    // read.
    message.set_camera_control("Stick");
    message.set_skin("TervaneThemeBluePrint");
    message.set_room_name_displayed(true);
    message.set_wall_cotations_displayed(true);
    message.set_snap(false);
    message.set_window_x(0);
    message.set_window_y(0);
    message.set_window_width(1024);
    message.set_window_height(600);
    ASSERT_TRUE(platform::FileHelper::mkPath(facade->getBackupPath()));
    ASSERT_TRUE(platform::FileHelper::saveFile(settingsPath(), message.SerializeAsString()));
    // The raw bytes are kept so that a rewrite during the start with any other content shows up.
    const std::string before = [&] {
        std::string bytes;
        platform::FileHelper::loadFile(settingsPath(), bytes);
        return bytes;
    }();

    platform::ScopedLogCapture capture;
    start();
    core::Settings& s = settings();
    EXPECT_TRUE(app->settingsFileRead);
    EXPECT_FALSE(app->isFirstLaunch());
    EXPECT_EQ(s.getCameraControl(), "Stick");
    EXPECT_EQ(s.getSkin(), "TervaneThemeBluePrint");
    EXPECT_TRUE(s.getRoomNameDisplayed());
    EXPECT_FALSE(s.getSnap());
    // A stored file means this is not a first launch, so no default project is copied and the
    // folder stays empty.
    EXPECT_TRUE(platform::FileHelper::entryList(app->getProjectManager()->getProjectsPath(),
                                                platform::FileHelper::kEntryFiles)
                    .empty());
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "DevicePerformanceType = High"));
    // The stored message sets no renderer name, so the start filled it in; the unchanged bytes
    // below show that this did not reach the file.
    EXPECT_FALSE(s.getRendererName().empty());
    std::string bytes;
    platform::FileHelper::loadFile(settingsPath(), bytes);
    EXPECT_EQ(bytes, before);

    // After the start a change is written at once, together with the values that were read: the
    // camera control is still Stick.
    app->setProjectIndexToLoadAtStart(2);
    proto::core::Settings written;
    platform::FileHelper::loadFile(settingsPath(), bytes);
    ASSERT_TRUE(written.ParseFromString(bytes));
    EXPECT_EQ(written.project_index_to_load_at_start(), 2);
    EXPECT_EQ(written.camera_control(), "Stick");
}

TEST_F(ApplicationSettings, AReceiverHearsTheCurrentOptionsAtOnceAndEveryChangeAfter) {
    start();
    core::Settings& s = settings();
    engine3D::LightRegistry& lights = engine3D::LightRegistry::getInstance();
    // No receiver is registered yet, and the registry follows the shadow setting all the same.
    s.setSSAO(true);
    s.setMaxShadows(1);
    EXPECT_EQ(lights.getShadowMapCount(), 1);

    RecordingScene scene;
    // Puts the registry out of step with the settings (2 against 1), so the 1 found after adding
    // the receiver shows that the options were sent again.
    lights.setShadowMapCount(2);
    app->addRenderSettingsReceiver(&scene);
    EXPECT_EQ(scene.calls, (Lines{"scattering off", "ssao on", "msaa 4"}));
    EXPECT_EQ(lights.getShadowMapCount(), 1);

    // Four changes give two lines: the shadow count goes to the registry instead of the scene, and
    // the field of view is not passed on to the scene.
    scene.calls.clear();
    s.setLightScattering(true);
    s.setMsaaSamples(2);
    s.setMaxShadows(0);
    s.setFov(45.0f);
    EXPECT_EQ(scene.calls, (Lines{"scattering on", "msaa 2"}));
    EXPECT_EQ(lights.getShadowMapCount(), 0);
    // The scene is local to this test and dies before the application, which would otherwise keep
    // a pointer to it.
    app->removeRenderSettingsReceiver(&scene);
}

TEST_F(ApplicationSettings, CelShadingLevelsAboveOneAreNeverAccepted) {
    start();
    EXPECT_TRUE(app->isCelShadingLevelAccepted(0));
    EXPECT_FALSE(app->isCelShadingLevelAccepted(2));
    EXPECT_FALSE(app->isCelShadingLevelAccepted(-1));
    // Level 1 follows the driver's depth textures, which Mesa offers.
    settings().setCELShading(3, false);
    // A request for level 3 ends at 1 where level 1 is accepted and at 0 where it is not.
    EXPECT_EQ(settings().getCELShading(), app->isCelShadingLevelAccepted(1) ? 1 : 0);
}

} // namespace
