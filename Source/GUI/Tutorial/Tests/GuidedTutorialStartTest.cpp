// When the tutorial starts in the editor and when it ends: the start table over the
// edition-mode state, the kind of project and who set the running flag; its trace; the
// run that ends with the editor's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Tutorial/Tests/GuidedTutorialFixture.h"

namespace guided_tutorial_start_test {

using bindings::EditionModeState;
using guided_tutorial_fixture::GuidedTutorialFixture;

// Who set the running flag before the editor appeared.
enum class RunningFlag { Clear, SetFromOutside, SetByThisStart };

// The six steps only their predecessor arms: the welcome disarms them.
const std::vector<std::string> kWelcomeDisarms{
    "scene3d_draw_room_floor_bravo", "scene3d_end",       "scene3d_go3d", "scene3d_open_architecture_roof",
    "scene3d_perfect_scale_sofa",    "scene3d_scale_sofa"};

// Adds two readers to the shared fixture: the step keys that are not armed, and whether the editor
// has logged a given call. The start table uses them to tell a real start from a refused one.
class GuidedTutorialStart : public GuidedTutorialFixture {
protected:
    // Walks the keys of the 3D contents and keeps those the flags do not report as armed, so a
    // step that was never armed counts the same as one that was disarmed.
    std::vector<std::string> unarmedKeys() {
        std::vector<std::string> keys;
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            if (!flags().isArmed(key)) keys.push_back(key.toStdString());
        // The result is compared as a vector with kWelcomeDisarms, which is written in
        // alphabetical order. A key added there out of order would fail the comparison even if the
        // two sets agree.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Matches whole lines, so "setupHomeButton" is found only as "editor setupHomeButton" with
    // nothing after it. It searches everything logged since the log was last cleared.
    bool setUpCalled(const char* call) {
        const std::string line = std::string("editor ") + call;
        for (const std::string& logged : log_.lines())
            if (logged == line) return true;
        return false;
    }
};

// Runs 4 states by 2 kinds of project by 3 flags, 24 combinations in all. A start is expected in 4
// of them: two states, the tutorial project, and a flag that is clear or set from outside.
TEST_F(GuidedTutorialStart, StartsOnlyInTheTutorialProjectSeenIn3dUnlessThisEditorStartedIt) {
    const EditionModeState states[] = {EditionModeState::ePlan, EditionModeState::e3D,
                                       EditionModeState::eSwitchingTo3D, EditionModeState::eSwitchingToPlan};
    for (EditionModeState state : states) {
        for (bool tutorialProject : {true, false}) {
            for (RunningFlag flag :
                 {RunningFlag::Clear, RunningFlag::SetFromOutside, RunningFlag::SetByThisStart}) {
                SCOPED_TRACE(testing::Message()
                             << "state " << static_cast<int>(state) << ", tutorial project "
                             << tutorialProject << ", flag " << static_cast<int>(flag));
                // The fixture is rebuilt by hand for each combination, otherwise the flags and the
                // started tutorial of one would leak into the next. Tearing down first keeps the
                // calls paired with the framework's own SetUp before the test and TearDown after
                // it.
                TearDown();
                SetUp();
                if (flag == RunningFlag::SetByThisStart) {
                    // This editor's tutorial is running: it was started here.
                    useTutorialProject(true);
                    app_->answers.editionModeState = EditionModeState::e3D;
                    // This start needs 3D and the tutorial project, whatever the combination asks
                    // for; the combination's own values are set further down.
                    tutorial_->startTutorialIfNeeded();
                    ASSERT_TRUE(tutorial_->started());
                }
                // Here the flag is set although this editor has started nothing, and a start is
                // still expected. The flag alone must therefore not block it.
                if (flag == RunningFlag::SetFromOutside) {
                    // The developer menu's reset: the flag set and every step armed.
                    setRunning(true);
                    flags().setAllTutorialStepsShown(true);
                }
                useTutorialProject(tutorialProject);
                app_->answers.editionModeState = state;
                // Drops the set-up calls logged by the preparatory start, which setUpCalled would
                // otherwise take for calls of the start under test.
                log_.clear();
                // Read after the preparation, because a tutorial that is already running may have
                // a step on show. A refused start has to leave that step as it is.
                const QString before = presentedKey();

                tutorial_->startTutorialIfNeeded();
                settle();

                // Switching to 3D counts as being in 3D, while switching to the plan does not. A
                // tutorial already started by this editor is not started a second time.
                const bool starts =
                    (state == EditionModeState::e3D || state == EditionModeState::eSwitchingTo3D) &&
                    tutorialProject && flag != RunningFlag::SetByThisStart;
                if (starts) {
                    // With the flag set from outside every step was armed beforehand, so these six
                    // show that the start clears flags as well as setting them.
                    EXPECT_EQ(unarmedKeys(), kWelcomeDisarms);
                    EXPECT_TRUE(running());
                    EXPECT_TRUE(tutorial_->started());
                    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_welcome"));
                    ASSERT_NE(mask(), nullptr);
                    EXPECT_TRUE(setUpCalled("setupTutorialButton"));
                    EXPECT_TRUE(setUpCalled("setupHomeButton"));
                } else {
                    // A refused start also disarms: the outside case armed every step just above,
                    // and none may be left.
                    EXPECT_TRUE(armedKeys().empty());
                    EXPECT_EQ(presentedKey(), before);
                    EXPECT_FALSE(setUpCalled("setupTutorialButton"));
                    EXPECT_FALSE(setUpCalled("setupHomeButton"));
                }
            }
        }
    }
}

TEST_F(GuidedTutorialStart, WritesTheStateTheFlagAndTheKindOfProjectFirst) {
    app_->answers.editionModeState = EditionModeState::eSwitchingTo3D;
    useTutorialProject(true);
    testing::internal::CaptureStdout();
    tutorial_->startTutorialIfNeeded();
    const std::string output = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very beginning, so a result of 0
    // means the output starts with this text. Whatever is written after it is not compared.
    EXPECT_EQ(output.rfind("app.getEditionModeState(): 3\n"
                           "shouldShowTutorialProject: false\n"
                           "projectManager.getCurrentProject().getIsTutoProject(): true\n"
                           "Present tutorial key - scene3d_welcome\n",
                           0),
              0u)
        << output;

    // Without a current project the project is not the tutorial's.
    app_->projectManager.answers.currentProject.reset();
    // In the plan nothing starts, so the whole output is compared and must hold no line about a
    // presented key. The flag now reads true because the first call set it.
    app_->answers.editionModeState = EditionModeState::ePlan;
    testing::internal::CaptureStdout();
    tutorial_->startTutorialIfNeeded();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "app.getEditionModeState(): 0\nshouldShowTutorialProject: true\n"
              "projectManager.getCurrentProject().getIsTutoProject(): false\n");
}

TEST_F(GuidedTutorialStart, LeavingTheEditorEndsTheRunAndTheNextAppearanceStartsOver) {
    app_->answers.editionModeState = EditionModeState::e3D;
    useTutorialProject(true);
    tutorial_->startTutorialIfNeeded();
    settle();
    // Moves on from the welcome, so that finding the welcome after the restart proves a new
    // beginning and not a leftover.
    tutorial_->setTutorialKey(QStringLiteral("scene3d_draw_room"));
    // A re-show pending when the editor goes must not come back.
    tutorial_->reloadTutorialStep(true);

    tutorial_->editorWillDisappear();
    tutorial_->editorDidDisappear();
    settle();
    EXPECT_TRUE(armedKeys().empty());
    EXPECT_FALSE(running());
    EXPECT_FALSE(tutorial_->started());
    EXPECT_EQ(mask(), nullptr);
    EXPECT_FALSE(manager_.targetCompletion);
    EXPECT_FALSE(manager_.botCompletion);
    // Running the clock on gives the pending re-show its chance to fire; no presentation may be
    // written.
    testing::internal::CaptureStdout();
    advance(2.0);
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 0);

