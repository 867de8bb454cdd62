// What node lists do around a drag: objects of a segment about to collapse find another
// wall or go, nodes that ended on one control point merge, a list left with one node is
// dissolved, and the lists dragged meet the walls of the others (as snap candidates, or
// joined by new nodes). Every edit undoes with its group.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/MergeCandidate.h"

namespace {

using arch::ControlPoint;
using arch::MergeCandidate;
using arch::Node;
using arch::NodeList;
using arch::Object;
using model_test::Building;
using model_test::PlanBuilder;

std::vector<Node*> nodesOf(NodeList* list) {
    std::vector<Node*> nodes;
    list->appendNodes(nodes);
    return nodes;
}

// Every control point by id, with the id and position of each of its nodes in order.
using Layout = std::map<arch::Id, std::vector<std::pair<arch::Id, math::Vector2<float>>>>;

// Snapshot compared before an edit and after its undo. Ids, positions and the order of nodes on a
// point all count, so a node restored in another place on its point shows up as a difference. A
// control point without nodes gets no entry, because entries are made in the inner loop.
Layout layout(arch::Storey& storey) {
    Layout out;
    for (const auto& [id, point] : storey.controlPoints())
        for (Node* node : point->nodes()) out[id].emplace_back(node->id(), node->position());
    return out;
}

// A box 0.4 by 0.4 in plan, centred on its origin, and 1 high from its base.
constexpr math::AABB3<float> kBox{{-0.2f, -0.2f, 0}, {0.2f, 0.2f, 1}};

// Attaches a new object to the segment of the list that starts at the given node, x metres from
// that segment's middle. The constraint is set directly and the transform is passed separately, so
// the two may disagree, as the dragged path's cabinet needs.
Object* hangOn(arch::Storey& storey, int constraintType, NodeList* list, Node* start, float x = 0.0f,
               const math::Transform3<float>& at = {}) {
    Object* object = model_test::makeObject(storey, constraintType, kBox, at);
    arch::ObjectConstraint attached;
    attached.nodeList = list;
    attached.prevNode = start;
    attached.positionFromCenter = {x, 0};
    object->setConstraintValue(arch::ShallowObjectConstraint(attached));
    return object;
}

// A straight path A (0, 0) → B (4, 0) → C (8, 0) with a door on A-B, a door and a floor
// opening on B-C, and a cabinet that hangs on B-C but stands against the south face of a
// free wall W from (6, 3) to (10, 3).
struct DraggedPath {
    DraggedPath() : sketch(building) {
        path = sketch.path({{0, 0}, {4, 0}, {8, 0}});
        wall = sketch.path({{6, 3}, {10, 3}});
        sketch.build();
        const std::vector<Node*> nodes = nodesOf(path);
        a = nodes[0];
        b = nodes[1];
        arch::Storey& home = building.storey();
        doorAB = hangOn(home, arch::eObjectConstraintTypeInWall, path, a);
        doorBC = hangOn(home, arch::eObjectConstraintTypeInWall, path, b);
        openingBC = hangOn(home, arch::eObjectConstraintTypeInWallOrTopSlab, path, b);
        // The constraint names B-C, but the box stands at (8, 2.7) and reaches y = 2.9, 0.1 short
        // of W's axis and well within W's run from x = 6 to 10. W is therefore the wall it can
        // fall back on.
        cabinet = hangOn(home, arch::eObjectConstraintTypeFloor, path, b, 0.0f, model_test::at(8, 2.7f, 0));
        cabinet->transform();
    }

