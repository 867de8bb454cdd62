// The merge solver over the editing harness's plan view (snapping distance 0.2): the
// common snap offset (the smallest in magnitude per axis, or each point's own), merge
// pulls onto a nearby point, fusing, frames that undo a whole pass, the validity marks and
// the complete merge after a move. Plans are built through the storey's commands inside a
// test group, as a tool builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/PlanEditor.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/Tests/MergeSolverTestSupport.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Core/core.pb.h"

namespace {

using model_test::canonical;

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using core::MergeSolver;
using merge_solver_test::MergeSolverPlan;

// Without perPoint a point keeps an offset only when it chose the common one at its turn.
TEST(MergeSolver, TheCommonOffsetIsTheSmallestInMagnitudeAndPerPointEachKeepsItsOwn) {
    // One point's input: how far away its partner lies, the same on both axes, and whether there
    // is a partner at all.
    struct Found {
        float offset;
        bool partner;
    };
    // `common` is the offset computeSnap returns for the whole group, and `own` is what each point
    // keeps in its result, in the order of `found`.
    struct Case {
        const char* name;
        std::vector<Found> found;
        bool perPoint;
        float common;
        std::vector<float> own;
    };
    // The points are taken in order and a later one replaces the common offset only when it is
    // strictly smaller in magnitude. In the first case -0.15 is the common offset until 0.05 beats
    // it, so both points keep theirs. In the second, -0.05 comes first and -0.15 does not beat it,
    // so the second point keeps 0. With equal magnitudes 0.1 stays because it came first. Per
    // point the comparison falls away: 0.05 is returned because it belongs to the last point with
    // a partner.
    const Case cases[] = {
        {"a negative and a smaller positive offset",
         {{-0.15f, true}, {0.05f, true}},
         false,
         0.05f,
         {-0.15f, 0.05f}},
        {"two negative offsets: the nearer", {{-0.05f, true}, {-0.15f, true}}, false, -0.05f, {-0.05f, 0.0f}},
        {"mirrored: the nearer too", {{0.05f, true}, {0.15f, true}}, false, 0.05f, {0.05f, 0.0f}},
        {"equal magnitudes: the first", {{0.1f, true}, {-0.1f, true}}, false, 0.1f, {0.1f, 0.0f}},
        {"a point without a partner does not count",
         {{0.01f, false}, {-0.1f, true}},
         false,
         -0.1f,
         {0.0f, -0.1f}},
        {"no partner at all", {{0.01f, false}}, false, 0.0f, {0.0f}},
        {"per point: the last partner's",
         {{-0.15f, true}, {0.05f, true}, {0.02f, false}},
         true,
         0.05f,
         {-0.15f, 0.05f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MergeSolver::SnapResult> found;
        std::vector<Vec2> positions;
        for (std::size_t i = 0; i < c.found.size(); ++i) {
            // The same offsets on both axes, from points at (i, 2i).
            const Vec2 p{static_cast<float>(i), 2.0f * static_cast<float>(i)};
            // A SnapResult carries the place to snap to, not the offset. Point 1 at (1, 2) with an
            // offset of 0.05 is given (1.05, 2.05), and computeSnap has to subtract the position
            // again, which is why the checks allow 1e-6.
            MergeSolver::SnapResult r;
            r.x = p.x + c.found[i].offset;
            r.y = p.y + c.found[i].offset;
            r.hasX = r.hasY = c.found[i].partner;
            // Without a partner the target is the point's own position, so the row goes in with a
            // zero offset and both flags off.
            if (!c.found[i].partner) r.x = p.x, r.y = p.y;
            found.push_back(r);
            positions.push_back(p);
        }
        std::vector<MergeSolver::SnapResult> results;
        const Vec2 offset = MergeSolver::computeSnap(found, positions, c.perPoint, results);
        EXPECT_NEAR(offset.x, c.common, 1e-6f);
        EXPECT_NEAR(offset.y, c.common, 1e-6f);
        // A fatal check, because the loop below uses the size of `results` to index `c.own`.
        ASSERT_EQ(results.size(), c.own.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            EXPECT_NEAR(results[i].offsetX, c.own[i], 1e-6f) << i;
            EXPECT_NEAR(results[i].offsetY, c.own[i], 1e-6f) << i;
        }
    }
}

// Both functions return an index into the candidates, or -1 when none qualifies. The first picks
// the shortest offset, the second the shortest among those across a pull already taken, so that a
// point can be pulled along two directions in turn.
TEST(MergeSolver, PullsTakeTheShortestOffsetAndThenOneAcrossIt) {
    // Fills in the offset alone and keeps the order, so an index returned by the solver is also an
    // index into the case's offsets.
    const auto candidates = [](const std::vector<Vec2>& offsets) {
        std::vector<arch::MergeCandidate> out;
        for (const Vec2& offset : offsets) {
            arch::MergeCandidate candidate;
            candidate.offset = offset;
            out.push_back(candidate);
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<Vec2> offsets;
        int best;
    };
    // The lengths 0.1, 0.05 and 0.15 give index 1. An offset of 0.0005 counts as already being
    // there: it gives -1 when alone and does not hide a longer, real pull behind it. On a tie the
    // earlier candidate wins, whatever its direction.
    const Case bests[] = {
        {"the shortest", {{0.1f, 0.0f}, {0.0f, 0.05f}, {0.15f, 0.0f}}, 1},
        {"within a millimetre of zero: none", {{0.0005f, 0.0f}}, -1},
        {"past a near-zero one", {{0.0005f, 0.0f}, {0.0f, 0.1f}}, 1},
        {"equal lengths: the first", {{0.1f, 0.0f}, {0.0f, -0.1f}}, 0},
        {"nothing", {}, -1},
    };
    for (const Case& c : bests)
        EXPECT_EQ(MergeSolver::bestCandidate(candidates(c.offsets)), c.best) << c.name;

    // The pull already taken; the candidates below are judged by their direction against it.
    const Vec2 alongX{0.1f, 0.0f};
    // In the first case (0.05, 0) is the shorter but runs along the first move, so (0, 0.12) is
    // chosen. A diagonal such as (0.1, 0.1) would partly repeat or undo the first move and is
    // refused.
    const Case seconds[] = {
        {"across the first move", {{0.05f, 0.0f}, {0.0f, 0.12f}}, 1},
        {"at 45 degrees: none", {{0.1f, 0.1f}}, -1},
        {"equal lengths across: the first", {{0.0f, 0.1f}, {0.0f, -0.1f}}, 0},
        {"the shorter across", {{0.0f, 0.15f}, {0.0f, -0.1f}}, 1},
    };
    for (const Case& c : seconds)
        EXPECT_EQ(MergeSolver::secondBestCandidate(candidates(c.offsets), alongX), c.best) << c.name;
}

// The moved end goes from x = 3.5 to 3.15, which is 0.15 from the fixed end at 3 and so within the
// snapping distance of 0.2. The merge has to close that gap and leave one control point where
// there were two.
TEST_F(MergeSolverPlan, AMovedPointIsPulledOntoANearbyPointAndFusedWithIt) {
    // The flag goes to endMove through moveFrame. Both rounds expect the same end state, so
    // without the pull in endMove the points must still be fused at x = 3 once the merge has
    // ended. Multiplying by `apply` puts the first round at y = 10 and the second at y = 0, which
    // keeps the second clear of the walls left by the first.
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "pulled" : "not pulled");
        arch::NodeList* fixed = path({{0.0f, 10.0f * apply}, {3.0f, 10.0f * apply}});
        arch::NodeList* moving = path({{3.5f, 10.0f * apply}, {3.5f, 10.0f * apply + 3.0f}});
        arch::ControlPoint* moved = pointOf(moving, 0);
        const std::size_t before = storey().controlPoints().size();
        MergeSolver solver(context);
        solver.beginMerge();
        moveFrame(solver, {moved}, {-0.35f, 0.0f}, {}, apply);
        solver.endMerge();
        EXPECT_EQ(storey().controlPoints().size(), before - 1) << "fused";
        // Read again through the lists, since fusing removes one of the two control points and a
        // pointer taken earlier may be the removed one.
        arch::ControlPoint* end = pointOf(fixed, 1);
        EXPECT_EQ(end, pointOf(moving, 0)) << "one control point holds both lists' nodes";
        EXPECT_NEAR(end->position().x, 3.0f, 1e-5f);
        // One node from each list; the lists stay separate and share the point.
        EXPECT_EQ(end->nodeCount(), 2u);
    }
}

// Plays a drag of several updates. Each update is measured from the start, so the previous frame
// has to be undone completely, fusing included, before the next one is applied. Ending the merge
// keeps the last frame, as part of the command group the caller opened.
TEST_F(MergeSolverPlan, AFrameUndoesAWholePassAndTheLastOneStaysInTheCallersGroup) {
    arch::NodeList* fixed = path({{0.0f, 0.0f}, {3.0f, 0.0f}});
    arch::NodeList* moving = path({{6.0f, 0.0f}, {6.0f, 3.0f}});
    // The id is kept instead of the pointer, because the second frame fuses this point with
    // another and undoing it has to bring it back. Every frame looks the point up anew.
    const arch::Id moved = pointOf(moving, 0)->id();
    // Holds every control point by id, so the comparisons below also fail when a point is missing
    // after the undo or comes back under another id.
    const std::map<arch::Id, Vec3> start = positions();
    MergeSolver solver(context);
    ASSERT_TRUE(solver.beginMerge());
    // Finger positions: away, onto the fixed wall's end (fused), away again.
    for (const Vec2& by : {Vec2{-1.0f, 1.0f}, Vec2{-2.9f, 0.0f}, Vec2{-1.5f, 2.0f}}) {
        SCOPED_TRACE(by.x);
        // moveFrame begins with undoFrame, which is why a frame has to be open each time it is
        // called: first the one from beginMerge, later the empty one opened at the end of this
        // loop.
        moveFrame(solver, {storey().findControlPoint(moved)}, by);
        EXPECT_NE(positions(), start);
        solver.undoFrame();
        EXPECT_EQ(positions(), start) << "the frame is taken back whole";
        // An empty frame for the next update to take back.
        solver.beginFrame();
        solver.updateValidity();
    }
    // The point ends at x = 3.1, 0.1 from the fixed end, so this frame fuses and is the one that
    // is kept.
    moveFrame(solver, {storey().findControlPoint(moved)}, {-2.9f, 0.0f});
    EXPECT_TRUE(solver.endMerge());
    EXPECT_EQ(pointOf(fixed, 1), pointOf(moving, 0)) << "the last frame stays";
    // This cancels the group opened in SetUp, which also holds the creation of both paths, so no
    // control point may be left. Another group is then opened under the same name, so the test
    // ends with one open like its neighbours.
    host->cancelCommandGroup();
    host->beginCommandGroup("MergeSolverPlan", false);
    EXPECT_TRUE(storey().controlPoints().empty()) << "cancelling the caller's group takes everything back";
}

// Checks what computeValidity marks, first for several kinds of conflict at once, then for one
// point moved to the edges of the allowed space. The walls cross at (2, 0) without sharing a point
// there, and the two rooms have the same contour.
TEST_F(MergeSolverPlan, MarksCrossingWallsPointsOffThePlanAndIdenticalRooms) {
    arch::NodeList* across = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::NodeList* through = path({{2.0f, -2.0f}, {2.0f, 2.0f}});
    arch::Room* first = room({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 4.0f}, {10.0f, 4.0f}});
    arch::Room* second = room({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 4.0f}, {10.0f, 4.0f}});
    arch::NodeList* single = path({{20.0f, 20.0f}});
    // A list of one node on the point of a longer one: the point is invalid, the far end not.
    arch::NodeList* beside = path({{24.0f, 20.0f}, {27.0f, 20.0f}});
    arch::NodeList* stub = storey().createNodeList();
    addNode(stub, {24.0f, 20.0f}, pointOf(beside, 0));
    MergeSolver solver(context);
    std::vector<arch::Wall*> walls;
    across->appendWalls(walls, false);
    through->appendWalls(walls, false);
    ASSERT_EQ(walls.size(), 2u);
    // Neither `single` nor `beside` is among the lists passed in, yet their points are expected to
    // be marked below: lists of one node are found without being named.
    solver.computeValidity(walls, {first, second}, {across, through});
    EXPECT_EQ(walls[0]->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(walls[1]->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(first->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(second->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(pointOf(single, 0)->validity(), arch::eInvalidUnknown) << "a list of one node";
    EXPECT_EQ(pointOf(beside, 0)->validity(), arch::eInvalidUnknown) << "shared with a list of one node";
    EXPECT_EQ(pointOf(beside, 1)->validity(), arch::eValid);
    EXPECT_EQ(pointOf(across, 0)->validity(), arch::eValid);

    // The z of `position` is used twice, as the list's altitude and as the point's own height.
    struct Case {
        const char* name;
        Vec3 position;
        arch::EValidity validity;
    };
    // Heights through the list's altitude, which its points follow.
    const Case cases[] = {
        {"just below the floor", {30.0f, 30.0f, -0.0005f}, arch::eValid},
        {"2 mm below", {30.0f, 30.0f, -0.002f}, arch::eInvalidUnknown},
        {"off the plan", {60.01f, 30.0f, 0.0f}, arch::eInvalidUnknown},
    };
    arch::NodeList* lone = path({{30.0f, 30.0f}, {33.0f, 30.0f}});
    std::vector<arch::Wall*> loneWalls;
    lone->appendWalls(loneWalls, false);
    ASSERT_EQ(loneWalls.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The altitude goes first because the points follow it; setPosition then places the one
        // point, with the same height.
        lone->setAltitude(c.position.z);
        pointOf(lone, 0)->setPosition(c.position);
        // Called for its effect on the walls, not for its result. The pointers are gathered again
        // afterwards, as those from before the change may no longer hold.
        storey().walls();
        loneWalls.clear();
        lone->appendWalls(loneWalls, false);
        solver.computeValidity(loneWalls, {}, {lone});
        EXPECT_EQ(pointOf(lone, 0)->validity(), c.validity);
    }
    // This solver never began a merge, yet ending one clears the marks that computeValidity left
    // on the walls and rooms of the storey.
    solver.endMerge();
    for (arch::Wall* wall : storey().walls()) EXPECT_EQ(wall->validity(), arch::eValid);
    for (arch::Room* room : storey().rooms()) EXPECT_EQ(room->validity(), arch::eValid);
}

// mergeAfterMove is the complete pass in one call. The walls cross at (2, 0), which the test above
// shows being marked while a merge is under way; after the complete pass no mark may remain unless
// the last argument asks for it.
TEST_F(MergeSolverPlan, AMergeAfterAMoveLeavesEverythingValidUnlessAskedToKeepTheMarks) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::NodeList* moved = path({{2.0f, -2.0f}, {2.0f, 2.0f}});
    MergeSolver::mergeAfterMove(context, false, {}, {moved->id()}, false);
    for (arch::Wall* wall : storey().walls()) EXPECT_EQ(wall->validity(), arch::eValid);
    for (const auto& entry : storey().controlPoints()) EXPECT_EQ(entry.second->validity(), arch::eValid);

    // A wall reaching off the plan: its end is marked, and with keep-validity it stays so.
    arch::NodeList* off = path({{58.0f, 0.0f}, {60.5f, 0.0f}});
    MergeSolver::mergeAfterMove(context, false, {}, {off->id()}, false);
    EXPECT_EQ(pointOf(off, 1)->validity(), arch::eValid);
    // The same list again with nothing changed in between, so the mark comes from the last
    // argument alone. The end at 60.5 lies off the plan and the one at 58 does not, so just the
    // former is marked.
    MergeSolver::mergeAfterMove(context, false, {}, {off->id()}, false, true);
    EXPECT_EQ(pointOf(off, 1)->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(pointOf(off, 0)->validity(), arch::eValid);
}

// Drives the solver step by step instead of through moveFrame, because snap has to run between the
// caller's own move and endMove.
TEST_F(MergeSolverPlan, SnapAlignsOnANearbyPointAndTheFlagsLastUntilTheNextFrame) {
    velmora_test::SnapSettings settings;
    path({{0.0f, 5.0f}, {0.0f, 8.0f}});
    arch::NodeList* moving = path({{3.0f, 0.0f}, {6.0f, 3.0f}});
    arch::ControlPoint* moved = pointOf(moving, 0);
    MergeSolver solver(context);
    solver.beginMerge();
    solver.undoFrame();
    solver.beginFrame();
    // The solver is told which points will move before they do; the position is changed after
    // this.
    solver.beginMove({moved->id()}, {});
    moved->setPosition({0.1f, 0.0f, 0.0f});
    // The point at x = 0.1 finds the wall at x = 0 within 0.2 and is moved by -0.1. On y the
    // nearest other height is 3 away, so there is no partner, the offset is exactly 0 and snapY
    // stays off. snap moves the point itself; the returned offset tells the caller by how much.
    const Vec2 offset = solver.snap({}, false);
    EXPECT_NEAR(offset.x, -0.1f, 1e-5f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_NEAR(moved->position().x, 0.0f, 1e-5f);
    EXPECT_TRUE(moved->snapX());
    EXPECT_FALSE(moved->snapY());
    EXPECT_EQ(solver.snappedControlPointIds(), std::vector<arch::Id>{moved->id()});
    solver.endMove(false);
    solver.updateValidity();
    solver.undoFrame();
    solver.beginFrame();
    moved = storey().findControlPoint(moved->id());
    ASSERT_NE(moved, nullptr);
    EXPECT_FALSE(moved->snapX()) << "cleared by the next frame";
    solver.updateValidity();
    solver.endMerge();
}

// Reaches the merge through the editor that arch::ModelServices hands out, with no solver created
// here, and expects the same fusing as from a direct call.
TEST_F(MergeSolverPlan, TheModelsImportMergesThroughTheSolver) {
    arch::NodeList* first = path({{0.0f, 0.0f}, {3.0f, 0.0f}});
    arch::NodeList* second = path({{3.0f, 0.0f}, {3.0f, 3.0f}});
    // path gives every node a point of its own even where two coincide, so there is something left
    // to merge.
    ASSERT_NE(pointOf(first, 1), pointOf(second, 0)) << "two control points on one spot";
    const std::size_t before = storey().controlPoints().size();
    arch::PlanEditor* editor = arch::ModelServices::planEditor();
    ASSERT_NE(editor, nullptr);
    editor->mergeAfterMove(false, {pointOf(second, 0)->id()}, {second->id()}, false);
    EXPECT_EQ(storey().controlPoints().size(), before - 1);
    EXPECT_EQ(pointOf(first, 1), pointOf(second, 0));
    EXPECT_FALSE(host->openGroups().empty()) << "into the caller's group";
}

// Wall lengths and room areas are checked only while the project is a tutorial one; the last part
// repeats a short wall with the flag off.
TEST_F(MergeSolverPlan, ATutorialProjectMarksWallsAndRoomsOutOfItsSizes) {
    velmora_test::FakeEditorProjects projects;
    projects.tutorial = true;
    // `length` is a length in metres for the walls and an area in square metres for the rooms.
    struct Case {
        const char* name;
        float length;
        arch::EValidity validity;
    };
    const Case walls[] = {
        {"a wall of 3.99 m", 3.99f, arch::eWallTooShort},
        {"a wall of 4 m", 4.0f, arch::eValid},
        {"a wall of 15.01 m", 15.01f, arch::eWallTooLong},
    };
    MergeSolver solver(context);
    float y = 0.0f;
    for (const Case& c : walls) {
        SCOPED_TRACE(c.name);
        // Starting at -20 keeps the 4 m case exact: -20 and -16 have no rounding error as floats,
        // so the wall measures 4 and not slightly less, and the lower limit itself is shown to be
        // allowed. The step of 3 in y keeps the walls apart.
        arch::NodeList* list = path({{-20.0f, y}, {-20.0f + c.length, y}});
        y += 3.0f;
        std::vector<arch::Wall*> along;
        list->appendWalls(along, false);
        ASSERT_EQ(along.size(), 1u);
        solver.computeValidity(along, {}, {list});
        EXPECT_EQ(along[0]->validity(), c.validity);
    }
    const Case rooms[] = {
        {"a room of 19.9 m²", 19.9f, arch::eRoomTooSmall},
        {"a room of 50 m²", 50.0f, arch::eValid},
        {"a room of 100.1 m²", 100.1f, arch::eRoomTooBig},
    };
    float x = -30.0f;
    for (const Case& c : rooms) {
        SCOPED_TRACE(c.name);
        // A square whose floor inside its walls (0.1 m each side of the axis) has the area.
        const float side = std::sqrt(c.length) + 0.2f;
        arch::Room* made = room({{x, 20.0f}, {x + side, 20.0f}, {x + side, 20.0f + side}, {x, 20.0f + side}});
        x += side + 5.0f;
        // Checks the size before the mark, so a change in wall thickness shows up here and not as
        // a puzzling validity.
        ASSERT_NEAR(made->indoorAreaSize(), c.length, 0.02f);
        solver.computeValidity({}, {made}, {});
        EXPECT_EQ(made->validity(), c.validity);
    }
    projects.tutorial = false;
    // Two metres, well under the 3.99 m that was too short above.
    arch::NodeList* shortWall = path({{-20.0f, -10.0f}, {-18.0f, -10.0f}});
    std::vector<arch::Wall*> along;
    shortWall->appendWalls(along, false);
    solver.computeValidity(along, {}, {shortWall});
    EXPECT_EQ(along.at(0)->validity(), arch::eValid) << "only a tutorial project measures";
}

// Two points move together and each finds a different partner: the start at 0.15 is offered -0.15,
// the end at 10 is offered 0.05. Moving as one, both take the smaller offset and the start lands
// on 0.2, on no partner at all. Per point, each goes to its own.
TEST_F(MergeSolverPlan, APointGroupMovesByTheNearestAlignmentAndOnlyItsPointIsFlagged) {
    velmora_test::SnapSettings settings;
    // x partners 0.15 left of the wall's start and 0.05 right of its end.
    path({{0.0f, 5.0f}, {0.0f, 9.0f}});
    path({{10.05f, 5.0f}, {10.05f, 9.0f}});
    arch::NodeList* moving = path({{0.15f, 0.0f}, {10.0f, 0.0f}});
    arch::ControlPoint* start = pointOf(moving, 0);
    arch::ControlPoint* end = pointOf(moving, 1);
    struct Case {
        const char* name;
        bool perPoint;
        float startX;
        float endX;
    };
    const Case cases[] = {
        {"together: the nearer alignment", false, 0.2f, 10.05f},
        {"per point: each its own", true, 0.0f, 10.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeSolver solver(context);
        solver.beginMerge();
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove({start->id(), end->id()}, {});
        // The points are not moved between beginMove and snap, since they already start within
        // reach of their partners.
        const Vec2 offset = solver.snap({}, c.perPoint);
        // The same value in both cases for different reasons: 0.05 is the smaller offset when the
        // points move together, and the last point's when they do not.
        EXPECT_NEAR(offset.x, 0.05f, 1e-5f);
        EXPECT_NEAR(start->position().x, c.startX, 1e-5f);
        EXPECT_NEAR(end->position().x, c.endX, 1e-5f);
        EXPECT_TRUE(end->snapX());
        // Only the points whose offsets are the common one show a snap line, per point too
        // (the common offset being then the last point's).
        EXPECT_FALSE(start->snapX());
        solver.updateValidity();
        solver.endMerge();
        EXPECT_FALSE(end->snapX()) << "cleared by the end of the merge";
        EXPECT_TRUE(solver.snappedControlPointIds().empty());
        // Back to the start for the next case.
        start->setPosition({0.15f, 0.0f, 0.0f});
        end->setPosition({10.0f, 0.0f, 0.0f});
    }
}

// Two rooms conflict when their floors and their heights both overlap, unless one contour is held
// by the other. Sharing a wall line is no overlap. A conflict marks both rooms.
TEST_F(MergeSolverPlan, RoomsThatOverlapOrNestWithoutAConstraintMarkEachOther) {
    const auto square = [](float x, float y, float side) {
        return std::vector<Vec2>{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    };
    struct Case {
        const char* name;
        std::vector<Vec2> first;
        std::vector<Vec2> second;
        float secondAltitude;
        bool constrained;
        arch::EValidity validity;
    };
    // The walls are 2.5 m high, so a room raised by 0.5 still meets the other one, while at 3.0 it
    // stands clear above it. The L leaves out everything with both x and y over 4: the square from
    // 6 to 9 lies wholly in that notch, and the one from 3 to 6 covers the corner at (4, 4) and so
    // reaches into the room.
    const Case cases[] = {
        {"apart", square(0, 0, 4), square(10, 0, 4), 0.0f, false, arch::eValid},
        {"overlapping", square(0, 0, 4), square(2, 2, 4), 0.0f, false, arch::eInvalidUnknown},
        {"side by side on one wall line", square(0, 0, 4), square(4, 0, 4), 0.0f, false, arch::eValid},
        {"one inside the other, its contour held by the outer one", square(0, 0, 10), square(2, 2, 3), 0.0f,
         true, arch::eValid},
        {"one inside the other, raised and free", square(0, 0, 10), square(2, 2, 3), 0.5f, false,
         arch::eInvalidUnknown},
        {"one on top of the other, above its height", square(0, 0, 4), square(0, 0, 4), 3.0f, false,
         arch::eValid},
        // Within the box of the other, yet outside the room.
        {"one in the notch of an L-shaped one",
         {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
         square(6, 6, 3),
         0.0f,
         false,
         arch::eValid},
        {"one across the notch of an L-shaped one",
         {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
         square(3, 3, 3),
         0.0f,
         false,
         arch::eInvalidUnknown},
    };
    MergeSolver solver(context);
    // The rooms of earlier cases stay in the storey, so each pair gets its own strip 15 m wide.
    // The widest pair takes 14, and the eighth strip starts at 45, which keeps all of them on the
    // plan.
    float offset = -60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the points by value, so the shared table is left as it is, and captures the offset
        // as it stands for this case.
        const auto shifted = [offset](std::vector<Vec2> points) {
            for (Vec2& p : points) p.x += offset;
            return points;
        };
        arch::Room* first = room(shifted(c.first));
        arch::Room* second = room(shifted(c.second));
        if (c.secondAltitude != 0.0f) {
            second->contour()->setAltitude(c.secondAltitude);
            storey().walls();
        }
        offset += 15.0f;
        // Checks the setup rather than the solver: whether the inner contour is held by the outer
        // one follows from how the room was built and raised, and the expected mark depends on it.
        EXPECT_EQ(second->contour()->constraint().nodeList != nullptr, c.constrained);
        solver.computeValidity({}, {first, second}, {});
        EXPECT_EQ(first->validity(), c.validity);
        EXPECT_EQ(second->validity(), c.validity);
    }
}
} // namespace
