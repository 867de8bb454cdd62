// The wall dimension edit of the application (see ApplicationDimensionEditTestSupport.h for
// the plan): typed lengths and widths, closing, the tutorial's report, opening, and the
// editors of object and wall dimensions.
// Editing a length by typing it, on the real application over the editing harness: a
// rectangular room of 4 × 3 m with a free wall of 1 m inside it, between (0.6, 1.5) and
// (1.6, 1.5) (its dimension line runs from the left end to the right one, so the "second
// end" is the right one), built through the storey's commands; the dimension lines the
// wall entities make in the plan, the application's own merge solver and the storey's
// validity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Tests/ApplicationDimensionEditTestSupport.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/DimensionTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Segment2.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using namespace dimension_test;
using dimension_edit_test::ApplicationDimensionEdit;
using dimension_edit_test::DimensionListener;

// ---- Typed lengths ----

TEST_F(ApplicationDimensionEdit, TypingTheStartingLengthMovesNothingAndClosingLeavesNoHistory) {
    // The flag is cleared and the undo index noted first, so the checks after closing can tell
    // that the edit itself neither marked the project nor pushed a step.
    app->toBeSaved = false;
    const int history = app->undoStack().index();
    open(freeWallDimension());
    // Opening a dimension begins a command group, and the group stays open across typed lengths
    // until the edit is closed or cancelled.
    ASSERT_TRUE(app->hasCommandGroup());
    // The wall is already 1 m long, so the difference to share out is zero. The call returns false
    // although the plan is fine: its result means "a valid move was made", and the outcome stays
    // at the no-move value.
    EXPECT_FALSE(app->editWallCotation(1.0f));
    EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
    expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "the free wall");

    app->finishWallCotationEdition();
    EXPECT_FALSE(app->hasCommandGroup());
    EXPECT_EQ(app->undoStack().index(), history);
    // Closing an edit that moved nothing must not leave a step that could be redone either.
    EXPECT_FALSE(app->undoStack().canRedo());
    EXPECT_FALSE(app->toBeSaved);
    EXPECT_FALSE(app->editedWallCotationVisible());
}

