// The whole start on the headless context: the real scene, tool and GUI classes, the
// facade's roots in a temporary folder and the shipped data.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Services/ModelServices.h"
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/DeveloperModule.h"
#include "Core/Application/ModelUploadService.h"
#include "Core/Application/OnlineDatabase.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Application/Trophies.h"
#include "Core/Catalogue/CatalogueModelDimensions.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudProjectHost.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

// Notes whether the application called itself initialised when the previous generation's
// data was converted, near the end of the start.
class StartFacade : public velmora_test::RecordingFacade {
public:
    // Called from within initialize, so the expected entry is "projects starting". Only the call
    // is noted; nothing is converted.
    void importV2Projects() override { calls.push_back(initialisedNow("projects")); }
    void importV2UserTextures() override { calls.push_back(initialisedNow("textures")); }
    std::vector<std::string> calls;
    // Every registration of the cloud mirror's host, in order.
    void setCloudProjectHost(platform::CloudProjectHost* host) override {
        // The pointer is noted and still handed to the base class, because the facade's own mirror
        // works with it.
        cloudHosts.push_back(host);
        RecordingFacade::setCloudProjectHost(host);
    }
    std::vector<platform::CloudProjectHost*> cloudHosts;

private:
    // Without a registered application the entry also reads "starting", so "initialised" appears
    // only when one exists and says so.
    static std::string initialisedNow(const std::string& what) {
        core::Application* application = core::Application::getInstance();
        return what + (application != nullptr && application->isInitialized() ? " initialised" : " starting");
    }
};

// The scene's camera manager is another piece's; its stand-in from the test kit.
class ApplicationStart : public application_test::LaunchedApplication<StartFacade> {
protected:
    // The application goes first, since it may still hold the raw listener pointer a test gave it;
    // the base class tears down the rest afterwards.
    void TearDown() override {
        app.reset();
        listener.reset();
        LaunchedApplication::TearDown();
    }

    // The names of the start's steps, in the order they were logged.
    static std::vector<std::string> steps(const platform::ScopedLogCapture& capture) {
        // Keeps the debug entries that begin with the prefix and cuts it off: "start-up: settings"
        // becomes "settings". An entry with the prefix further in does not count.
        std::vector<std::string> names;
        const std::string prefix = "start-up: ";
        for (const platform::LogEntry& entry : capture.at(platform::kLogDebug))
            if (entry.text.rfind(prefix, 0) == 0) names.push_back(entry.text.substr(prefix.size()));
        return names;
    }

    // Runs the three phases and checks that the first two leave the application uninitialised.
    // When a test starts more than once, app must be reset in between, because the assignment
    // constructs the new application before it destroys the old one.
    void start(int width, int height) {
        app = std::make_unique<core::Application>();
        app->preInitialize();
        EXPECT_FALSE(app->isInitialized());
        app->renderEngineInitialize();
        EXPECT_FALSE(app->isInitialized());
        app->initialize(width, height);
    }

    // The recording listener writes here. Declared before the listener, the log is destroyed after
    // it.
    std::vector<std::string> log;
    std::unique_ptr<application_test::RecordingListener> listener;
};

