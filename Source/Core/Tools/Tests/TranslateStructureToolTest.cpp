// Dragging walls and rooms as the selection tool drives the tool: constructor, begin,
// update per finger position, end or cancel, inside an outer group the test opens. In the
// plan the structures follow the finger in the plane of the first list; a move that leaves
// crossing walls, or a cancelled one, leaves the storey as it was; moving only free walls
// lets the rooms they close be made at the end.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TranslateStructureTool.h"

namespace {

using model_test::canonical;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class TranslateStructureTool : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
    }
    void TearDown() override {
        tool.reset();
        if (host)
            while (host->hasCommandGroup()) host->endCommandGroup();
        EditingHarness::TearDown();
    }

    // A wall path through the points, 2.5 m high and 0.1 m thick, built as one step.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed = false) {
        host->beginCommandGroup("TranslateStructureToolTest::path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        host->endCommandGroup();
        storey().walls();
        frame();
        return list;
    }
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::NodeList* list = path(contour, true);
        host->beginCommandGroup("TranslateStructureToolTest::room", false);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        storey().walls();
        frame();
        return made;
    }
    static std::vector<arch::ControlPoint*> pointsOf(arch::NodeList* list) {
        std::vector<arch::ControlPoint*> points;
        list->appendControlPoints(points);
        return points;
    }
    // The walls along the list, as the structures a selection of them hands over.
    static std::vector<arch::Structure*> wallsOf(arch::NodeList* list) {
        std::vector<arch::Wall*> walls;
        list->appendWalls(walls, false);
        return {walls.begin(), walls.end()};
    }
    void make(const std::vector<arch::ControlPoint*>& points,
              const std::vector<arch::Structure*>& structures) {
        tool =
            std::make_unique<core::TranslateStructureTool>(toolManager->selectionTool(), points, structures);
    }
    // The finger over a plan point.
    Vec2 screenOver(const Vec2& plan, float altitude = 0.0f) { return toScreen({plan.x, plan.y, altitude}); }
    // The gesture as the selection tool runs it, inside the test's own group: press at
    // `from`, one update per finger position.
    void press(const Vec3& from) {
        host->beginCommandGroup("TranslateStructureToolTest::gesture", false);
        tool->begin(from, screenOver({from.x, from.y}, from.z));
    }
    void moveTo(const Vec2& plan) { tool->update({}, screenOver(plan)); }
    Vec3 at(arch::ControlPoint* point) { return point->position(); }

    std::unique_ptr<core::TranslateStructureTool> tool;
};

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

} // namespace
