// The merge solver over the editing harness's plan view (snapping distance 0.2): the
// common snap offset (the smallest in magnitude per axis, or each point's own), merge
// pulls onto a nearby point, fusing, frames that undo a whole pass, the validity marks and
// the complete merge after a move. Plans are built through the storey's commands inside a
// test group, as a tool builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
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

// Without perPoint a point keeps an offset only when it chose the common one at its turn.
TEST(MergeSolver, TheCommonOffsetIsTheSmallestInMagnitudeAndPerPointEachKeepsItsOwn) {
    struct Found {
        float offset;
        bool partner;
    };
    struct Case {
        const char* name;
        std::vector<Found> found;
        bool perPoint;
        float common;
        std::vector<float> own;
    };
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
            MergeSolver::SnapResult r;
            r.x = p.x + c.found[i].offset;
            r.y = p.y + c.found[i].offset;
            r.hasX = r.hasY = c.found[i].partner;
            if (!c.found[i].partner) r.x = p.x, r.y = p.y;
            found.push_back(r);
            positions.push_back(p);
        }
        std::vector<MergeSolver::SnapResult> results;
        const Vec2 offset = MergeSolver::computeSnap(found, positions, c.perPoint, results);
        EXPECT_NEAR(offset.x, c.common, 1e-6f);
        EXPECT_NEAR(offset.y, c.common, 1e-6f);
        ASSERT_EQ(results.size(), c.own.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            EXPECT_NEAR(results[i].offsetX, c.own[i], 1e-6f) << i;
            EXPECT_NEAR(results[i].offsetY, c.own[i], 1e-6f) << i;
        }
    }
}

TEST(MergeSolver, PullsTakeTheShortestOffsetAndThenOneAcrossIt) {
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
    const Case bests[] = {
        {"the shortest", {{0.1f, 0.0f}, {0.0f, 0.05f}, {0.15f, 0.0f}}, 1},
        {"within a millimetre of zero: none", {{0.0005f, 0.0f}}, -1},
        {"past a near-zero one", {{0.0005f, 0.0f}, {0.0f, 0.1f}}, 1},
        {"equal lengths: the first", {{0.1f, 0.0f}, {0.0f, -0.1f}}, 0},
        {"nothing", {}, -1},
    };
    for (const Case& c : bests)
        EXPECT_EQ(MergeSolver::bestCandidate(candidates(c.offsets)), c.best) << c.name;

    const Vec2 alongX{0.1f, 0.0f};
    const Case seconds[] = {
        {"across the first move", {{0.05f, 0.0f}, {0.0f, 0.12f}}, 1},
        {"at 45 degrees: none", {{0.1f, 0.1f}}, -1},
        {"equal lengths across: the first", {{0.0f, 0.1f}, {0.0f, -0.1f}}, 0},
        {"the shorter across", {{0.0f, 0.15f}, {0.0f, -0.1f}}, 1},
    };
    for (const Case& c : seconds)
        EXPECT_EQ(MergeSolver::secondBestCandidate(candidates(c.offsets), alongX), c.best) << c.name;
}

// Snapping switched on, while it lives.
class SnapOn : public core::SettingsSource {
public:
    SnapOn() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    bool getSnap() override { return true; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
};

class MergeSolverPlan : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
        host->beginCommandGroup("MergeSolverPlan", false);
    }
    void TearDown() override {
        if (host)
            while (host->hasCommandGroup()) host->endCommandGroup();
        EditingHarness::TearDown();
    }

    // A wall path through the points, 2.5 m high and 0.1 m thick, built with commands.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed = false) {
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        storey().walls();
        return list;
    }
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::NodeList* list = path(contour, true);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        storey().walls();
        return made;
    }
    static arch::ControlPoint* pointOf(arch::NodeList* list, std::size_t index) {
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        return nodes.at(index)->controlPoint();
    }
    // Positions of every control point, by id.
    std::map<arch::Id, Vec3> positions() {
        std::map<arch::Id, Vec3> out;
        for (const auto& entry : storey().controlPoints()) out[entry.first] = entry.second->position();
        return out;
    }
    // A new node of `list` at p; on `shared`'s point when given.
    void addNode(arch::NodeList* list, const Vec2& p, arch::ControlPoint* shared = nullptr) {
        arch::NodeSnapshot snapshot = arch_test::wallNode(p);
        if (shared != nullptr) snapshot.controlPointId = shared->id();
        list->addNode(storey().createNode(snapshot));
    }
    // One frame moving the points by `by` (the caller's own change), then the solver.
    void moveFrame(MergeSolver& solver, const std::vector<arch::ControlPoint*>& points, const Vec2& by,
                   const std::vector<arch::NodeList*>& lists = {}, bool apply = true) {
        std::vector<arch::Id> ids;
        for (arch::ControlPoint* point : points) ids.push_back(point->id());
        std::vector<arch::Id> listIds;
        for (arch::NodeList* list : lists) listIds.push_back(list->id());
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove(ids, listIds);
        for (arch::ControlPoint* point : points) {
            const Vec3 p = point->position();
            point->setPosition({p.x + by.x, p.y + by.y, p.z});
        }
        solver.endMove(apply);
        solver.updateValidity();
    }
};