// Each case types one length on the free wall's dimension (1 m) and closes the edit.
TEST_F(ApplicationDimensionEdit, ATypedLengthKeepsTheFirstAttemptThatLeavesThePlanValidAndExact) {
    // One typed length with the outcome, the logged order of attempts and the resulting ends. The
    // order is central move, one side, other side, and "return" closes the list whether or not an
    // attempt succeeded.
    struct Case {
        const char* name;
        float value;
        int outcome;
        std::vector<std::string> attempts;
        // Where the free wall's ends stand before the edit closes.
        std::vector<Vec2> ends;
    };
    // The free wall runs from x = 0.6 to 1.6. For 1.4 the difference is 0.4, so each end moves
    // 0.2. For 3.0 a central move would put the left end at -0.4, beyond the room's wall at x = 0,
    // so the right end takes the whole 2.0 and stops at 3.6. For 4.3 the difference is 3.3: one
    // side would reach 4.9, the other -2.7, both outside the room, and the central result -1.05 to
    // 3.25 is what remains.
    const Case cases[] = {
        {"a valid central move: each end by half the difference",
         1.4f,
         arch::eValid,
         {"central move", "return"},
         {{0.4f, 1.5f}, {1.8f, 1.5f}}},
        {"the central move crosses the room's wall: the second end alone by the whole difference",
         3.0f,
         arch::eValid,
         {"central move", "one side move", "return"},
         {{0.6f, 1.5f}, {3.6f, 1.5f}}},
        {"ends within 0.4 of each other: left where they were, the result inexact",
         0.1f,
         arch::eCotationEditionInexactMove,
         {"central move", "one side move", "other side move", "return"},
         {{0.6f, 1.5f}, {1.6f, 1.5f}}},
        {"no valid move: the last resort's central move stays, with the storey's reason",
         4.3f,
         arch::eInvalidUnknown,
         {"central move", "one side move", "other side move", "return"},
         {{-1.05f, 1.5f}, {3.25f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(freeWallDimension());
        platform::ScopedLogCapture capture;
        // True is returned for a valid outcome alone; an inexact move and an invalid plan both
        // give false, and the outcome field tells them apart.
        EXPECT_EQ(app->editWallCotation(c.value), c.outcome == arch::eValid);
        EXPECT_EQ(app->wallCotationEditionValidity, c.outcome);
        EXPECT_EQ(attempts(capture), c.attempts);
        // The ends are read while the edit is still open, because closing would cancel the invalid
        // case and hide where its last attempt left the wall.
        expectNear(positions(freeWallList()), c.ends, "before closing");
        // Closed without keeping anything, so that every case starts from the same plan.
        app->cancelCommandGroup();
        // This overload with a null line and false for editing closes the editor. The group has
        // been cancelled just before, so even the valid cases leave no step behind and the wall is
        // back at 0.6 to 1.6.
        app->editWallCotation(nullptr, 0.0f, 0.0f, Vec3{0.0f, 0.0f, 0.0f}, false);
        expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "after cancelling");
        frame();
    }
}

// Lengths typed in one open edit are each measured from the wall as it stood at opening, not from
// the previous result, so an invalid length in between does not spoil the next one.
TEST_F(ApplicationDimensionEdit, EveryTypedLengthTakesThePreviousAttemptBackFirst) {
    open(freeWallDimension());
    struct Step {
        float value;
        std::vector<Vec2> ends;
    };
    // With a starting length of 1 m, the ends stand at 0.6 - (v - 1) / 2 and 1.6 + (v - 1) / 2.
    // Typing 1.2 right after the invalid 4.3 therefore gives 0.5 and 1.7, and typing 1.0 at the
    // end restores the starting plan.
    const Step steps[] = {
        {1.4f, {{0.4f, 1.5f}, {1.8f, 1.5f}}},    {1.6f, {{0.3f, 1.5f}, {1.9f, 1.5f}}},
        {4.3f, {{-1.05f, 1.5f}, {3.25f, 1.5f}}}, {1.2f, {{0.5f, 1.5f}, {1.7f, 1.5f}}},
        {1.0f, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
    };
    for (const Step& step : steps) {
        // The result is not checked here because it differs between steps: 4.3 leaves an invalid
        // plan and 1.0 is no move, so both return false.
        app->editWallCotation(step.value);
        expectNear(positions(freeWallList()), step.ends, "after typing " + std::to_string(step.value));
        // Six is the four corners of the room plus the two ends of the free wall. The count must
        // hold even while the 4.3 m wall sticks out through the room's left wall, so an attempt
        // may not leave an extra joint in the plan.
        EXPECT_EQ(storey().controlPoints().size(), 6u) << "after typing " << step.value;
    }
}

// What closing does depends on the last outcome: a valid one becomes a single undo step and marks
// the project to be saved, while an invalid or inexact one is rolled back and leaves both the
// history and the flag as they were.
TEST_F(ApplicationDimensionEdit, ClosingKeepsAValidEditAsOneUndoStepAndCancelsAnyOther) {
    struct Case {
        const char* name;
        float value;
        int steps;
        bool marked;
        std::vector<Vec2> ends;
    };
    const Case cases[] = {
        {"valid", 1.4f, 1, true, {{0.4f, 1.5f}, {1.8f, 1.5f}}},
        {"invalid", 4.3f, 0, false, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
        {"inexact", 0.1f, 0, false, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->toBeSaved = false;
        // Noted before opening, as the step is counted from the history that existed without the
        // edit.
        const int history = app->undoStack().index();
        open(freeWallDimension());
        app->editWallCotation(c.value);
        app->finishWallCotationEdition();
        EXPECT_FALSE(app->hasCommandGroup());
        EXPECT_EQ(app->undoStack().index(), history + c.steps);
        EXPECT_EQ(app->toBeSaved, c.marked);
        // The outcome goes back to the no-move value on closing, after a valid edit too, so it has
        // to be read before the edit is finished.
        EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
        expectNear(positions(freeWallList()), c.ends, "after closing");
        // The valid case alone has a step to undo. Undoing it restores the 1 m wall that the
        // following cases start from, and shows that the whole edit comes back in one step.
        if (c.steps > 0) {
            app->undo();
            expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "after undo");
            app->undoStack().discardNewest();
        }
        frame();
    }
}

// Typing the room's width moves its two side walls as wholes, each by half the change.
TEST_F(ApplicationDimensionEdit, ATypedWidthMovesTheSideWallsAsWholes) {
    // The width may be drawn on the wall starting at either bottom corner, so the second lookup
    // covers the case where the first finds no line.
    core::WallCotationEntity* line = dimensionAt({4, 0}, arch::eWallSideRight);
    if (line == nullptr) line = dimensionAt({0, 0}, arch::eWallSideLeft);
    ASSERT_NE(line, nullptr);
    open(line);
    // The new length is given relative to the line's own, so the test does not depend on how wide
    // the line measures the room. A change of 0.5 moves each side wall by 0.25.
    ASSERT_TRUE(app->editWallCotation(line->length() + 0.5f));
    // Which side counts as first depends on the direction of the line found above. Joining both
    // sets and sorting them by x, then y, makes the expected corners the same either way: x = 0
    // becomes -0.25 and x = 4 becomes 4.25.
    std::vector<Vec2> moved = pointsOf(app->editedWallCotationFirstIds.get());
    const std::vector<Vec2> second = pointsOf(app->editedWallCotationSecondIds.get());
    moved.insert(moved.end(), second.begin(), second.end());
    std::sort(moved.begin(), moved.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    expectNear(moved, {{-0.25f, 0}, {-0.25f, 3}, {4.25f, 0}, {4.25f, 3}}, "the room's corners");
    app->finishWallCotationEdition();
}

// The report is sent on closing, and in the tutorial project alone. A valid length is then judged
// by the tutorial's own rule as well.
TEST_F(ApplicationDimensionEdit, InTheTutorialProjectClosingReportsTheLastOutcome) {
    struct Case {
        const char* name;
        bool tutorial;
        float value;
        std::vector<int> heard;
    };
    // 1.4 m is a valid move but under the 4 m limit, so it is reported as too short. 0.1 m is
    // under the limit too, yet the inexact outcome is what gets reported, so a failed edit takes
    // precedence over the length rule.
    const Case cases[] = {
        // The tutorial's rule: walls shorter than 4 m are too short.
        {"tutorial, too short", true, 1.4f, {arch::eWallTooShort}},
        {"tutorial, inexact", true, 0.1f, {arch::eCotationEditionInexactMove}},
        {"another project", false, 1.4f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->setIsTutoProject(c.tutorial);
        // The listener keeps adding to this list, so it is emptied to hold one case's reports.
        heard.roomCotationEdits.clear();
        open(freeWallDimension());
        app->editWallCotation(c.value);
        EXPECT_TRUE(heard.roomCotationEdits.empty()) << "nothing before the edit closes";
        app->finishWallCotationEdition();
        EXPECT_EQ(heard.roomCotationEdits, c.heard);
        frame();
    }
}

// ---- Opening and closing ----

TEST_F(ApplicationDimensionEdit, OpeningCollectsTheEndsAndTellsTheListeners) {
    core::WallCotationEntity* line = freeWallDimension();
    ASSERT_NE(line, nullptr);
    open(line);
    EXPECT_TRUE(app->editedWallCotationVisible());
    // The free wall is joined to nothing, so each end collects a single control point, and both
    // ends move along the same node list.
    EXPECT_EQ(pointsOf(app->editedWallCotationFirstIds.get()), (std::vector<Vec2>{{0.6f, 1.5f}}));
    EXPECT_EQ(pointsOf(app->editedWallCotationSecondIds.get()), (std::vector<Vec2>{{1.6f, 1.5f}}));
    EXPECT_EQ(app->editedCotationFirstNodeLists, std::vector<arch::Id>{freeWallId});
    EXPECT_EQ(app->editedCotationSecondNodeLists, std::vector<arch::Id>{freeWallId});
    // This stored length is the base from which typed lengths are turned into moves.
    EXPECT_FLOAT_EQ(app->mEditedCotationOriginalDimension, line->length());
    // The direction is a unit vector from the first end to the second, here along +x from 0.6 to
    // 1.6.
    EXPECT_NEAR(app->editedCotationDirection[0], 1.0f, 1e-6f);
    EXPECT_NEAR(app->editedCotationDirection[1], 0.0f, 1e-6f);
    EXPECT_EQ(app->editedCotationScreenOffset[0], line->screenOffset().x);
    EXPECT_EQ(app->editedCotationScreenOffset[1], line->screenOffset().y);
    EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
    ASSERT_EQ(heard.wallEdits.size(), 1u);
    const DimensionListener::WallEdit& opened = heard.wallEdits[0];
    EXPECT_EQ(opened.offset, (Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(opened.editing);
    EXPECT_TRUE(opened.invalid) << "the outcome before any edit is 8";
    EXPECT_FLOAT_EQ(opened.value, line->length());
    EXPECT_FLOAT_EQ(opened.second, 10.0f);

    // A valid length, then another dimension opened: the first edit is closed (kept) first.
    ASSERT_TRUE(app->editWallCotation(1.4f));
    // Taken after the valid length was typed but before its edit is closed: the move is still
    // inside the open group, and the step is added when opening the other line closes that edit.
    const int history = app->undoStack().index();
    core::WallCotationEntity* other = dimensionAt({0.0f, 0.0f}, arch::eWallSideRight);
    if (other == nullptr) other = dimensionAt({4.0f, 0.0f}, arch::eWallSideRight);
    ASSERT_NE(other, nullptr);
    open(other);
    // Three calls in all: the first opening, the closing forced by the second opening, and that
    // opening itself. Typing 1.4 in between told the listeners nothing.
    ASSERT_EQ(heard.wallEdits.size(), 3u);
    EXPECT_FALSE(heard.wallEdits[1].editing);
    EXPECT_FALSE(heard.wallEdits[1].invalid);
    EXPECT_EQ(heard.wallEdits[1].value, 0.0f);
    EXPECT_TRUE(heard.wallEdits[2].editing);
    // The invalid flag sent on opening reflects the outcome held at that moment, not the new line.
    // It was true for the first opening, where no valid edit had come before.
    EXPECT_FALSE(heard.wallEdits[2].invalid) << "the closed edit's outcome was valid";
    EXPECT_EQ(app->undoStack().index(), history + 1);
    EXPECT_TRUE(app->hasCommandGroup());
    app->finishWallCotationEdition();
}

// Opening starts a group if none is open; otherwise it works in the one it finds. Finishing the
// edit ends that group even though the edit did not begin it, so code that opens an edit inside
// its own group must not count on the group afterwards.
TEST_F(ApplicationDimensionEdit, AnEditOpenedInsideAGroupUsesThatGroupAndClosesIt) {
    utilities::UndoCommandGroup* outer = app->beginCommandGroup("outer", false);
    open(freeWallDimension());
    EXPECT_EQ(app->currentCommandGroup.get(), outer);
    app->finishWallCotationEdition();
    EXPECT_FALSE(app->hasCommandGroup());
}

// With no edit open, both calls must be harmless: no listener call, no undo step, no moved wall,
// and the editor's position reads as zero.
TEST_F(ApplicationDimensionEdit, WithoutAnOpenEditATypedLengthAndClosingDoNothing) {
    const int history = app->undoStack().index();
    EXPECT_FALSE(app->editWallCotation(2.0f));
    app->finishWallCotationEdition();
    EXPECT_TRUE(heard.wallEdits.empty());
    EXPECT_EQ(app->undoStack().index(), history);
    expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "the free wall");
    EXPECT_EQ(app->editedWallCotationPosition(), (Vec2{0.0f, 0.0f}));
}

} // namespace

namespace {

// Where the editors sit: world points through the harness's plan camera (50 px per metre,
// (0, 0) at the screen's centre, y down), in points of the facade's screen scale.
class ApplicationDimensionEditors : public ApplicationDimensionEdit {
protected:
    // Computes the expected position apart from the application: the camera gives pixels, the
    // editors use points. World (1, 1) lies 50 px right of and above the centre, which is 25
    // points each way at a screen scale of 2. Without a platform instance the scale counts as 1.
    Vec2 expectedScreen(const Vec3& world) {
        platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
        const float scale = platform != nullptr ? static_cast<float>(platform->getScreenScale()) : 1.0f;
        const Vec2 pixels = toScreen(world);
        return {pixels.x / scale, pixels.y / scale};
    }
};

TEST_F(ApplicationDimensionEditors, AnObjectDimensionStoresItsEditorAndANullOneOnlyTellsTheListeners) {
    core::ObjectCotationEntity line;
    app->setEditedObjectCotation(&line, Vec3{1.0f, 1.0f, 0.0f}, true, 0.8f, 2.5f);
    const Vec2 expected = expectedScreen({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(app->editedObjectCotation, &line);
    EXPECT_TRUE(app->editCotationVisible());
    EXPECT_NEAR(app->editCotationPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(app->editCotationPosition().y, expected.y, 0.01f);
    EXPECT_FLOAT_EQ(app->editCotationValue(), 0.8f);
    EXPECT_FLOAT_EQ(app->editCotationRangeMax(), 2.5f);
    ASSERT_EQ(heard.objectEdits.size(), 1u);
    EXPECT_EQ(heard.objectEdits[0].entity, &line);
    EXPECT_EQ(heard.objectEdits[0].position, app->editCotationPosition());
    EXPECT_TRUE(heard.objectEdits[0].visible);
    EXPECT_FLOAT_EQ(heard.objectEdits[0].value, 0.8f);
    EXPECT_FLOAT_EQ(heard.objectEdits[0].maximum, 2.5f);

    // A null line sends a hidden editor at (0, 0) to the listeners whatever position is passed,
    // and leaves the stored line, position and value alone. After such a call the listeners and
    // the stored state therefore disagree.
    app->setEditedObjectCotation(nullptr, Vec3{3.0f, 2.0f, 0.0f}, false, 0.1f, 0.2f);
    ASSERT_EQ(heard.objectEdits.size(), 2u);
    EXPECT_EQ(heard.objectEdits[1].entity, nullptr);
    EXPECT_EQ(heard.objectEdits[1].position, (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(heard.objectEdits[1].visible);
    EXPECT_EQ(app->editedObjectCotation, &line) << "the stored state is kept";
    EXPECT_TRUE(app->editCotationVisible());
    EXPECT_NEAR(app->editCotationPosition().x, expected.x, 0.01f);
    EXPECT_FLOAT_EQ(app->editCotationValue(), 0.8f);

    // The entities' face: anything that is not an object dimension counts as none.
    app->setCotationEdition(static_cast<core::Entity*>(&line), Vec3{0.0f, 0.0f, 0.0f}, true, 0.3f, 0.4f);
    // The line was passed as a plain entity, and the listeners still receive the same object
    // dimension.
    EXPECT_EQ(heard.objectEdits.back().entity, &line);
    app->hideCotationEdition();
}

TEST_F(ApplicationDimensionEditors, ATypedDistanceReachesTheOpenObjectDimensionOnly) {
    arch::Object* sofa = sofaAt(2.0f, 1.0f);
    ASSERT_NE(sofa, nullptr);
    const int history = app->undoStack().index();
    // Typing without an open dimension must not reach the sofa, so the history is compared before
    // any line is set.
    app->editCotation(0.5f);
    EXPECT_EQ(app->undoStack().index(), history) << "no dimension open";

    // A distance dimension of the sofa: the typed value moves the sofa, as one undo step,
    // and the dimension then closes its editor.
    const Vec3 before = sofa->transform().position;
    core::ObjectCotationEntity line;
    line.construct(3, core::ObjectCotationEntity::kKindDistance);
    line.setTarget(site().objectEntityOf(sofa));
    app->setEditedObjectCotation(&line, before, true, 0.0f, 3.0f);
    // The check that follows asks for a shift of more than 0.1 in either direction, as the typed
    // value is the dimension's distance and need not equal the change in the sofa's x.
    app->editCotation(before.x + 0.5f);
    EXPECT_GT(std::abs(sofa->transform().position.x - before.x), 0.1f);
    EXPECT_EQ(app->undoStack().index(), history + 1);
    ASSERT_FALSE(heard.objectEdits.empty());
    EXPECT_EQ(heard.objectEdits.back().entity, &line);
    EXPECT_FALSE(heard.objectEdits.back().visible);
    // The line is a local that ends with this test, while the sofa and its entity belong to the
    // plan, so the link between them is cut first.
    line.setTarget(nullptr);
}

TEST_F(ApplicationDimensionEditors, TheWallEditorSitsAtTheMiddleOfTheEndsMovedByTheLineOffset) {
    core::WallCotationEntity* line = freeWallDimension();
    ASSERT_NE(line, nullptr);
    // The offset is in screen units. Multiplying it by the camera's scale turns it into world
    // units, which are added to the middle of the ends, (0.6 + 1.6) / 2 = 1.1 and 1.5, before
    // projecting to the screen.
    const Vec2 offset = line->screenOffset();
    open(line);
    core::EditorCamera* cameras = core::EditorCamera::getInstance();
    ASSERT_NE(cameras, nullptr);
    const Vec3 scale = cameras->getScreenScaleAtDistance(0.0f);
    const Vec2 expected = expectedScreen({1.1f + offset.x * scale.x, 1.5f + offset.y * scale.y, 0.0f});
    // With a zero offset the position checks would also pass for an editor placed right on the
    // wall, so the offset has to be non-zero for them to prove anything.
    EXPECT_NE(offset, (Vec2{0.0f, 0.0f})) << "the line lies off the wall";
    EXPECT_NEAR(app->editedWallCotationPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(app->editedWallCotationPosition().y, expected.y, 0.01f);
    app->finishWallCotationEdition();
    EXPECT_EQ(app->editedWallCotationPosition(), (Vec2{0.0f, 0.0f}));
}

} // namespace
