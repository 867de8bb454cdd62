// The editor's controls as a whole over the recording doubles: every button at once, the
// home bar's menu, where the loading banner stands, and the augmented-reality entry.
#include <gtest/gtest.h>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Testing/AlertRecorder.h"
#include "GUI/Toolkit/Testing/Events.h"

// The augmented-reality screen, as the shell makes it by name.
namespace arexport {
// Q_OBJECT in a source file needs BuildViewHomeBarTest.moc included at the end; without it the
// class's meta-object code is not built in and the test doesn't link.
class VMRA_AR_ViewController : public editor::testing::StandInScreen {
    Q_OBJECT
public:
    VMRA_AR_ViewController() : StandInScreen(QStringLiteral("AR")) {}
};
} // namespace arexport

namespace build_view_home_bar_test {

using editor::BuildViewController;
using editorpanels::SceneStyle;

// A namespace-scope constant, so its constructor registers the name "AR" before main runs the
// first test. The name must match the one the editor presents, which the tests below look for as
// "present AR".
const toolkit::ScreenRegistry::Registration kARScreen(QStringLiteral("AR"), {},
                                                      []() -> toolkit::ViewController* {
                                                          return new arexport::VMRA_AR_ViewController;
                                                      });

using EditorHomeBar = editor::testing::BuildViewFixture;

// --- Every button at once ----------------------------------------------------------------

TEST_F(EditorHomeBar, DisablingAllButtonsReachesEveryBarAndTheMenusButtonsOnlyInTheTutorial) {
    BuildViewController& screen = open(QSize(390, 844));
    // Collected afresh through ui() at each call. The bars return lists of their own button types,
    // so each pointer is converted to QWidget* to let one loop check them all.
    const auto everyBarButton = [&] {
        std::vector<QWidget*> buttons;
        for (auto* b : ui().toolEditBar->buttons()) buttons.push_back(b);
        for (auto* b : ui().viewBar->buttons()) buttons.push_back(b);
        for (auto* b : ui().cameraView->buttons()) buttons.push_back(b);
        for (auto* b : ui().editBar->buttons()) buttons.push_back(b);
        for (auto* b : ui().toolBar->allButtons()) buttons.push_back(b);
        for (auto* b : ui().browserHeader->buttons()) buttons.push_back(b);
        buttons.push_back(ui().developerButton);
        buttons.push_back(ui().homeBar->menuButton());
        // The delete button is also among the contextual menu's buttons, but it belongs with the
        // bars here: it goes off in the tutorial and outside it, where the rest of the menu goes
        // off only in the tutorial.
        buttons.push_back(ui().contextualMenu->deleteButton());
        return buttons;
    };
    struct Case {
        bool tutorial;
        bool withExcept;
    };
    // All four cases run on one screen, so each begins by enabling everything; otherwise a button
    // left off by the case before could pass for one that this case disabled.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " except " << c.withExcept);
        shell::AppGlobals::shared().shouldShowTutorialProject = c.tutorial;
        for (QWidget* b : everyBarButton()) b->setEnabled(true);
        for (QWidget* b : ui().contextualMenu->buttons()) b->setEnabled(true);
        // Null stands for no exception. No collected button is null, so `b == except` is then
        // false for each of them and the one comparison serves both kinds of case.
        toolkit::Button* except = c.withExcept ? ui().toolBar->wallButton() : nullptr;

        screen.disableAllButtons(true, except);
        for (QWidget* b : everyBarButton())
            EXPECT_EQ(b->isEnabled(), b == except) << b->objectName().toStdString();
        // Outside the tutorial these stay enabled. The delete button is passed over because the
        // loop above has already found it disabled in both modes.
        for (QWidget* b : ui().contextualMenu->buttons()) {
            if (b != ui().contextualMenu->deleteButton()) {
                EXPECT_EQ(b->isEnabled(), !c.tutorial) << b->objectName().toStdString();
            }
        }
        // The tap on the scene goes off along with the buttons, even when one button is excepted.
        EXPECT_FALSE(ui().surfaceView->tap()->isEnabled());

        // The tutorial flag still holds this case's value here, so enabling has to bring the
        // menu's buttons back in both modes.
        screen.disableAllButtons(false);
        for (QWidget* b : everyBarButton()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        for (QWidget* b : ui().contextualMenu->buttons()) EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(ui().surfaceView->tap()->isEnabled());
    }
}

// --- The home bar ------------------------------------------------------------------------

TEST_F(EditorHomeBar, OpeningTheHomeBarShowsTheVeilWidensTheBarAndClearsTheSelection) {
    BuildViewController& screen = open(QSize(390, 844));
    editorpanels::ToolBarButton* objects = ui().toolBar->objectsButton();
    objects->setSelected(true);
    // Selected and made the sender, so that opening the home bar has a selection to clear; the
    // check below would prove nothing on a button that was never selected.
    screen.setSenderButton(objects);

    screen.setHomeBarExpanded(true);
    EXPECT_FALSE(ui().whiteView->isHidden());
    // The constraint constants change within the call itself, so they are read before settle();
    // the bar's real width is read only after it.
    EXPECT_EQ(screen.constraints().homeBarWidthConstraint.constant(),
              BuildViewController::kHomeBarExpandedWidth);
    EXPECT_EQ(screen.constraints().homeBarHeightConstraint.constant(),
              ui().homeBar->stackView()->compressedFittingSize().height());
    EXPECT_FALSE(objects->isSelected());
    // take() also empties the log, so the same check at the end of the test sees only what closing
    // the menu wrote.
    EXPECT_EQ(take({"clearSelection", "update"}), (Lines{"clearSelection", "update 100"}));
    settle();
    EXPECT_EQ(ui().homeBar->width(), BuildViewController::kHomeBarExpandedWidth);

    // A click on the veil closes the menu.
    ui().homeBar->setMenuMode(editorpanels::MenuMode::home);
    toolkit::testing::tap(ui().whiteView, QPoint(300, 600));
    settle();
    // The mode was set to home just before the tap, so finding small here shows that the tap
    // changed it.
    EXPECT_EQ(ui().homeBar->menuMode(), editorpanels::MenuMode::small);
    EXPECT_FALSE(ui().homeBar->menuView()->isHidden());
    EXPECT_TRUE(ui().whiteView->isHidden());
    EXPECT_EQ(ui().homeBar->width(), BuildViewController::kHomeBarCollapsedWidth);
    EXPECT_EQ(take({"clearSelection", "update"}), (Lines{"clearSelection", "update 100"}));
}

TEST_F(EditorHomeBar, OnAPhoneOnItsSideTheHomeBarEndsAtTheToolBarWhenThatIsNear) {
    struct Case {
        QSize window;
        bool fitted;
    };
    // Compact-compact, then regular-compact. The home bar's top 8 below the window's, the
    // tool bar's bottom 8 above its bottom.
    for (const Case c :
         {Case{QSize(600, 266), true}, Case{QSize(600, 336), false}, Case{QSize(800, 266), true}}) {
        SCOPED_TRACE(c.window.height());
        BuildViewController& screen = open(c.window);
        // The height before the call is kept because a bar that isn't fitted must keep exactly
        // that height.
        const double before = screen.constraints().homeBarHeightConstraint.constant();
        screen.fitHomeBarToToolBar();
        // The two margins of 8 make 16: a window 266 high leaves 250, and the bar is fitted to it
        // at both widths. A window 336 high leaves 320, which is not near enough, so the height
        // stays as it was.
        const double distance = c.window.height() - 16;
        EXPECT_EQ(screen.constraints().homeBarHeightConstraint.constant(), c.fitted ? distance : before);
    }
}

TEST_F(EditorHomeBar, TheHomeBarHidesInAVisitAndOnAPhoneOnItsSideWithTheKeyboard) {
    struct Case {
        QSize window;
        SceneStyle style;
        bool visitor;
        double keyboard;
        bool hidden;
    };
    // Rows differ so as to isolate each cause: 800x400 hides the bar with a keyboard of 200 and
    // shows it with none, while 390x844 and 1024x768 keep it even with 300. The screenshot row
    // hides it through visitor mode.
    const Case cases[] = {
        {QSize(390, 844), SceneStyle::project, false, 0, false},
        {QSize(390, 844), SceneStyle::visit, false, 0, true},
        {QSize(390, 844), SceneStyle::screenshot, true, 0, true},
        {QSize(390, 844), SceneStyle::project, false, 300, false},
        {QSize(600, 400), SceneStyle::project, false, 200, true},
        {QSize(800, 400), SceneStyle::project, false, 200, true},
        {QSize(800, 400), SceneStyle::project, false, 0, false},
        {QSize(1024, 768), SceneStyle::project, false, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << " style "
                                        << static_cast<int>(c.style) << " visitor " << c.visitor);
        BuildViewController& screen = open(c.window);
        screen.state.creationStyle = c.style;
        screen.state.keyboardHeight = c.keyboard;
        // This answer belongs to the application double, which outlives each editor, so every case
        // sets it; the third case's true would otherwise carry over to the fourth.
        app->answers.inVisitorMode = c.visitor;
        screen.updateHomeBarVisibility();
        EXPECT_EQ(ui().homeBar->isHidden(), c.hidden);
    }
}

TEST_F(EditorHomeBar, TheLoadingBannerStandsAboveTheBarsExceptOnATablet) {
    BuildViewController& tablet = open(QSize(1024, 768));
    EXPECT_EQ(tablet.loadingBannerOffset(), BuildViewController::kRegularBannerOffset);
    // Opening again points ui() at the new editor, so the bar heights below are the phone's.
    BuildViewController& phone = open(QSize(390, 844));
    // The fixed part is 3 * 8 + 15 = 39 points on top of the two bars' heights; bars of 60 and 50,
    // say, would give 149.
    EXPECT_EQ(phone.loadingBannerOffset(), ui().toolBar->height() + ui().editBar->height() + 3 * 8 + 15);
}

// --- Augmented reality -------------------------------------------------------------------

class EditorAR : public EditorHomeBar {
protected:
    void TearDown() override {
        // The environment belongs to the whole process, so a value left set would reach the tests
        // that run later.
        qunsetenv("VELMORA_AR");
        EditorHomeBar::TearDown();
    }
};

TEST_F(EditorAR, WithoutAugmentedRealityOnlyAnAlertShows) {
    qputenv("VELMORA_AR", "off");
    BuildViewController& screen = open(QSize(390, 844));
    clearLog();
    // Called by name through the meta-object, so openAR must stay a slot or invokable under that
    // name; a rename would still compile and fail only when the test runs.
    QMetaObject::invokeMethod(&screen, "openAR");
    // The clock moves on before the checks, so a banner or screen that came late within this
    // second would be noticed too.
    advance(1.0);
    // Fatal on purpose, since first() must not be called on an empty list; the same goes for the
    // actions below.
    ASSERT_EQ(alerts().alerts().size(), 1);
    const toolkit::testing::AlertRecorder::Record& alert = alerts().alerts().first();
    EXPECT_EQ(alert.title, toolkit::Texts::get(BuildViewController::kARErrorTitle));
    EXPECT_EQ(alert.message, QStringLiteral("Augmented reality is not available on this device."));
    ASSERT_EQ(alert.actions.size(), 1);
    EXPECT_EQ(alert.actions.first().title, toolkit::Texts::get(BuildViewController::kARErrorButton));
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_TRUE(log(QStringLiteral("present AR")).isEmpty());
    EXPECT_TRUE(take({"export"}).empty());
}

TEST_F(EditorAR, WithAugmentedRealityTheBannerShowsThenTheViewOpens) {
    // Cleared here as well, in case the variable was set in the environment the tests were started
    // from.
    qunsetenv("VELMORA_AR");
    BuildViewController& screen = open(QSize(390, 844));
    clearLog();
    QMetaObject::invokeMethod(&screen, "openAR");
    // Checked with no time advanced: the banner has to be up as soon as the call returns.
    EXPECT_NE(shell::loadingOverlay(), nullptr);
    EXPECT_TRUE(alerts().alerts().isEmpty());
    // Stops a millisecond short of the delay, then adds that millisecond, so presenting too early
    // and presenting too late both fail.
    advance(BuildViewController::kARPresentationDelay - 0.001);
    EXPECT_TRUE(log(QStringLiteral("present AR")).isEmpty());
    advance(0.001);
    EXPECT_EQ(log(QStringLiteral("present AR")).size(), 1);
    // The whole list is compared, so a second export would fail as surely as a missing one.
    EXPECT_EQ(take({"export"}), Lines{"export3DSceneForAR"});
}

} // namespace build_view_home_bar_test

#include "BuildViewHomeBarTest.moc"
