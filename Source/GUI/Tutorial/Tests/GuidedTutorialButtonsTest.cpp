// The two tutorial buttons, clicked as the user does: the tutorial button undoes the
// started action and shows its step again; the home button offers to leave, above the
// step's mask too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Tutorial/Tests/GuidedTutorialFixture.h"

namespace guided_tutorial_buttons_test {

using guided_tutorial_fixture::GuidedTutorialFixture;
using tutorial::GuidedTutorial;
using tutorial::TutorialControl;

// Each test starts in a running tutorial at the welcome key, with both tutorial buttons set up and
// an empty log.
class GuidedTutorialButtons : public GuidedTutorialFixture {
protected:
    void SetUp() override {
        GuidedTutorialFixture::SetUp();
        // This has to follow the base SetUp, which resets the globals that hold the running state.
        setRunning(true);
        tutorial_->setTutorialKey(QStringLiteral("scene3d_welcome"));
        editor_->setupTutorialButton();
        editor_->setupHomeButton();
        settle();
        // Cleared after settling, so that the calls made while the buttons are set up do not count
        // as calls of a test.
        log_.clear();
    }

    // Sends the tap to the window at the button's centre, not to the button itself, so the
    // position on screen decides what is hit.
    void click(TutorialControl role) {
        QWidget* target = button(role);
        toolkit::testing::tap(window_, target->mapTo(window_, target->rect().center()));
        settle();
    }

    // Starts the action of `key` as far as the tutorial knows it, then clicks the
    // tutorial button.
    std::string clickTutorialButtonDuring(const char* key) {
        // The step shown last taken off, as while the user acts.
        if (tutorial::TutorialMask* shown = mask()) {
            // Both completions are emptied before the step is completed. Otherwise taking the mask
            // off could run the step's own action and change the state the test is about to
            // prepare.
            manager_.targetCompletion = {};
            manager_.botCompletion = {};
            shown->completeTutorialStepWithAnimated(false, false);
            settle();
        }
        // With every step unarmed, a step that shows up later can only be one that the click armed
        // again.
        armOnly({});
        tutorial_->setTutorialKey(QLatin1String(key));
        // Set by hand, in place of really starting the action; the click is expected to react to
        // this flag.
        tutorial_->isTutoUserAction = true;
        // From here the log holds the click's own calls, so its first line can be checked as the
        // first thing the click did.
        log_.clear();
        testing::internal::CaptureStdout();
        click(TutorialControl::TutorialButton);
        return testing::internal::GetCapturedStdout();
    }

