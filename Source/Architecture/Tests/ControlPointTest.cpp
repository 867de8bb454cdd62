// Control points: position, height and slices from their nodes, and the lazy wall
// rebuild that reuses wall pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"

namespace {

using arch::ControlPoint;
using arch::Node;
using arch::NodeList;
using arch::Wall;
using model_test::Building;
using model_test::PlanBuilder;
using Slice = ControlPoint::Slice;

// Counts wall pieces from the moment it is registered, so the place of `addListener` in a test
// decides whether the first build is included.
class WallCounter : public arch::StoreyListener {
public:
    void wallCreated(Wall*) override { ++created; }
    void wallDestroyed(Wall*) override { ++destroyed; }
    int created = 0;
    int destroyed = 0;
};

// Without nodes there is nothing to take a position or a height range from. The point has to
// answer with zeros and empty lists, not with leftovers of a minimum or maximum search.
TEST(ControlPoint, WithoutNodesHasNothing) {
    Building building;
    ControlPoint* point = building.storey().createControlPointWithoutCommand(building.architecture.newId());
    EXPECT_EQ(point->position(), (math::Vector3<float>{0, 0, 0}));
    EXPECT_EQ(point->height(), 0.0f);
    EXPECT_TRUE(point->slices().empty());
    EXPECT_EQ(point->bottomAltitude(), 0.0f);
    EXPECT_TRUE(point->walls().empty());
}

TEST(ControlPoint, FreeWallGivesOnePieceFoundAgainByBothEnds) {
    Building building;
    WallCounter counter;
    building.storey().addListener(&counter);
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list();
    Node* a = plan.node(list, {0, 0});
    Node* b = plan.node(list, {4, 0});
    ControlPoint* pa = a->controlPoint();
    ControlPoint* pb = b->controlPoint();

    // Both sides of the wall reach the builder's default height of 2.5, so the breakpoints 0 and
    // 2.5 enclose a single band.
    EXPECT_EQ(pa->slices(), (std::vector<Slice>{{0.0f, 2.5f, arch::eWallTypeChunk}}));
    EXPECT_EQ(pa->height(), 2.5f);
    EXPECT_EQ(pa->position(), (math::Vector3<float>{0, 0, 0}));
    // This read triggers the build; the piece is then shared by its two end points, not made once
    // from each end.
    const std::vector<Wall*> walls = building.storey().walls();
    ASSERT_EQ(walls.size(), 1u);
    Wall* wall = walls.front();
    EXPECT_EQ(wall->altitude(), 0.0f);
    EXPECT_EQ(wall->height(), 2.5f);
    EXPECT_EQ(wall->type(), arch::eWallTypeChunk);
    EXPECT_TRUE(wall->hasControlPoint(pa) && wall->hasControlPoint(pb));
    EXPECT_EQ(pa->walls(), std::vector<Wall*>{wall});
    EXPECT_EQ(pb->walls(), std::vector<Wall*>{wall});
    // Wall pieces are derived from the nodes and carry no id of their own, so they cannot be
    // looked up by id as nodes and points can.
    EXPECT_FALSE(wall->id().isValid());
    EXPECT_EQ(counter.created, 1);

    // Reading again rebuilds nothing and returns the same object.
    EXPECT_EQ(building.storey().walls(), walls);
    EXPECT_EQ(a->wallsToNextNode(false), std::vector<Wall*>{wall});
    EXPECT_EQ(counter.created, 1);
    // The counter is declared after the building and so is destroyed before it. It must be
    // unregistered here, or the storey would keep a pointer to a dead listener.
    building.storey().removeListener(&counter);
}

// 20 steps over four nodes make 80 moves with no read in between. The moves merely mark points as
// stale; the work is done once, at the next read of the walls.
TEST(ControlPoint, BurstOfMovesRebuildsEachPointOnceAndReusesPieces) {
    Building building;
    WallCounter counter;
    PlanBuilder plan(building.storey());
    // A cross: four arms meeting at a centre point.
    ControlPoint* centre = building.storey().createControlPointWithoutCommand(building.architecture.newId());
    std::vector<Node*> centreNodes;
    for (math::Vector2<float> end : {math::Vector2<float>{3, 0}, {-3, 0}, {0, 3}, {0, -3}}) {
        NodeList* arm = plan.list();
        centreNodes.push_back(plan.node(arm, {0, 0}, centre));
        plan.node(arm, end);
    }
    // The first read builds the four pieces and settles the points. It has to come before the
    // generations are recorded and the counter is registered, or the initial build would be
    // counted as part of the burst.
    const std::vector<Wall*> before = building.storey().walls();
    ASSERT_EQ(before.size(), 4u);
    std::map<ControlPoint*, std::uint32_t> generations;
    for (const auto& [id, point] : building.storey().controlPoints())
        generations[point] = point->wallsGeneration();
    building.storey().addListener(&counter);

    // The centre point carries one node per arm, so all four are moved in a step; in between, the
    // nodes of one point briefly disagree about its position.
    for (int step = 1; step <= 20; ++step)
        for (Node* node : centreNodes) node->setPositionWithoutCommand({0.01f * step, 0.02f * step});
    // Compares pointers: the pieces now run between other positions, yet they are the same objects
    // in the same order, so anything holding a `Wall*` stays valid through a drag.
    EXPECT_EQ(building.storey().walls(), before);
    EXPECT_EQ(counter.created, 0);
    EXPECT_EQ(counter.destroyed, 0);
    // At most one rebuild per point, however many moves came before. A rebuild on each move would
    // raise the centre's generation by far more.
    for (const auto& [point, generation] : generations) EXPECT_LE(point->wallsGeneration(), generation + 1);
    // Written with the same float products as the last step, so exact comparison holds where a
    // rounded literal such as 0.2f might not.
    EXPECT_EQ(centre->position(), (math::Vector3<float>{0.01f * 20, 0.02f * 20, 0.0f}));

    // An unchanged move makes no command and queues nothing.
    building.architecture.commandGroup()->clear();
    // This is the setter that makes commands, given the value the node already has.
    centreNodes[0]->setPosition(centreNodes[0]->position());
    EXPECT_TRUE(building.architecture.commandGroup()->children().empty());
    EXPECT_TRUE(building.storey().controlPointsWithDirtyWalls().empty());
    building.storey().removeListener(&counter);
}

TEST(ControlPoint, RoomContourBreakpointsAndSlices) {
    Building building;
    PlanBuilder plan(building.storey());
    plan.height = 2.5f;
    NodeList* contour = plan.list(0.0f);
    std::vector<Node*> corners;
    for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {5, 0}, {5, 4}, {0, 4}})
        corners.push_back(plan.node(contour, p));
    // Closing adds the edge from (0, 4) back to (0, 0), which makes four edges and gives the first
    // corner a neighbour on both sides.
    contour->closeWithoutCommand();
    auto& room = *new model_test::FakeRoom(&building.storey(), building.architecture.newId(), contour);
    room.setBottomSlabThicknessWithoutCommand(0.2f);
    room.setTopSlabThicknessWithoutCommand(0.2f);
    ASSERT_EQ(room.height(), 2.5f) << "the room is as high as its anchor sides";

    ControlPoint* point = corners[0]->controlPoint();
    // 2.5 m of wall plus the 0.2 m top slab.
    EXPECT_FLOAT_EQ(corners[0]->topAltitudeWithSlabAndGableToNextNode(), 2.7f);
    const std::vector<Slice>& slices = point->slices();
    // The breakpoints are -0.2, 0, 2.5 and 2.7: the bottom slab hangs below the floor and the top
    // slab lies on the walls. Four breakpoints give three bands, each stored as its lower altitude
    // and its height. With four edges that makes the twelve pieces counted at the end.
    ASSERT_EQ(slices.size(), 3u);
    const Slice expected[] = {{-0.2f, 0.2f, arch::eWallTypeSlab},
                              {0.0f, 2.5f, arch::eWallTypeChunk},
                              {2.5f, 0.2f, arch::eWallTypeSlab}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slices[i].altitude, expected[i].altitude) << i;
        EXPECT_FLOAT_EQ(slices[i].height, expected[i].height) << i;
        EXPECT_EQ(slices[i].type, expected[i].type) << i;
    }
    // Each edge gets a bottom slab, a chunk and a top slab piece.
    EXPECT_EQ(building.storey().walls().size(), 12u);
}

