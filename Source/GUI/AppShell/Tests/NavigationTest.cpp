// Moving between the main screens, read from the presentation log: what each opening
// operation shows and how, what it refuses, the closing operations, the loading banner
// around the presentations, and the handler of a project handed over by another
// application.
#include <gtest/gtest.h>

#include <functional>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Controls/LoadingBanner.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/Tests/NavigationFixture.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace navigation_test {

using shell::testing::NamedStandIn;
using shell::testing::NavigationTest;
using shell::testing::Registered;
using shell::testing::Targets;
using toolkit::NavigationController;
using toolkit::ViewController;

// One row of the table below: an operation, the log line it must produce and the screen it must
// make. A row with neither flag set presents the bare screen.
struct Opening {
    const char* name;
    std::function<void(ViewController&)> open;
    // The presentation or push line, the caller being "Home" in the stack "HomeStack".
    QString line;
    // The screen made (for a push, the one on top of the stack).
    QString made;
    // Presented as the root of a new navigation stack.
    bool wrapped = false;
    // Says where the test looks for the screen: on top of the existing stack, or as what the stack
    // presents.
    bool pushed = false;
};

// The caller is Home, yet the modal rows expect "on HomeStack", because the presentation lands on
// the navigation stack around the caller. The stacks made for wrapped rows carry no test name and
// are expected as plain NavigationController, so the screen inside has to be checked separately
// through `made`.
const std::vector<Opening>& openings() {
    static const std::vector<Opening> table{
        {"presentSignViewController", shell::presentSignViewController,
         "present NavigationController on HomeStack fullScreen crossDissolve animated", "Sign", true},
        {"presentSignIn", shell::presentSignIn,
         "present NavigationController on HomeStack fullScreen crossDissolve animated", "Sign", true},
        {"pushSignViewController", shell::pushSignViewController, "push Sign on HomeStack", "Sign", false,
         true},
        {"pushSettingsScreen", shell::pushSettingsScreen, "push Settings on HomeStack", "Settings", false,
         true},
        {"settingsButtonTouched", shell::settingsButtonTouched, "push Settings on HomeStack", "Settings",
         false, true},
        {"presentQuantities", shell::presentQuantities,
         "present NavigationController on HomeStack sheet none animated", "Quantities", true},
        {"presentMetreViewController", shell::presentMetreViewController,
         "present NavigationController on HomeStack sheet none animated", "Quantities", true},
        {"presentARView", shell::presentARView, "present AR on HomeStack fullScreen crossDissolve animated",
         "AR"},
        {"presentARViewController", shell::presentARViewController,
         "present AR on HomeStack fullScreen crossDissolve animated", "AR"},
        {"presentEditorAfterImport", [](ViewController&) { shell::presentEditorAfterImport(); },
         "present Editor on HomeStack fullScreen crossDissolve animated", "Editor"},
    };
    return table;
}

// Ten operations in three modes give thirty rounds, each with a fresh window. The live count is
// static, so a round that left a screen behind would also upset the count in the next one.
TEST_F(NavigationTest, EachOpeningShowsItsScreenOnlyWhenItIsOfTheRequiredClass) {
    for (const Opening& opening : openings()) {
        for (Registered mode : {Registered::RightClass, Registered::Nothing, Registered::OtherClass}) {
            SCOPED_TRACE(std::string(opening.name) + " mode " + std::to_string(static_cast<int>(mode)));
            Targets::mode = mode;
            openHome();
            // openHome makes a new stack each time, so the name has to be set again before the
            // operation is logged.
            navigation->setObjectName(QStringLiteral("HomeStack"));
            opening.open(*home);
            finish();
            // Both kinds are joined so that a push where a presentation is expected, or one next
            // to the other, fails the comparison too.
            const QStringList shown = log(QStringLiteral("present")) + log(QStringLiteral("push"));
            // In OtherClass mode the factory raises the count from 1 to 2, and the refusal must
            // bring it back to Home alone. In Nothing mode it stays at 1 throughout.
            if (mode != Registered::RightClass) {
                EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
                // The screen of another class was made and dropped.
                EXPECT_EQ(NamedStandIn::alive, 1);
                clearWindows();
                continue;
            }
            EXPECT_EQ(shown, QStringList{opening.line});
            ViewController* made = nullptr;
            if (opening.pushed) {
                made = navigation->topViewController();
                ASSERT_NE(made, nullptr);
                // A pushed screen is given the modal styles as well, although the push line shows
                // no sign of them.
                EXPECT_EQ(made->modalPresentationStyle(), toolkit::PresentationStyle::FullScreen);
                EXPECT_EQ(made->modalTransitionStyle(), toolkit::Transition::CrossDissolve);
            } else {
                ViewController* presented = navigation->presentedViewController();
                ASSERT_NE(presented, nullptr);
                // The cast tells a new stack from a bare screen: Sign and Quantities arrive inside
                // one, AR and Editor do not. The screen to check is then the root of that stack or
                // the presented controller itself.
                auto* stack = qobject_cast<NavigationController*>(presented);
                EXPECT_EQ(stack != nullptr, opening.wrapped);
                made = stack ? stack->rootViewController() : presented;
                ASSERT_NE(made, nullptr);
                // Holds only because finish has run the transition to its end.
                EXPECT_TRUE(made->isAppeared());
            }
            EXPECT_EQ(made->objectName(), opening.made);
            clearWindows();
        }
    }
}

