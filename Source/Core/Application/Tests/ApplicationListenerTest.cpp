// The application object on its own (no scene): construction, the single instance, and
// the broadcast rule of its listener list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {
namespace {

using Log = std::vector<std::string>;

// The tests build an application without a scene, check its starting state and then drive its
// listener list. Recording listeners append to the one log of the fixture, so the order of calls
// across listeners can be compared as a list of lines. The environment and the facade are members
// and therefore exist before a test creates its application and outlive it. The list holds raw
// pointers to listeners on the test's stack; removing one only empties its slot, and the slots are
// erased when the outermost walk ends.
class ApplicationObject : public ::testing::Test {
protected:
    velmora_test::IsolatedEnvironment environment;
    velmora_test::RecordingFacade facade;
    std::vector<std::string> log;
};

TEST_F(ApplicationObject, ConstructionLogsTheSixStartLinesThroughTheTervaneLogger) {
    // Started before the application exists, because the lines are written while it is
    // constructed.
    platform::ScopedLogCapture capture;
    {
        core::Application application;
        EXPECT_EQ(core::Application::getInstance(), &application);
        ASSERT_NE(platform::Logger::getInstance(), nullptr);
        EXPECT_EQ(platform::Logger::getInstance()->getName(), "Tervane");

        Log infos;
        // Other sources may log while the application starts, so only entries from Application.cpp
        // are kept; the comparison then fixes both their text and their order.
        for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
            if (entry.file == "Application.cpp") infos.push_back(entry.text);
        EXPECT_EQ(infos, (Log{
                             "Version " + facade.getVersionName() + "-" + facade.getVersionCode(),
                             "Platform : \"" + facade.getPlatformName() + "\"",
                             "User path : \"" + facade.getUserPath() + "\"",
                             "Backup path : \"" + facade.getBackupPath() + "\"",
                             "Temp path : \"" + facade.getTempPath() + "\"",
                             "Platform type : " + facade.getDeviceTypeName(),
                         }));

        // The starting state.
        EXPECT_EQ(application.undoStack().index(), -1);
        EXPECT_EQ(application.editionModeState.get(), arch::eEditionModePlan);
        EXPECT_FALSE(application.isInVisitorMode());
        EXPECT_FALSE(application.hasCommandGroup());
        EXPECT_FALSE(application.isInitialized());
        EXPECT_EQ(application.applicationDeviceState, -1);
        EXPECT_EQ(application.wallCotationEditionValidity, 8);
        EXPECT_EQ(application.getProductName(), "Velmora 3D");
        EXPECT_EQ(application.productName(), "Velmora 3D");
        // Without a scene: no storey, no storey count, no area.
        EXPECT_EQ(application.currentStoreyIndex.get(), -1);
        EXPECT_EQ(application.storeyCount.get(), 0);
        EXPECT_EQ(application.indoorAreaSize.get(), 0.0f);
    }
    // The inner scope has ended and destroyed the application, which must clear its own instance
    // pointer and take the logger down with it.
    EXPECT_EQ(core::Application::getInstance(), nullptr);
    EXPECT_EQ(platform::Logger::getInstance(), nullptr);
}

TEST_F(ApplicationObject, BroadcastSkipsNullEntriesAndErasesThemAfterTheWalk) {
    core::Application application;
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    RecordingListener third("third", log);
    application.addListener(&first);
    application.addListener(nullptr);
    application.addListener(&second);
    application.addListener(&third);
    application.removeListener(&second);
    // Still four slots: first, null, null, third. Adding null is accepted, and removal empties a
    // slot instead of shortening the list.
    EXPECT_EQ(application.listeners().size(), 4u);

    application.requestRepaint();
    EXPECT_EQ(log, (Log{"first repaint 0", "third repaint 0"}));
    // The walk has ended, so both null slots are gone and the remaining listeners keep their
    // order.
    EXPECT_EQ(application.listeners(), (std::vector<core::ApplicationListener*>{&first, &third}));
}

// A listener that takes itself out and sends another notification during a walk: the
// nested walk must not erase entries under the outer one, which would skip a listener.
class LeavingListener : public core::ApplicationListener {
public:
    explicit LeavingListener(core::Application& application) : mApplication(application) {}
    void repaintRequested(int) override {
        // The slot is emptied before the nested notification goes out, so the nested walks already
        // pass over this listener.
        mApplication.removeListener(this);
        mApplication.notifyUndoRedoChanged();
    }

private:
    core::Application& mApplication;
};

TEST_F(ApplicationObject, ListenerLeavingDuringAWalkLetsEveryOtherListenerHearItOnce) {
    core::Application application;
    LeavingListener leaving(application);
    RecordingListener first("first", log);
    RecordingListener last("last", log);
    application.addListener(&first);
    application.addListener(&leaving);
    application.addListener(&last);

    application.requestRepaint();
    // The outer walk calls first, then the leaving listener, whose nested walks send 8 and 9 to
    // first and last; only then does the outer walk reach last. Had a nested walk erased the empty
    // slot, last would have moved from index 2 to 1 and the outer walk would have missed it.
    EXPECT_EQ(log, (Log{"first repaint 0", "first 8", "last 8", "first 9", "last 9", "last repaint 0"}));
    EXPECT_EQ(application.listeners(), (std::vector<core::ApplicationListener*>{&first, &last}));
}

TEST_F(ApplicationObject, ListenerRemovedDuringTheFrameIsSkippedAndGoneAfterIt) {
    core::Application application;
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    RecordingListener third("third", log);
    application.addListener(&first);
    application.addListener(&second);
    application.addListener(&third);
    // Runs inside the first listener's own update call and removes both the listener being called
    // and one the walk has yet to reach.
    first.onUpdate = [&] {
        application.removeListener(&first);
        application.removeListener(&second);
    };
    application.update(100.0f);
    // A frame may send other notifications as well, so only the update lines are compared.
    Log updates;
    for (const std::string& line : log)
        if (line.find(" update ") != std::string::npos) updates.push_back(line);
    EXPECT_EQ(updates, (Log{"first update 0 100", "third update 0 100"}));
    EXPECT_EQ(application.listeners(), (std::vector<core::ApplicationListener*>{&third}));
}

TEST_F(ApplicationObject, SlotsEightAndNineAreTwoWalks) {
    core::Application application;
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    application.addListener(&first);
    application.addListener(&second);
    application.notifyUndoRedoChanged();
    // Every listener hears 8 before any hears 9. A single walk making both calls would give first
    // 8, first 9, second 8, second 9.
    EXPECT_EQ(log, (Log{"first 8", "second 8", "first 9", "second 9"}));
}

TEST_F(ApplicationObject, ListenerOverridingNothingHearsEveryBroadcastWithoutEffect) {
    core::Application application;
    // An instance of the base class itself, so every notification ends in its default body; the
    // recorder beside it proves that the broadcasts were sent.
    core::ApplicationListener silent;
    RecordingListener recorder("recorder", log);
    application.addListener(&silent);
    application.addListener(&recorder);

    application.beginCommandGroup("silent", false);
    // One recorded command, so that the gesture is an undo step that undo and redo move over.
    struct Mark : utilities::UndoCommand {
        void undo() override {}
        void redo() override {}
    };
    // The command goes into the group returned for the nested gesture; the two calls that follow
    // close the nested group first and then the outer one.
    application.beginCommandGroup("nested", true)->push(std::make_unique<Mark>());
    application.endCommandGroup();
    application.endCommandGroup();
    application.undo();
    application.redo();
    application.discardLastCommand();
    application.requestRepaint();
    application.update(100.0f);

    EXPECT_EQ(application.listeners().size(), 2u);
    // Covers all the calls above together, so one notification more or fewer anywhere in the
    // sequence changes the number.
    EXPECT_EQ(log.size(), 23u);
    EXPECT_EQ(log.back(), "recorder update 0 100");
}

} // namespace
} // namespace application_test
