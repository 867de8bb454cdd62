// The merge solver's frames over whole plans: random frames each taken back whole, frames on
// a kept unhooking ending as fresh frames do, walls folded back or sharing points, the
// import of earlier projects' coincident points, the neighbours and rooms a move checks,
// and the points a drag leaves in place.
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
#include "Core/Scene/Tests/MergeSolverTestSupport.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Core/core.pb.h"

namespace {

using core::MergeSolver;
using merge_solver_test::MergeSolverPlan;
using merge_solver_test::Vec2;
using merge_solver_test::Vec3;
using model_test::canonical;

TEST_F(MergeSolverPlan, RandomFramesAreEachTakenBackWhole) {
    velmora_test::SnapSettings settings;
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
    MergeSolver solver(context);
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
    MergeSolver reference(context);
    reference.beginMerge();
    for (const Frame& f : frames) {
        runFrame(reference, f, false);
        fresh.push_back(velmora_test::planShape(storey()));
    }
    reference.undoFrame();
    reference.endMerge();
    ASSERT_EQ(canonical(storey()), start);
    EXPECT_NE(fresh[0], startShape) << "the first frame changed the plan";

    MergeSolver solver(context);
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
    MergeSolver solver(context);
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
    MergeSolver::mergeAfterMove(context, false, {pointOf(second, 0)->id(), pointOf(second, 1)->id()}, {},
                                false);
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

    MergeSolver solver(context);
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
    MergeSolver solver(context);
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
    MergeSolver reference(context);
    reference.beginMerge();
    for (const Vec2& by : moves) {
        runFrame(reference, by, false);
        fresh.push_back(velmora_test::planShape(storey()));
    }
    reference.undoFrame();
    reference.endMerge();
    ASSERT_EQ(canonical(storey()), start);

    MergeSolver solver(context);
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