// Both classes are called SignViewController and differ in namespace alone, so a comparison of
// short names would accept the stub. A null screen, which a factory may return, counts as a
// mismatch and not as an error.
TEST_F(NavigationTest, TheClassIsComparedWithItsNamespace) {
    stub::SignViewController sameShortName;
    community::SignViewController right;
    EXPECT_FALSE(shell::isOfClass(&sameShortName, shell::kSignScreen.className));
    EXPECT_TRUE(shell::isOfClass(&right, shell::kSignScreen.className));
    EXPECT_FALSE(shell::isOfClass(nullptr, shell::kSignScreen.className));
}

TEST_F(NavigationTest, APushWithoutANavigationStackShowsNothing) {
    // This root sits directly in the window, so there is no stack above it to push on. openHome is
    // not used here, and `home` and `navigation` stay null.
    auto* root = new NamedStandIn(QStringLiteral("Root"));
    window(QSize(375, 667), root);
    settle();
    clearLog();
    for (auto push :
         {shell::pushSignViewController, shell::pushSettingsScreen, shell::settingsButtonTouched}) {
        push(*root);
        finish();
    }
    EXPECT_TRUE(log(QStringLiteral("push")).isEmpty());
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
    // Root is the one screen left: whatever the three calls may have made has gone again.
    EXPECT_EQ(NamedStandIn::alive, 1);
}

