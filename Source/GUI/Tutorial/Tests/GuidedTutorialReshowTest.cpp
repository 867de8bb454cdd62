// Restricting the editor to the started action's control, and showing the current step
// again: which step comes back, when, and what a re-show takes off first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Tutorial/Tests/GuidedTutorialFixture.h"

namespace guided_tutorial_reshow_test {

using guided_tutorial_fixture::GuidedTutorialFixture;
using tutorial::GuidedTutorial;
using tutorial::TutorialControl;

// The tutorial is running at the start of each test; tests of the other state switch it off
// themselves.
class GuidedTutorialReshow : public GuidedTutorialFixture {
protected:
    void SetUp() override {
        GuidedTutorialFixture::SetUp();
        setRunning(true);
    }
    bool tutorialButtonsEnabled() {
        return button(TutorialControl::TutorialButton)->isEnabled() &&
               button(TutorialControl::HomeButton)->isEnabled();
    }
    // Not the opposite of tutorialButtonsEnabled: with just one button enabled both functions
    // return false. Each therefore proves the state of both buttons.
    bool tutorialButtonsDisabled() {
        return !button(TutorialControl::TutorialButton)->isEnabled() &&
               !button(TutorialControl::HomeButton)->isEnabled();
    }
};

// The key alone picks the control. A key without a control of its own, the empty one included,
// gives "none", and then the whole editor is restricted.
TEST_F(GuidedTutorialReshow, OnlyTheStartedActionsControlStaysEnabled) {
    const struct {
        const char* key;
        const char* control;
    } cases[] = {
        {"scene3d_draw_room", "room"},
        {"scene3d_draw_room_floor", "room"},
        {"scene3d_open_door", "architecture"},
        {"scene3d_open_roof", "architecture"},
        {"scene3d_drop_roof_window", "architecture"},
        {"scene3d_open_sofa", "objects"},
        {"scene3d_select_texture", "textures"},
        {"scene3d_edit_room_dimensions", "wallDimension"},
        {"scene3d_scale_sofa", "dimensions"},
        {"scene3d_scale_roof", "dimensions"},
        {"scene3d_create_loft", "altitude"},
        {"scene3d_select_sofa", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        tutorial_->setTutorialKey(QLatin1String(c.key));
        // The pass before left both buttons disabled, so they are enabled again; otherwise the
        // check below would hold without the call doing anything.
        button(TutorialControl::TutorialButton)->setEnabled(true);
        button(TutorialControl::HomeButton)->setEnabled(true);
        log_.clear();
        tutorial_->enableOnlyTutorialTarget();
        // The whole log is compared, so this must be the only call.
        EXPECT_EQ(log_.lines(),
                  std::vector<std::string>{std::string("editor disableAllButtons true ") + c.control});
        EXPECT_TRUE(tutorialButtonsDisabled());
        // For scene3d_open_door just Architecture stays enabled among these five. For
        // scene3d_open_sofa all five are disabled, as "objects" is not one of them.
        for (TutorialControl role :
             {TutorialControl::Room, TutorialControl::Architecture, TutorialControl::Plan,
              TutorialControl::Dimensions, TutorialControl::Altitude})
            EXPECT_EQ(button(role)->isEnabled(),
                      tutorial::FakeTutorialEditor::roleName(role) == QLatin1String(c.control));
    }

    // Outside the tutorial nothing is restricted.
    setRunning(false);
    // The key would name the room button here, so only the running state can be what holds the
    // restriction back.
    tutorial_->setTutorialKey(QStringLiteral("scene3d_draw_room"));
    button(TutorialControl::TutorialButton)->setEnabled(true);
    log_.clear();
    tutorial_->enableOnlyTutorialTarget();
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_TRUE(button(TutorialControl::TutorialButton)->isEnabled());
}

// The order is the tutorial's own, not that of the list: welcome wins although it is armed last.
// An error step can come before the gif of its action, as for the roof, or after it, as for
// drawing a room.
TEST_F(GuidedTutorialReshow, PresentsOnlyTheFirstArmedStepOfTheOrder) {
    const struct {
        std::vector<const char*> armed;
        const char* shown;
    } cases[] = {
        {{"scene3d_open_roof_gif", "scene3d_open_roof_error"}, "scene3d_open_roof_error"},
        {{"scene3d_open_roof_gif", "scene3d_open_roof_wrong_object_error"},
         "scene3d_open_roof_wrong_object_error"},
        {{"scene3d_open_roof_gif", "scene3d_scale_roof"}, "scene3d_open_roof_gif"},
        {{"scene3d_draw_room_gif", "scene3d_draw_room_too_small_error"}, "scene3d_draw_room_gif"},
        {{"scene3d_end", "scene3d_share_project", "scene3d_welcome"}, "scene3d_welcome"},
        {{"scene3d_floor_down", "scene3d_end"}, "scene3d_floor_down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        armOnly(c.armed);
        testing::internal::CaptureStdout();
        tutorial_->reloadTutorialStep(false);
        // A re-show without a delay still needs this turn before its step is presented.
        advance(0.0);
        const std::string output = testing::internal::GetCapturedStdout();
        // Exactly one: the other armed steps must not follow by themselves.
        EXPECT_EQ(presentations(output), 1) << output;
        EXPECT_EQ(presentedKey(), QLatin1String(c.shown));
    }
}

// The mask is put up while its step is armed, and the flag is cleared only afterwards. The reload
// then finds nothing to show but still has to clear the screen and end the restriction.
TEST_F(GuidedTutorialReshow, WithNothingArmedTakesTheStepOffAndEnablesEverything) {
    armOnly({"scene3d_go2d"});
    tutorial_->presentTutorialGo2d();
    settle();
    QPointer<tutorial::TutorialMask> held = mask();
    ASSERT_NE(held, nullptr);
    // Replaces the step's action with a failure, because a reload must take the mask off without
    // running what a touch of the target would start.
    manager_.targetCompletion = [] { FAIL() << "the step's action ran"; };
    armOnly({});
    tutorial_->setTutorialKey(QStringLiteral("scene3d_go2d"));
    // Restricts the editor first, so that the enabled buttons at the end can only come from the
    // reload.
    tutorial_->enableOnlyTutorialTarget();
    log_.clear();
    testing::internal::CaptureStdout();
    tutorial_->reloadTutorialStep(false);
    advance(0.0);
    // A further second, the length of the delayed re-show, catches a step that would come late.
    advance(1.0);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 0);
    // The QPointer is null only once the mask is destroyed; hiding it would not be enough.
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"editor disableAllButtons false none"});
    EXPECT_TRUE(button(TutorialControl::Room)->isEnabled());
    EXPECT_TRUE(tutorialButtonsEnabled());
}

