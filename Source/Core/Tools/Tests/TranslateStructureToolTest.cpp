// Dragging walls and rooms as the selection tool drives the tool: constructor, begin,
// update per finger position, end or cancel, inside an outer group the test opens. In the
// plan the structures follow the finger in the plane of the first list; a move that leaves
// crossing walls, or a cancelled one, leaves the storey as it was; moving only free walls
// lets the rooms they close be made at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/TranslateStructureToolTestSupport.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "Math/PolygonPredicates.h"

namespace {

using model_test::canonical;
using tool_test::TranslateStructureTool;
using tool_test::Vec2;
using tool_test::Vec3;

TEST_F(TranslateStructureTool, InThePlanTheStructuresFollowTheFingerAndKeepTheirAltitude) {
    arch::NodeList* wall = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    ASSERT_EQ(points.size(), 2u);
    make(points, wallsOf(wall));
    EXPECT_FALSE(tool->movesWholeStructures());
    press({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(host->openGroups().size(), 2u);
    EXPECT_EQ(tool->grabOffset, (Vec3{0.0f, 0.0f, 0.0f}));

    moveTo({3.0f, -1.5f});
    EXPECT_NEAR(at(points[0]).x, 1.0f, 1e-4f);
    EXPECT_NEAR(at(points[0]).y, -1.5f, 1e-4f);
    EXPECT_NEAR(at(points[1]).x, 5.0f, 1e-4f);
    EXPECT_NEAR(at(points[1]).y, -1.5f, 1e-4f);
    // Every update starts again from the press.
    moveTo({2.5f, 2.0f});
    EXPECT_NEAR(at(points[0]).x, 0.5f, 1e-4f);
    EXPECT_NEAR(at(points[0]).y, 2.0f, 1e-4f);
    EXPECT_EQ(at(points[0]).z, 0.0f);
    EXPECT_EQ(wall->altitude(), 0.0f);

    EXPECT_TRUE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->endCommandGroup();
    EXPECT_NEAR(at(points[1]).x, 4.5f, 1e-4f);
}

TEST_F(TranslateStructureTool, TheFingerIsKeptWithinThePlanBeforeTheDisplacement) {
    arch::NodeList* wall = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    make(points, wallsOf(wall));
    press({0.0f, 0.0f, 0.0f});
    moveTo({70.0f, -60.0f});
    EXPECT_NEAR(at(points[0]).x, 50.0f, 1e-3f);
    EXPECT_NEAR(at(points[0]).y, -50.0f, 1e-3f);
    EXPECT_NEAR(at(points[1]).x, 54.0f, 1e-3f);
}

TEST_F(TranslateStructureTool, CancelledOrEndingWithCrossingWallsLeavesTheStoreyAsItWas) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::NodeList* moved = path({{1.0f, 1.0f}, {1.0f, 3.0f}});
    const model_test::Canonical before = canonical(storey());
    const std::vector<arch::ControlPoint*> points = pointsOf(moved);

    // Cancelled half way: the test's group stays open, the storey is back.
    make(points, wallsOf(moved));
    press({1.0f, 2.0f, 0.0f});
    moveTo({2.0f, 3.0f});
    tool->cancel();
    EXPECT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
    host->endCommandGroup();

    // One end pulled across the other wall: crossing walls, the move is undone.
    make({points[0]}, wallsOf(moved));
    press({1.0f, 1.0f, 0.0f});
    moveTo({2.0f, -1.5f});
    EXPECT_FALSE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->cancelCommandGroup();
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
}

// A junction where a crossing wall meets a run of walls, dragged with the run's walls only:
// the crossing wall is unhooked there once per drag. Every step must end as a drag made of
// that step alone, and a cancel leave the storey as it was.
TEST_F(TranslateStructureTool, EveryStepEndsAsADragOfThatStepAloneWould) {
    arch::NodeList* run = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    arch::ControlPoint* junction = pointsOf(run)[1];
    host->beginCommandGroup("TranslateStructureToolTest::crossing", false);
    arch::NodeList* crossing = storey().createNodeList();
    for (const Vec2& p : {Vec2{2.0f, -2.0f}, Vec2{2.0f, 0.0f}, Vec2{2.0f, 2.0f}}) {
        arch::NodeSnapshot snapshot = arch_test::wallNode(p);
        if (p.y == 0.0f) snapshot.controlPointId = junction->id();
        crossing->addNode(storey().createNode(snapshot));
    }
    host->endCommandGroup();
    frame();
    const arch::Id junctionId = junction->id();
    const arch::Id runId = run->id();
    const model_test::Canonical before = canonical(storey());
    // Off the crossing wall, back onto it a little aside, beside the run's far end.
    const Vec2 fingers[] = {{2.6f, 0.8f}, {2.05f, -0.5f}, {3.9f, 0.1f}, {1.2f, -1.0f}};
    const auto drag = [&](const std::vector<Vec2>& steps) {
        std::vector<std::vector<std::string>> shapes;
        make({storey().findControlPoint(junctionId)}, wallsOf(storey().findNodeList(runId)));
        press({2.0f, 0.0f, 0.0f});
        for (const Vec2& finger : steps) {
            moveTo(finger);
            shapes.push_back(velmora_test::planShape(storey()));
        }
        tool->cancel();
        EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
        host->endCommandGroup();
        return shapes;
    };
    const std::vector<std::vector<std::string>> steps = drag({std::begin(fingers), std::end(fingers)});
    ASSERT_EQ(steps.size(), std::size(fingers));
    for (std::size_t i = 0; i < std::size(fingers); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::vector<std::string>> alone = drag({fingers[i]});
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(steps[i], alone[0]);
    }
}

TEST_F(TranslateStructureTool, MovingOnlyFreeWallsClosesTheRoomTheyMake) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    arch::NodeList* side = path({{-1.0f, 0.0f}, {-1.0f, 4.0f}});
    ASSERT_TRUE(storey().rooms().empty());
    make(pointsOf(side), wallsOf(side));
    press({-1.0f, 2.0f, 0.0f});
    moveTo({0.0f, 2.0f});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_EQ(storey().rooms().size(), 1u);
}

TEST_F(TranslateStructureTool, MovingARoomMakesNoRoom) {
    arch::Room* kitchen = room({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    ASSERT_NE(kitchen, nullptr);
    ASSERT_EQ(storey().rooms().size(), 1u);
    make(pointsOf(kitchen->contour()), {kitchen});
    press({2.0f, 2.0f, 0.0f});
    moveTo({3.0f, 2.0f});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_NEAR(kitchen->contourCentroid().x, 3.0f, 1e-3f);
}

TEST_F(TranslateStructureTool, AStretchedWallKeepsItsWindowsDistanceFromTheEndThatStays) {
    struct Case {
        const char* name;
        std::vector<std::size_t> moved;
        float windowX;
    };
    // The window stands 1 from the wall's end at (4, 0); the wall's points move by (-2, 0).
    const Case cases[] = {
        {"the start", {0}, 3.0f},
        {"the end", {1}, 3.0f},
        {"both ends", {0, 1}, 1.0f},
    };
    // Each case on a wall of its own, 5 further north.
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 5.0f;
        arch::NodeList* wall = path({{0.0f, y}, {4.0f, y}});
        arch::Object* window = placedOn("fenetre_001", arch::eObjectConstraintTypeInWall, {3.0f, y, 0.9f},
                                        wall->firstNode(), "eNodeAnchorSideLeft_center");
        ASSERT_NEAR(window->transform().position.x, 3.0f, 1e-3f);
        std::vector<arch::ControlPoint*> moved;
        for (std::size_t index : c.moved) moved.push_back(pointsOf(wall)[index]);
        make(moved, wallsOf(wall));
        press({2.0f, y, 0.0f});
        moveTo({0.0f, y});
        EXPECT_NEAR(window->transform().position.x, c.windowX, 1e-3f);
        // Within the wall, whose sides are 0.05 either side of its axis.
        EXPECT_NEAR(window->transform().position.y, y, 0.05f);
        EXPECT_TRUE(tool->end({}));
        host->endCommandGroup();
        EXPECT_NEAR(window->transform().position.x, c.windowX, 1e-3f);
    }
}

TEST_F(TranslateStructureTool, ARoomChangingShapeKeepsItsObjectsAndARoomMovedWholeTakesThem) {
    struct Case {
        const char* name;
        std::vector<std::size_t> moved;
        // The structures handed over are the room's walls, each naming the contour.
        bool throughWalls;
        Vec2 sofa;
    };
    // The room's points move by (1, 0).
    const Case cases[] = {
        {"two corners", {1, 2}, false, {2.0f, 2.0f}},
        {"two corners, the walls held", {1, 2}, true, {2.0f, 2.0f}},
        {"every corner", {0, 1, 2, 3}, false, {3.0f, 2.0f}},
    };
    // Each case in a room of its own, 10 further north.
    float y = -10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 10.0f;
        arch::Room* kitchen = room({{0.0f, y}, {4.0f, y}, {4.0f, y + 4.0f}, {0.0f, y + 4.0f}});
        arch::Object* sofa = placedOn("canape_001", arch::eObjectConstraintTypeFloor, {2.0f, y + 2.0f, 0.0f},
                                      kitchen, "floor");
        ASSERT_NEAR(sofa->transform().position.x, 2.0f, 1e-3f);
        std::vector<arch::ControlPoint*> moved;
        for (std::size_t index : c.moved) moved.push_back(pointsOf(kitchen->contour())[index]);
        make(moved, c.throughWalls ? wallsOf(kitchen->contour()) : std::vector<arch::Structure*>{kitchen});
        press({4.0f, y + 2.0f, 0.0f});
        moveTo({5.0f, y + 2.0f});
        EXPECT_NEAR(sofa->transform().position.x, c.sofa.x, 1e-3f);
        EXPECT_NEAR(sofa->transform().position.y, y + c.sofa.y, 1e-3f);
        EXPECT_TRUE(tool->end({}));
        host->endCommandGroup();
    }
}

// The whole-structure mode: two 4 x 4 rooms 6 apart in a 3D view of the whole house, the
// user on the level of their tops, the room grip held.
class TranslateStructureToolIn3D : public TranslateStructureTool {
protected:
    void SetUp() override {
        TranslateStructureTool::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        under = room({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
        moved = room({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 4.0f}, {10.0f, 4.0f}});
        cameraManager->perspectiveCameraState.set(kWholeHouse);
        lookAt({7.0f, -20.0f, 30.0f}, {7.0f, 2.0f, 0.0f});
        site().selectStoreyAbove();
        frame();
        // The 3D view as the tool and the rooms read it. No frame runs in it: the wall
        // entities' 3D faces are not needed here.
        host->mode.set(arch::eEditionMode3D);
        toolManager->selectionTool()->pressedSubEntity.set(scene().roomGrips().grip->gripSubEntity());
    }
    float topOf(arch::Room* room) {
        return room->contour()->altitude() + room->height() + room->topSlabThickness();
    }
    void moveOver(const Vec3& world) { tool->update({}, toScreen(world)); }

    static constexpr std::int32_t kWholeHouse = 9;
    arch::Room* under = nullptr;
    arch::Room* moved = nullptr;
};

TEST_F(TranslateStructureToolIn3D, ARoomHeldByItsGripGoesOntoTheTopOfAnotherRoomOrBackToTheGround) {
    make(pointsOf(moved->contour()), {moved});
    ASSERT_TRUE(tool->movesWholeStructures());
    core::RoomEntity* entity = site().roomEntityOf(under);
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(entity->isTopSlabTopVisible.get());
    const float top = topOf(under);
    ASSERT_GT(top, 0.0f);

    press({12.0f, 2.0f, 0.0f});
    moveOver({2.0f, 2.0f, top});
    EXPECT_NEAR(moved->contour()->altitude(), top, 1e-4f);
    EXPECT_NEAR(moved->contourCentroid().x, 2.0f, 1e-2f);
    EXPECT_NEAR(moved->contourCentroid().y, 2.0f, 1e-2f);
    // Over open ground no room holds it: it stands on the ground.
    moveOver({7.0f, 10.0f, 0.0f});
    EXPECT_NEAR(moved->contour()->altitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(moved->contourCentroid().x, 7.0f, 1e-2f);
    EXPECT_NEAR(moved->contourCentroid().y, 10.0f, 1e-2f);
    moveOver({2.0f, 2.0f, top});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_NEAR(moved->contour()->altitude(), top, 1e-4f);
}

// On the ground level, where the rooms' tops are no surface to land on.
class TranslateStructureToolOnTheGround : public TranslateStructureToolIn3D {
protected:
    void SetUp() override {
        TranslateStructureToolIn3D::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        site().selectStoreyBelow();
        ASSERT_EQ(site().currentStoreyAltitude(), 0.0f);
    }
};

TEST_F(TranslateStructureToolOnTheGround, ARoomDraggedIntoAnotherStopsAtItsSide) {
    make(pointsOf(moved->contour()), {moved});
    ASSERT_TRUE(tool->movesWholeStructures());
    press({12.0f, 2.0f, 0.0f});
    // Its centre asked to (5, 2): it would overlap the room under x = 4 by 3.
    moveOver({5.0f, 2.0f, 0.0f});
    const float centre = moved->contourCentroid().x;
    EXPECT_FALSE(math::findIntersections(under->contour()->polygon(), moved->contour()->polygonSmaller(),
                                         nullptr, std::numeric_limits<float>::epsilon()));
    // Against the other room's side, within the search's 0.04 and the walls' thickness.
    EXPECT_GT(centre, 6.0f - 1e-3f);
    EXPECT_LT(centre, 6.25f);
    EXPECT_NEAR(moved->contourCentroid().y, 2.0f, 0.05f);
    EXPECT_EQ(moved->contour()->altitude(), 0.0f);
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
}

TEST_F(TranslateStructureToolOnTheGround, ARoomDraggedAslantIntoAnotherSlidesAlongItsSide) {
    make(pointsOf(moved->contour()), {moved});
    press({12.0f, 2.0f, 0.0f});
    // Asked to (5, 3): into the other room's side, and 1 along it.
    moveOver({5.0f, 3.0f, 0.0f});
    EXPECT_FALSE(math::findIntersections(under->contour()->polygon(), moved->contour()->polygonSmaller(),
                                         nullptr, std::numeric_limits<float>::epsilon()));
    EXPECT_GT(moved->contourCentroid().x, 6.0f - 1e-3f);
    EXPECT_LT(moved->contourCentroid().x, 6.25f);
    // Further along the side than where the straight stop would leave it.
    EXPECT_GT(moved->contourCentroid().y, 2.5f);
    EXPECT_LT(moved->contourCentroid().y, 3.0f + 1e-3f);
    tool->cancel();
    EXPECT_NEAR(moved->contourCentroid().x, 12.0f, 1e-3f);
}

TEST_F(TranslateStructureToolOnTheGround, OfTwoRoomsDraggedTogetherOnlyTheFirstAvoidsTheRoomsInTheWay) {
    // Built in the plan, where the scene's frame runs.
    host->mode.set(arch::eEditionModePlan);
    arch::Room* second = room({{10.0f, 6.0f}, {14.0f, 6.0f}, {14.0f, 10.0f}, {10.0f, 10.0f}});
    arch::Room* inTheWay = room({{3.0f, 6.0f}, {7.0f, 6.0f}, {7.0f, 10.0f}, {3.0f, 10.0f}});
    host->mode.set(arch::eEditionMode3D);
    const model_test::Canonical before = canonical(storey());
    std::vector<arch::ControlPoint*> points = pointsOf(moved->contour());
    for (arch::ControlPoint* point : pointsOf(second->contour())) points.push_back(point);
    make(points, {moved, second});
    press({12.0f, 2.0f, 0.0f});
    // Both 4 to the west: the first is free there, the second runs into the room in the way.
    moveOver({8.0f, 2.0f, 0.0f});
    EXPECT_NEAR(moved->contourCentroid().x, 8.0f, 1e-2f);
    EXPECT_NEAR(second->contourCentroid().x, 8.0f, 1e-2f);
    EXPECT_TRUE(math::findIntersections(inTheWay->contour()->polygon(), second->contour()->polygon(), nullptr,
                                        std::numeric_limits<float>::epsilon()));
    EXPECT_FALSE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->cancelCommandGroup();
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
}

TEST_F(TranslateStructureToolOnTheGround, AWallPressedHighUpKeepsThePressedPointUnderTheFinger) {
    // Built in the plan, where the scene's frame runs.
    host->mode.set(arch::eEditionModePlan);
    arch::NodeList* wall = path({{20.0f, -3.0f}, {24.0f, -3.0f}});
    host->mode.set(arch::eEditionMode3D);
    toolManager->selectionTool()->pressedSubEntity.set(scene().wallGrips().gripA->gripSubEntity());
    make(pointsOf(wall), wallsOf(wall));
    ASSERT_TRUE(tool->movesWholeStructures());
    press({22.0f, -3.0f, 2.0f});
    EXPECT_EQ(tool->grabOffset, (Vec3{0.0f, 0.0f, 2.0f}));
    moveOver({22.0f, -7.0f, 2.0f});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    EXPECT_NEAR(at(points[0]).x, 20.0f, 1e-3f);
    EXPECT_NEAR(at(points[0]).y, -7.0f, 1e-3f);
    EXPECT_NEAR(at(points[1]).x, 24.0f, 1e-3f);
    EXPECT_EQ(wall->altitude(), 0.0f);
    // Only part of the wall's points: not whole structures.
    make({points[0]}, wallsOf(wall));
    EXPECT_FALSE(tool->movesWholeStructures());
}

TEST_F(TranslateStructureToolIn3D, APressedElementNeverMovesWholeStructures) {
    make(pointsOf(moved->contour()), {moved});
    toolManager->selectionTool()->pressedSubEntity.set(nullptr);
    EXPECT_FALSE(tool->movesWholeStructures());
    core::RoomEntity* entity = site().roomEntityOf(moved);
    ASSERT_NE(entity, nullptr);
    ASSERT_FALSE(entity->subEntities().empty());
    toolManager->selectionTool()->pressedSubEntity.set(entity->subEntity(core::RoomEntity::kFill));
    EXPECT_FALSE(tool->movesWholeStructures());
}

} // namespace
