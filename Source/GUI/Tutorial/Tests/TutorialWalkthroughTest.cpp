// The whole tutorial walked through like a user, from the welcome to the projects menu:
// the steps shown in order, what the core and the contextual menu were asked, and ten
// runs in one process that leave no mask and no widget behind.
#include <gtest/gtest.h>

#include <QPointer>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GUI/Tutorial/Tests/TutorialWalkthroughFixture.h"

namespace tutorial_walkthrough_test {

using bindings::ApplicationDelegate;
using tutorial::TutorialMask;
using tutorial::TutorialRouter;
using tutorial_walkthrough_fixture::TutorialWalkthroughFixture;

using Outcome = std::function<void(ApplicationDelegate&)>;

Outcome stepFinished(int step) {
    return [step](ApplicationDelegate& d) { d.tutorialStepFinishedWithStep(step, 0); };
}

// One step of the path: the key shown, then what the core reports once the user acted
// (inside the update the action asks for, for the storey changes).
struct Stage {
    const char* key;
    Outcome outcome;
    bool duringUpdate = false;
};

std::vector<Stage> happyPath() {
    const Outcome none;
    return {
        {"scene3d_welcome", none},
        {"scene3d_go2d", stepFinished(1)},
        {"scene3d_draw_room", stepFinished(2)},
        {"scene3d_edit_room_dimensions",
         [](ApplicationDelegate& d) { d.roomCotationEditedWithValidity(bindings::Validity::eValid); }},
        {"scene3d_draw_room_bravo", none},
        {"scene3d_go3d", stepFinished(3)},
        {"scene3d_open_architecture_menu", none},
        {"scene3d_open_door", stepFinished(4)},
        {"scene3d_perfect_door_drop", none},
        {"scene3d_add_sofa", none},
        {"scene3d_open_sofa", stepFinished(5)},
        {"scene3d_select_sofa", stepFinished(6)},
        {"scene3d_scale_sofa", [](ApplicationDelegate& d) { d.objectScaled(); }},
        {"scene3d_perfect_scale_sofa", none},
        {"scene3d_add_texture", none},
        {"scene3d_select_texture", [](ApplicationDelegate& d) { d.materialDroped(); }},
        {"scene3d_good_choice", none},
        {"scene3d_floor_up", [](ApplicationDelegate& d) { d.storeyUp(); }, true},
        {"scene3d_draw_room_floor", stepFinished(7)},
        {"scene3d_draw_room_floor_bravo", none},
        {"scene3d_roof_floor_up", [](ApplicationDelegate& d) { d.storeyUp(); }, true},
        {"scene3d_open_architecture_roof", none},
        {"scene3d_open_roof", stepFinished(8)},
        {"scene3d_scale_roof", [](ApplicationDelegate& d) { d.roofScaled(); }},
        {"scene3d_drop_roof_bravo", none},
        {"scene3d_create_loft", [](ApplicationDelegate& d) { d.roofLowered(); }},
        {"scene3d_open_roof_window", none},
        {"scene3d_drop_roof_window", stepFinished(9)},
        {"scene3d_floor_down", [](ApplicationDelegate& d) { d.storeyDown(); }, true},
        {"scene3d_loft_bravo", none},
        {"scene3d_share_project", none},
        {"scene3d_end", none},
    };
}

class TutorialWalkthrough : public TutorialWalkthroughFixture {
protected:
    // Starts the tutorial and walks it to the end's home button; every mask shown is added
    // to `masks`. Answers the keys presented, in order.
    std::vector<std::string> walk(std::vector<QPointer<TutorialMask>>& masks) {
        useTutorialProject(true);
        app_->answers.editionModeState = bindings::EditionModeState::e3D;
        std::vector<std::string> shown;
        testing::internal::CaptureStdout();
        tutorial_->startTutorialIfNeeded();
        settle();
        for (const Stage& stage : happyPath()) {
            SCOPED_TRACE(stage.key);
            EXPECT_EQ(presentedKey(), QLatin1String(stage.key));
            masks.emplace_back(mask());
            if (QLatin1String(stage.key) == QLatin1String("scene3d_end")) {
                QWidget* home = mask() ? mask()->homeButton() : nullptr;
                if (home) click(home->mapTo(window_, home->rect().center()));
                break;
            }
            if (stage.outcome && stage.duringUpdate) app_->raiseDuringUpdate(stage.outcome);
            completeShownStep();
            if (stage.outcome && !stage.duringUpdate) core(stage.outcome);
            // The sofa's selection shows the scaling only after a delay.
            advance(TutorialRouter::kSofaSelectedDelay);
        }
        const std::string output = testing::internal::GetCapturedStdout();
        std::istringstream in(output);
        const std::string presented = "Present tutorial key - ";
        for (std::string line; std::getline(in, line);)
            if (line.rfind(presented, 0) == 0) shown.push_back(line.substr(presented.size()));
        return shown;
    }