    // Calling rfind with position 0 tests for a prefix. Lines of the editor and the
    // activateScaling calls are kept in order; flag writes and the other doubles' calls drop out.
    std::vector<std::string> editorCalls() {
        std::vector<std::string> calls;
        for (const std::string& line : log_.lines())
            if (line.rfind("editor ", 0) == 0 || line.rfind("activate", 0) == 0) calls.push_back(line);
        return calls;
    }
};

// Each case names a started action and the editor calls that undo it. An empty list means that the
// step is armed and shown again without any such call.
TEST_F(GuidedTutorialButtons, TheTutorialButtonUndoesTheStartedActionAndShowsItsStepAgain) {
    const struct {
        const char* key;
        std::vector<std::string> undo;
    } cases[] = {
        {"scene3d_draw_room",
         {"editor toggleToolBarButton room", "editor deselectOtherToolBarButtons room",
          "editor switchTracerTool 3 room TRACER_PIECE_ACTIVE TRACER_PIECE_DESACTIVE"}},
        {"scene3d_draw_room_floor",
         {"editor toggleToolBarButton room", "editor deselectOtherToolBarButtons room",
          "editor switchTracerTool 3 room TRACER_PIECE_ACTIVE TRACER_PIECE_DESACTIVE"}},
        {"scene3d_edit_room_dimensions", {}},
        {"scene3d_open_door",
         {"editor deselectOtherToolBarButtons architecture", "editor setToolBarAlpha 1",
          "editor resetBrowserToHome", "editor openJoineryBrowser architecture"}},
        {"scene3d_open_roof",
         {"editor deselectOtherToolBarButtons architecture", "editor setToolBarAlpha 1",
          "editor resetBrowserToHome", "editor openJoineryBrowser architecture"}},
        {"scene3d_drop_roof_window",
         {"editor deselectOtherToolBarButtons architecture", "editor setToolBarAlpha 1",
          "editor resetBrowserToHome", "editor openJoineryBrowser architecture"}},
        {"scene3d_open_sofa",
         {"editor deselectOtherToolBarButtons objects", "editor setToolBarAlpha 1",
          "editor resetBrowserToHome", "editor openObjectsBrowser furnishings objects"}},
        {"scene3d_select_texture",
         {"editor deselectOtherToolBarButtons textures", "editor setToolBarAlpha 1",
          "editor resetBrowserToHome", "editor openTexturesBrowser textures"}},
        {"scene3d_scale_sofa", {"activateScaling false"}},
        {"scene3d_select_sofa", {}},
    };
    // The dimensions step comes back only with something selected; the next test covers a
    // selection of 0.
    app_->contextualMenu.answers.selection = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // These states are set again for each case, because the case before may have changed them.
        // Room starts off, the two dimension buttons on and the browser scrolled, so each expected
        // change can be seen.
        button(TutorialControl::Room)->setSelected(false);
        button(TutorialControl::WallDimension)->setSelected(true);
        button(TutorialControl::Dimensions)->setSelected(true);
        editor_->browserCollectionView()->setContentOffset(QPointF(0, 100));
        const std::string output = clickTutorialButtonDuring(c.key);

        // The three lines must open the output, as rfind has to find them at position 0; more
        // output may follow them.
        EXPECT_EQ(output.rfind("Je tape le bouton tutoriel pour réafficher la dernière étape\n"
                               "isTutoUserAction tutorialButton: false\n"
                               "tutorialKey: " +
                                   std::string(c.key) + "\n",
                               0),
                  0u)
            << output;
        // editorCalls leaves out flag writes, so the log's first line is put back in front of its
        // result. For scene3d_draw_room the comparison then starts with "flag
        // scene3d_draw_room=1", followed by "editor toggleToolBarButton room": the step is armed
        // before anything is undone.
        std::vector<std::string> expected = c.undo;
        expected.insert(expected.begin(), "flag " + std::string(c.key) + "=1");
        std::vector<std::string> calls = editorCalls();
        ASSERT_FALSE(log_.lines().empty());
        calls.insert(calls.begin(), log_.lines().front());
        EXPECT_EQ(calls, expected);
        // The browser is back at its top in every case, also where the undo list does not touch
        // the browser.
        EXPECT_EQ(editor_->browserCollectionView()->contentOffset().y(), 0.0);
        EXPECT_FALSE(tutorial_->isTutoUserAction);
        const QString key = QLatin1String(c.key);
        // The prefix covers both scene3d_draw_room and scene3d_draw_room_floor, the two steps that
        // need the room tool on again.
        const bool drawing = key.startsWith(QLatin1String("scene3d_draw_room"));
        EXPECT_EQ(button(TutorialControl::Room)->isSelected(), drawing);
        EXPECT_EQ(button(TutorialControl::WallDimension)->isSelected(),
                  key != QLatin1String("scene3d_edit_room_dimensions"));
        EXPECT_EQ(button(TutorialControl::Dimensions)->isSelected(),
                  key != QLatin1String("scene3d_scale_sofa"));
        EXPECT_EQ(button(TutorialControl::Architecture)->isSelected(),
                  c.undo.size() == 4 && c.undo.back().find("Joinery") != std::string::npos);

        // Half a second later, the re-armed step is the first armed one.
        testing::internal::CaptureStdout();
        // Stops 0.01 before the delay, where nothing may have been shown, then goes 0.01 past it.
        // The advance of 0.0 gives work queued without a delay its turn.
        advance(GuidedTutorial::kTutorialButtonDelay - 0.01);
        const int early = presentations(testing::internal::GetCapturedStdout());
        testing::internal::CaptureStdout();
        advance(0.02);
        advance(0.0);
        EXPECT_EQ(early, 0);
        EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 1);
        EXPECT_EQ(presentedKey(), key);
        EXPECT_TRUE(button(TutorialControl::TutorialButton)->isEnabled());
    }
}