TEST_F(ApplicationStart, PhasesRunInTheirOrderAndTheApplicationIsInitialisedOnlyAtTheEnd) {
    // The capture has to exist before the start, or the steps logged early would be missed.
    platform::ScopedLogCapture capture;
    EXPECT_EQ(core::DeveloperModule::getInstance(), nullptr);
    start(800, 600);
    ASSERT_TRUE(app->isInitialized());
    // The full list is compared, so a step that is added, removed or moved in the start must be
    // changed here too. The steps between "push driver state" and "pop driver state" run on a
    // saved driver state, and "initialised" comes last, after the previous generation's data has
    // been taken over.
    const std::vector<std::string> expected{"online database",
                                            "resource locator",
                                            "localisation",
                                            "shadow limit",
                                            "settings",
                                            "trophies",
                                            "localisation table",
                                            "render engine",
                                            "object boolean manager",
                                            "project manager",
                                            "skin manager",
                                            "application data",
                                            "render engine initialisation",
                                            "render target",
                                            "push driver state",
                                            "shadow maps",
                                            "profiler",
                                            "scene manager",
                                            "developer options",
                                            "tool manager",
                                            "contextual menu",
                                            "model-service uploader",
                                            "GUI manager",
                                            "thumbnail manager",
                                            "wiring",
                                            "camera wiring",
                                            "listeners",
                                            "pop driver state",
                                            "catalogue",
                                            "template",
                                            "cloud host",
                                            "tracking answer",
                                            "what's new",
                                            "previous generation",
                                            "previous generation's favourites",
                                            "initialised"};
    EXPECT_EQ(steps(capture), expected);
    // Both conversions ran once, projects before textures, while the application still reported
    // itself as not initialised.
    EXPECT_EQ(facade->calls, (std::vector<std::string>{"projects starting", "textures starting"}));
    EXPECT_NE(core::DeveloperModule::getInstance(), nullptr);
    EXPECT_NE(core::DatabaseManager::getInstance(), nullptr);
    EXPECT_TRUE(app->appTrackingTransparencyResponded);
    ASSERT_NE(app->getProjectManager(), nullptr);
    EXPECT_TRUE(app->getProjectManager()->isReady);
    EXPECT_TRUE(platform::FileHelper::exists(core::Application::emptyProjectTemplatePath()));
    EXPECT_EQ(engine3D::LightRegistry::getInstance().getMaxShadowMaps(), 2);
    // The push and the pop during the start balance, so no saved state is left on the stack.
    EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u);
}

TEST_F(ApplicationStart, TheUploaderComesFromItsFactoryOnlyWhenOneIsRegistered) {
    int made = 0;
    // The factory is held by the class, not by one application, and this one refers to a local
    // variable; it is therefore cleared again before the test ends.
    core::Application::setUploaderFactory([&made] {
        ++made;
        // A factory may return null: the start has to finish without an uploader.
        return std::unique_ptr<core::ModelUploadService>();
    });
    start(320, 240);
    core::Application::setUploaderFactory({});
    EXPECT_EQ(made, 1);
}

TEST_F(ApplicationStart, TheEndOfAnOnlineUpdateReadsTheCatalogueAgain) {
    start(320, 240);
    // Deleting the catalogue leaves getInstance at null, as the check after the update's beginning
    // shows. The instance found after the update's end must therefore be a new one, read at that
    // moment.
    delete core::DatabaseManager::getInstance();
    app->updateInProgressChanged(true);
    EXPECT_EQ(core::DatabaseManager::getInstance(), nullptr);
    app->updateInProgressChanged(false);
    EXPECT_NE(core::DatabaseManager::getInstance(), nullptr);
}

TEST_F(ApplicationStart, TheApplicationAndItsServicesAreRegisteredForTheLayersBelowUntilItGoes) {
    start(640, 480);
    EXPECT_EQ(core::EditorHost::getInstance(), app.get());
    // The application registers host objects it owns, not itself, for the model and the engine;
    // the editor, the projects and the time of day get the application directly.
    EXPECT_EQ(arch::ModelServices::application(), &app->modelHost());
    EXPECT_EQ(engine3D::EngineHost::getInstance(), &app->engineHost());
    EXPECT_EQ(app->getProjectManager()->getHost(), app.get());
    EXPECT_NE(arch::ModelServices::entityVisibility(), nullptr);
    EXPECT_NE(arch::ModelServices::planEditor(), nullptr);
    EXPECT_NE(arch::ModelServices::objectBooleans(), nullptr);
    EXPECT_NE(core::CatalogueModelDimensions::getInstance(), nullptr);
    EXPECT_NE(engine3D::MeshRegistrar::getInstance(), nullptr);
    EXPECT_EQ(core::DayTimeHost::getInstance(), app.get());
    ASSERT_NE(core::Trophies::getInstance(), nullptr);
    // The trophies take their language from the facade during the start.
    EXPECT_EQ(core::Trophies::getInstance()->getLanguage(), facade->getLanguage());
    EXPECT_NE(core::Trophies::getInstance()->findTrophy("laventure_commence"), nullptr);
    // These registrations are reached through static accessors, so a pointer left behind would
    // lead later code into a destroyed object. Going away must bring each one checked below back
    // to null.
    app.reset();
    EXPECT_EQ(core::EditorHost::getInstance(), nullptr);
    EXPECT_EQ(arch::ModelServices::application(), nullptr);
    EXPECT_EQ(arch::ModelServices::entityVisibility(), nullptr);
    EXPECT_EQ(arch::ModelServices::planEditor(), nullptr);
    EXPECT_EQ(arch::ModelServices::objectBooleans(), nullptr);
    EXPECT_EQ(core::CatalogueModelDimensions::getInstance(), nullptr);
    EXPECT_EQ(engine3D::MeshRegistrar::getInstance(), nullptr);
    EXPECT_EQ(core::ProjectManager::getInstance(), nullptr);
    EXPECT_EQ(core::DeveloperModule::getInstance(), nullptr);
    EXPECT_EQ(core::OnlineDatabase::getInstance(), nullptr);
    EXPECT_EQ(core::DayTimeHost::getInstance(), nullptr);
    EXPECT_EQ(core::Trophies::getInstance(), nullptr);
}

