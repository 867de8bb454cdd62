// The device's life-cycle states (what each change writes, uploads and tells), the cloud
// wait on suspension, and the unloading of the current project.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/CloudFacadeFake.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"

namespace application_test {
namespace {

using std::chrono::milliseconds;

// Drives the application through its device states with a fake cloud facade in place and checks
// the traces each change leaves. The fixture's log holds what listeners were told, the fake's call
// list holds events, refreshes, uploads and package writes in one order, and a counter holds the
// number of writes. All three run on through a test, so each check first clears a trace or marks
// its length, then makes the change, then compares. Later tests cover unloading, closing and tool
// switching on the same fixture, and the last one uses a full launch.
constexpr const char* kStateLine = "Application::setApplicationDeviceState";

// Slots 7, 32 and 39 as lines of the fixture's log ("7 3 2", "32", "39 true"); slot 18 with
// false as "18 false", or "18 false, building group" when the building still pointed at a
// group.
class StateListener : public core::ApplicationListener {
public:
    // Keeps a reference to the log, not a copy, so its lines interleave with those of the
    // fixture's other recorders; the log must outlive the listener.
    explicit StateListener(std::vector<std::string>& log) : mLog(log) {}
    void applicationDeviceStateChanged(int previous, int state) override {
        mLog.push_back("7 " + std::to_string(previous) + " " + std::to_string(state));
    }
    void memoryWarningReceived() override { mLog.push_back("32"); }
    void projectSavingAllowedChanged(core::Application* application, bool allowed) override {
        EXPECT_EQ(application, core::Application::getInstance());
        mLog.push_back(std::string("39 ") + (allowed ? "true" : "false"));
    }
    void hasCommandGroupChanged(core::Application* application, bool open) override {
        // The building's pointer is read at the moment of the call, so the logged line records an
        // order: a group announced as closed before the building let go of it reads "18 false,
        // building group". No building counts as no group.
        arch::Architecture* building = application->getCurrentArchitecture();
        // Openings are left out of the log; only closings appear.
        if (!open)
            mLog.push_back(building != nullptr && building->commandGroup() != nullptr
                               ? "18 false, building group"
                               : "18 false");
    }

private:
    std::vector<std::string>& mLog;
};

// Puts the fake in place of the fixture's facade for the length of a test and counts package
// writes. The fake belongs to whoever holds the facade; cloud only observes it.
class ApplicationDeviceStates : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for here before app and resources are used.
        if (IsSkipped() || HasFatalFailure()) return;
        auto made = std::make_unique<velmora_test::CloudFacadeFake>();
        // Taken before the move below, after which made is empty.
        cloud = made.get();
        replacedFacade = velmora_test::adoptAsFacade(resources->facade, std::move(made));
        states = std::make_unique<StateListener>(log);
        app->addListener(states.get());
        // Package writes also go in the fake's calls, to show their order against the upload.
        core::Project::setPackageFault([this](core::Project::PackageStep step) {
            // Only these two steps mark a beginning; the others are ignored. The counts of 1
            // expected in the tests rely on one write reporting just one of the two.
            const bool begun =
                step == core::Project::PackageStep::kCreate || step == core::Project::PackageStep::kCopy;
            if (begun) {
                ++writes;
                cloud->calls.push_back("write");
            }
            // False injects no fault, so the write goes ahead and is merely observed.
            return false;
        });
    }
    void TearDown() override {
        // The listener is taken off while it still exists, since the application holds it by plain
        // pointer.
        if (app) app->removeListener(states.get());
        ApplicationFixture::TearDown();
        // Cleared only after the base teardown, which still runs with the fake in place; the
        // facade it replaced is kept until then too.
        cloud = nullptr;
        replacedFacade.reset();
    }

    std::string lockPath() const { return platform::Logger::getInstance()->crashLockPath(); }
    bool lockExists() const { return platform::FileHelper::exists(lockPath()); }
    bool siteOpen() { return scene().architectureSiteManager()->site.get() != nullptr; }
    std::vector<std::string> stateLines() { return cloud->crashLogLines(kStateLine); }