// The editor saves when it disappears; a sheet leaves it on screen, so it must not.
TEST_F(NavigationTest, OnlyTheFullScreenOpeningsRunTheCallersDisappearHooks) {
    // `disappears` is the expectation for both hooks of the caller, the one before and the one
    // after the transition.
    struct Case {
        const char* name;
        void (*open)(ViewController&);
        bool disappears;
    };
    const Case cases[] = {{"presentARView", shell::presentARView, true},
                          {"presentSignViewController", shell::presentSignViewController, true},
                          {"presentQuantities", shell::presentQuantities, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* editor = new NamedStandIn(QStringLiteral("Editor"));
        window(QSize(375, 667), editor);
        settle();
        clearLog();
        c.open(*editor);
        finish();
        // Checked after finish, so a missing line means that the hook did not run, not that it was
        // still to come.
        EXPECT_EQ(log().contains(QStringLiteral("Editor.viewWillDisappear")), c.disappears);
        EXPECT_EQ(log().contains(QStringLiteral("Editor.viewDidDisappear")), c.disappears);
        clearWindows();
    }
}

TEST_F(NavigationTest, TheQuantitiesCloseWithEscAndTakeTheBannerAwayWhenShown) {
    openHome();
    // A dismissal under way holds the presentation back: the banner stays until it is done.
    home->present(new NamedStandIn(QStringLiteral("Leaving")), toolkit::PresentationStyle::FullScreen,
                  toolkit::Transition::CrossDissolve, false);
    settle();
    // The animated dismissal is still running when the quantities are asked for below, which makes
    // their presentation wait.
    home->dismiss(true);
    shell::showLoadingBanner(*home, Qt::transparent, 25);
    shell::presentQuantities(*home);
    EXPECT_NE(shell::loadingOverlay(), nullptr);
    // One transition time is enough for both steps: it ends the dismissal, and the waiting sheet,
    // which has no transition of its own, is then shown and completes. Its completion is what
    // removes the banner.
    advance(toolkit::Presenter::kTransitionDuration);
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_TRUE(log().contains(QStringLiteral("completion present NavigationController")));
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    // A modal value of true would hold the sheet against the Esc key pressed next.
    EXPECT_FALSE(navigation->presentedViewController()->isModalInPresentation());

    toolkit::testing::key(&hostWindow(), Qt::Key_Escape);
    advance(toolkit::Presenter::kTransitionDuration);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // Leaving and Quantities are both gone and Home remains.
    EXPECT_EQ(NamedStandIn::alive, 1);
}

TEST_F(NavigationTest, TheARViewFindsTheExportMadeAndTheBannerGoesAsItStartsToShow) {
    openHome();
    bool exportedBeforeLoading = false;
    // Looks at the core's calls at the moment the AR screen loads. The comparison is with the
    // whole list, so the export must have been made by then, once, and with no other core call
    // before it. The hook refers to locals of this test; TearDown drops it before the screens go.
    NamedStandIn::onLoad = [&](const QString& name) {
        if (name == QStringLiteral("AR"))
            exportedBeforeLoading = calls.lines() == std::vector<std::string>{"export3DSceneForAR"};
    };
    shell::showLoadingBanner(*home, Qt::transparent, 25);
    shell::presentARView(*home);
    // The transition is still running while the banner has already gone. The quantities differ:
    // there the banner stays until the presentation completes.
    EXPECT_TRUE(hostWindow().presenter().isTransitioning());
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    finish();
    EXPECT_TRUE(exportedBeforeLoading);

    // No view to show: no export either.
    clearWindows();
    // Forgets the export of the first half, so that the last check covers the refused screens
    // alone.
    calls.clear();
    // The export must depend on having a screen of the right class, so neither a null screen nor
    // one of another class may cause it.
    for (Registered mode : {Registered::Nothing, Registered::OtherClass}) {
        Targets::mode = mode;
        openHome();
        shell::presentARView(*home);
        finish();
        clearWindows();
    }
    EXPECT_TRUE(calls.lines().empty());
}

TEST_F(NavigationTest, TheEditorAfterAnImportComesOverTheTopMostScreenUnderTheBanner) {
    openHome();
    // Presented over Home, the sheet becomes the top-most screen. presentEditorAfterImport takes
    // no caller and has to find it by itself, hence "on Sheet" in the expected line.
    auto* sheet = new NamedStandIn(QStringLiteral("Sheet"));
    home->present(sheet, toolkit::PresentationStyle::OverCurrentContext, toolkit::Transition::None, false);
    settle();
    clearLog();

    shell::presentEditorAfterImport();
    EXPECT_EQ(log(QStringLiteral("present")),
              QStringList{QStringLiteral("present Editor on Sheet fullScreen crossDissolve animated")});
    // Read before the clock advances, while the transition is under way and the banner is still
    // up.
    QWidget* overlay = shell::loadingOverlay();
    ASSERT_NE(overlay, nullptr);
    // Clear, with the banner's centre 25 points above the bottom.
    const QImage picture = toolkit::testing::picture(overlay);
    EXPECT_EQ(toolkit::testing::colorAt(picture, QPointF(10, 10)).alpha(), 0);
    auto* banner = overlay->findChild<shell::LoadingBanner*>();
    ASSERT_NE(banner, nullptr);
    // QRect::center rounds down: for a banner 50 high it gives 24, one short of the middle at 25,
    // and the 1 makes up for that. In an overlay 667 high the centre belongs at 642.
    EXPECT_EQ(banner->mapTo(overlay, banner->rect().center()).y() + 1, overlay->height() - 25);

    // The editor's presentation ends here, and the banner must go with it.
    advance(toolkit::Presenter::kTransitionDuration);
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_TRUE(log().contains(QStringLiteral("Editor.viewDidAppear")));
}

TEST_F(NavigationTest, NoEditorOpensOverAnOpenEditorNorWithoutAWindow) {
    // SetUp opens no window, so there is nothing to present on yet, and no editor may be left
    // alive from the attempt.
    shell::presentEditorAfterImport();
    EXPECT_EQ(NamedStandIn::alive, 0);

    openHome();
    // Home plays the open editor; what matters is that the pointer is set, not the class of the
    // screen.
    shell::AppGlobals::shared().currentBuildViewController = home;
    shell::presentEditorAfterImport();
    finish();
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
    // The refusal must come without a banner left behind, as no presentation would follow to take
    // it away.
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_EQ(NamedStandIn::alive, 1);
}

// ---- The handed-over project

class HandedOverProject : public NavigationTest {
protected:
    // The base SetUp has to come first: it makes the core that importOpens and setCurrent write to
    // through `app`, and the globals openHome runs over.
    void SetUp() override {
        NavigationTest::SetUp();
        openHome();
        navigation->setObjectName(QStringLiteral("HomeStack"));
    }

    // The core's current project becomes `uuid` at the next import, or stays as it is.
    void importOpens(const std::string& uuid) {
        app->opensOnImport = bindings::testing::FakeProject::make(uuid, "Imported");
    }
    // Sets the project open before the import. Together with importOpens it decides the outcome:
    // "old" then "new" is a successful import, "old" with no importOpens is one that opened
    // nothing.
    void setCurrent(const std::string& uuid) {
        current = bindings::testing::FakeProject::make(uuid, "Current");
        app->projectManager.answers.currentProject = current->project();
    }
    // Calls the handler directly with Home as the caller, then lets a presentation it started run
    // out.
    void handOver(const QVariantMap& info) {
        shell::handleDidProjectImported(*home, info);
        finish();
    }
    // Picks the lines that begin with "import" from the core's calls; rfind with position 0
    // matches at the start of a line only. Other calls the handler makes to the core therefore do
    // not disturb the count.
    std::vector<std::string> imports() {
        std::vector<std::string> found;
        for (const std::string& line : calls.lines())
            if (line.rfind("import", 0) == 0) found.push_back(line);
        return found;
    }

    // Holds the fake made by setCurrent for as long as the test runs.
    std::shared_ptr<bindings::testing::FakeProject> current;
};

TEST_F(HandedOverProject, AnythingButALocalFileUnderUrlIsIgnored) {
    // Were one of these imported after all, it would open a project, and the editor would show up
    // in the log as well.
    importOpens("new");
    const QString url = QStringLiteral("url");
    // Each case fails at a different step: no entry, the wrong key, a string where a QUrl is
    // required, a URL that is not a local file, and an empty URL. The string would name a local
    // file if it were parsed, so it is the type of the value that decides.
    const std::pair<const char*, QVariantMap> cases[] = {
        {"no information", {}},
        {"no url", {{QStringLiteral("file"), QUrl::fromLocalFile(QStringLiteral("/p/a.vmra"))}}},
        {"text, not a URL", {{url, QStringLiteral("file:///p/a.vmra")}}},
        {"a web address", {{url, QUrl(QStringLiteral("https://example.org/a.vmra"))}}},
        {"an empty URL", {{url, QUrl()}}},
    };
    // Nothing is cleared between the rounds, because each must leave the calls, the log and the
    // alerts empty.
    for (const auto& [name, info] : cases) {
        SCOPED_TRACE(name);
        handOver(info);
        EXPECT_TRUE(imports().empty());
        EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
        EXPECT_TRUE(alerts().alerts().isEmpty());
    }
}

TEST_F(HandedOverProject, ALocalFileIsImportedOnceAndOpensTheEditor) {
    // The current project goes from "old" to "new" during the import, which is how the handler can
    // tell that something was opened.
    setCurrent("old");
    importOpens("new");
    handOver({{QStringLiteral("url"), QUrl::fromLocalFile(QStringLiteral("/tmp/in box/a.vmra"))}});
    // The space arrives as a space: the core gets a file path, not an encoded URL. The two flags
    // ask for the imported suffix and for the project to be opened.
    EXPECT_EQ(imports(), std::vector<std::string>{"importProject /tmp/in box/a.vmra true true"});
    EXPECT_EQ(log(QStringLiteral("present")),
              QStringList{QStringLiteral("present Editor on HomeStack fullScreen crossDissolve animated")});
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(HandedOverProject, WithAnEditorOpenTheProjectIsImportedAndNothingShows) {
    importOpens("new");
    // An open editor stops the presentation but not the import, so the project is still added.
    shell::AppGlobals::shared().currentBuildViewController = home;
    handOver({{QStringLiteral("url"), QUrl::fromLocalFile(QStringLiteral("/p/a.vmra"))}});
    EXPECT_EQ(imports().size(), 1u);
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
}

// A package the core refused opened an editor on the project open before, or none, and
// nobody heard of the failure.
TEST_F(HandedOverProject, AnImportThatOpensNothingNewShowsTheErrorAndNoEditor) {
    // Two ways to open nothing: "old" is current before and after, or there is no project at
    // either time. Testing just for a current project would take the first for a success.
    for (bool hadProject : {true, false}) {
        SCOPED_TRACE(hadProject ? "a project was open" : "no project was open");
        alerts().clear();
        clearLog();
        // Without a project set here the import leaves the current one alone. Both answers are
        // reset because the previous round may have set them.
        app->opensOnImport.reset();
        app->projectManager.answers.currentProject.reset();
        if (hadProject) setCurrent("old");
        handOver({{QStringLiteral("url"), QUrl::fromLocalFile(QStringLiteral("/p/broken.vmra"))}});
        // Stops the test here if there is no alert, since the checks below read the last one.
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().last()->title, "Error");
        EXPECT_EQ(alerts().last()->message, "This project could not be opened.");
        EXPECT_FALSE(
            log(QStringLiteral("present"))
                .contains(QStringLiteral("present Editor on HomeStack fullScreen crossDissolve animated")));
        // Answers the alert so that the next round does not start with it still showing.
        alerts().press(QStringLiteral("Done"));
        finish();
    }
}

// ---- Closing

TEST_F(NavigationTest, ClosingOperations) {
    openHome();
    auto* field = new toolkit::TextField(home->view());
    field->show();
    field->setFocus();
    // A widget gets the keyboard focus only in an active window, so the window is activated before
    // the focus is checked.
    hostWindow().activateWindow();
    ASSERT_TRUE(field->hasFocus() || QApplication::focusWidget() == field);
    shell::dismissKeyboard(*home);
    EXPECT_FALSE(field->hasFocus());

    // dismissController: what the screen presents, else the screen itself.
    auto* first = new NamedStandIn(QStringLiteral("First"));
    home->present(first, false);
    auto* second = new NamedStandIn(QStringLiteral("Second"));
    first->present(second, false);
    settle();
    // A QPointer turns null when its object is deleted, so it shows that the screen was destroyed
    // and not merely taken off the window.
    QPointer<NamedStandIn> secondAlive(second);
    // Second presents nothing, so it is closed itself, and First below it stays.
    shell::dismissController(*second);
    finish();
    EXPECT_TRUE(secondAlive.isNull());
    // Home made the call, but the stack around it counts as the presenter, so First is looked up
    // there.
    EXPECT_EQ(navigation->presentedViewController(), first);

    // dismissAllControllers: the presenter of the screen closes everything it presents.
    second = new NamedStandIn(QStringLiteral("Second"));
    first->present(second, false);
    settle();
    // Second was presented by First, so First closes what it presents and remains on screen
    // itself.
    shell::dismissAllControllers(*second);
    finish();
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->presentedViewController(), first);
    // The same call one level down: the presenter of First is the stack, which is left presenting
    // nothing.
    shell::dismissAllControllers(*first);
    finish();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // Nothing presented the root: nothing happens.
    clearLog();
    // Home is the root of the stack and has no presenter to ask; the call must end without a
    // dismissal in the log.
    shell::dismissAllControllers(*home);
    finish();
    EXPECT_TRUE(log(QStringLiteral("dismiss")).isEmpty());
}

} // namespace navigation_test
