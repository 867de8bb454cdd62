// The storey's spatial indices: every query against a brute-force oracle applying that
// query's own boundary rule, lazy re-indexing, revisions, and elements that are busy
// being evaluated when a query flushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "Architecture/Tests/StoreyIndexTestSupport.h"

namespace {

using arch::ControlPoint;
using arch::Node;
using arch::NodeList;
using model_test::Building;
using model_test::FakeObject;
using model_test::PlanBuilder;
using model_test::Probe;
using storey_index_test::boundsOf;
using storey_index_test::boxesMeet;
using storey_index_test::inConvexRing;
using storey_index_test::sorted;
using storey_index_test::StoreyIndexRandomPlan;

// Each round draws one set of random shapes, asks the storey every query in turn and compares the
// answer with a plain loop over the plan's elements. Both sides are sorted by pointer, so the
// order in which a query returns its results is not checked.
TEST(StoreyIndex, QueriesAgreeWithBruteForce) {
    Building building;
    arch::Storey& storey = building.storey();
    StoreyIndexRandomPlan plan(building, 77);

    // Edits come in rounds 5, 15, 25 and so on, 30 times in all. The rounds between them query a
    // plan that has not changed since the last edit, so both freshly updated and settled indices
    // are compared.
    for (int round = 0; round < 300; ++round) {
        // Move things now and then: the next query must see them where they are.
        if (round % 10 == 5) {
            std::vector<Node*> nodes = plan.nodes();
            nodes[plan.pick(nodes.size())]->setPositionWithoutCommand(
                {plan.grid(-10, 10), plan.grid(-10, 10)});
            // The plan's last object is the one without a box. With 16 objects, pick(15) gives 0
            // to 14, so it is never chosen and stays without a box.
            FakeObject* object = plan.objects[plan.pick(plan.objects.size() - 1)];
            const math::AABB3<float> b = object->box.get();
            // The half-metre shift keeps the box on the plan's grid, where boxes that only touch
            // remain frequent.
            object->setBox({{b.min.x + 0.5f, b.min.y, b.min.z}, {b.max.x + 0.5f, b.max.y, b.max.z}});
        }
        const math::AABB2<float> box = plan.box();
        const float z0 = plan.grid(0, 6);
        // The height can be 0. A flat query volume overlaps nothing by more than zero, so no node
        // or control point is expected in it, while objects, which count on touching, still can
        // be.
        const float h = plan.grid(0, 3);

        std::vector<Node*> expectedNodes, expectedVolume, gotNodes, gotVolume, gotRing, expectedRing;
        const math::Ring2<float> square = plan.square();
        for (Node* node : plan.nodes()) {
            const math::Ring2<float>& ring = node->virtualGeometryToNextNode();
            if (ring.empty()) continue;
            // The rule concerns the bounds of the ring, not the ring itself: a slanted wall is
            // expected even when the query box meets only an empty corner of its bounding box.
            const math::AABB2<float> indexed = boundsOf(ring);
            if (boxesMeet(indexed, box)) {
                expectedNodes.push_back(node);
                const float a = node->nodeList()->altitude();
                const float top =
                    a + node->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->height();
                // The vertical overlap must be more than zero. A wall from 0 to 2 against a query
                // from 2 to 3 gives min(2, 3) - max(2, 0) = 0 and is left out, though its
                // footprint may meet the box.
                if (std::min(top, z0 + h) - std::max(z0, a) > 0.0f) expectedVolume.push_back(node);
            }
            // The ring query tests the indexed box against the (axis-aligned) ring.
            if (boxesMeet(indexed, boundsOf(square))) expectedRing.push_back(node);
        }
        storey.queryNodes(box, gotNodes);
        storey.queryNodesInVolume({{box.min.x, box.min.y, z0}, {box.max.x, box.max.y, z0 + h}}, gotVolume);
        storey.queryNodesInRing(square, gotRing);
        ASSERT_EQ(sorted(gotNodes), sorted(expectedNodes)) << "round " << round;
        ASSERT_EQ(sorted(gotVolume), sorted(expectedVolume)) << "round " << round;
        ASSERT_EQ(sorted(gotRing), sorted(expectedRing)) << "round " << round;

        std::vector<NodeList*> expectedLists, gotLists;
        for (NodeList* list : plan.lists) {
            const math::AABB3<float>& b = list->aabb();
            if (!b.isEmpty() && boxesMeet({{b.min.x, b.min.y}, {b.max.x, b.max.y}}, box))
                expectedLists.push_back(list);
        }
        storey.queryNodeLists(box, gotLists);
        ASSERT_EQ(sorted(gotLists), sorted(expectedLists)) << "round " << round;

        std::vector<arch::Object*> expectedObjects, gotObjects;
        for (FakeObject* object : plan.objects) {
            const math::AABB3<float>& b = object->box.get();
            if (b.isEmpty() || !boxesMeet({{b.min.x, b.min.y}, {b.max.x, b.max.y}}, box)) continue;
            // Unlike walls, objects count when the spans merely touch: one from 1 to 2 is expected
            // by a query from 0 to 1, since 1 <= 1 and 2 >= 0.
            if (b.min.z <= z0 + h && b.max.z >= z0) expectedObjects.push_back(object);
        }
        storey.queryObjects(box, gotObjects, z0, h);
        ASSERT_EQ(sorted(gotObjects), sorted(expectedObjects)) << "round " << round;

        const math::Vector2<float> centre{plan.grid(-10, 10), plan.grid(-10, 10)};
        const float radius = plan.grid(0, 4);
        std::vector<ControlPoint*> inBox, inCircle, inCylinder, inRing, inPrism;
        std::vector<ControlPoint*> gotBox, gotCircle, gotCylinder, gotRingPoints, gotPrism;
        // The points were collected once, when the plan was built, and only their positions are
        // read afresh. An edit added to these rounds must not create or destroy control points, or
        // this list would no longer match the storey.
        for (ControlPoint* point : plan.points) {
            const math::Vector3<float> p = point->position();
            // Shared by the cylinder and the prism: the overlap of the point's own vertical extent
            // with the query's, which must be more than zero in both.
            const float span = std::min(p.z + point->height(), z0 + h) - std::max(z0, p.z);
            if (box.contains({p.x, p.y})) inBox.push_back(point);
            const float d2 = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
            // Squares of half-metre steps are exact in float, so the border case is really met:
            // offsets 1.5 and 2 give 6.25, equal to a radius of 2.5 squared, and the point is
            // outside. A radius of 0 finds nothing.
            if (d2 < radius * radius) {
                inCircle.push_back(point);
                if (span > 0.0f) inCylinder.push_back(point);
            }
            // The ring's edges belong to it, so a point on the border is expected here, whereas
            // one on the circle is not.
            if (inConvexRing(square, {p.x, p.y})) {
                inRing.push_back(point);
                if (span > 0.0f) inPrism.push_back(point);
            }
        }
        storey.queryControlPoints(box, gotBox);
        storey.queryControlPointsInCircle(centre, radius, gotCircle);
        storey.queryControlPointsInCylinder({centre.x, centre.y, z0}, radius, h, gotCylinder);
        storey.queryControlPointsInRing(square, gotRingPoints);
        storey.queryControlPointsInPrism(square, gotPrism, z0, h);
        ASSERT_EQ(sorted(gotBox), sorted(inBox)) << "round " << round;
        ASSERT_EQ(sorted(gotCircle), sorted(inCircle)) << "round " << round;
        ASSERT_EQ(sorted(gotCylinder), sorted(inCylinder)) << "round " << round;
        ASSERT_EQ(sorted(gotRingPoints), sorted(inRing)) << "round " << round;
        ASSERT_EQ(sorted(gotPrism), sorted(inPrism)) << "round " << round;
    }
}

TEST(StoreyIndex, BoundaryRules) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(building.storey());
    // Set before the nodes are added. With the list at altitude 0, this height puts the wall's top
    // at 2, exactly where the volume queried below begins.
    plan.height = 2.0f;
    plan.thickness = 0.0f;
    NodeList* list = plan.list(0.0f);
    Node* a = plan.node(list, {0, 0});
    plan.node(list, {2, 0});
    // A node in no list, wanted for its control point, which lies exactly 3 from the origin.
    ControlPoint* far = plan.node(nullptr, {3, 0})->controlPoint();