// The argument chooses between the delay and an immediate re-show. The tutorial buttons stay
// disabled through the wait and are enabled when the re-show comes.
TEST_F(GuidedTutorialReshow, ComesAfterOneSecondOrAtOnceAndABurstGivesOne) {
    armOnly({"scene3d_go2d"});
    tutorial_->setTutorialKey(QStringLiteral("scene3d_go2d"));
    tutorial_->enableOnlyTutorialTarget();
    testing::internal::CaptureStdout();
    tutorial_->reloadTutorialStep(true);
    // Checks just before the end of the delay; the advance of 0.02 below then passes it by 0.01.
    advance(GuidedTutorial::kDelayedReshow - 0.01);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 0);
    EXPECT_TRUE(tutorialButtonsDisabled());
    testing::internal::CaptureStdout();
    advance(0.02);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 1);
    EXPECT_TRUE(tutorialButtonsEnabled());

    testing::internal::CaptureStdout();
    tutorial_->reloadTutorialStep(false);
    advance(0.0);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 1);

    // Size changes come in bursts: each call restarts the one pending re-show.
    testing::internal::CaptureStdout();
    // The calls come at 0, 0.6 and 1.2 seconds. The re-shows of the first two would be due at 1.0
    // and 1.6, yet by 1.8 nothing has been shown. The last is due at 2.2 and falls in the advance
    // to 2.3; two more seconds show that no second one follows.
    tutorial_->reloadTutorialStep(true);
    advance(0.6);
    tutorial_->reloadTutorialStep(true);
    advance(0.6);
    tutorial_->reloadTutorialStep(true);
    advance(0.6);
    const int early = presentations(testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    advance(0.5);
    advance(2.0);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 1);
}