    // The editor's view goes: every step disarmed, the actions cleared, the held mask
    // completed.
    void closeEditor() {
        tutorial_->editorWillDisappear();
        tutorial_->editorDidDisappear();
        settle();
        advance(1.0);
    }

    // What the core's doubles were asked, in order.
    std::vector<std::string> coreCalls() const {
        std::vector<std::string> calls;
        for (const std::string& line : log_.lines())
            if (line.rfind("editor ", 0) != 0 && line.rfind("flag ", 0) != 0) calls.push_back(line);
        return calls;
    }

    int widgetCount() const { return static_cast<int>(window_->findChildren<QWidget*>().size()); }
};

std::vector<std::string> pathKeys() {
    std::vector<std::string> keys;
    for (const Stage& stage : happyPath()) keys.emplace_back(stage.key);
    return keys;
}

TEST_F(TutorialWalkthrough, TheWholePathShowsEachStepOnceAndAsksTheCoreInTurn) {
    std::vector<QPointer<TutorialMask>> masks;
    log_.clear();
    EXPECT_EQ(walk(masks), pathKeys());

    // Each core step announced by its step, each action's own call after the click, and
    // the selection cleared by the steps that start afresh.
    const std::vector<std::string> expected{"beginTutorialStep 1",
                                            "activateEditionMode2D",
                                            "beginTutorialStep 2",
                                            "activateWallDimensionChanging true",
                                            "clearSelection",
                                            "beginTutorialStep 3",
                                            "activateEditionMode3D",
                                            "beginTutorialStep 4",
                                            "getObjectsFromCategory category0",
                                            "beginTutorialStep 5",
                                            "getObjectsFromFurnishing category0",
                                            "beginTutorialStep 6",
                                            "activateScaling true",
                                            "clearSelection",
                                            "getMaterialsFromCategory category6",
                                            "changeCurrentStoreyUpper",
                                            "update 100",
                                            "beginTutorialStep 7",
                                            "clearSelection",
                                            "changeCurrentStoreyUpper",
                                            "update 100",
                                            "beginTutorialStep 8",
                                            "getObjectsFromCategory category5",
                                            "setIsChangingObjectAltitude true",
                                            "clearSelection",
                                            "beginTutorialStep 9",
                                            "getObjectsFromCategory category5",
                                            "changeCurrentStoreyLower",
                                            "update 100"};
    EXPECT_EQ(coreCalls(), expected);

    // The end's home button: the closing flag cleared, then the projects menu.
    const int cleared = logIndex("flag scene3d_end=0");
    EXPECT_GE(cleared, 0);
    EXPECT_GT(logIndex("editor presentProjectsMenu"), cleared);
}

TEST_F(TutorialWalkthrough, TheSofaSelectionShowsTheScalingOnlyAfterItsDelay) {
    armOnly({"scene3d_scale_sofa"});
    setRunning(true);
    core([](ApplicationDelegate& d) { d.tutorialStepFinishedWithStep(6, 0); });
    advance(TutorialRouter::kSofaSelectedDelay / 2);
    EXPECT_EQ(presentedKey(), QString());
    advance(TutorialRouter::kSofaSelectedDelay / 2);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_scale_sofa"));
}

TEST_F(TutorialWalkthrough, TenRunsLeaveNoMaskAndNoWidgetBehind) {
    const int before = widgetCount();
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        std::vector<QPointer<TutorialMask>> masks;
        EXPECT_EQ(walk(masks), pathKeys());
        closeEditor();
        EXPECT_FALSE(manager_.targetCompletion);
        EXPECT_FALSE(manager_.botCompletion);
        for (const QPointer<TutorialMask>& shown : masks)
            if (shown) {
                EXPECT_EQ(shown.data(), manager_.tutorial()) << "only the manager's last mask may stay";
            }
        EXPECT_TRUE(window_->findChildren<TutorialMask*>().isEmpty());
        EXPECT_EQ(widgetCount(), before);
    }
}

TEST_F(TutorialWalkthrough, TheBotSwitchesBetweenAStepAndItsAnimationReArmingEach) {
    setRunning(true);
    armOnly({"scene3d_draw_room"});
    tutorial_->presentTutorialDrawRoom();
    settle();
    for (const char* next : {"scene3d_draw_room_gif", "scene3d_draw_room", "scene3d_draw_room_gif"}) {
        SCOPED_TRACE(next);
        log_.clear();
        clickBot();
        EXPECT_EQ(presentedKey(), QLatin1String(next));
        // Re-armed, then presented: the presenter disarms the other one.
        EXPECT_EQ(log_.lines().front(), std::string("flag ") + next + "=1");
        EXPECT_EQ(armedKeys(), std::vector<std::string>{next});
    }

    // The door's bot writes its line and shows the door's animation.
    armOnly({"scene3d_open_door"});
    tutorial_->presentTutorialOpenDoor();
    settle();
    testing::internal::CaptureStdout();
    clickBot();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("scene3d_open_door botTouched\n"), std::string::npos) << output;
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_open_door_gif"));
}

} // namespace tutorial_walkthrough_test