TEST(ControlPoint, SliceKindChangeAloneReachesTheWalls) {
    // Walls as high as the top slab: hiding the ceiling keeps every breakpoint and only
    // turns the upper band from slab into chunk. The left sides (which cut the slices)
    // reach 2.7; the right sides, 2.5, make the room 2.5 high.
    Building building;
    PlanBuilder plan(building.storey());
    plan.height = 2.7f;
    NodeList* contour = plan.list(0.0f);
    std::vector<Node*> corners;
    for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {5, 0}, {5, 4}})
        corners.push_back(plan.node(contour, p));
    contour->closeWithoutCommand();
    // Lowers the right sides towards both neighbours, because the room takes its height from them.
    // With 2.5 the top slab ends at 2.7, exactly level with the left sides, and adds no
    // breakpoint.
    for (Node* corner : corners)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            corner->anchorSide(anchor, arch::eNodeAnchorSideRight)->setHeightWithoutCommand(2.5f);
    auto& room = *new model_test::FakeRoom(&building.storey(), building.architecture.newId(), contour);
    ASSERT_EQ(room.height(), 2.5f);
    room.setBottomSlabThicknessWithoutCommand(0.2f);
    room.setTopSlabThicknessWithoutCommand(0.2f);
    ControlPoint* point = corners[0]->controlPoint();
    // The breakpoints are -0.2, 0 and 2.7, so there are two bands and the upper one counts as slab
    // while the ceiling is shown.
    ASSERT_EQ(point->slices().size(), 2u);
    EXPECT_EQ(point->slices()[1].type, arch::eWallTypeSlab);
    // Builds the pieces before the change, so the loop below shows that existing walls are brought
    // up to date and not merely built correctly the first time.
    building.storey().walls();

    // Altitudes and heights stay as they were and the band's type alone differs. Deciding on a
    // rebuild from the breakpoints alone would leave the old slab pieces standing.
    room.setCeilingVisibleWithoutCommand(false);
    ASSERT_EQ(point->slices().size(), 2u);
    EXPECT_EQ(point->slices()[1].type, arch::eWallTypeChunk);
    for (Wall* wall : building.storey().walls()) {
        // Skips the bottom slab pieces at -0.2, which hiding the ceiling does not concern.
        if (wall->altitude() > -0.1f) {
            EXPECT_EQ(wall->type(), arch::eWallTypeChunk);
        }
    }
}