    velmora_test::CloudFacadeFake* cloud = nullptr;
    std::unique_ptr<velmora_test::RecordingFacade> replacedFacade;
    std::unique_ptr<StateListener> states;
};

// The rows run in sequence on one application, each starting from the state the row before left.
// They can't be reordered or run alone: the second activation is "later" only because of the
// first.
TEST_F(ApplicationDeviceStates, EachChangeOfStateDoesWhatThatStateAsks) {
    // The lock of the process's start is gone, so its writing shows.
    ASSERT_FALSE(lockPath().empty());
    std::filesystem::remove(lockPath());
    struct Step {
        // 0 is suspended, 1 hidden, 2 inactive and 3 active, matching the names table in the loop.
        int state;
        bool told;      // crash-reporter line and slot 7
        bool refresh;   // projects refreshed from the cloud
        bool lockAfter; // the crash lock exists afterwards
        int writes;     // package writes during the change
        // Compared only when told is true.
        const char* slot7;
    };
    // The state before any change is -1, hence "7 -1 3" in the first row. Writing depends on the
    // state being left, not just on the one entered: 3 to 2 writes once, while 1 to 2 writes
    // nothing. The lock made by the second activation survives the change to 1 and goes with the
    // change to 2.
    const Step steps[] = {
        {3, true, false, false, 0, "7 -1 3"}, // the first activation: no refresh, no lock
        {3, false, false, false, 0, ""},      // the same state again: nothing at all
        {2, true, false, false, 1, "7 3 2"},  // from active: the project is written
        {3, true, true, true, 0, "7 2 3"},    // a later activation: refresh, lock written
        {1, true, false, true, 0, "7 3 1"},   // hidden: nothing more
        {2, true, false, false, 0, "7 1 2"},  // not from active: nothing written, lock removed
        {0, true, false, false, 0, "7 2 0"},  // nothing pending: nothing written
        {0, false, false, false, 0, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("state " + std::to_string(step.state));
        // Crash lines, log and write count only grow, so the row is judged by the difference from
        // these marks.
        const std::size_t lines = stateLines().size();
        const std::size_t from = log.size();
        const int written = writes;
        cloud->calls.clear();
        app->setApplicationDeviceState(step.state);
        EXPECT_EQ(app->applicationDeviceState, step.state);
        const std::vector<std::string> after = stateLines();
        if (step.told) {
            // Fatal, because back() below needs a line, and it must be the one this change added.
            ASSERT_EQ(after.size(), lines + 1);
            static const char* names[] = {"Suspended", "Hidden", "Inactive", "Active"};
            // For state 2 the line ends in '2(Inactive)'.
            EXPECT_EQ(after.back(), std::string(kStateLine) + " '" + std::to_string(step.state) + "(" +
                                        names[step.state] + ")'");
            // Only the last line is compared: other messages may come before slot 7 during the
            // change, but none after it.
            EXPECT_EQ(logSince(from).back(), step.slot7);
        } else {
            EXPECT_EQ(after.size(), lines);
            EXPECT_TRUE(logSince(from).empty());
        }
        const bool refreshed =
            std::find(cloud->calls.begin(), cloud->calls.end(), "refresh") != cloud->calls.end();
        EXPECT_EQ(refreshed, step.refresh);
        EXPECT_EQ(lockExists(), step.lockAfter);
        EXPECT_EQ(writes - written, step.writes);
    }
}

// The wait alternates a poll with 100 ms of waiting. An upload of 250 ms is polled at 0, 100, 200
// and 300 ms, and the fourth poll finds it done: 4 polls, 300 ms. One that takes no time is still
// seen only by the second poll, at 100 ms. One that never ends is given up after 50 polls and 50
// waits, which makes 5000 ms.
TEST_F(ApplicationDeviceStates, SuspensionUploadsTheProjectAndWaitsForItsCompletionOnTheQueue) {
    struct Case {
        const char* name;
        // No value means the upload never completes.
        std::optional<milliseconds> uploadTakes;
        int polls;
        milliseconds waited;
        bool completed;
    };
    const Case cases[] = {
        {"at once", milliseconds(0), 2, milliseconds(100), true},
        // Done between the third and the fourth poll: the completion posted on the queue
        // is run by the wait itself.
        {"in 250 ms", milliseconds(250), 4, milliseconds(300), true},
        {"never", std::nullopt, 50, milliseconds(5000), false},
    };
    app->setApplicationDeviceState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the active state writes the project, so that write falls here, before the calls
        // are cleared, and the list for the suspension holds none.
        app->setApplicationDeviceState(2);
        cloud->uploadTakes = c.uploadTakes;
        cloud->calls.clear();
        cloud->polls = 0;
        // The fake's clock is not set back between cases, so the wait is measured as a difference.
        const milliseconds start = cloud->elapsed();
        app->setApplicationDeviceState(0);
        // The whole list is compared, so it also fixes the order: the closing event is sent before
        // the upload starts.
        std::vector<std::string> expected = {"event Application_closed", "upload " + project->getUuid()};
        if (c.completed) expected.push_back("upload done");
        EXPECT_EQ(cloud->calls, expected);
        EXPECT_EQ(cloud->polls, c.polls);
        EXPECT_EQ(cloud->elapsed() - start, c.waited);
        // The completion of an upload given up on still arrives later.
        cloud->saving = false;
        app->setApplicationDeviceState(3);
    }
}

