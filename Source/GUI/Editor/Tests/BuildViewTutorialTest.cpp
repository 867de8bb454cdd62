// The editor joined to its own guided tutorial, over the bridge's recording doubles: the
// tutorial's names for the editor's controls, the restriction to one of them, the start
// in the tutorial project and the end when the editor goes, the round buttons, the
// tutorial's key mirrored for the catalogue, and the size transition that restricts the
// editor, then shows the step again.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialEditorHost.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace editor::testing {
namespace {

using tutorial::TutorialControl;

// Opens the editor over fake bridge objects and checks both directions of its link with the guided
// tutorial: what the tutorial asks of the editor through its host, and what the editor does to the
// tutorial when it appears, is covered, changes size or has a round button clicked. Results are
// read from the armed flags in the test's defaults, the shared onboarding manager and the shared
// globals. The current project must be set before the editor opens, because that project decides
// whether the tutorial starts. Tests then settle, and advance the time where a step comes after a
// delay.
class EditorGuidedTutorial : public BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        // Installed before a test opens its editor, so that the screen opened later has a guided
        // tutorial to start.
        installGuidedTutorial();
    }
    void TearDown() override {
        // The shared manager's step goes with the test.
        if (editorScreen && editorScreen->hasGuidedTutorial())
            editorScreen->guidedTutorial().editorDidDisappear();
        // Work left by the ending tutorial runs here, before the base class takes the fixture
        // down.
        settle();
        BuildViewFixture::TearDown();
    }

    // The current project is the tutorial's (or another), seen in 3D.
    void useProject(bool tutorialProject) {
        // Held in a member so that the fake lasts as long as the test, beyond this call.
        project_ = bindings::testing::FakeProject::make("tuto-uuid", "Tutorial");
        project_->tutorial = tutorialProject;
        app->projectManager.answers.currentProject = project_->project();
        app->answers.editionModeState = bindings::EditionModeState::e3D;
    }

    // A new object over the same defaults at each call, so a change made through one is seen
    // through the next.
    tutorial::TutorialFlags flags() { return tutorial::TutorialFlags(defaults()); }
    // Keys of the 3D tutorial whose step is armed, in the order of the tutorial's contents. An
    // empty result means that none of its steps is waiting to be shown.
    std::vector<std::string> armedKeys() {
        std::vector<std::string> keys;
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            if (flags().isArmed(key)) keys.push_back(key.toStdString());
        return keys;
    }
    static bool running() { return shell::AppGlobals::shared().shouldShowTutorialProject; }
    // A null string stands for no step on screen, so comparing it with a real key fails plainly
    // instead of reading an empty optional.
    static QString presentedKey() {
        return onboarding::TutorialManager::shared().reference().value_or(QString());
    }

    // The editor in the tutorial project, its welcome on screen.
    BuildViewController& openTutorial() {
        // The project comes first: opened without it, the editor would not find the tutorial
        // project as it appears.
        useProject(true);
        BuildViewController& screen = open(QSize(1024, 768));
        settle();
        return screen;
    }

    std::shared_ptr<bindings::testing::FakeProject> project_;
};

TEST_F(EditorGuidedTutorial, TheHostNamesTheEditorsOwnControls) {
    BuildViewController& screen = open(QSize(1024, 768));
    tutorial::TutorialEditorHost& host = screen.tutorialHost();
    const BuildViewOutlets& o = ui();
    // Each role is paired with the widget reached directly through the panels, and compared by
    // address, so another button of the same kind would not pass. The slider comes from the screen
    // itself, not from the outlets.
    const std::vector<std::pair<TutorialControl, QWidget*>> cases{
        {TutorialControl::Plan, o.viewBar->planButton()},
        {TutorialControl::Up, o.viewBar->upButton()},
        {TutorialControl::Down, o.viewBar->downButton()},
        {TutorialControl::Room, o.toolBar->roomButton()},
        {TutorialControl::Architecture, o.toolBar->architectureButton()},
        {TutorialControl::Objects, o.toolBar->objectsButton()},
        {TutorialControl::Textures, o.toolBar->texturesButton()},
        {TutorialControl::WallDimension, o.contextualMenu->wallDimensionButton()},
        {TutorialControl::Dimensions, o.contextualMenu->dimensionsButton()},
        {TutorialControl::DimensionsImage, o.contextualMenu->dimensionsButton()->contextualImageView()},
        {TutorialControl::Altitude, o.contextualMenu->altitudeButton()},
        {TutorialControl::TutorialButton, o.tutorialButton.data()},
        {TutorialControl::HomeButton, o.homeButton.data()},
        {TutorialControl::ContextualSlider, screen.contextualSlider()},
    };
    for (const auto& [role, widget] : cases) {
        SCOPED_TRACE(static_cast<int>(role));
        // Checked first, because two null pointers would compare equal and hide a missing control.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(host.control(role), widget);
    }
    // No catalogue open: no sender button; one opened from the tool bar is it.
    EXPECT_EQ(host.control(TutorialControl::SenderButton), nullptr);
    EXPECT_EQ(host.browserCollectionView(), o.browserCollectionView.data());
    // The button given here as the one that opened the catalogue is what the host must then return
    // as the sender.
    screen.openJoineryBrowser(o.toolBar->architectureButton());
    EXPECT_EQ(host.control(TutorialControl::SenderButton), o.toolBar->architectureButton());
}