TEST_F(ApplicationStart, ABroadcastReachesTheGuiManagerTheSceneManagerThenTheBridgesListener) {
    start(640, 480);
    listener = std::make_unique<application_test::RecordingListener>("bridge", log);
    app->addListener(listener.get());
    // The order is part of the contract: a broadcast reaches the contextual menu, the GUI manager
    // and the scene manager in turn, and a listener added after the start comes last.
    const std::vector<core::ApplicationListener*> expected{
        core::ContextualMenuInterface::getInstance(), core::GUIManager::instance(),
        static_cast<core::ApplicationListener*>(core::SceneManager::instance()), listener.get()};
    EXPECT_EQ(app->listeners(), expected);
    app->requestRepaint();
    // One request gives exactly one call on the added listener.
    EXPECT_EQ(log, (std::vector<std::string>{"bridge repaint 0"}));
}

TEST_F(ApplicationStart, TheRenderTargetAndItsViewportTakeTheWindowSize) {
    start(640, 480);
    // The target is fetched once and read again after the resize, so the window change has to
    // resize this same object instead of replacing it.
    engine3D::RenderTarget* target = app->getRenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getWidth(), 640);
    EXPECT_EQ(target->getHeight(), 480);
    app->setRenderWindowSize(1024, 700);
    EXPECT_EQ(target->getWidth(), 1024);
    EXPECT_EQ(target->getHeight(), 700);
    // The viewport is never sized directly here; it takes its new size from the target.
    ASSERT_EQ(target->getViewportCount(), 1u);
    EXPECT_EQ(target->getViewport(0)->getWidth(), 1024);
    EXPECT_EQ(target->getViewport(0)->getHeight(), 700);
}

TEST_F(ApplicationStart, TheOnlineDatabaseNeverOffersADownloadBeforeDuringOrAfterTheStart) {
    // Run after each of the three phases. The lambda returns nothing, as ASSERT_NE requires, and
    // fetches the instance anew each time. A disabled database still reports its connection as
    // good, with no update waiting and no progress.
    auto nothingToDownload = [] {
        core::OnlineDatabase* database = core::OnlineDatabase::getInstance();
        ASSERT_NE(database, nullptr);
        EXPECT_FALSE(database->isEnabled());
        EXPECT_TRUE(database->connectionOK());
        EXPECT_FALSE(database->mustUpdateDatas());
        EXPECT_FALSE(database->updateInProgress());
        EXPECT_EQ(database->downloadProgression(), 0.0);
    };
    app = std::make_unique<core::Application>();
    app->preInitialize();
    nothingToDownload();
    app->renderEngineInitialize();
    nothingToDownload();
    app->initialize(320, 240);
    nothingToDownload();
    // The application is the first listener. The cast gives the base pointer that the list holds.
    EXPECT_EQ(core::OnlineDatabase::getInstance()->listeners().front(),
              static_cast<core::OnlineDatabaseListener*>(app.get()));
}