TEST_F(MergeSolverPlan, AMovedPointIsPulledOntoANearbyPointAndFusedWithIt) {
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "pulled" : "not pulled");
        arch::NodeList* fixed = path({{0.0f, 10.0f * apply}, {3.0f, 10.0f * apply}});
        arch::NodeList* moving = path({{3.5f, 10.0f * apply}, {3.5f, 10.0f * apply + 3.0f}});
        arch::ControlPoint* moved = pointOf(moving, 0);
        const std::size_t before = storey().controlPoints().size();
        MergeSolver solver;
        solver.beginMerge();
        moveFrame(solver, {moved}, {-0.35f, 0.0f}, {}, apply);
        solver.endMerge();
        EXPECT_EQ(storey().controlPoints().size(), before - 1) << "fused";
        arch::ControlPoint* end = pointOf(fixed, 1);
        EXPECT_EQ(end, pointOf(moving, 0)) << "one control point holds both lists' nodes";
        EXPECT_NEAR(end->position().x, 3.0f, 1e-5f);
        EXPECT_EQ(end->nodeCount(), 2u);
    }
}

TEST_F(MergeSolverPlan, AFrameUndoesAWholePassAndTheLastOneStaysInTheCallersGroup) {
    arch::NodeList* fixed = path({{0.0f, 0.0f}, {3.0f, 0.0f}});
    arch::NodeList* moving = path({{6.0f, 0.0f}, {6.0f, 3.0f}});
    const arch::Id moved = pointOf(moving, 0)->id();
    const std::map<arch::Id, Vec3> start = positions();
    MergeSolver solver;
    ASSERT_TRUE(solver.beginMerge());
    // Finger positions: away, onto the fixed wall's end (fused), away again.
    for (const Vec2& by : {Vec2{-1.0f, 1.0f}, Vec2{-2.9f, 0.0f}, Vec2{-1.5f, 2.0f}}) {
        SCOPED_TRACE(by.x);
        moveFrame(solver, {storey().findControlPoint(moved)}, by);
        EXPECT_NE(positions(), start);
        solver.undoFrame();
        EXPECT_EQ(positions(), start) << "the frame is taken back whole";
        // An empty frame for the next update to take back.
        solver.beginFrame();
        solver.updateValidity();
    }
    moveFrame(solver, {storey().findControlPoint(moved)}, {-2.9f, 0.0f});
    EXPECT_TRUE(solver.endMerge());
    EXPECT_EQ(pointOf(fixed, 1), pointOf(moving, 0)) << "the last frame stays";
    host->cancelCommandGroup();
    host->beginCommandGroup("MergeSolverPlan", false);
    EXPECT_TRUE(storey().controlPoints().empty()) << "cancelling the caller's group takes everything back";
}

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
    MergeSolver solver;
    std::vector<arch::Wall*> walls;
    across->appendWalls(walls, false);
    through->appendWalls(walls, false);
    ASSERT_EQ(walls.size(), 2u);
    solver.computeValidity(walls, {first, second}, {across, through});
    EXPECT_EQ(walls[0]->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(walls[1]->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(first->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(second->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(pointOf(single, 0)->validity(), arch::eInvalidUnknown) << "a list of one node";
    EXPECT_EQ(pointOf(beside, 0)->validity(), arch::eInvalidUnknown) << "shared with a list of one node";
    EXPECT_EQ(pointOf(beside, 1)->validity(), arch::eValid);
    EXPECT_EQ(pointOf(across, 0)->validity(), arch::eValid);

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
        lone->setAltitude(c.position.z);
        pointOf(lone, 0)->setPosition(c.position);
        storey().walls();
        loneWalls.clear();
        lone->appendWalls(loneWalls, false);
        solver.computeValidity(loneWalls, {}, {lone});
        EXPECT_EQ(pointOf(lone, 0)->validity(), c.validity);
    }
    solver.endMerge();
    for (arch::Wall* wall : storey().walls()) EXPECT_EQ(wall->validity(), arch::eValid);
    for (arch::Room* room : storey().rooms()) EXPECT_EQ(room->validity(), arch::eValid);
}

TEST_F(MergeSolverPlan, AMergeAfterAMoveLeavesEverythingValidUnlessAskedToKeepTheMarks) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::NodeList* moved = path({{2.0f, -2.0f}, {2.0f, 2.0f}});
    MergeSolver::mergeAfterMove(false, {}, {moved->id()}, false);
    for (arch::Wall* wall : storey().walls()) EXPECT_EQ(wall->validity(), arch::eValid);
    for (const auto& entry : storey().controlPoints()) EXPECT_EQ(entry.second->validity(), arch::eValid);

    // A wall reaching off the plan: its end is marked, and with keep-validity it stays so.
    arch::NodeList* off = path({{58.0f, 0.0f}, {60.5f, 0.0f}});
    MergeSolver::mergeAfterMove(false, {}, {off->id()}, false);
    EXPECT_EQ(pointOf(off, 1)->validity(), arch::eValid);
    MergeSolver::mergeAfterMove(false, {}, {off->id()}, false, true);
    EXPECT_EQ(pointOf(off, 1)->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(pointOf(off, 0)->validity(), arch::eValid);
}

TEST_F(MergeSolverPlan, SnapAlignsOnANearbyPointAndTheFlagsLastUntilTheNextFrame) {
    SnapOn settings;
    path({{0.0f, 5.0f}, {0.0f, 8.0f}});
    arch::NodeList* moving = path({{3.0f, 0.0f}, {6.0f, 3.0f}});
    arch::ControlPoint* moved = pointOf(moving, 0);
    MergeSolver solver;
    solver.beginMerge();
    solver.undoFrame();
    solver.beginFrame();
    solver.beginMove({moved->id()}, {});
    moved->setPosition({0.1f, 0.0f, 0.0f});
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

TEST_F(MergeSolverPlan, TheModelsImportMergesThroughTheSolver) {
    arch::NodeList* first = path({{0.0f, 0.0f}, {3.0f, 0.0f}});
    arch::NodeList* second = path({{3.0f, 0.0f}, {3.0f, 3.0f}});
    ASSERT_NE(pointOf(first, 1), pointOf(second, 0)) << "two control points on one spot";
    const std::size_t before = storey().controlPoints().size();
    arch::PlanEditor* editor = arch::ModelServices::planEditor();
    ASSERT_NE(editor, nullptr);
    editor->mergeAfterMove(false, {pointOf(second, 0)->id()}, {second->id()}, false);
    EXPECT_EQ(storey().controlPoints().size(), before - 1);
    EXPECT_EQ(pointOf(first, 1), pointOf(second, 0));
    EXPECT_FALSE(host->openGroups().empty()) << "into the caller's group";
}

TEST_F(MergeSolverPlan, ATutorialProjectMarksWallsAndRoomsOutOfItsSizes) {
    velmora_test::FakeEditorProjects projects;
    projects.tutorial = true;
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
    MergeSolver solver;
    float y = 0.0f;
    for (const Case& c : walls) {
        SCOPED_TRACE(c.name);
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
        ASSERT_NEAR(made->indoorAreaSize(), c.length, 0.02f);
        solver.computeValidity({}, {made}, {});
        EXPECT_EQ(made->validity(), c.validity);
    }
    projects.tutorial = false;
    arch::NodeList* shortWall = path({{-20.0f, -10.0f}, {-18.0f, -10.0f}});
    std::vector<arch::Wall*> along;
    shortWall->appendWalls(along, false);
    solver.computeValidity(along, {}, {shortWall});
    EXPECT_EQ(along.at(0)->validity(), arch::eValid) << "only a tutorial project measures";
}

TEST_F(MergeSolverPlan, APointGroupMovesByTheNearestAlignmentAndOnlyItsPointIsFlagged) {
    SnapOn settings;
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
        MergeSolver solver;
        solver.beginMerge();
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove({start->id(), end->id()}, {});
        const Vec2 offset = solver.snap({}, c.perPoint);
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
    MergeSolver solver;
    float offset = -60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(second->contour()->constraint().nodeList != nullptr, c.constrained);
        solver.computeValidity({}, {first, second}, {});
        EXPECT_EQ(first->validity(), c.validity);
        EXPECT_EQ(second->validity(), c.validity);
    }
}

TEST_F(MergeSolverPlan, RandomFramesAreEachTakenBackWhole) {
    SnapOn settings;
    room({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    path({{6.0f, 0.0f}, {6.0f, 4.0f}});
    arch::NodeList* dragged = path({{2.0f, 6.0f}, {5.0f, 6.0f}});
    const arch::Id corner = pointOf(dragged, 1)->id();
    const arch::Id draggedId = dragged->id();
    const model_test::Canonical start = canonical(storey());
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> across(-1.0f, 7.0f);
    const std::size_t points = storey().controlPoints().size();
    int fused = 0;
    MergeSolver solver;
    solver.beginMerge();
    for (int frame = 0; frame < 25; ++frame) {
        SCOPED_TRACE(frame);
        // Every other finger position lies on a junction of the plan, to make merges happen.
        const bool onJunction = frame % 2 == 1;
        const Vec2 to = onJunction ? Vec2{frame % 4 == 1 ? 4.05f : 6.0f, frame % 4 == 1 ? 4.0f : 0.1f}
                                   : Vec2{across(random), across(random)};
        solver.undoFrame();
        EXPECT_EQ(canonical(storey()), start) << "the previous frame is taken back whole";
        solver.beginFrame();
        arch::ControlPoint* point = storey().findControlPoint(corner);
        ASSERT_NE(point, nullptr);
        solver.beginMove({corner}, {draggedId});
        point->setPosition({to.x, to.y, 0.0f});
        solver.snap({}, false);
        solver.endMove(true);
        solver.updateValidity();
        fused += storey().controlPoints().size() < points;
    }
    EXPECT_GT(fused, 5) << "frames that fused the dragged corner with a junction";
    solver.undoFrame();
    EXPECT_EQ(canonical(storey()), start);
    solver.endMerge();
}

// A run of walls with two cross walls on its junctions: dragging a cross wall unhooks it from
// the run, whose junction is then straight and taken out. Frames taken back with undoMoves
// keep that unhooking for the next frame of the same move; each must end as the same frame
// made from scratch after undoFrame, and undoFrame must take everything back.
TEST_F(MergeSolverPlan, FramesOnAKeptUnhookingEndAsFreshFramesDo) {
    arch::NodeList* run = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}, {6.0f, 0.0f}});
    std::vector<arch::Id> crossIds;
    for (std::size_t i : {1u, 2u}) {
        arch::NodeList* cross = storey().createNodeList();
        const float x = 2.0f * static_cast<float>(i);
        addNode(cross, {x, -2.0f});
        addNode(cross, {x, 0.0f}, pointOf(run, i));
        addNode(cross, {x, 2.0f});
        crossIds.push_back(cross->id());
    }
    storey().walls();
    struct Frame {
        const char* name;
        std::size_t cross;
        // Only the middle point of the cross wall, else all three.
        bool middleOnly;
        Vec2 by;
    };
    const Frame frames[] = {
        {"slid along the run, hooked on it again", 0, false, {0.5f, 0.0f}},
        {"the same move further, onto the other cross wall's junction", 0, false, {1.95f, 0.0f}},
        {"the same move back beyond the run's start", 0, false, {-2.05f, 0.3f}},
        {"another move: the other cross wall", 1, false, {-0.7f, 0.0f}},
        {"the same move, left of the first cross wall", 1, false, {-2.4f, 0.0f}},
        {"the middle point alone, off the run", 1, true, {0.3f, 1.0f}},
        {"the middle point alone again", 1, true, {-0.3f, 0.6f}},
    };
    const auto pointsOfFrame = [this, &crossIds](const Frame& f) {
        arch::NodeList* cross = storey().findNodeList(crossIds[f.cross]);
        std::vector<arch::ControlPoint*> points;
        if (cross == nullptr) return points;
        for (std::size_t i = 0; i < 3; ++i)
            if (!f.middleOnly || i == 1) points.push_back(pointOf(cross, i));
        return points;
    };
    const auto runFrame = [&](MergeSolver& solver, const Frame& f, bool keep) {
        if (keep)
            solver.undoMoves();
        else
            solver.undoFrame();
        solver.beginFrame();
        const std::vector<arch::ControlPoint*> points = pointsOfFrame(f);
        std::vector<arch::Id> ids;
        for (arch::ControlPoint* point : points) ids.push_back(point->id());
        solver.beginMove(ids, {crossIds[f.cross]});
        for (const arch::Id& id : ids) {
            arch::ControlPoint* point = storey().findControlPoint(id);
            const Vec3 p = point->position();
            point->setPosition({p.x + f.by.x, p.y + f.by.y, p.z});
        }
        solver.endMove(true);
        solver.updateValidity();
    };
    const model_test::Canonical start = canonical(storey());
    const std::vector<std::string> startShape = velmora_test::planShape(storey());

    std::vector<std::vector<std::string>> fresh;
    MergeSolver reference;
    reference.beginMerge();
    for (const Frame& f : frames) {
        runFrame(reference, f, false);
        fresh.push_back(velmora_test::planShape(storey()));
    }
    reference.undoFrame();
    reference.endMerge();
    ASSERT_EQ(canonical(storey()), start);
    EXPECT_NE(fresh[0], startShape) << "the first frame changed the plan";

    MergeSolver solver;
    solver.beginMerge();
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].name);
        runFrame(solver, frames[i], true);
        EXPECT_EQ(velmora_test::planShape(storey()), fresh[i]);
    }
    solver.undoMoves();
    EXPECT_NE(solver.idleUnhooking(), nullptr) << "the last frame was built on a kept unhooking";
    EXPECT_NE(velmora_test::planShape(storey()), startShape) << "the unhooking stays";
    solver.undoFrame();
    EXPECT_EQ(solver.idleUnhooking(), nullptr);
    EXPECT_EQ(canonical(storey()), start) << "undoFrame takes the unhooking back too";
    solver.endMerge();
}

