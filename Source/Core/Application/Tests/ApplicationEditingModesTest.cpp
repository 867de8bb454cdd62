// The application's editing services for the edition and visitor modes, the storeys and
// the tools and browsers, on the editing harness with the real tool manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Core/Application/Tests/ApplicationEditingTestSupport.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Vector4.h"

namespace application_test {
namespace {

using Heard = std::vector<std::string>;

// Adds two helpers to the heard application: one reaches a given tool whatever tool the previous
// step left current, the other reads the listener log from a remembered position. The tests take
// that position just before an action, so fixture setup and preparation don't show up in the
// comparison.
class ApplicationEditing : public HeardApplication {
protected:
    // The tool made current through the selection tool (from the idle tool only it leads on).
    void makeCurrent(int tool) {
        // Requesting the tool that is already current is not harmless: a tracer requested a second
        // time gives way to the selection tool. Leaving early keeps the helper idempotent.
        if (toolManager->currentToolIndex() == tool) return;
        if (toolManager->currentToolIndex() == 0) toolManager->requestTool(1);
        // From tool 0, makeCurrent(1) is finished by the request above, so this condition is false
        // and tool 1 isn't requested twice. makeCurrent(4) goes 0, 1, 4.
        if (toolManager->currentToolIndex() != tool) toolManager->requestTool(tool);
        // A fatal assertion in a void helper returns from the helper alone; the calling test
        // carries on with whatever tool is current.
        ASSERT_EQ(toolManager->currentToolIndex(), tool);
    }
    // The heard lines from `from` on, without the tool and browser changes.
    Heard heardSince(std::size_t from, bool keepToolLines = false) const {
        // `from` is a size of `heard` taken earlier. rfind with position 0 is a starts-with test,
        // so {"37 1", "5 1"} becomes {"5 1"}, while keepToolLines leaves both lines in.
        Heard out;
        for (std::size_t i = from; i < heard.size(); ++i)
            if (keepToolLines || (heard[i].rfind("37 ", 0) != 0 && heard[i].rfind("38 ", 0) != 0))
                out.push_back(heard[i]);
        return out;
    }
};

TEST_F(ApplicationEditing, EachEditionModeTellsClearsRecordsTheViewAndEndsItsTutorialStep) {
    // A finished step is told to the listeners only for a tutorial project, so without this flag
    // the "44" lines expected below would not appear.
    project->setIsTutoProject(true);
    struct Case {
        core::EEditionModeState mode;
        bool visitor;
        int step;
        int toolAfter; // tool 4 current before each change
        const char* cameraMode;
        Heard heard;
    };
    // Rows run in order on one application. A settled mode (3D or plan) brings back tool 1, while
    // a switching mode leaves tool 4 alone. "44 3 0" is step eGo3D finished with eSuccess; it is
    // expected when the settled mode matches the step in progress, and the switch towards that
    // mode doesn't finish the step yet.
    const Case cases[] = {
        {arch::eEditionModeSwitchingTo3D, false, core::eGo3D, 4, "3D", {"5 3"}},
        {arch::eEditionMode3D, false, core::eGo3D, 1, "3D", {"5 1", "44 3 0"}},
        {arch::eEditionModeSwitchingToPlan, false, core::eGo2D, 4, "2D", {"5 4"}},
        // Another step in progress: nothing finishes.
        {arch::eEditionModePlan, false, core::eGo3D, 1, "2D", {"5 0"}},
        {arch::eEditionMode3D, false, core::eGo2D, 1, "3D", {"5 1"}},
        {arch::eEditionModePlan, false, core::eGo2D, 1, "2D", {"5 0", "44 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        app->isInVisitorModeProperty.set(c.visitor);
        makeCurrent(4);
        app->beginTutorialStep(c.step);
        // Starts from the opposite camera mode, so the check at the end of the loop passes only if
        // the mode change itself wrote the value. The std::string makes this a comparison of text
        // rather than of pointers.
        project->setCameraMode(c.cameraMode == std::string("2D") ? "3D" : "2D");
        // A grey that differs from the expected opaque black in every component, so a clear colour
        // left untouched is noticed.
        scene().architectureScene()->setClearColor({0.5f, 0.5f, 0.5f, 0.5f});
        const std::size_t from = heard.size();
        app->editionModeState.set(c.mode);
        EXPECT_EQ(toolManager->currentToolIndex(), c.toolAfter);
        // The return to tool 1 in the settled modes would add a tool line of its own; heardSince
        // drops it here because the tool is checked separately above.
        EXPECT_EQ(heardSince(from), c.heard);
        EXPECT_EQ(scene().architectureScene()->getClearColor(),
                  (math::Vector4<float>{0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(project->getCameraMode(), c.cameraMode);
    }
}

TEST_F(ApplicationEditing, ASettledViewInVisitorModeLeavesTheIdleToolCurrent) {
    app->isInVisitorModeProperty.set(true);
    // Turning visitor mode on already makes tool 0 current. Moving to tool 1 first, here and
    // before the second mode, ensures the expected 0 comes from the mode change.
    makeCurrent(1);
    app->editionModeState.set(arch::eEditionMode3D);
    EXPECT_EQ(toolManager->currentToolIndex(), 0);
    makeCurrent(1);
    app->editionModeState.set(arch::eEditionModePlan);
    EXPECT_EQ(toolManager->currentToolIndex(), 0);
}

TEST_F(ApplicationEditing, TheViewIsWrittenToThePackageMetaData) {
    // Gives the project a package on disk; the rest of the test reads the meta data back from that
    // path.
    ASSERT_TRUE(projects->saveCurrentProjectAsVMRA());
    const std::string path = projects->getProjectPath(project);
    struct Case {
        core::EEditionModeState mode;
        const char* cameraMode;
    };
    // The expected value alternates 2D, 3D, 2D, 3D, so a mode change that failed to write would
    // leave the previous row's value in the package and fail its own row.
    for (const Case c :
         {Case{arch::eEditionModeSwitchingToPlan, "2D"}, Case{arch::eEditionModeSwitchingTo3D, "3D"},
          Case{arch::eEditionModePlan, "2D"}, Case{arch::eEditionMode3D, "3D"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        app->editionModeState.set(c.mode);
        // A second Project object loads from the file, which checks what was really stored and not
        // what the current project holds in memory.
        core::Project reread;
        ASSERT_TRUE(reread.loadMetaData(path));
        EXPECT_EQ(reread.getCameraMode(), c.cameraMode);
    }
}

TEST_F(ApplicationEditing, ToggleSwitchesOnlyFromASettledView) {
    struct Case {
        core::EEditionModeState from;
        core::EEditionModeState to;
    };
    // The two settled modes move to the switch towards the other view. In the last two rows `from`
    // equals `to`: a toggle during a switch neither reverses nor restarts it.
    const Case cases[] = {
        {arch::eEditionModePlan, arch::eEditionModeSwitchingTo3D},
        {arch::eEditionMode3D, arch::eEditionModeSwitchingToPlan},
        {arch::eEditionModeSwitchingTo3D, arch::eEditionModeSwitchingTo3D},
        {arch::eEditionModeSwitchingToPlan, arch::eEditionModeSwitchingToPlan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        app->editionModeState.set(c.from);
        app->toggleEditionMode();
        EXPECT_EQ(app->editionModeState.get(), c.to);
    }
}

TEST_F(ApplicationEditing, VisitorModeClosesTheBrowserAndSwitchesToItsDefaultTool) {
    toolManager->requestBrowser(3);
    ASSERT_EQ(toolManager->currentBrowserIndex(), 3);
    std::size_t from = heard.size();
    app->isInVisitorModeProperty.set(true);
    EXPECT_EQ(toolManager->currentBrowserIndex(), 0);
    EXPECT_EQ(toolManager->currentToolIndex(), 0);
    // The order is part of the check: the browser closes, then the tool changes, and slot 13 comes
    // last, so a listener told of visitor mode already finds the idle tool and no browser.
    EXPECT_EQ(heardSince(from, true), (Heard{"38 0", "37 0", "13"}));

    from = heard.size();
    app->isInVisitorModeProperty.set(false);
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    // Leaving visitor mode brings back tool 1 but not browser 3: there is no "38" line.
    EXPECT_EQ(heardSince(from, true), (Heard{"37 1", "13"}));
}

TEST_F(ApplicationEditing, StoreysUpAndDownFollowTheBuildingAndTellOnlyTheTutorial) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}}, 2.5f);
    // One wall 2.5 m high gives two levels, its foot at 0 and its top at 2.5; the steps up and
    // down move between these two.
    ASSERT_EQ(site().architecture()->storeyDescs().size(), 2u);
    ASSERT_EQ(app->getCurrentStoreyAltitude(), 0.0f);
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "ordinary project");
        project->setIsTutoProject(tutorial);
        const std::size_t from = heard.size();
        EXPECT_TRUE(app->changeCurrentStoreyUpper());
        EXPECT_FLOAT_EQ(app->getCurrentStoreyAltitude(), 2.5f);
        // Nothing above: no change, still true.
        EXPECT_TRUE(app->changeCurrentStoreyUpper());
        EXPECT_FLOAT_EQ(app->getCurrentStoreyAltitude(), 2.5f);
        app->changeCurrentStoreyLower();
        EXPECT_EQ(app->getCurrentStoreyAltitude(), 0.0f);
        app->changeCurrentStoreyLower();
        EXPECT_EQ(app->getCurrentStoreyAltitude(), 0.0f);
        // The tutorial is told once per request, not once per change: the second step up stays at
        // 2.5 and still gives "50", and the second step down stays at 0 and still gives "51". Each
        // pass ends at altitude 0, where the next one starts.
        EXPECT_EQ(heardSince(from), tutorial ? (Heard{"50", "50", "51", "51"}) : Heard{});
    }
}

TEST_F(ApplicationEditing, StoreyByIndexIgnoresAnIndexOutOfRange) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}}, 2.5f);
    struct Case {
        int index;
        float altitude;
    };
    // With two storeys the valid indexes are 0 and 1. Every index out of range follows a valid one
    // and expects that one's altitude: 2 and -1 keep the 2.5 set by 1, and 7 keeps the 0 set by 0.
    for (const Case c : {Case{1, 2.5f}, Case{2, 2.5f}, Case{-1, 2.5f}, Case{0, 0.0f}, Case{7, 0.0f}}) {
        SCOPED_TRACE(c.index);
        app->setCurrentStoreyByIndex(c.index);
        EXPECT_FLOAT_EQ(app->getCurrentStoreyAltitude(), c.altitude);
    }
    // With the site closed there is no architecture to walk through: the altitude reads 0, and a
    // step up still answers true.
    scene().architectureSiteManager()->closeSite();
    app->setCurrentStoreyByIndex(0);
    EXPECT_EQ(app->getCurrentStoreyAltitude(), 0.0f);
    EXPECT_TRUE(app->changeCurrentStoreyUpper());
    EXPECT_EQ(app->getCurrentArchitecture(), nullptr);
}