TEST_F(EditorGuidedTutorial, RestrictingLeavesOnlyTheGivenControlEnabledEvenWhenItIsNoButton) {
    BuildViewController& screen = open(QSize(1024, 768));
    tutorial::TutorialEditorHost& host = screen.tutorialHost();
    editorpanels::ToolBar* bar = ui().toolBar;
    host.disableAllButtons(true, bar->roomButton());
    EXPECT_TRUE(bar->roomButton()->isEnabled());
    EXPECT_FALSE(bar->architectureButton()->isEnabled());
    EXPECT_FALSE(ui().viewBar->planButton()->isEnabled());

    QWidget* image = host.control(TutorialControl::DimensionsImage);
    // Turned off by hand first, so that finding it enabled below proves the call enables its
    // exception and does not merely leave it alone.
    image->setEnabled(false);
    host.disableAllButtons(true, image);
    EXPECT_TRUE(image->isEnabled());
    // The room button was the exception of the first call. Each call replaces the exception, it
    // does not add to it.
    EXPECT_FALSE(bar->roomButton()->isEnabled());

    // Lifting the restriction needs no exception, hence the null control.
    host.disableAllButtons(false, nullptr);
    EXPECT_TRUE(bar->roomButton()->isEnabled());
    EXPECT_TRUE(bar->architectureButton()->isEnabled());
}

TEST_F(EditorGuidedTutorial, TheToolBarTogglesThroughTheHostOneButtonAtATime) {
    BuildViewController& screen = open(QSize(1024, 768));
    tutorial::TutorialEditorHost& host = screen.tutorialHost();
    editorpanels::ToolBar* bar = ui().toolBar;
    host.toggleToolBarButton(*bar->roomButton());
    EXPECT_TRUE(bar->roomButton()->isSelected());
    // Selecting the second button must also release the first: room goes from selected to not
    // selected without being toggled itself.
    host.toggleToolBarButton(*bar->architectureButton());
    EXPECT_TRUE(bar->architectureButton()->isSelected());
    EXPECT_FALSE(bar->roomButton()->isSelected());
    // The objects button was never selected, yet naming it as the one to keep still clears
    // architecture.
    host.deselectOtherToolBarButtons(*bar->objectsButton());
    EXPECT_FALSE(bar->architectureButton()->isSelected());
}

TEST_F(EditorGuidedTutorial, AppearingInTheTutorialProjectStartsTheWelcomeAndLeavingEndsIt) {
    BuildViewController& screen = openTutorial();
    EXPECT_TRUE(running());
    ASSERT_TRUE(screen.hasGuidedTutorial());
    EXPECT_TRUE(screen.guidedTutorial().started());
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_welcome"));
    EXPECT_NE(onboarding::TutorialManager::shared().tutorial(), nullptr);

    // A full-screen screen over the editor: it disappears.
    screen.present(new StandInScreen(QStringLiteral("Export")), toolkit::PresentationStyle::FullScreen,
                   toolkit::Transition::None, false);
    settle();
    // A further second passes so that a delayed step, had one survived the end of the tutorial,
    // would have had time to show itself in the checks below.
    advance(1.0);
    EXPECT_FALSE(running());
    EXPECT_FALSE(screen.guidedTutorial().started());
    EXPECT_TRUE(armedKeys().empty());
    // The manager is shared and outlives the editor, so a completion left in it could still run
    // for a tutorial that has ended.
    EXPECT_FALSE(onboarding::TutorialManager::shared().targetCompletion);
    EXPECT_FALSE(onboarding::TutorialManager::shared().botCompletion);
}

