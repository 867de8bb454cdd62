// Opening a project from the projects screen, and a project file handed over to the
// application: what reaches the core, in which order, and what is presented.
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/NavigationController.h"

namespace projects::testing {
namespace {

using Strings = std::vector<std::string>;

class ProjectsScreenOpening : public ProjectsScreenTest {
protected:
    // What the window presents over the navigation stack, when anything.
    toolkit::ViewController* presented() const {
        return navigation ? navigation->presentedViewController() : nullptr;
    }

    // The core calls and what the screen did, as one sequence.
    void noteEditorAppearing() {
        if (!editorMade) return;
        editorMade->onWillAppear = [this] {
            calls.add(std::string("editor appears, banner ") +
                      (shell::loadingOverlay() ? "shown" : "hidden"));
        };
    }
};

TEST_F(ProjectsScreenOpening, AClickClosesOpensAndPresentsTheEditorInANavigationStack) {
    addProject("u1", "House", 2);
    addProject("u2", "Flat", 1);
    show();
    calls.clear();
    clearLog();
    toolkit::ViewController* given = nullptr;
    bool completed = false;
    // The registry makes the editor during the opening; note it as it appears.
    toolkit::ScreenRegistry::registerScreen(QStringLiteral("BuildViewController"), {}, [this] {
        auto* made = new editor::BuildViewController();
        editorMade = made;
        noteEditorAppearing();
        return made;
    });
    screen->openProject(app->tree.answers.projects[1], [&](toolkit::ViewController* editor) {
        calls.add(std::string("completion, banner ") + (shell::loadingOverlay() ? "shown" : "hidden"));
        given = editor;
        completed = true;
    });
    // The cross-dissolve runs its course.
    advance(1);
    EXPECT_EQ(calls.lines(), (Strings{"closeCurrentProject", "setCurrentProject u2",
                                      "editor appears, banner shown", "completion, banner hidden"}));
    ASSERT_TRUE(completed);
    EXPECT_EQ(given, editorMade.data());
    auto* stack = qobject_cast<toolkit::NavigationController*>(presented());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rootViewController(), editorMade.data());
    EXPECT_EQ(stack->modalPresentationStyle(), toolkit::PresentationStyle::FullScreen);
    EXPECT_EQ(stack->modalTransitionStyle(), toolkit::Transition::CrossDissolve);
    EXPECT_FALSE(log(QStringLiteral("present NavigationController"))
                     .filter(QStringLiteral("fullScreen crossDissolve animated"))
                     .isEmpty())
        << log().join('\n').toStdString();
}

TEST_F(ProjectsScreenOpening, AClickOnAProjectCellOpensIt) {
    addProject("u1", "House", 2);
    show();
    calls.clear();
    tapItem(0);
    EXPECT_EQ(callsMatching("setCurrentProject"), (Strings{"setCurrentProject u1"}));
    EXPECT_NE(presented(), nullptr);
}

// The editor is the only thing that may open: nothing registered, or another class under
// its name, and nothing is presented (the project has been opened all the same).
TEST_F(ProjectsScreenOpening, WithoutARegisteredEditorNothingIsPresented) {
    for (EditorRegistered what : {EditorRegistered::Nothing, EditorRegistered::OtherClass}) {
        SCOPED_TRACE(what == EditorRegistered::Nothing ? "nothing" : "other class");
        addProject("u1", "House", 2);
        show();
        registerEditor(what);
        calls.clear();
        bool completed = false;
        screen->openProject(app->tree.answers.projects[0],
                            [&](toolkit::ViewController*) { completed = true; });
        settle();
        EXPECT_EQ(calls.lines(), (Strings{"closeCurrentProject", "setCurrentProject u1"}));
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(shell::loadingOverlay(), nullptr);
        EXPECT_FALSE(completed);
    }
}

// The core refuses to open a project while a command group is open, and a package may
// not load: the editor used to open anyway, on no project or on another one.
TEST_F(ProjectsScreenOpening, AProjectTheCoreDoesNotOpenPresentsNoEditor) {
    addProject("u1", "House", 2);
    show();
    app->tree.answers.succeeds = false;
    calls.clear();
    bool completed = false;
    screen->openProject(app->tree.answers.projects[0], [&](toolkit::ViewController*) { completed = true; });
    settle();
    EXPECT_EQ(calls.lines(), (Strings{"closeCurrentProject", "setCurrentProject u1"}));
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_FALSE(completed);
}

// ---- A file handed over to the application

class ProjectsScreenPendingFile : public ProjectsScreenOpening {
protected:
    void handOver(const QString& path) {
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.pendingOpenedFileURL = QUrl::fromLocalFile(path);
        globals.hasPendingOpenedFile = true;
    }
    // The screen disappears under a full-screen screen and comes back.
    void coverAndUncover() {
        navigation->present(new toolkit::ViewController(), toolkit::PresentationStyle::FullScreen,
                            toolkit::Transition::None, false);
        settle();
        navigation->dismiss(false);
        settle();
    }
};

TEST_F(ProjectsScreenPendingFile, AHandedOverFileIsImportedListedAndOpenedInTheEditor) {
    addProject("u1", "House", 2);
    auto imported = bindings::testing::FakeProject::make("new", "Handed imported");
    app->opensOnImport = imported;
    handOver(QStringLiteral("/tmp/Handed.vmra"));
    show();
    advance(1);
    const Strings log = calls.lines();
    const auto at = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    const long import = at("importProject /tmp/Handed.vmra true true");
    ASSERT_LT(import, static_cast<long>(log.size())) << ::testing::PrintToString(log);
    // Listed again after the import.
    EXPECT_NE(std::find(log.begin() + import, log.end(), "getProjects  "), log.end());
    EXPECT_TRUE(callsMatching("presentFirstTips").empty());
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
    EXPECT_TRUE(callsMatching("closeCurrentProject").empty());
    auto* stack = qobject_cast<toolkit::NavigationController*>(presented());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<editor::BuildViewController*>(stack->rootViewController()), nullptr);
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
}

