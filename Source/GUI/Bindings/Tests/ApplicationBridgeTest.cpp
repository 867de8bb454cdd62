// The bridge over the real core, started as the launch screen starts it: what the screens
// see of the start-up, the frame loop, the edition mode, the history, the settings and
// the small wrappers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/OnlineDatabase.h"
#include "Core/Application/Settings.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Sky/DayTimeSimulation.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/CameraManager.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/GlobalListener.h"
#include "GUI/Bindings/Localizer.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Testing/RecordingDelegates.h"
#include "Platform/ManualClock.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using bindings::CoreAccess;
using bindings::EditionModeState;
using bindings::testing::CallLog;
using bindings::testing::RecordingApplicationDelegate;

// Puts a recording delegate on the application that the base fixture provides. Its messages land
// in the log as "editor " and the message name, which the tests count or expect to be absent.
class Bridge : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own function, so it has
        // to be asked for here before app is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        core = CoreAccess::getCppObject(*app);
        registration = app->setDelegate(&editor);
    }
    void TearDown() override {
        // Ended before the base takes the application down, while what it is registered with still
        // exists.
        registration.reset();
        RealCoreTest::TearDown();
    }
    // Only the named messages of the log, in order.
    std::vector<std::string> said(const std::string& message) const {
        std::vector<std::string> lines;
        // Whole lines are compared, so a longer message that merely starts the same way is not
        // counted, nor is one from a delegate with another prefix.
        for (const std::string& line : log.lines())
            if (line == "editor " + message) lines.push_back(line);
        return lines;
    }

    // Borrowed from the wrapper in SetUp; null when the base skipped or failed.
    core::Application* core = nullptr;
    CallLog log;
    // Declared after the log it writes to and before the registration that refers to it, so
    // destruction runs in the reverse, workable order.
    RecordingApplicationDelegate editor{log, "editor"};
    bindings::DelegateRegistration registration;
};

// A command that does nothing, to make the history undoable.
struct Mark : utilities::UndoCommand {
    // Empty in both directions: the test asks whether the history has an entry to move, not what
    // the entry does.
    void undo() override {}
    void redo() override {}
};

// The screens draw the engine in views of their own, whose contexts share buffers and
// textures with the core's but not vertex array objects: the engine makes none.
TEST_F(Bridge, TheEngineKeepsNoVertexArrayObjectsForTheViewsToDrawIn) {
    EXPECT_FALSE(engine3D::RenderDriver::hasExtension(engine3D::RenderDriver::eVertexArrayObject));
}

TEST_F(Bridge, TheGlobalListenerComesLastInEveryListOfTheCore) {
    // The list ends with the GUI manager, the scene manager and the bridge.
    const std::vector<core::ApplicationListener*>& listeners = core->listeners();
    // Fatal on purpose: with fewer than three entries the unsigned index last - 2 would wrap
    // around.
    ASSERT_GE(listeners.size(), 3u);
    const std::size_t last = listeners.size() - 1;
    EXPECT_NE(dynamic_cast<core::GUIManager*>(listeners[last - 2]), nullptr);
    // Both sides are brought to the same base type, since a base subobject's address can differ
    // from that of the whole object.
    EXPECT_EQ(listeners[last - 1], static_cast<core::ApplicationListener*>(core::SceneManager::instance()));
    auto* global = dynamic_cast<bindings::GlobalListener*>(listeners[last]);
    ASSERT_NE(global, nullptr);
    const auto& cameraListeners = core::CameraManager::getInstance()->getListeners();
    // The object found at the end of the application's list must also be the one that ends the
    // camera's.
    EXPECT_EQ(cameraListeners.back(), static_cast<core::CameraManagerListener*>(global));
    // The settings tell it as well: the delegate hears of a changed unit system.
    app->getSettings().setInMeters(!app->getSettings().getInMeters());
    EXPECT_EQ(said("inMetersChanged").size(), 1u);
}

TEST_F(Bridge, FramesRunAndOneIsDrawn) {
    runFrames(10);
    EXPECT_NE(drawFrame(), kUndrawn);
    // Ten run frames and one drawn frame give a count of 1: running a frame does not count as
    // drawing it.
    EXPECT_EQ(core->getFrameCount(), 1);
}