TEST_F(ApplicationStart, ShadowMapsFollowTheDriversShadowSupport) {
    // The registry outlives each application, so one reference serves both rounds and can still be
    // read after the reset.
    engine3D::LightRegistry& lights = engine3D::LightRegistry::getInstance();
    for (const bool depthTextures : {true, false}) {
        SCOPED_TRACE(depthTextures ? "depth textures" : "no depth textures");
        // The override comes before the driver is initialised, and both come before the start,
        // which decides on the shadow maps from the driver's answer.
        engine3D::RenderDriver::setCapabilityOverride(engine3D::RenderDriver::eDepthTexture, depthTextures);
        engine3D::RenderDriver::initialize();
        start(320, 240);
        if (depthTextures) {
            EXPECT_EQ(lights.getShadowMapCount(), 2);
            // The sizes depend on the real driver's texture limit, so they are computed with the
            // function that the table test below checks: a limit of 2048 gives 2048 and 1024.
            const std::vector<int> expected =
                core::Application::shadowMapSizes(true, engine3D::RenderDriver::getMaxTextureSize(), 2);
            ASSERT_EQ(lights.getShadowMapSlots().size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(lights.getShadowMapSlots()[i].width, expected[i]);
                EXPECT_EQ(lights.getShadowMapSlots()[i].height, expected[i]);
            }
        } else {
            // The active count follows the settings' shadows; without a map none is used.
            EXPECT_EQ(lights.getUsableShadowMapCount(), 0);
            EXPECT_TRUE(lights.getShadowMapSlots().empty());
        }
        app.reset();
        // The maps go with the application in both rounds, so the second one begins with no slots
        // left over from the first.
        EXPECT_TRUE(lights.getShadowMapSlots().empty());
    }
    // The override is not tied to this test, so it is lifted and the driver initialised again for
    // the tests that follow.
    engine3D::RenderDriver::clearCapabilityOverride();
    engine3D::RenderDriver::initialize();
}