// Either condition is enough to hold the step back, but the tutorial buttons are enabled again in
// both cases.
TEST_F(GuidedTutorialReshow, WaitsWhileAnActionIsUnderWayOrOutsideTheTutorial) {
    armOnly({"scene3d_go2d"});
    // An action under way in the running tutorial; the tutorial over.
    for (bool userAction : {true, false}) {
        SCOPED_TRACE(userAction);
        // Ties the two values together so that each pass has just one reason to wait: an action in
        // the running tutorial, or no running tutorial and no action.
        const bool running = userAction;
        setRunning(running);
        tutorial_->isTutoUserAction = userAction;
        button(TutorialControl::TutorialButton)->setEnabled(false);
        button(TutorialControl::HomeButton)->setEnabled(false);
        testing::internal::CaptureStdout();
        tutorial_->reloadTutorialStep(false);
        advance(0.0);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(presentations(output), 0);
        // The two lines must stand directly after one another with the values of this pass, which
        // shows that the reload read both before it held back.
        EXPECT_NE(output.find(std::string("shouldShowTutorialProject: ") + (running ? "true" : "false") +
                              "\nisTutoUserAction reloaded: " + (userAction ? "true" : "false") + "\n"),
                  std::string::npos)
            << output;
        EXPECT_TRUE(tutorialButtonsEnabled());
    }
}

// The reload has to close the alert before its step can come up, so the test ends with no alert
// and with the step presented.
TEST_F(GuidedTutorialReshow, DismissesAnOpenSkipAlertFirst) {
    armOnly({"scene3d_go2d"});
    tutorial_->homeButtonTouched();
    // Lets the alert finish appearing, so the reload meets an alert that is fully open.
    advance(toolkit::Presenter::kAlertDuration);
    ASSERT_NE(alerts().current(), nullptr);
    tutorial_->reloadTutorialStep(false);
    advance(0.0);
    // The alert needs its own time to go away after the reload's turn.
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(alerts().current(), nullptr);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_go2d"));
}

// The current key and the armed step differ on purpose. The key decides whether the browser
// scrolls back to its top, which it does not for scene3d_drop_roof_window; the armed flag decides
// which step returns.
TEST_F(GuidedTutorialReshow, AfterASizeChangeTheStepComesBackUnlessTheAppIsInTheBackground) {
    const struct {
        const char* key;
        bool background;
        double offset; // the browser's after the transition
        bool shown;
    } cases[] = {
        {"scene3d_open_roof", false, 0, true},
        {"scene3d_drop_roof_window", false, 100, true},
        {"scene3d_draw_room", true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        armOnly({"scene3d_go2d"});
        tutorial_->setTutorialKey(QLatin1String(c.key));
        editor_->inBackground = c.background;
        // Starts away from the top, so that an offset of 0 afterwards proves a reset and 100
        // proves that the browser was left alone.
        editor_->browserCollectionView()->setContentOffset(QPointF(0, 100));
        tutorial_->enableOnlyTutorialTarget();
        log_.clear();
        testing::internal::CaptureStdout();
        tutorial_->sizeTransitionEnded();
        // Even after a size change the step must not come before the full delay.
        advance(GuidedTutorial::kDelayedReshow - 0.01);
        const int early = presentations(testing::internal::GetCapturedStdout());
        testing::internal::CaptureStdout();
        advance(0.02);
        EXPECT_EQ(early, 0);
        // In the background no step is presented, yet the offset and the enabled buttons checked
        // below are the same as in the foreground.
        EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), c.shown ? 1 : 0);
        EXPECT_EQ(editor_->browserCollectionView()->contentOffset().y(), c.offset);
        // Only the first line is fixed: the restriction is lifted before any other logged call.
        EXPECT_EQ(log_.lines().front(), "editor disableAllButtons false none");
        EXPECT_TRUE(button(TutorialControl::Room)->isEnabled());
    }

    // Not running: the size change is the editor's alone.
    setRunning(false);
    log_.clear();
    tutorial_->sizeTransitionEnded();
    // Twice the delay, so a re-show that was wrongly scheduled would have had time to reach the
    // log.
    advance(2.0);
    EXPECT_TRUE(log_.lines().empty());
}

} // namespace guided_tutorial_reshow_test