TEST_F(Bridge, TheSwitchToThePlanIsToldThenSettlesAfterItsSecond) {
    platform::ManualClock clock;
    // Declared after the clock, so the link ends while the clock it reads still exists.
    bindings::testing::ClockLink link(clock, app.get());
    app->activateEditionMode3D();
    // The first frame starts the camera's move at 600 ms, and the third comes at 1800 ms, 1200 ms
    // into a move of one second.
    for (int i = 0; i < 3; ++i) {
        clock.advance(std::chrono::milliseconds(600));
        runFrames(1);
    }
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    // Drops the messages of the way into 3D, so the counts below start with the switch to the
    // plan.
    log.clear();

    app->activateEditionMode2D();
    // Told by the call itself, before any frame has run.
    EXPECT_EQ(said("enterEditionModeState").size(), 1u);
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::eSwitchingToPlan);
    // The camera starts its second-long move at the next frame.
    runFrames(1);
    clock.advance(std::chrono::milliseconds(500));
    runFrames(1);
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::eSwitchingToPlan);
    // 500 ms into the move the state still had to be switching; 600 ms more make 1100 ms, past its
    // second.
    clock.advance(std::chrono::milliseconds(600));
    runFrames(1);
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    // The log is cumulative: one message for the start of the switch and one for its end.
    EXPECT_EQ(said("enterEditionModeState").size(), 2u);
}

TEST_F(Bridge, APlanOrientationWithinAThousandthOfADegreeChangesNothing) {
    // Sets the value the next two calls are measured against: 30.0005 is 0.0005 away and ignored,
    // 31 is a whole degree away and told.
    app->setPlanOrientation(30.0f);
    runFrames(1);
    log.clear();
    app->setPlanOrientation(30.0005f);
    // The whole log is tested, so an ignored change may not even ask for a repaint.
    EXPECT_TRUE(log.lines().empty());
    app->setPlanOrientation(31.0f);
    EXPECT_EQ(said("planOrientationChanged").size(), 1u);
    EXPECT_EQ(said("repaintRequested").size(), 1u);
}

TEST_F(Bridge, TheStoppedToolMachineReadsAsStopped) {
    core::ToolManager* tools = core::ToolManager::instance();
    ASSERT_NE(tools, nullptr);
    // Stopped in the core directly, so the wrapper has to read the machine's state and cannot rely
    // on a call made through itself.
    tools->toolMachine.stop();
    EXPECT_EQ(app->getCurrentTool(), bindings::kToolStopped);
}

TEST_F(Bridge, ACommandOfTheCoreMakesTheHistoryUndoableAndUndoEmptiesIt) {
    // The history must start empty, or the later change to undoable would prove nothing.
    ASSERT_FALSE(app->isUndoable());
    utilities::UndoCommandGroup* group = core->beginCommandGroup("Mark", false);
    ASSERT_NE(group, nullptr);
    // The group takes ownership of the command. The history gets its entry from the begin and end
    // pair around it.
    group->push(std::make_unique<Mark>());
    core->endCommandGroup();
    // Asks for at least one message, not exactly one, so a repeated notice does not fail the test.
    EXPECT_FALSE(said("isUndoableChanged").empty());
    EXPECT_TRUE(app->isUndoable());
    app->undo();
    // One group makes one step, so a single undo empties the history and leaves that step to redo.
    EXPECT_FALSE(app->isUndoable());
    EXPECT_TRUE(app->isRedoable());
}

TEST_F(Bridge, SettingsTellTheDelegateOnlyOfAChange) {
    // Starts from the present value, so the first set is a real change whatever the default is.
    const bool snap = app->getSnap();
    app->setSnap(!snap);
    EXPECT_EQ(said("snapChanged").size(), 1u);
    EXPECT_EQ(app->getSnap(), !snap);
    app->setSnap(!snap);
    // Still 1 in a log that was not cleared: setting the same value again added nothing.
    EXPECT_EQ(said("snapChanged").size(), 1u);
}