TEST_F(ApplicationDeviceStates, SuspensionWithoutAProjectOnlyTellsTheAnalytics) {
    // With no current project there is nothing to write or upload, so the wait is never entered
    // and no poll is made; slot 7 is still told.
    projects->currentProject.set(nullptr);
    app->setApplicationDeviceState(3);
    app->setApplicationDeviceState(0);
    EXPECT_EQ(cloud->calls, std::vector<std::string>{"event Application_closed"});
    EXPECT_EQ(cloud->polls, 0);
    EXPECT_EQ(log.back(), "7 3 0");
}

TEST_F(ApplicationDeviceStates, AnEditPendingOnSuspensionIsWrittenBeforeTheUpload) {
    struct Case {
        const char* name;
        bool throughInactive;
        std::vector<std::string> calls; // on the change to 0
    };
    const std::string upload = "upload " + project->getUuid();
    // The write has to come before the upload, or the upload would carry a package without the
    // edit. Through inactive, the change to 2 has already written it, before the calls are
    // cleared, and the suspension finds nothing pending.
    const Case cases[] = {
        {"straight from active", false, {"event Application_closed", "write", upload, "upload done"}},
        {"through inactive", true, {"event Application_closed", upload, "upload done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->setApplicationDeviceState(3);
        buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
        // Without a pending edit the cases would prove nothing about its writing.
        ASSERT_TRUE(app->toBeSaved);
        if (c.throughInactive) app->setApplicationDeviceState(2);
        cloud->calls.clear();
        app->setApplicationDeviceState(0);
        EXPECT_EQ(cloud->calls, c.calls);
        EXPECT_FALSE(app->toBeSaved);
    }
}

TEST_F(ApplicationDeviceStates, APendingSaveWaitsWhileSuspendedAndNoMomentWritesDuringALoad) {
    app->setApplicationDeviceState(3);
    app->setApplicationDeviceState(0);
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    // An update would be a moment for the pending save, but in state 0 it leaves both the package
    // and the mark alone.
    app->update(0.5f);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(app->toBeSaved);

    // From here each moment that could write is tried with the loading flag up: activation,
    // update, leaving the active state, suspension, unloading and closing.
    app->isLoadingProject = true;
    app->setApplicationDeviceState(3);
    app->update(0.5f);
    app->setApplicationDeviceState(2);
    app->setApplicationDeviceState(0);
    app->setApplicationDeviceState(3);
    app->unloadProject(true);
    app->closeProject();
    EXPECT_EQ(writes, 0);

    app->isLoadingProject = false;
    // The state is still 3 from the last change, so this is a real departure from active. The
    // single write shows that the flag alone held the earlier ones back.
    app->setApplicationDeviceState(2);
    EXPECT_EQ(writes, 1);
}

TEST_F(ApplicationDeviceStates, UnloadingEmptiesTheSceneAndTheHistoryThenTellsTheSavingRule) {
    struct Case {
        const char* name;
        int state;
        bool visitor;
        bool tutorial;
        int writes;
        // The tool current after the unload: 1, the selection tool, or 0 in visitor mode.
        int tool;
        const char* slot39;
    };
    const Case cases[] = {
        {"active", 3, false, false, 1, 1, "39 true"},
        {"visitor", 3, true, false, 1, 0, "39 true"},
        {"suspended", 0, false, false, 0, 1, "39 true"},
        {"tutorial", 3, false, true, 0, 1, "39 false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unload of the case before removed the site, so a new one is made and wired up again:
        // the tool manager has to listen to it and know its current storey before walls can be
        // built.
        if (!siteOpen()) {
            core::ArchitectureSite* created = scene().architectureSiteManager()->createSite();
            created->addListener(toolManager.get());
            toolManager->setCurrentStoreyNode(created->currentStoreyNode());
        }
        // Assigned directly, which avoids the writes, uploads and messages that a change through
        // setApplicationDeviceState brings.
        app->applicationDeviceState = c.state;
        app->isInVisitorModeProperty.set(c.visitor);
        project->setIsTutoProject(c.tutorial);
        buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
        buildWall({{0.0f, 2.0f}, {4.0f, 2.0f}});
        // Two walls and one undo leave a step on each side of the history, so the unload has both
        // an undo and a redo to drop.
        app->undo();
        ASSERT_TRUE(app->isUndoable());
        ASSERT_TRUE(app->isRedoable());
        // Browser 3 and tool 4 are neither of the values expected afterwards, so the return to the
        // defaults shows.
        toolManager->requestBrowser(3);
        toolManager->requestTool(4);
        // Counted from here, so nothing written while the case was being prepared is included.
        writes = 0;
        const std::size_t from = log.size();

        app->unloadProject(false);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(toolManager->currentBrowserIndex(), 0);
        EXPECT_EQ(toolManager->currentToolIndex(), c.tool);
        EXPECT_FALSE(siteOpen());
        // An index of -1 is the empty history.
        EXPECT_EQ(app->undoStack().index(), -1);
        EXPECT_FALSE(app->isUndoable());
        EXPECT_FALSE(app->isRedoable());
        // (A pending mark stays for the next write: " marked".)
        const std::string marked = app->toBeSaved ? " marked" : "";
        const std::vector<std::string> tail = {"listener 8" + marked, "listener 9" + marked, c.slot39};
        const std::vector<std::string> told = logSince(from);
        // Guards the end() - 3 below, whose 3 is the length of tail; the two must change together.
        ASSERT_GE(told.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(told.end() - 3, told.end()), tail);
    }
}

TEST_F(ApplicationDeviceStates, AGroupOpenAtUnloadIsDroppedWithoutUndoingNorClosing) {
    app->beginCommandGroup("gesture", false);
    arch::NodeList* list = storey().createNodeList();
    list->addNode(storey().createNode({0.0f, 0.0f}, 0));
    // A second level is opened inside the first, so the unload meets nested groups, with edits
    // made in both.
    app->beginCommandGroup("nested", true);
    list->addNode(storey().createNode({4.0f, 0.0f}, 0));
    ASSERT_TRUE(app->hasCommandGroup());
    const std::size_t from = log.size();

    // Captures from here on, so only warnings of the unload are looked at.
    platform::ScopedLogCapture capture;
    app->unloadProject(false);
    EXPECT_FALSE(app->hasCommandGroup());
    EXPECT_EQ(app->currentCommandGroup.get(), nullptr);
    EXPECT_FALSE(app->isUndoable());
    EXPECT_FALSE(app->isRedoable());
    // Not closed as an undo step by the site's teardown: no warning, nothing marked.
    EXPECT_FALSE(capture.contains(platform::kLogWarning, "A previous command group was not ended"));
    EXPECT_FALSE(app->toBeSaved);
    const std::vector<std::string> told = logSince(from);
    // The first closing told is the drop, with the building's pointer already cleared.
    const auto dropped = std::find_if(told.begin(), told.end(),
                                      [](const std::string& line) { return line.rfind("18 false", 0) == 0; });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(dropped, told.end());
    // The search went by prefix and would also have found "18 false, building group"; the full
    // comparison is what rules that out.
    EXPECT_EQ(*dropped, "18 false");

    // The next site edits through fresh groups.
    core::ArchitectureSite* created = scene().architectureSiteManager()->createSite();
    created->addListener(toolManager.get());
    toolManager->setCurrentStoreyNode(created->currentStoreyNode());
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    EXPECT_TRUE(app->isUndoable());
    app->undo();
    // One undo empties the storey, so the wall was a step of its own and nothing of the dropped
    // group came back with it.
    EXPECT_TRUE(storey().nodeLists().empty());
}

TEST_F(ApplicationDeviceStates, ClosingTheProjectWritesItThenUnloads) {
    app->setApplicationDeviceState(3);
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    projects->closeCurrentProject();
    // Unloading in the active state can write by itself, as the "active" case above shows; a count
    // of 1 means that closing and unloading together don't write twice.
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(siteOpen());
    EXPECT_FALSE(app->isUndoable());
    EXPECT_EQ(projects->getCurrentProject(), nullptr);
}

TEST_F(ApplicationDeviceStates, AMemoryWarningIsOnlyPassedOn) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    const std::size_t from = log.size();
    app->onMemoryWarning();
    // The whole log since the mark is compared, so nothing else was told; the checks after it show
    // that neither the site nor the history is given up to free memory.
    EXPECT_EQ(logSince(from), std::vector<std::string>{"32"});
    EXPECT_TRUE(siteOpen());
    EXPECT_TRUE(app->isUndoable());
}

// A tool that counts its resets: the tool manager resets the current tool on every
// request, and a request of the current tool leads to the selection tool.
class ResetCounter : public core::Tool {
public:
    using Tool::Tool;
    // Only counts; the base's reset is not called.
    void reset() override { ++resets; }
    int resets = 0;
};

TEST_F(ApplicationDeviceStates, TheDefaultToolIsRequestedOnlyWhenItIsNotTheCurrentOne) {
    struct Case {
        bool visitor;
        int current;
        int expected;
        int resets; // of the tool current before
    };
    // With tool 4 current outside visitor mode, the default 1 is requested: tool 4 is reset once
    // and 1 becomes current. With tool 1 already current, a needless request would lead back to 1
    // as well, so the index alone couldn't show it; the reset count of 0 does.
    const Case cases[] = {
        {false, 1, 1, 0}, {true, 0, 0, 0}, {false, 4, 1, 1}, {true, 1, 0, 1}, {false, 0, 1, 1},
    };
    // Holds the real tools while the counters stand in for them. The manager owns the counters,
    // and the raw pointers serve only to read their counts.
    std::vector<std::unique_ptr<core::Tool>> kept;
    std::vector<ResetCounter*> counters;
    for (int id = 0; id < core::ToolManager::kToolCount; ++id) {
        auto counter = std::make_unique<ResetCounter>(toolManager->context());
        counters.push_back(counter.get());
        kept.push_back(toolManager->replaceTool(id, std::move(counter)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + (c.visitor ? " visiting" : ""));
        // Set first: changing visitor mode switches to its default tool itself.
        app->isInVisitorModeProperty.set(c.visitor);
        // Through the selection tool: tool 0 leads only there.
        if (toolManager->currentToolIndex() != c.current && toolManager->currentToolIndex() != 1)
            toolManager->requestTool(1);
        // Skipped when the tool is already right, since requesting the current tool would switch
        // away from it.
        if (toolManager->currentToolIndex() != c.current) toolManager->requestTool(c.current);
        ASSERT_EQ(toolManager->currentToolIndex(), c.current);
        // Read after the tool is in place, because the requests that led there reset tools too.
        const int before = counters[static_cast<std::size_t>(c.current)]->resets;
        app->switchToDefaultTool();
        EXPECT_EQ(toolManager->currentToolIndex(), c.expected);
        EXPECT_EQ(counters[static_cast<std::size_t>(c.current)]->resets - before, c.resets);
    }
    // Gives the real tools back before the teardown. The counters handed back in exchange are
    // destroyed at once, so their raw pointers must not be used after this loop.
    for (int id = 0; id < core::ToolManager::kToolCount; ++id)
        toolManager->replaceTool(id, std::move(kept[static_cast<std::size_t>(id)]));
}

// The whole start, for what only it makes: the settings, written on leaving the active state.
class StartedApplicationDeviceStates
    : public application_test::LaunchedApplication<velmora_test::CloudFacadeFake> {
protected:
    void SetUp() override {
        LaunchedApplication::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
    }
    void TearDown() override {
        // The hook set in the test captures that test's locals by reference, so it is removed
        // before the teardown could trigger another write.
        core::Project::setPackageFault({});
        LaunchedApplication::TearDown();
    }
};

TEST_F(StartedApplicationDeviceStates, LeavingTheActiveStateWritesTheProjectThenTheSettingsAndDropsTheLock) {
    core::ProjectManager& projects = *app->getProjectManager();
    // The folder must exist before a package can be written into it.
    platform::FileHelper::mkPath(projects.getProjectsPath());
    const std::string path = projects.getProjectsPath() + "/House.vmra";
    projects.registerProject(path, std::make_unique<core::Project>());
    projects.currentProject.set(projects.getProjectByPath(path));
    const std::string settings = facade->getBackupPath() + core::Settings::kFileName;
    // Removed so that finding the file later proves that the change of state wrote it, not the
    // launch.
    std::filesystem::remove(settings);
    // The label records whether the settings file was already there when the package write began,
    // which turns the order of the two writes into a text that can be compared.
    core::Project::setPackageFault([&](core::Project::PackageStep step) {
        if (step == core::Project::PackageStep::kCreate || step == core::Project::PackageStep::kCopy)
            facade->calls.push_back(platform::FileHelper::exists(settings) ? "write after the settings"
                                                                           : "write");
        return false;
    });
    const std::string lock = platform::Logger::getInstance()->crashLockPath();

    app->setApplicationDeviceState(3);
    // A first activation writes no lock, so this one comes from the launch; it has to be there for
    // its removal to mean anything.
    ASSERT_TRUE(platform::FileHelper::exists(lock));
    app->setApplicationDeviceState(2);
    // The list is not cleared in this test, so a second write, or a refresh on the first
    // activation, would fail here as well.
    EXPECT_EQ(facade->calls, std::vector<std::string>{"write"});
    EXPECT_TRUE(platform::FileHelper::exists(settings));
    EXPECT_TRUE(platform::FileHelper::exists(path));
    EXPECT_FALSE(platform::FileHelper::exists(lock));

    app->setApplicationDeviceState(3);
    // This is a later activation, so it writes the lock again.
    EXPECT_TRUE(platform::FileHelper::exists(lock));
}

} // namespace
} // namespace application_test