    // The sketch is constructed from the building, so the building has to be declared first.
    Building building;
    model_test::Sketch sketch;
    NodeList* path;
    NodeList* wall;
    Node* a;
    Node* b;
    Object* doorAB;
    Object* doorBC;
    Object* openingBC;
    Object* cabinet;
};

TEST(NodeList, ObjectsOfASegmentAboutToCollapseFindAnotherWallOrGo) {
    struct Case {
        const char* name;
        math::Vector2<float> to;
        // Whether each object is still in the storey after the move.
        bool doorAB, doorBC, openingBC;
        bool cabinetMoved;
    };
    // In the first case B ends 0.005 from C, so B-C collapses: the door and opening on it go, and
    // the cabinet changes walls. In the second B stops 8 - 7.984375 = 0.015625 short, above the
    // 0.01 limit, and nothing changes hands. In the third A-B is the one to collapse, so just its
    // door goes.
    const Case cases[] = {
        {"B within 0.01 of C", {7.995f, 0}, true, false, false, true},
        {"B 1.5 cm short of C", {7.984375f, 0}, true, true, true, false},
        {"B within 0.01 of A", {0.005f, 0}, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraggedPath s;
        arch::Storey& storey = s.building.storey();
        // Objects may be removed by the move, so the checks look them up by id instead of reading
        // through the old pointers.
        const std::vector<arch::Id> ids{s.doorAB->id(), s.doorBC->id(), s.openingBC->id()};
        // This is the setter that records commands, and the loss or re-hanging of objects is part
        // of the same undoable edit.
        s.b->setPosition(c.to);
        EXPECT_EQ(storey.findObject(ids[0]) != nullptr, c.doorAB);
        EXPECT_EQ(storey.findObject(ids[1]) != nullptr, c.doorBC);
        EXPECT_EQ(storey.findObject(ids[2]) != nullptr, c.openingBC);
        const arch::ObjectConstraint& cabinet = s.cabinet->constraint();
        if (c.cabinetMoved) {
            // W runs east from (6, 3), so its right side is the south face, the one the cabinet
            // stands against.
            EXPECT_EQ(cabinet.nodeList, s.wall);
            EXPECT_EQ(cabinet.prevNode, s.wall->firstNode());
            EXPECT_EQ(cabinet.nodeAnchorSide, arch::eNodeAnchorSideRight) << "the south face";
        } else {
            // B-C still exists in these cases, so the cabinet keeps its attachment even though it
            // stands nearer to W.
            EXPECT_EQ(cabinet.prevNode, s.b);
        }
        s.building.history.undo();
        for (arch::Id id : ids) EXPECT_NE(storey.findObject(id), nullptr);
        EXPECT_EQ(s.cabinet->constraint().prevNode, s.b);
        EXPECT_EQ(s.b->position(), (math::Vector2<float>{4, 0}));
    }
}

TEST(NodeList, SimplifyMergesANodeIntoThePreviousOneOnItsControlPoint) {
    Building building;
    model_test::Sketch sketch(building);
    arch::Storey& storey = building.storey();
    // A (0, 0) → B (2, 0) → D → C (4, 0), D on B's control point.
    NodeList* list = sketch.path({{0, 0}, {2, 0}, {2, 0}, {4, 0}});
    std::vector<Node*> nodes = nodesOf(list);
    Node* b = nodes[1];
    Node* d = nodes[2];
    Node* c = nodes[3];
    // The merge depends on both nodes sharing one control point, not merely on equal positions, so
    // this is checked before anything else.
    ASSERT_EQ(b->controlPoint(), d->controlPoint());
    // D is removed by the merge and brought back by undo; the id finds it again without relying on
    // the old pointer.
    const arch::Id dId = d->id();
    for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
        // These values sit on D's previous side and are expected on B's next side after the merge.
        arch::NodeAnchorSide* from = d->anchorSide(arch::eNodeAnchorPrevious, side);
        from->setHeightWithoutCommand(3.0f + float(side));
        from->setThicknessWithoutCommand(0.2f);
        from->setMaterialWithoutCommand(side == arch::eNodeAnchorSideLeft ? "brick" : "plaster");
    }
    sketch.build();
    Object* onDC = hangOn(storey, arch::eObjectConstraintTypeFloor, list, d, 0.5f);
    Object* cornered = hangOn(storey, arch::eObjectConstraintTypeFloor, list, nodes[0]);
    // The main attachment is to A-B and the secondary one to D-C, so the merge must rewrite the
    // second and leave the first.
    arch::ObjectConstraint corner = cornered->constraint();
    corner.secondaryNodeList = list;
    corner.secondaryPrevNode = d;
    cornered->setConstraintValue(arch::ShallowObjectConstraint(corner));
    // Against D-C by both of its attachments: neither may keep naming D once it is gone.
    Object* twice = hangOn(storey, arch::eObjectConstraintTypeFloor, list, d);
    arch::ObjectConstraint both = twice->constraint();
    both.secondaryNodeList = list;
    both.secondaryPrevNode = d;
    twice->setConstraintValue(arch::ShallowObjectConstraint(both));
    Object* rested =
        model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, kBox, model_test::at(3, 0.3f, 0));
    // This object refers to D through an entry for a named face instead of through the prevNode of
    // its constraint, a separate reference that the merge has to redirect as well.
    model_test::fasten(rested, {{d, "eNodeAnchorSideLeft_side", {}}});
    const auto restedEntries = model_test::shallow(rested);
    // Taken after the whole setup, so that undo is measured against the state just before
    // simplify.
    const Layout before = layout(storey);