    // A box touching the segment counts; a volume touching its top does not.
    std::vector<Node*> nodes;
    // The box begins at x 2, where the wall ends. The wall is reported by the node it starts from,
    // so the last node is not returned although it stands on the box's corner.
    storey.queryNodes({{2, 0}, {3, 1}}, nodes);
    EXPECT_EQ(nodes, std::vector<Node*>{a});
    nodes.clear();
    storey.queryNodesInVolume({{0, 0, 2}, {1, 1, 3}}, nodes);
    EXPECT_TRUE(nodes.empty());

    // The circle is strict: a point exactly at the radius is outside.
    std::vector<ControlPoint*> points;
    storey.queryControlPointsInCircle({0, 0}, 3.0f, points);
    EXPECT_EQ(std::count(points.begin(), points.end(), far), 0);

    // Objects whose spans only touch the query's count.
    auto* above = new FakeObject(&storey, building.architecture.newId());
    // The query below spans 0 to 1: this object starts at its top, and the next one ends at its
    // bottom.
    above->setBox({{0, 0, 1}, {1, 1, 2}});
    auto* below = new FakeObject(&storey, building.architecture.newId());
    below->setBox({{0, 0, -1}, {1, 1, 0}});
    std::vector<arch::Object*> objects;
    storey.queryObjects({{0, 0}, {1, 1}}, objects, 0.0f, 1.0f);
    EXPECT_EQ(sorted(objects), sorted(std::vector<arch::Object*>{above, below}));