    // The state and the project are still those set at the top. What allows this second start is
    // that leaving has cleared started().
    tutorial_->startTutorialIfNeeded();
    settle();
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_welcome"));
    EXPECT_NE(mask(), nullptr);
    // This step is not among the six the welcome disarms, so the restart must have armed it again.
    EXPECT_TRUE(armed("scene3d_go2d"));
}

TEST_F(GuidedTutorialStart, StepsThatOnlyTheirPredecessorArmsWaitForIt) {
    app_->answers.editionModeState = EditionModeState::e3D;
    useTutorialProject(true);
    tutorial_->startTutorialIfNeeded();
    settle();
    testing::internal::CaptureStdout();
    // The welcome has disarmed this step, so its presenter must return without presenting and
    // leave the welcome in place.
    tutorial_->presentTutorialGo3d();
    EXPECT_EQ(presentations(testing::internal::GetCapturedStdout()), 0);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_welcome"));

    // Presenting this step arms scene3d_go3d within the call itself; nothing is settled before the
    // presenter that was refused above is called again.
    tutorial_->presentTutorialDrawRoomBravo();
    tutorial_->presentTutorialGo3d();
    settle();
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_go3d"));

    // A variant is armed before its presenter runs.
    EXPECT_FALSE(armed("scene3d_scale_sofa"));
    // The welcome disarmed this step too, so calling its presenter directly would be refused as
    // scene3d_go3d was. Arming it with the presenter as callback gets it shown without its
    // predecessor.
    tutorial_->armTutorialStep(QStringLiteral("scene3d_scale_sofa"),
                               [this] { tutorial_->presentTutorialScaleSofa(); });
    settle();
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_scale_sofa"));
    // Presenting never clears the step's own flag.
    EXPECT_TRUE(armed("scene3d_scale_sofa"));
}

} // namespace guided_tutorial_start_test