TEST_F(EditorGuidedTutorial, AnotherProjectDisarmsEveryStepAndShowsNoTutorial) {
    // All steps are armed beforehand. Without this the empty list below would prove nothing, as
    // there might have been nothing to disarm.
    flags().setAllTutorialStepsShown(true);
    useProject(false);
    BuildViewController& screen = open(QSize(1024, 768));
    EXPECT_FALSE(running());
    EXPECT_FALSE(screen.guidedTutorial().started());
    EXPECT_TRUE(armedKeys().empty());
    EXPECT_EQ(onboarding::TutorialManager::shared().tutorial(), nullptr);
}

TEST_F(EditorGuidedTutorial, TheRoundButtonsRunTheTutorialsOwn) {
    BuildViewController& screen = openTutorial();
    toolkit::Button* home = ui().homeButton;
    toolkit::Button* again = ui().tutorialButton;
    ASSERT_NE(home, nullptr);
    ASSERT_NE(again, nullptr);

    // The home button asks whether to leave, above the tutorial's card.
    screen.guidedTutorial().setTutorialKey(QStringLiteral("scene3d_go2d"));
    // The current step may have restricted the editor, and a click on a disabled button does
    // nothing.
    home->setEnabled(true);
    home->click();
    settle();
    toolkit::AlertController* alert = shell::skipTutorialAlert();
    ASSERT_NE(alert, nullptr);
    // An alert that exists but was never presented would pass the check above, so its presenter is
    // checked too.
    EXPECT_NE(alert->presentingViewController(), nullptr);
    // Closed before the second button is tried, so that the alert no longer covers the editor.
    alert->dismiss(false);
    settle();

    // The tutorial button re-arms the step of the key and shows it again.
    flags().setAllTutorialStepsShown(false);
    // With every step disarmed just before, an armed flag after the click can only come from this
    // button.
    again->setEnabled(true);
    again->click();
    settle();
    // The flag is set as soon as the click is handled, while the step itself shows only after the
    // button's delay.
    EXPECT_TRUE(flags().isArmed(QStringLiteral("scene3d_go2d")));
    advance(tutorial::GuidedTutorial::kTutorialButtonDelay);
    // A little more time carries the clock clearly past the delay.
    advance(0.1);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_go2d"));
}

TEST_F(EditorGuidedTutorial, TheTutorialsKeyIsTheEditors) {
    BuildViewController& screen = openTutorial();
    screen.guidedTutorial().setTutorialKey(QStringLiteral("scene3d_open_door"));
    EXPECT_EQ(screen.state.tutorialKey, QStringLiteral("scene3d_open_door"));
    screen.guidedTutorial().setTutorialKey(QString());
    // Qt treats null and empty strings as equal, so this accepts either form of a cleared key.
    EXPECT_EQ(screen.state.tutorialKey, QString());
}

TEST_F(EditorGuidedTutorial, ASizeTransitionRestrictsTheEditorThenShowsTheStepAgain) {
    BuildViewController& screen = openTutorial();
    // The step of the room button, shown again once the transition has ended.
    flags().setAllTutorialStepsShown(false);
    // The only armed step, so the one that comes back after the transition cannot be another.
    flags().setArmed(QStringLiteral("scene3d_draw_room"), true);
    screen.guidedTutorial().setTutorialKey(QStringLiteral("scene3d_draw_room"));

    // Landscape to portrait. The checks that follow come before settling, while the transition is
    // still under way.
    screen.window()->resize(768, 1024);
    // During the transition only the step's control takes input.
    EXPECT_TRUE(ui().toolBar->roomButton()->isEnabled());
    EXPECT_FALSE(ui().toolBar->architectureButton()->isEnabled());
    EXPECT_FALSE(ui().viewBar->planButton()->isEnabled());
    EXPECT_FALSE(ui().tutorialButton->isEnabled());
    settle();
    // Just past the reshow delay, which the step needs before it returns.
    advance(tutorial::GuidedTutorial::kDelayedReshow + 0.1);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_draw_room"));
    // Off during the transition and on again now, which shows that the restriction was lifted.
    EXPECT_TRUE(ui().tutorialButton->isEnabled());
}

} // namespace
} // namespace editor::testing