// What the user kept from earlier runs is back after the start: the favourite materials
// (with those of the previous generation, whose database then goes), the favourite objects
// (listed by the catalogue through the application, also after a catalogue update) and the
// what's-new versions seen.
TEST_F(ApplicationStart, TheStartReadsTheFavouritesAndTakesOverThePreviousGenerationsOnce) {
    // The start reads the stored files, so all of them are written beforehand, under the
    // application's own file names.
    const std::string backup = facade->getBackupPath();
    proto::core::ApplicationData materials;
    proto::core::FavoriteMaterial* oak = materials.add_favorite_materials();
    oak->set_id("oak");
    oak->mutable_overlaycolor()->set_x(-1);
    oak->mutable_overlaycolor()->set_y(-1);
    oak->mutable_overlaycolor()->set_z(-1);
    oak->mutable_overlaycolorindexes()->set_x(-1);
    oak->mutable_overlaycolorindexes()->set_y(-1);
    oak->set_imported(false);
    oak->set_filepath("");
    velmora_test::writeFile(backup + "/" + core::Application::kApplicationDataFile,
                            materials.SerializeAsString());
    proto::core::ApplicationData objects;
    // The glazed door is deliberately put first: sorted by id, porte_001 would lead, so the checks
    // below also prove that the stored order is kept.
    objects.add_favorite_objects()->set_id("porte_vitree_001");
    objects.add_favorite_objects()->set_id("porte_001");
    velmora_test::writeFile(backup + "/" + core::Application::kFavoriteObjectsFile,
                            objects.SerializeAsString());
    proto::core::WhatsNewPopup seen;
    seen.add_versions("1.0");
    velmora_test::writeFile(backup + "/" + core::Application::kWhatsNewFile, seen.SerializeAsString());
    const std::string v2 = facade->getV2DatabasePath();
    // SQLite creates a missing database file but not the folders above it.
    std::filesystem::create_directories(std::filesystem::path(v2).parent_path());
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(v2.c_str(), &database), SQLITE_OK);
    // One favourite of the previous generation, known by the number 697; the start has to turn it
    // into the current id carrelage_054.
    ASSERT_EQ(sqlite3_exec(
                  database,
                  "CREATE TABLE vmr_favorite (id INTEGER PRIMARY KEY, idmaterial INTEGER, isobject INTEGER, "
                  "color TEXT, brightness REAL);"
                  "INSERT INTO vmr_favorite VALUES (1, 697, 0, '1,1,1', 1);",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the start, which opens the database itself and then removes the file.
    sqlite3_close(database);

    start(320, 240);
    // The stored favourite keeps its place and the one taken over is appended: oak, then
    // carrelage_054.
    ASSERT_EQ(app->favoriteMaterials.size(), 2u);
    EXPECT_EQ(app->favoriteMaterials[0].id, "oak");
    EXPECT_EQ(app->favoriteMaterials[1].id, "carrelage_054");
    EXPECT_FALSE(platform::FileHelper::exists(v2));
    EXPECT_EQ(app->whatsNewVersions, std::vector<std::string>{"1.0"});
    const std::vector<std::string> ids{"porte_vitree_001", "porte_001"};
    EXPECT_EQ(app->favoriteObjects, ids);
    // Asks for the catalogue on each call instead of keeping a pointer, because the end of an
    // update reads it again.
    auto listed = [] {
        std::vector<std::string> out;
        for (const core::ObjectInformation* object :
             core::DatabaseManager::getInstance()->getObjectsFromCategory("FavoritesObjectsRooms"))
            out.push_back(object->id);
        return out;
    };
    EXPECT_EQ(listed(), ids);
    // Stands for the end of a catalogue update; the favourites must be listed again in the same
    // order.
    app->updateInProgressChanged(false);
    EXPECT_EQ(listed(), ids);
}

// The sizes come from a static function of plain values, so this test needs neither an application
// nor a graphics context.
TEST(ApplicationShadowMaps, SizesFollowTheTextureLimitAndTheShadowSupport) {
    struct Case {
        bool supported;
        int maxTextureSize;
        std::vector<int> sizes;
    };
    // The maps are 2048 and 1024 wide, each cut to the texture limit: at 1024 the first shrinks to
    // 1024 and the second already fits. Without shadow support the list is empty, however large
    // the limit.
    const std::vector<Case> cases{
        {true, 4096, {2048, 1024}},
        {true, 2048, {2048, 1024}},
        {true, 1024, {1024, 1024}},
        {false, 4096, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::Application::shadowMapSizes(c.supported, c.maxTextureSize, 2), c.sizes)
            << c.supported << " " << c.maxTextureSize;
}

TEST_F(ApplicationStart, WithoutAnotherFactoryTheCameraManagerIsWiredToTheViewportAndTheApplication) {
    core::EditorCameraFactory::set({});
    start(640, 480);
    core::CameraManager* cameras = core::CameraManager::getInstance();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(core::SceneManager::instance()->cameraManager(), cameras);
    engine3D::Viewport* viewport = app->getRenderTarget()->getViewport(0);
    const std::vector<engine3D::ViewportListener*>& viewers = viewport->getListeners();
    // The manager listens to the viewport, which is how a change of shape reaches its cameras,
    // while the application in turn listens to the manager.
    EXPECT_NE(std::find(viewers.begin(), viewers.end(), cameras), viewers.end());
    EXPECT_EQ(cameras->getListeners(), std::vector<core::CameraManagerListener*>{app.get()});
    EXPECT_EQ(viewport->getCamera(), cameras->getCamera());
    EXPECT_EQ(app->engineHost().getCameraRigNode(), cameras->getCameraNode());
    // The viewport's shape reaches the plan camera.
    app->setRenderWindowSize(1600, 900);
    // The window goes from 640 by 480, a ratio of 4/3, to 1600 by 900, so a ratio of 16/9 can only
    // come from the resize.
    EXPECT_FLOAT_EQ(cameras->getOrthoExtents().x / cameras->getOrthoExtents().y, 16.0f / 9.0f);
    app.reset();
    EXPECT_EQ(core::CameraManager::getInstance(), nullptr);
}

// The cloud mirror reaches the projects through the manager until the application goes;
// the host must be gone from the facade before the manager is.
TEST_F(ApplicationStart, TheCloudMirrorSeesTheProjectManagerFromTheStartUntilTheApplicationGoes) {
    start(640, 480);
    // The start registers the host exactly once.
    ASSERT_EQ(facade->cloudHosts.size(), 1u);
    platform::CloudProjectHost* host = facade->cloudHosts[0];
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isTemplateReady());
    // The host's answers are compared with the manager's own, so the mirror sees the same folder
    // and the same number of projects.
    EXPECT_EQ(host->projectsRoot(), app->getProjectManager()->getProjectsPath());
    EXPECT_EQ(host->projectCount(), app->getProjectManager()->getProjects().size());
    app.reset();
    // The second registration is the null one made as the application goes. The old host is
    // compared only as an address and must not be used any more.
    EXPECT_EQ(facade->cloudHosts, (std::vector<platform::CloudProjectHost*>{host, nullptr}));
    // The facade's mirror asks nothing of the gone manager.
    facade->iCloudUpdateProjects();
    // With no host registered, a request to update the projects ends without leaving an update
    // running.
    EXPECT_FALSE(facade->getCloudMirror().isUpdatingCloud());
}

} // namespace