TEST_F(MergeSolverPlan, AWallFoldedBackOnAnotherIsInvalidButTwoOnTheSamePointsAreNot) {
    const auto wallsOf = [](arch::NodeList* list) {
        std::vector<arch::Wall*> walls;
        list->appendWalls(walls, false);
        return walls;
    };
    MergeSolver solver;
    // Out to (4, 0) and back to (1, 0): the two walls meet at an angle of 0.
    arch::NodeList* folded = path({{0.0f, 0.0f}, {4.0f, 0.0f}, {1.0f, 0.0f}});
    std::vector<arch::Wall*> walls = wallsOf(folded);
    ASSERT_EQ(walls.size(), 2u);
    solver.computeValidity(walls, {}, {});
    EXPECT_EQ(walls[0]->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(walls[1]->validity(), arch::eInvalidUnknown);

    // Two lists between the same two junctions, once their points are fused.
    arch::NodeList* first = path({{10.0f, 0.0f}, {14.0f, 0.0f}});
    arch::NodeList* second = path({{10.0f, 0.0f}, {14.0f, 0.0f}});
    MergeSolver::mergeAfterMove(false, {pointOf(second, 0)->id(), pointOf(second, 1)->id()}, {}, false);
    ASSERT_EQ(pointOf(first, 0), pointOf(second, 0));
    ASSERT_EQ(pointOf(first, 1), pointOf(second, 1));
    walls = wallsOf(first);
    const std::vector<arch::Wall*> others = wallsOf(second);
    walls.insert(walls.end(), others.begin(), others.end());
    solver.computeValidity(walls, {}, {});
    for (arch::Wall* wall : walls) EXPECT_EQ(wall->validity(), arch::eValid);
}

TEST_F(MergeSolverPlan, APreviousGenerationProjectsCoincidentPointsMergeOnImport) {
    host->endCommandGroup();
    // Two free walls meeting at (4, 0) on two control points of their own.
    model_test::Building source;
    model_test::PlanBuilder plan(source.storey());
    arch::NodeList* first = plan.list();
    plan.node(first, {0.0f, 0.0f});
    plan.node(first, {4.0f, 0.0f});
    arch::NodeList* second = plan.list();
    plan.node(second, {4.0f, 0.0f});
    plan.node(second, {4.0f, 3.0f});
    source.storey().walls();
    ASSERT_EQ(source.storey().controlPoints().size(), 4u);
    proto::core::ArchitectureSite message;
    source.architecture.save(message.mutable_architecture());
    message.mutable_architecture()->set_v2project(true);

    site().load(message, arch::Architecture::kCurrentProtoVersion);
    frame();
    EXPECT_EQ(storey().controlPoints().size(), 3u) << "the two points at (4, 0) are one";
    host->beginCommandGroup("MergeSolverPlan", false);
}

TEST_F(MergeSolverPlan, AMovedWallsNeighboursAtBothEndsAndTheRoomsBesideAFreeWallAreChecked) {
    model_test::PlanBuilder plan(storey());
    // The moved wall A-B; at A a wall up to (0, 4) crossed by a short wall, at B the same.
    arch::NodeList* moved = plan.list();
    arch::ControlPoint* a = plan.node(moved, {0.0f, 0.0f})->controlPoint();
    arch::ControlPoint* b = plan.node(moved, {4.0f, 0.0f})->controlPoint();
    arch::NodeList* atStart = plan.list();
    plan.node(atStart, {0.0f, 0.0f}, a);
    plan.node(atStart, {0.0f, 4.0f});
    arch::NodeList* atEnd = plan.list();
    plan.node(atEnd, {4.0f, 0.0f}, b);
    plan.node(atEnd, {4.0f, 4.0f});
    arch::NodeList* crossStart = plan.list();
    plan.node(crossStart, {-1.0f, 2.0f});
    plan.node(crossStart, {1.0f, 2.0f});
    arch::NodeList* crossEnd = plan.list();
    plan.node(crossEnd, {3.0f, 2.0f});
    plan.node(crossEnd, {5.0f, 2.0f});
    // A room, a free wall across its box, and a second room overlapping it.
    arch::Room* checked =
        model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{20, 0}, {24, 0}, {24, 4}, {20, 4}});
    arch::NodeList* free = plan.list();
    plan.node(free, {19.0f, 2.0f});
    plan.node(free, {19.5f, 2.0f});
    arch::Room* overlapping =
        model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{22, 2}, {26, 2}, {26, 6}, {22, 6}});
    storey().walls();

    MergeSolver solver;
    solver.beginMerge();
    solver.undoFrame();
    solver.beginFrame();
    solver.beginMove({}, {moved->id(), checked->contour()->id()});
    solver.endMove(false);
    solver.updateValidity();
    const auto validityOf = [](arch::NodeList* list) {
        std::vector<arch::Wall*> walls;
        list->appendWalls(walls, false);
        return walls.empty() ? arch::eValid : walls.front()->validity();
    };
    EXPECT_EQ(validityOf(moved), arch::eValid);
    EXPECT_EQ(validityOf(atStart), arch::eInvalidUnknown) << "the wall at the start is examined";
    EXPECT_EQ(validityOf(atEnd), arch::eInvalidUnknown) << "and the one at the end";
    EXPECT_EQ(validityOf(crossStart), arch::eInvalidUnknown);
    EXPECT_EQ(validityOf(crossEnd), arch::eInvalidUnknown);
    EXPECT_EQ(validityOf(free), arch::eValid);
    EXPECT_EQ(checked->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(overlapping->validity(), arch::eInvalidUnknown);
    solver.endMerge();
}