TEST(ControlPoint, BreakpointsWithinTheToleranceCollapse) {
    struct Case {
        float secondHeight;
        std::size_t slices;
    };
    // Heights 0.5 mm apart fall together into one band; 2 mm apart they give a second, from 2.5 to
    // 2.502. In both cases the lower breakpoint stays, so the first band is 2.5 high.
    for (const Case& c : {Case{2.5005f, 1}, Case{2.502f, 2}}) {
        Building building;
        PlanBuilder plan(building.storey());
        NodeList* list = plan.list();
        Node* a = plan.node(list, {0, 0});
        Node* b = plan.node(list, {3, 0});
        plan.node(list, {3, 3});
        // Only the side towards the next node changes. The segment before B keeps 2.5, so B's
        // point sees two different heights.
        b->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)
            ->setHeightWithoutCommand(c.secondHeight);
        EXPECT_EQ(b->controlPoint()->slices().size(), c.slices) << c.secondHeight;
        EXPECT_FLOAT_EQ(b->controlPoint()->slices()[0].height, 2.5f);
        (void)a;
    }
}

// The nodes are linked but 0.5 mm apart, too short for a piece with a usable direction. The walls
// stay empty instead of holding a degenerate one.
TEST(ControlPoint, CoincidentLinkedNodesMakeNoWall) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list();
    plan.node(list, {1, 1});
    plan.node(list, {1.0005f, 1});
    EXPECT_TRUE(building.storey().walls().empty());
}