TEST_F(Bridge, TheVisitorModeAtItsValueTellsNobody) {
    app->setInVisitorMode(app->getInVisitorMode());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Bridge, ReadsOfTheToolsTheCameraAndTheName) {
    // The wrapper of the camera manager is one object, whoever asks.
    EXPECT_EQ(&app->getCameraManager(), &app->getCameraManager());
    // Addresses are compared: each call has to return the same wrapper, not an equal one.
    EXPECT_EQ(&app->getSettings(), &app->getSettings());
    EXPECT_EQ(app->getProductName(), "Tervane");
    // The order counts as well: cyan first, then yellow.
    EXPECT_EQ(app->preferedOverlayColors(),
              (std::vector<bindings::Rgb>{{0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}}));
}

TEST_F(Bridge, TheActivityChangesReachTheCoreAsItsDeviceStates) {
    // Pairs a member function of the bridge with the raw state number the core must hold after the
    // call.
    struct Case {
        void (bindings::Application::*change)();
        int state;
    };
    // The cases run in sequence on one application. Becoming active appears twice, so that 3 is
    // also reached from 2, and the background is entered straight from the active state.
    for (const Case& c : {Case{&bindings::Application::applicationDidBecomeActive, 3},
                          Case{&bindings::Application::applicationWillResignActive, 2},
                          Case{&bindings::Application::applicationDidBecomeActive, 3},
                          Case{&bindings::Application::applicationDidEnterBackground, 0}}) {
        (app.get()->*c.change)();
        EXPECT_EQ(core->applicationDeviceState, c.state);
    }
}

TEST_F(Bridge, ThePerspectiveCameraStateIsSetAndToldThroughTheBridge) {
    platform::ManualClock clock;
    bindings::testing::ClockLink link(clock, app.get());
    app->activateEditionMode3D();
    for (int i = 0; i < 3; ++i) {
        clock.advance(std::chrono::milliseconds(600));
        runFrames(1);
    }
    // Drops the messages of the switch to 3D, so that what is found below comes from the change to
    // the visit state.
    log.clear();
    app->setPerspectiveCameraState(bindings::PerspectiveCameraState::eVisit);
    // Again 1800 ms in three frames, enough for a move of a second that starts with the first of
    // them.
    for (int i = 0; i < 3; ++i) {
        clock.advance(std::chrono::milliseconds(600));
        runFrames(1);
    }
    EXPECT_EQ(app->getPerspectiveCameraState(), bindings::PerspectiveCameraState::eVisit);
    EXPECT_FALSE(said("perspectiveCameraStateChanged").empty());
}

TEST(BridgeBeforeStart, TheProductNameNeedsNoStartAndTheApplicationEndsCleanlyTwice) {
    // A plain test without the fixture, which would have started the core. The environment is set
    // up first and outlives the facade, which in turn outlives each application.
    velmora_test::IsolatedEnvironment isolated;
    bindings::PlatformSpecifications facade;
    // The second round shows that a process can make a core again after the first one has ended.
    for (int round = 0; round < 2; ++round) {
        bindings::Application app;
        EXPECT_EQ(app.getProductName(), "Tervane");
        // Constructing the wrapper is enough for the core's instance to exist.
        EXPECT_NE(core::Application::getInstance(), nullptr);
    }
    EXPECT_EQ(core::Application::getInstance(), nullptr);
}

// ---- The small wrappers ----

TEST_F(Bridge, TheSimulationSpeedIndexChoosesItsRateOnceAndTheCurrentDayTimeAsksNoFrame) {
    core::DayTimeManager* dayTime = core->getDayTimeManager();
    ASSERT_NE(dayTime, nullptr);
    bindings::DayTimeManager& wrapper = app->getDayTimeManager();
    struct Case {
        int index;
        float rate;
    };
    // Each index differs from the one before it, so each set has to apply its rate. The last
    // leaves index 2 current, which the check after the loop depends on.
    for (const Case& c : {Case{3, 2880.0f}, Case{7, 240.0f}, Case{2, 960.0f}}) {
        wrapper.setTimeSimulationSpeed(c.index);
        EXPECT_EQ(wrapper.getTimeSimulationSpeed(), c.index);
        EXPECT_FLOAT_EQ(dayTime->getSimulation().getSpeed(), c.rate) << c.index;
    }
    // The current index changes nothing, not even a rate set behind its back.
    dayTime->getSimulation().setSpeed(1.0f);
    // Index 2 is already current, so the rate of 1 put straight into the core must survive;
    // applying it again would bring back 960.
    wrapper.setTimeSimulationSpeed(2);
    EXPECT_FLOAT_EQ(dayTime->getSimulation().getSpeed(), 1.0f);

    runFrames(1);
    log.clear();
    // Writes back the value just read, which must not ask for a repaint; the frame and the clear
    // above removed earlier requests.
    wrapper.setDayTimeFactor(wrapper.getDayTimeFactor());
    EXPECT_TRUE(said("repaintRequested").empty());
    wrapper.setDayTimeFactor(0.25f);
    EXPECT_FLOAT_EQ(wrapper.getDayTimeFactor(), 0.25f);
}