TEST_F(ProjectsScreenPendingFile, WithTheFlagClearedTheTipsStartInstead) {
    handOver(QStringLiteral("/tmp/Handed.vmra"));
    shell::AppGlobals::shared().hasPendingOpenedFile = false;
    show();
    EXPECT_TRUE(callsMatching("importProject").empty());
    EXPECT_EQ(callsMatching("presentFirstTips").size(), 1u);
    EXPECT_EQ(presented(), nullptr);
}

// A file the core refuses used to present the editor on whatever was current, and stayed
// parked: it was imported again at every appearance of the screen.
TEST_F(ProjectsScreenPendingFile, AFileTheCoreRefusesOpensNoEditorAndIsForgotten) {
    addProject("u1", "House", 2);
    app->tree.answers.currentProject = app->tree.answers.projects[0];
    handOver(QStringLiteral("/tmp/Broken.vmra"));
    show();
    EXPECT_EQ(callsMatching("importProject"), (Strings{"importProject /tmp/Broken.vmra true true"}));
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(shell::AppGlobals::shared().hasPendingOpenedFile);
    EXPECT_TRUE(shell::AppGlobals::shared().pendingOpenedFileURL.isEmpty());

    coverAndUncover();
    EXPECT_EQ(callsMatching("importProject").size(), 1u);
}

// The shared handler of a file handed over while the application runs: the screen lists
// again first, then the shell imports and opens.
TEST_F(ProjectsScreenPendingFile, TheImportNotificationListsAgainThenImports) {
    show();
    calls.clear();
    screen->handleDidProjectImported(
        {{QStringLiteral("url"), QUrl::fromLocalFile(QStringLiteral("/tmp/Later.vmra"))}});
    settle();
    ASSERT_GE(calls.lines().size(), 2u);
    EXPECT_EQ(calls.lines().front(), "getProjects  ");
    EXPECT_EQ(callsMatching("importProject"), (Strings{"importProject /tmp/Later.vmra true true"}));
}

} // namespace
} // namespace projects::testing