TEST(ControlPoint, SavedAndLoadedKeepsItsNodes) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list();
    ControlPoint* shared = building.storey().createControlPointWithoutCommand(building.architecture.newId());
    Node* a = plan.node(list, {0, 0}, shared);
    Node* b = plan.node(plan.list(), {0, 0}, shared);
    proto::arch::ControlPoint message;
    shared->save(&message);
    message.add_deprecated_node_ids(4000); // names no node: skipped

    ControlPoint* copy = building.storey().createControlPointWithoutCommand(building.architecture.newId());
    // Taken off after saving, so the message still names both nodes and the load alone can put
    // them on the copy.
    shared->removeNode(a);
    shared->removeNode(b);
    const arch::Id copyId = copy->id();
    copy->load(message);
    EXPECT_EQ(copy->nodes(), (std::vector<Node*>{a, b}));
    EXPECT_EQ(a->controlPoint(), copy);
    EXPECT_EQ(copy->type(), arch::eElementTypeControlPoint);
    // Loading replaces the id the copy was created with by the stored one, even though the shared
    // point still carries it.
    EXPECT_EQ(copy->id(), shared->id());
    (void)copyId;
}

TEST(ControlPoint, AContourInsideARoomUnderItsCeilingRaisesNoGable) {
    // A 6 x 6 room inside a 10 x 10 room, both 2.5 high with 0.25 slabs, under a roof
    // spanning the inner room from 2 to 5 m. An outer edge of a house rises to the roof
    // with a gable; the inner room's edges do so only when the outer ceiling is hidden.
    for (bool outerCeiling : {true, false}) {
        SCOPED_TRACE(outerCeiling ? "outer ceiling shown" : "outer ceiling hidden");
        Building building;
        PlanBuilder plan(building.storey());
        arch::Room* outer =
            model_test::roomOn(building.storey(), plan, 0.0f, 2.5f, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        arch::Room* inner =
            model_test::roomOn(building.storey(), plan, 0.0f, 2.5f, {{2, 2}, {8, 2}, {8, 8}, {2, 8}});
        outer->setCeilingVisibleWithoutCommand(outerCeiling);
        arch::ObjectSnapshot roof;
        roof.typeName = "roof";
        roof.constraintType = arch::eObjectConstraintTypeRoof;
        // Centred on (5, 5), the box covers 2 to 8 in x and y, which is exactly the inner room's
        // outline.
        roof.modelBox = {{-3, -3, 2}, {3, 3, 5}};
        roof.transform.position = {5, 5, 0};
        building.storey().createObjectWithoutCommand(roof);
        // The case depends on the inner contour being attached to the outer one; without that link
        // the outer ceiling would have no bearing on its edges.
        ASSERT_EQ(inner->contour()->constraint().nodeList, outer->contour());

        ControlPoint* a = inner->contour()->findNodeAt({2, 2}, 1e-4f)->controlPoint();
        ControlPoint* b = inner->contour()->findNodeAt({8, 2}, 1e-4f)->controlPoint();
        building.storey().walls();
        // The corner's walls include those of its other edge, so pieces that do not also touch B
        // are skipped. The highest top is 2.5 + 0.25 = 2.75 under the ceiling, or the roof's 5 m
        // when a gable is raised.
        float top = 0.0f;
        for (Wall* piece : a->walls())
            if (piece->hasControlPoint(b)) top = std::max(top, piece->altitude() + piece->height());
        EXPECT_NEAR(top, outerCeiling ? 2.75f : 5.0f, 1e-4f);
    }
}

} // namespace