// The table of the start, in English (the isolated environment sets no language).
TEST_F(Bridge, AKeyTranslatesThroughTheTableAndAMissingOneToItself) {
    EXPECT_EQ(bindings::Localizer::qsTr("LOADING_PROJECT_ERROR"), "This project could not be opened.");
    EXPECT_EQ(bindings::Localizer::qsTr("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
}

TEST_F(Bridge, TheHighQualityPresetTakesEveryShadowMapAndFourSamples) {
    // Fixes the limit by hand, so the count expected of the high preset is 2 whatever the registry
    // held before.
    engine3D::LightRegistry::getInstance().setMaxShadowMaps(2);
    app->getSettings().setGraphicalQuality(1);
    EXPECT_EQ(core->getSettings()->getMaxShadows(), 2);
    EXPECT_EQ(core->getSettings()->getMsaaSamples(), 4);
    // The low preset is checked after the high one, so its 0 shadows and 2 samples must replace
    // values already set.
    app->getSettings().setGraphicalQuality(0);
    EXPECT_EQ(core->getSettings()->getMaxShadows(), 0);
    EXPECT_EQ(core->getSettings()->getMsaaSamples(), 2);
}

TEST_F(Bridge, ASecondPlatformWrapperNeitherMakesNorEndsTheFacade) {
    platform::PlatformSpecifications* existing = platform::PlatformSpecifications::getInstance();
    ASSERT_NE(existing, nullptr);
    // The fixture's own wrapper made the facade, so any wrapper after it finds one in place.
    EXPECT_TRUE(facade->createdTheFacade());
    {
        // Kept in a scope of its own, so that it has ended when the instance is looked up again
        // below.
        bindings::PlatformSpecifications second;
        EXPECT_FALSE(second.createdTheFacade());
        EXPECT_EQ(CoreAccess::getCppObject(second), existing);
        EXPECT_EQ(second.getVersionName(), existing->getVersionName());
    }
    EXPECT_EQ(platform::PlatformSpecifications::getInstance(), existing);
    EXPECT_FALSE(app->getPlatformSpecifications().createdTheFacade());
}

TEST_F(Bridge, TheOnlineDatabaseIsInertAndKeepsOneRelay) {
    core::OnlineDatabase* database = core::OnlineDatabase::getInstance();
    ASSERT_NE(database, nullptr);
    // Counted before the first call for the wrapper, as the core's list may already hold other
    // listeners.
    const std::size_t before = database->listeners().size();
    bindings::OnlineDatabase& first = app->getOnlineDatabase();
    bindings::OnlineDatabase& second = app->getOnlineDatabase();
    EXPECT_EQ(&first, &second);
    // Two calls added one relay between them: the first made the wrapper and the second found it.
    EXPECT_EQ(database->listeners().size(), before + 1);
    EXPECT_FALSE(first.isAvailable());
    EXPECT_FALSE(first.updateInProgress());
    EXPECT_EQ(first.downloadProgression(), 0.0);
    EXPECT_TRUE(first.connectionOK());
    EXPECT_FALSE(first.mustUpdateDatas());

    // The relay hands the core's events to the delegate of the moment.
    bindings::testing::RecordingOnlineDatabaseDelegate screen(log, "launch");
    // A local registration, separate from the fixture's member of the same name; declared after
    // the delegate, it ends before it.
    bindings::DelegateRegistration registration = first.setDelegate(&screen);
    // The relay was added last, so it is at the back. Calling it directly plays the part of the
    // core sending an event.
    database->listeners().back()->updateInProgressChanged(false);
    EXPECT_EQ(log.lines().back(), "launch updateInProgressChanged");
}

// Each wrapper takes its relay out of the core's list when it ends (the core clears the
// entry and skips it): no relay outlives its wrapper to be called.
TEST_F(Bridge, AnOnlineDatabaseWrapperTakesItsRelayAwayWhenItEnds) {
    core::OnlineDatabase* database = core::OnlineDatabase::getInstance();
    ASSERT_NE(database, nullptr);
    // Counts just the entries still set: a cleared one stays in the core's list, so its plain size
    // would not come back down.
    auto live = [database]() {
        std::vector<core::OnlineDatabaseListener*> entries;
        for (core::OnlineDatabaseListener* entry : database->listeners())
            if (entry != nullptr) entries.push_back(entry);
        return entries;
    };
    const std::vector<core::OnlineDatabaseListener*> before = live();
    // A relay left behind would show in the next round as two more than before.
    for (int round = 0; round < 3; ++round) {
        // Made directly on the core's database and not through the application, so that the test
        // decides when it ends.
        bindings::OnlineDatabase wrapper(*database);
        EXPECT_EQ(live().size(), before.size() + 1);
    }
    // Compares the entries themselves in their order, so one listener lost and another gained
    // would not pass as equal.
    EXPECT_EQ(live(), before);
}

// The start opens a site: its building takes the defaults new walls get.
TEST_F(Bridge, TheWallDefaultsAreThoseOfTheCurrentBuilding) {
    arch::Architecture* building = core->getCurrentArchitecture();
    ASSERT_NE(building, nullptr);
    bindings::Architecture& walls = app->getArchitecture();
    EXPECT_EQ(&walls, &app->getArchitecture());
    walls.setDefaultWallHeight(3.1f);
    walls.setDefaultWallThickness(0.3f);
    // Read from the building first: a wrapper that merely remembered its own values would pass the
    // last two checks but not these.
    EXPECT_FLOAT_EQ(building->defaultHeight(), 3.1f);
    EXPECT_FLOAT_EQ(building->defaultWallThickness(), 0.3f);
    EXPECT_FLOAT_EQ(walls.getDefaultWallHeight(), 3.1f);
    EXPECT_FLOAT_EQ(walls.getDefaultWallThickness(), 0.3f);
}

} // namespace

namespace {

// The camera's switch to the 3D view runs a second on the engine's timers: a linked
// manual clock moves it, and the real clock is back once the link ends.
TEST_F(Bridge, AClockLinkDrivesTheCamerasTransitionThenGivesBackTheRealClock) {
    core::CameraManager* camera = core::CameraManager::getInstance();
    ASSERT_NE(camera, nullptr);
    {
        platform::ManualClock clock;
        clock.advance(std::chrono::hours(1));
        bindings::testing::ClockLink link(clock, app.get());
        app->activateEditionMode3D();
        // This frame starts the move; 500 ms later it must still be under way, and at 1100 ms it
        // must have ended.
        runFrames(1);
        EXPECT_EQ(camera->cameraState.get(), core::CameraState::PlanToPerspective);
        clock.advance(std::chrono::milliseconds(500));
        runFrames(1);
        EXPECT_EQ(camera->cameraState.get(), core::CameraState::PlanToPerspective);
        clock.advance(std::chrono::milliseconds(600));
        runFrames(1);
        EXPECT_EQ(camera->cameraState.get(), core::CameraState::Perspective);
        // Exact equality is possible because the manual clock stands still between the two reads.
        EXPECT_EQ(engine3D::Timer::now(), std::chrono::nanoseconds(clock.now().time_since_epoch()).count());
    }
    const std::int64_t steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    // The tolerance is one second in nanoseconds. The real clock moves on between the two reads,
    // so they cannot be asked to be equal.
    EXPECT_LT(std::llabs(engine3D::Timer::now() - steady), std::int64_t(1'000'000'000));
}

} // namespace