    std::vector<ControlPoint*> dissolved;
    // False means that the list survives. No dissolved point is reported either, since B still
    // stands on the control point that D left.
    EXPECT_FALSE(list->simplify(dissolved));
    EXPECT_TRUE(dissolved.empty());
    // The earlier node of the pair is kept and the later one goes.
    EXPECT_EQ(nodesOf(list), (std::vector<Node*>{nodes[0], b, c}));
    for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
        arch::NodeAnchorSide* to = b->anchorSide(arch::eNodeAnchorNext, side);
        EXPECT_EQ(to->height(), 3.0f + float(side));
        EXPECT_EQ(to->thickness(), 0.2f);
        EXPECT_EQ(to->material(), side == arch::eNodeAnchorSideLeft ? "brick" : "plaster");
    }
    EXPECT_EQ(onDC->constraint().prevNode, b);
    EXPECT_EQ(onDC->constraint().positionFromCenter.x, 0.5f) << "B-C is D-C: the same middle";
    EXPECT_EQ(cornered->constraint().secondaryPrevNode, b);
    EXPECT_EQ(twice->constraint().prevNode, b);
    EXPECT_EQ(twice->constraint().secondaryPrevNode, b);
    ASSERT_EQ(rested->constraints2().size(), 1u);
    EXPECT_EQ(rested->constraints2()[0].element, b);
    EXPECT_EQ(rested->constraints2()[0].transform, restedEntries[0].transform)
        << "B stands where D stood: the placement on the face is unchanged";

    // One undo must restore the node, the references of the attached objects and the face entry
    // together.
    building.history.undo();
    EXPECT_EQ(layout(storey), before);
    EXPECT_EQ(nodesOf(list).size(), 4u);
    EXPECT_EQ(model_test::shallow(rested), restedEntries);
    EXPECT_EQ(onDC->constraint().prevNode, storey.findNode(dId));
}

// A closed triangle F (0, 0) → M (4, 0) → L → F whose third node L was dropped on F's
// control point: what is left is the wall between the two points, one open segment.
TEST(NodeList, SimplifyOpensATwoNodeRingAndKeepsItsObjectsInPlace) {
    Building building;
    model_test::Sketch sketch(building);
    arch::Storey& storey = building.storey();
    NodeList* ring = sketch.plan.list(0.0f);
    Node* f = sketch.plan.node(ring, {0, 0}, sketch.at({0, 0}));
    Node* m = sketch.plan.node(ring, {4, 0}, sketch.at({4, 0}));
    // L is given the same position as F, and the sketch's point for that position, so the ring has
    // a segment of no length between L and F.
    Node* l = sketch.plan.node(ring, {0, 0}, sketch.at({0, 0}));
    ring->closeWithoutCommand();
    // F is the node that goes, so its id is kept for the check after undo.
    const arch::Id fId = f->id();
    sketch.build();
    // Against the north face of F-M, 1 m east of its middle.
    Object* object = hangOn(storey, arch::eObjectConstraintTypeFloor, ring, f, 1.0f);
    // Works out where the constraint puts the object, starting from a copy of its transform.
    // Comparing these positions tests the attachment itself, however its offset and side are
    // expressed.
    const auto placed = [object] {
        math::Transform3<float> t = object->transform();
        object->applyConstraint(object->constraint(), t);
        return t.position;
    };
    // The middle of F-M is x = 2 and the offset is 1, hence 3; a positive y is the north side.
    const math::Vector3<float> before = placed();
    ASSERT_NEAR(before.x, 3.0f, 1e-5f);
    ASSERT_GT(before.y, 0.0f);

    std::vector<ControlPoint*> dissolved;
    EXPECT_FALSE(ring->simplify(dissolved));
    EXPECT_FALSE(ring->isClosed());
    // F was merged into L, the node before it in the ring, so what is left runs from M to L,
    // opposite to the old F-M.
    EXPECT_EQ(nodesOf(ring), (std::vector<Node*>{m, l}));
    EXPECT_EQ(object->constraint().prevNode, m) << "the one segment runs from M";
    storey.walls();
    const math::Vector3<float> after = placed();
    // With the segment reversed, 1 m east of the middle is 1 m back towards M, and the north face
    // is on the other side of the path. The attachment has to be turned round for the object to
    // stay at x = 3.
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);

    building.history.undo();
    EXPECT_TRUE(ring->isClosed());
    EXPECT_EQ(ring->nodeCount(), 3u);
    EXPECT_EQ(object->constraint().prevNode, storey.findNode(fId));
}