    // An empty list box is never indexed, not even by a box covering everything.
    NodeList* empty = plan.list();
    std::vector<NodeList*> lists;
    storey.queryNodeLists({{-1e30f, -1e30f}, {1e30f, 1e30f}}, lists);
    EXPECT_EQ(std::count(lists.begin(), lists.end(), empty), 0);
}

// Thickness and altitude edits made without command mark readers even 50 m away, whose answers do
// not change. A stale mark therefore means that the reader must read again, not that its result
// differs.
TEST(StoreyIndex, QueryingBindingFollowsFarChanges) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    NodeList* near = plan.list();
    plan.node(near, {0, 0});
    plan.node(near, {1, 0});
    NodeList* farList = plan.list();
    Node* farNode = plan.node(farList, {50, 50});
    plan.node(farList, {51, 50});

    Probe nodesProbe([&storey] {
        std::vector<Node*> out;
        storey.queryNodes({{-1, -1}, {2, 1}}, out);
    });
    Probe listsProbe([&storey] {
        std::vector<NodeList*> out;
        storey.queryNodeLists({{-1, -1}, {2, 1}}, out);
    });
    // Building a probe already runs its query, so it starts out fresh and the marks checked next
    // come from the edit.
    EXPECT_FALSE(nodesProbe.isStale());
    farNode->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->setThicknessWithoutCommand(0.3f);
    EXPECT_TRUE(nodesProbe.isStale());
    EXPECT_TRUE(listsProbe.isStale());
    // A marked probe stays marked until it reads again; without this the altitude check below
    // would pass whatever the edit did.
    nodesProbe.refresh();
    listsProbe.refresh();
    farList->setAltitudeWithoutCommand(3.0f);
    EXPECT_TRUE(listsProbe.isStale());
}

TEST(StoreyIndex, ElementBusyDuringAFlushStaysPending) {
    Building building;
    arch::Storey& storey = building.storey();
    auto* object = new FakeObject(&storey, building.architecture.newId());
    object->setBox({{0, 0, 0}, {1, 1, 1}});
    // Set after the box and before the first query, so that the flush inside that query meets an
    // object with a pending change that cannot be evaluated yet.
    object->busy = true;
    std::vector<arch::Object*> found;
    storey.queryObjects({{0, 0}, {1, 1}}, found, 0.0f, 1.0f);
    EXPECT_TRUE(found.empty());

    // Once its transform is settled, the next query indexes it.
    object->busy = false;
    // The box has not been set again since the first query, so the object is found only because
    // that query left it pending.
    storey.queryObjects({{0, 0}, {1, 1}}, found, 0.0f, 1.0f);
    EXPECT_EQ(found, std::vector<arch::Object*>{object});
}

} // namespace

// A query for nodes standing at a height no list reaches answers nothing and follows the
// storey's highest list altitude only: lists made and dropped below it leave the reader's
// answer alone, and a list rising to that height, or made there, marks the reader, which
// then finds its nodes.
TEST(StoreyIndex, NodesAtAHeightFollowTheHighestListAltitude) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    NodeList* ground = plan.list(0.0f);
    plan.node(ground, {0, 0});
    plan.node(ground, {4, 0});
    NodeList* upper = plan.list(3.0f);
    Node* upperStart = plan.node(upper, {0, 0});
    plan.node(upper, {4, 0});

    // The walls pass through this ring with both their nodes outside it, at x 0 and 4 or 1 and 3,
    // so a node is found by its wall and not by its own position.
    const math::Ring2<float> around{{1.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 0.5f}, {1.5f, 0.5f}};
    const auto nodesAtFive = [&] {
        std::vector<Node*> out;
        storey.queryNodesCrossingRing(around, out, 5.0f, 1.0f);
        return out;
    };
    Probe reader([&] { nodesAtFive(); });
    ASSERT_TRUE(nodesAtFive().empty());

    // The highest altitude stays 3 while this list at 0 is made and destroyed.
    storey.destroyNodeListWithoutCommand(plan.list(0.0f));
    EXPECT_FALSE(reader.isStale()) << "a list below the highest comes and goes unseen";

    upper->setAltitudeWithoutCommand(5.0f);
    EXPECT_TRUE(reader.isStale());
    // The ground wall runs through the same ring, so its absence here shows that the height is
    // applied too.
    EXPECT_EQ(nodesAtFive(), std::vector<Node*>{upperStart});
    reader.refresh();

    upper->setAltitudeWithoutCommand(3.0f);
    EXPECT_TRUE(nodesAtFive().empty());
    // Reading again while the highest list is back at 3 clears the mark left by lowering it, so
    // the next mark can only come from the new list.
    reader.refresh();
    NodeList* raised = plan.list(5.5f);
    Node* raisedStart = plan.node(raised, {1, 0});
    plan.node(raised, {3, 0});
    EXPECT_TRUE(reader.isStale()) << "a list made at that height";
    EXPECT_EQ(nodesAtFive(), std::vector<Node*>{raisedStart});
}