// With a selection of 0 the click arms the step again, but isTutoUserAction stays true, and a
// re-show presents nothing while an action is under way.
TEST_F(GuidedTutorialButtons, WithoutASelectionTheLoftAndTheDimensionsStepsAreNotShownAgain) {
    app_->contextualMenu.answers.selection = 0;
    for (const char* key : {"scene3d_create_loft", "scene3d_edit_room_dimensions"}) {
        SCOPED_TRACE(key);
        // Both are switched on first so that the loft's undo has something to take back; they are
        // checked for that key only.
        button(TutorialControl::Altitude)->setSelected(true);
        editor_->control(TutorialControl::ContextualSlider)->show();
        const std::string output = clickTutorialButtonDuring(key);
        // Restricted meanwhile (a size change): the timer enables them again.
        button(TutorialControl::TutorialButton)->setEnabled(false);
        button(TutorialControl::HomeButton)->setEnabled(false);
        EXPECT_NE(output.find("isTutoUserAction tutorialButton: true\n"), std::string::npos) << output;
        EXPECT_TRUE(armed(key));
        if (QLatin1String(key) == QLatin1String("scene3d_create_loft")) {
            EXPECT_FALSE(button(TutorialControl::Altitude)->isSelected());
            EXPECT_TRUE(editor_->control(TutorialControl::ContextualSlider)->isHidden());
        }
        testing::internal::CaptureStdout();
        // One second is well past the button's delay, so a step that was merely late would be
        // counted too.
        advance(1.0);
        EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 0);
        EXPECT_TRUE(button(TutorialControl::TutorialButton)->isEnabled());
        EXPECT_TRUE(button(TutorialControl::HomeButton)->isEnabled());
    }
}

// A selected button gives "activateScaling false" and an unselected one "activateScaling true".
// Unlike after the sofa's scaling, the button keeps its state.
TEST_F(GuidedTutorialButtons, TheRoofScalingIsToggledByTheDimensionsButtonsStateWhichStays) {
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        button(TutorialControl::Dimensions)->setSelected(selected);
        clickTutorialButtonDuring("scene3d_scale_roof");
        EXPECT_EQ(editorCalls(),
                  std::vector<std::string>{selected ? "activateScaling false" : "activateScaling true"});
        EXPECT_EQ(button(TutorialControl::Dimensions)->isSelected(), selected);
        // Lets the pending re-show run out, so that it cannot fall into the next pass.
        advance(1.0);
    }
}

// The same question is asked twice, first from the editor's button with no mask shown and then
// from the mask's own control. Continuing must close only the alert and leave the tutorial where
// it was.
TEST_F(GuidedTutorialButtons, TheHomeButtonsAskAboveTheMaskAndContinuingKeepsTheStep) {
    const QString title = toolkit::Texts::get(toolkit::TextKey{"TUTORIAL_SKIP_POPUP_TITLE"});
    const QString carryOn = toolkit::Texts::get(toolkit::TextKey{"CUSTOM_POP_UP_CONTINUE"});
    // The editor's own home button, while the user acts.
    click(TutorialControl::HomeButton);
    // The alert has to finish appearing before it is pressed, and below it gets the same time to
    // go away.
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(editorCalls(), std::vector<std::string>{"editor presentTutorialSkipPopUpOnTopController"});
    ASSERT_NE(alerts().current(), nullptr);
    EXPECT_EQ(alerts().last()->title, title);
    ASSERT_TRUE(alerts().press(carryOn));
    advance(toolkit::Presenter::kAlertDuration);
    settle();
    EXPECT_EQ(alerts().current(), nullptr);
    EXPECT_EQ(editor_->presentedViewController(), nullptr);

    // The mask's home control, over the step.
    armOnly({"scene3d_go2d"});
    tutorial_->presentTutorialGo2d();
    settle();
    // A QPointer turns null when the mask is destroyed, so the comparison at the end cannot match
    // a new mask that happens to lie at the old address.
    QPointer<tutorial::TutorialMask> shown = mask();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->homeButton(), nullptr);
    // Drops the calls of the first question, so the single expected line belongs to the mask's
    // control.
    log_.clear();
    toolkit::testing::tap(window_, shown->homeButton()->mapTo(window_, shown->homeButton()->rect().center()));
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(editorCalls(), std::vector<std::string>{"editor presentTutorialSkipPopUpOnTopController"});
    ASSERT_NE(alerts().current(), nullptr);
    // The list keeps alerts that are already closed: the first question and this one.
    EXPECT_EQ(alerts().alerts().size(), 2);
    // The alert is above the mask: its button takes the click.
    ASSERT_TRUE(alerts().press(carryOn));
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(alerts().current(), nullptr);
    EXPECT_EQ(mask(), shown);
    EXPECT_TRUE(shown->isVisible());
    // Going on neither takes the step off nor marks it as done: its flag is still set.
    EXPECT_TRUE(armed("scene3d_go2d"));
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_go2d"));
}

} // namespace guided_tutorial_buttons_test