TEST(NodeList, SimplifyDissolvesAListLeftWithOneNode) {
    struct Case {
        const char* name;
        // Builds the list; returns the point its last node stands on (null for none).
        ControlPoint* (*build)(PlanBuilder&, NodeList*);
        // The control point outlives the list when a node of another list still stands on it.
        bool pointStays;
    };
    const Case cases[] = {
        {"a path whose two ends met",
         [](PlanBuilder& plan, NodeList* list) {
             // Handing the first node's point to the second puts both on one control point, which
             // leaves a single node once they merge.
             ControlPoint* point = plan.node(list, {1, 1})->controlPoint();
             plan.node(list, {1, 1}, point);
             return point;
         },
         false},
        {"its end on another path's junction",
         [](PlanBuilder& plan, NodeList* list) {
             // The other path's node is made first and its point reused, so three nodes stand on
             // the point: one of the other path and two of the list.
             NodeList* other = plan.list();
             ControlPoint* point = plan.node(other, {1, 1})->controlPoint();
             plan.node(other, {5, 1});
             plan.node(list, {1, 1}, point);
             plan.node(list, {1, 1}, point);
             return point;
         },
         true},
        {"an empty list", [](PlanBuilder&, NodeList*) { return static_cast<ControlPoint*>(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Storey& storey = building.storey();
        PlanBuilder plan(storey);
        NodeList* list = plan.list();
        ControlPoint* point = c.build(plan, list);
        const arch::Id listId = list->id();
        // The empty list has no point, so a default id stands in and the checks on the point are
        // skipped.
        const arch::Id pointId = point != nullptr ? point->id() : arch::Id();
        Object* hung = hangOn(storey, arch::eObjectConstraintTypeFloor, list, list->firstNode());
        const Layout before = layout(storey);
        const std::size_t nodes = storey.nodes().size();

        std::vector<ControlPoint*> dissolved;
        // True tells the caller that the list is gone, which is why it is looked up by id from
        // here on.
        EXPECT_TRUE(list->simplify(dissolved));
        EXPECT_EQ(storey.findNodeList(listId), nullptr);
        // The point is reported in both path cases, even where it stays in the storey, so a
        // reported point may still be in use.
        EXPECT_EQ(dissolved,
                  point != nullptr ? std::vector<ControlPoint*>{point} : std::vector<ControlPoint*>{});
        if (point != nullptr) {
            EXPECT_EQ(storey.findControlPoint(pointId) != nullptr, c.pointStays);
            // With the other path present, four nodes become two: the other path keeps both of its
            // own.
            EXPECT_EQ(storey.nodes().size(), nodes - 2) << "both of the list's nodes went";
        }
        EXPECT_EQ(hung->constraint().nodeList, nullptr) << "nothing else to hang on";

        building.history.undo();
        EXPECT_NE(storey.findNodeList(listId), nullptr);
        EXPECT_EQ(layout(storey), before);
        // Undo restores the attachment along with the list, so the object must name the list that
        // the storey now holds.
        EXPECT_EQ(hung->constraint().nodeList, storey.findNodeList(listId));
    }
}

// A static path S (0, 0) → (4, 0); the dragged path M from (2, 0.05) to (2, 3), its first
// node 5 cm off S's axis; a static path whose first node stands 5 cm off M's axis at
// (2.05, 1.5); and a static path leaving M's end from its control point.
struct Meeting {
    Meeting() : plan(building.storey()) {
        s = plan.list();
        s1 = plan.node(s, {0, 0});
        plan.node(s, {4, 0});
        m = plan.list();
        m1 = plan.node(m, {2, 0.05f});
        m2 = plan.node(m, {2, 3});
        t = plan.list();
        t1 = plan.node(t, {2.05f, 1.5f});
        plan.node(t, {5, 1.5f});
        u = plan.list();
        // Reusing the point of M's end node joins U to M already, unlike S and T, which are merely
        // close.
        plan.node(u, {2, 3}, m2->controlPoint());
        plan.node(u, {5, 3});
    }

    Building building;
    PlanBuilder plan;
    NodeList *s, *m, *t, *u;
    Node *s1, *m1, *m2, *t1;
};

TEST(NodeList, SnapCandidatesOfADraggedListNameOnlyTheOthers) {
    Meeting plan;
    std::vector<MergeCandidate> out;
    // The first argument names the lists being dragged; their segments and nodes are not offered
    // as targets.
    plan.m->appendSnapCandidates({plan.m}, out);
    EXPECT_TRUE(plan.building.architecture.commandGroup()->children().empty());
    ASSERT_EQ(out.size(), 2u) << "U's node on M's end point is no candidate";
    // Both directions are tried: first M's nodes against the walls of others, then the nodes of
    // others against M's walls. The offset is how M would move in either case: from y = 0.05 to 0,
    // then from x = 2 to 2.05.
    EXPECT_EQ(out[0].kind, MergeCandidate::kNodeOntoSegment);
    EXPECT_EQ(out[0].node, plan.m1);
    EXPECT_EQ(out[0].segmentStart, plan.s1);
    EXPECT_NEAR(out[0].offset.y, -0.05f, 1e-6f) << "M's point onto S";
    EXPECT_EQ(out[1].node, plan.t1);
    EXPECT_EQ(out[1].segmentStart, plan.m1);
    EXPECT_NEAR(out[1].offset.x, 0.05f, 1e-6f) << "M's wall onto T's point";

    // Candidates are appended, so without this the earlier two would hide whether the second call
    // offers nothing.
    out.clear();
    plan.m->appendSnapCandidates({plan.m, plan.s, plan.t, plan.u}, out);
    EXPECT_TRUE(out.empty()) << "every list is dragged";
}

TEST(NodeList, AttachCrossingsJoinsTheDraggedListAndTheOthersBothWays) {
    Meeting plan;
    arch::Storey& storey = plan.building.storey();
    const Layout before = layout(storey);
    ControlPoint* dragged = plan.m1->controlPoint();
    ControlPoint* standing = plan.t1->controlPoint();

    std::vector<Node*> created;
    // Meets the same two places as the snap candidates, but edits the lists there instead of
    // describing a move.
    plan.m->attachCrossings({plan.m}, created);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(nodesOf(plan.s)[1], created[0]) << "S gets a node on M's first point";
    EXPECT_EQ(created[0]->controlPoint(), dragged);
    // Where M's own point meets a wall, the point gives way: it goes from y = 0.05 to S's axis,
    // and S stays straight.
    EXPECT_EQ(plan.m1->position(), (math::Vector2<float>{2, 0})) << "moved onto S's axis";
    EXPECT_EQ(nodesOf(plan.m)[1], created[1]) << "M gets a node on T's point";
    // Where T's point meets M's wall, the wall gives way: M's new node takes T's control point, so
    // M bends through (2.05, 1.5).
    EXPECT_EQ(created[1]->controlPoint(), standing);
    EXPECT_EQ(plan.t1->position(), (math::Vector2<float>{2.05f, 1.5f})) << "T does not move";

    // Both joins and the move of M's point belong to one group, so a single undo restores the
    // layout.
    plan.building.history.undo();
    EXPECT_EQ(layout(storey), before);

    created.clear();
    // With all four lists named as dragged, there is nothing left to join.
    plan.m->attachCrossings({plan.m, plan.s, plan.t, plan.u}, created);
    EXPECT_TRUE(created.empty());
}

// A room contour dragged at altitude 3 with its 0.25 m bottom slab: a free wall 2.9 m
// high standing on the ground reaches into the slab, so its junction on the contour's
// wall is a candidate; without the room, the wall stops below the contour's walls.
TEST(NodeList, SnapCandidatesReachDownThroughTheRoomsBottomSlab) {
    for (bool withRoom : {true, false}) {
        SCOPED_TRACE(withRoom ? "with a room" : "without");
        Building building;
        arch::Storey& storey = building.storey();
        PlanBuilder plan(storey);
        NodeList* contour = plan.list(3.0f, true);
        for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
            plan.node(contour, p);
        // The room refers to the contour by id, so the contour has to exist first.
        if (withRoom)
            storey.createRoomWithoutCommand(arch::RoomSnapshot(
                {building.architecture.newId(), arch::eElementTypeRoom, &storey}, contour->id()));
        // The slab lowers the bottom from 3 to 3 - 0.25 = 2.75.
        EXPECT_EQ(contour->bottomAltitude(), withRoom ? 2.75f : 3.0f);
        // Set after the contour's nodes are made, so that it applies to the free wall alone. Its
        // top at 2.9 is above 2.75 but below 3, so the slab decides whether the two overlap in
        // height.
        plan.height = 2.9f;
        NodeList* below = plan.list(0.0f);
        // This end lies on the contour's side from (0, 0) to (4, 0), while the other end is 3 m
        // outside. One junction is therefore the most that can be offered.
        plan.node(below, {2, 0});
        plan.node(below, {2, -3});
        std::vector<MergeCandidate> out;
        contour->appendSnapCandidates({contour}, out);
        EXPECT_EQ(out.size(), withRoom ? 1u : 0u);
    }
}

} // namespace