TEST_F(MergeSolverPlan, AContourWithASpikeMarksItsRoom) {
    // Up to (2, 6) and straight back down along the same line.
    arch::Room* spiked = room(
        {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {2.0f, 4.0f}, {2.0f, 6.0f}, {2.0f, 4.0f}, {0.0f, 4.0f}});
    arch::Room* plain = room({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 4.0f}, {10.0f, 4.0f}});
    MergeSolver solver;
    solver.computeValidity({}, {spiked, plain}, {spiked->contour(), plain->contour()});
    EXPECT_EQ(spiked->validity(), arch::eInvalidUnknown);
    EXPECT_EQ(plain->validity(), arch::eValid);
    std::vector<arch::Wall*> walls;
    spiked->contour()->appendWalls(walls, false);
    ASSERT_FALSE(walls.empty());
    EXPECT_EQ(walls.front()->validity(), arch::eInvalidUnknown) << "the list itself is not acceptable";
}

// Two closed lists side by side share the points (3, 0) and (3, 3). Dragging the free corner
// (0, 3) of the first one moves its contour, which the unhooking splits off the second one at
// the shared points; those points do not move and nothing else stands there, so they are
// whole again before the first frame and stay so: through every frame of the drag each keeps
// its id, both lists' nodes and the same wall pieces, and every frame ends as the same frame
// made from scratch. undoFrame takes everything back.
TEST_F(MergeSolverPlan, SharedPointsThatDoNotMoveKeepTheirWallsThroughADrag) {
    arch::NodeList* dragged = path({{0.0f, 0.0f}, {3.0f, 0.0f}, {3.0f, 3.0f}, {0.0f, 3.0f}}, true);
    arch::NodeList* beside = storey().createNodeList();
    addNode(beside, {3.0f, 0.0f}, pointOf(dragged, 1));
    addNode(beside, {6.0f, 0.0f});
    addNode(beside, {6.0f, 3.0f});
    addNode(beside, {3.0f, 3.0f}, pointOf(dragged, 2));
    beside->close();
    storey().walls();
    const arch::Id corner = pointOf(dragged, 3)->id();
    const arch::Id draggedId = dragged->id();
    const std::vector<arch::Id> shared = {pointOf(dragged, 1)->id(), pointOf(dragged, 2)->id()};
    std::map<arch::Id, std::vector<arch::Wall*>> wallsAt;
    for (const arch::Id& id : shared) wallsAt[id] = storey().findControlPoint(id)->walls();
    const model_test::Canonical start = canonical(storey());

    const Vec2 moves[] = {{-0.5f, 0.4f}, {-0.3f, 0.6f}, {0.4f, -0.2f}, {-0.5f, 0.4f}};
    const auto runFrame = [&](MergeSolver& solver, const Vec2& by, bool keep) {
        if (keep)
            solver.undoMoves();
        else
            solver.undoFrame();
        solver.beginFrame();
        solver.beginMove({corner}, {draggedId});
        arch::ControlPoint* point = storey().findControlPoint(corner);
        const Vec3 p = point->position();
        point->setPosition({0.0f + by.x, 3.0f + by.y, p.z});
        solver.endMove(true);
        solver.updateValidity();
    };
    std::vector<std::vector<std::string>> fresh;
    MergeSolver reference;
    reference.beginMerge();
    for (const Vec2& by : moves) {
        runFrame(reference, by, false);
        fresh.push_back(velmora_test::planShape(storey()));
    }
    reference.undoFrame();
    reference.endMerge();
    ASSERT_EQ(canonical(storey()), start);

    MergeSolver solver;
    solver.beginMerge();
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        runFrame(solver, moves[i], true);
        EXPECT_EQ(velmora_test::planShape(storey()), fresh[i]);
        for (const arch::Id& id : shared) {
            arch::ControlPoint* point = storey().findControlPoint(id);
            ASSERT_NE(point, nullptr) << "a shared point went";
            EXPECT_EQ(point->nodes().size(), 2u);
            EXPECT_EQ(point->walls(), wallsAt[id]) << "the pieces at a shared point were rebuilt";
        }
    }
    solver.undoFrame();
    EXPECT_EQ(canonical(storey()), start);
    solver.endMerge();
}

} // namespace