TEST_F(ApplicationEditing, ToolAndBrowserRequestsReachTheToolManager) {
    // A tracer requested twice is a tracer's button pressed twice: the selection tool
    // comes back; only the "if different" request leaves the tracer.
    makeCurrent(4);
    app->switchCurrentTool(4);
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    makeCurrent(4);
    core::EditorHost& editor = *app;
    editor.switchToolIfDifferent(4);
    EXPECT_EQ(toolManager->currentToolIndex(), 4);
    editor.switchToolIfDifferent(2);
    EXPECT_EQ(toolManager->currentToolIndex(), 2);

    // The open browser requested again closes; the switch reopens it, the reset keeps it.
    struct Case {
        const char* name;
        int open;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // application is passed in as an argument.
        void (*request)(core::Application&, int);
        int requested;
        int after;
    };
    const Case cases[] = {
        {"switch to the open one", 3, [](core::Application& a, int b) { a.switchCurrentBrowser(b); }, 3, 3},
        {"switch to another", 3, [](core::Application& a, int b) { a.switchCurrentBrowser(b); }, 2, 2},
        {"switch to none", 3, [](core::Application& a, int b) { a.switchCurrentBrowser(b); }, 0, 0},
        {"reset to the open one", 3, [](core::Application& a, int b) { a.resetBrowser(b); }, 3, 3},
        {"reset to another", 3, [](core::Application& a, int b) { a.resetBrowser(b); }, 1, 1},
        {"reset from none", 0, [](core::Application& a, int b) { a.resetBrowser(b); }, 2, 2},
        {"the face's if-different", 2,
         [](core::Application& a, int b) { static_cast<core::EditorHost&>(a).switchBrowserIfDifferent(b); },
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows inherit the browser the previous row left open. The request is skipped when the
        // wanted one is already open, since asking again would close it; a second attempt follows
        // if the first did not get there, and the assertion stops the test if neither did.
        if (toolManager->currentBrowserIndex() != c.open) toolManager->requestBrowser(c.open);
        if (toolManager->currentBrowserIndex() != c.open) toolManager->requestBrowser(c.open);
        ASSERT_EQ(toolManager->currentBrowserIndex(), c.open);
        c.request(*app, c.requested);
        EXPECT_EQ(toolManager->currentBrowserIndex(), c.after);
    }

    // The project manager's reset closes the browser.
    static_cast<core::ProjectHost&>(*app).resetBrowser();
    // The last row left browser 2 open, so the 0 here is the work of this reset.
    EXPECT_EQ(toolManager->currentBrowserIndex(), 0);
}

TEST_F(ApplicationEditing, TheToolManagersSwitchesAreToldToTheListeners) {
    std::size_t from = heard.size();
    toolManager->requestTool(4);
    toolManager->requestBrowser(2);
    // Opening a browser while tool 4 is current first returns to tool 1, and the tool line is told
    // before the browser line.
    EXPECT_EQ(heardSince(from, true), (Heard{"37 4", "37 1", "38 2"}));
}

} // namespace
} // namespace application_test
