// The edits of a junction after a drag: merging the points dropped on it (and offering
// them as snap candidates), removing a point that only continues straight paths while
// the objects along them keep their places, and splitting off the paths not dragged.
// Each is undone with its group, every point and node coming back under its id.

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
using model_test::Building;
using model_test::PlanBuilder;

// Every control point by id, with the id and position of each of its nodes in order.
using Layout = std::map<arch::Id, std::vector<std::pair<arch::Id, math::Vector2<float>>>>;

// A point without nodes gets no entry, because the entry is made while its nodes are walked. Two
// layouts are equal when ids, node order and the float positions match exactly, so comparing one
// taken before an edit with one taken after undo leaves no room for rounding.
Layout layout(arch::Storey& storey) {
    Layout out;
    for (const auto& [id, point] : storey.controlPoints())
        for (Node* node : point->nodes()) out[id].emplace_back(node->id(), node->position());
    return out;
}

// Returns the nodes in path order, which lets the tests check both which nodes remain and how they
// are linked.
std::vector<Node*> nodesOf(NodeList* list) {
    std::vector<Node*> nodes;
    list->appendNodes(nodes);
    return nodes;
}

// Looks at the direct children of the open command group. It works as a check on an edit because
// the set-up helpers used before it push no commands of their own, so a child can come only from
// the call under test.
bool nothingPushed(Building& building) {
    return building.architecture.commandGroup()->children().empty();
}

// A wall from P (0, 0) westwards at altitude 0, 2.5 m high, and one from Q, `distance`
// east of P, northwards at `altitude`.
struct TwoJunctions {
    // No control point is passed for these nodes, so P and Q start on separate points even when
    // they are a few centimetres apart. The merge under test has to bring them together.
    TwoJunctions(float distance, float altitude) : plan(building.storey()) {
        NodeList* west = plan.list(0.0f);
        p = plan.node(west, {0, 0});
        plan.node(west, {-3, 0});
        NodeList* north = plan.list(altitude);
        q = plan.node(north, {distance, 0});
        plan.node(north, {distance, 3});
    }

    // Must be declared before `plan`: members are initialised in declaration order, and `plan` is
    // built from this building's storey.
    Building building;
    PlanBuilder plan;
    Node* p;
    Node* q;
};

TEST(ControlPoint, MergesAndOffersOnlyThePointsOfTheSameJunction) {
    struct Case {
        const char* name;
        float distance;
        float altitude;
        bool found;
    };
    // The reach is exclusive: 0.19 m merges and 0.2 m does not. The height ranges must also truly
    // overlap. The west wall covers 0 to 2.5, so a wall starting at 2.5 merely touches it and is
    // left alone, while one starting at 2.4 shares 0.1 m with it and merges.
    const Case cases[] = {
        {"0.19 m away", 0.19f, 0.0f, true},
        {"0.2 m away", 0.2f, 0.0f, false},
        {"0.1 m away on the level above", 0.1f, 3.0f, false},
        {"0.1 m away, standing on the wall's top", 0.1f, 2.5f, false},
        {"0.1 m away, overlapping the wall's top", 0.1f, 2.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoJunctions plan(c.distance, c.altitude);
        arch::Storey& storey = plan.building.storey();
        ControlPoint* p = plan.p->controlPoint();
        ControlPoint* q = plan.q->controlPoint();
        // Read before the merge, because afterwards the storey no longer finds the point and `q`
        // serves merely as an address to compare.
        const arch::Id qId = q->id();

        // Candidates are asked for before the merge, while both points still exist. Offering them
        // must not edit the plan, hence the check that no command was pushed.
        std::vector<MergeCandidate> candidates;
        p->appendSnapCandidates(candidates);
        EXPECT_TRUE(nothingPushed(plan.building));
        ASSERT_EQ(candidates.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(candidates[0].kind, MergeCandidate::kControlPointOntoControlPoint);
            EXPECT_EQ(candidates[0].source, p);
            EXPECT_EQ(candidates[0].target, q);
            EXPECT_EQ(candidates[0].node, nullptr);
            EXPECT_EQ(candidates[0].segmentStart, nullptr);
            // The offset leads from source to target, so adding it to P's position (0, 0) gives
            // Q's position.
            EXPECT_EQ(candidates[0].offset, (math::Vector2<float>{c.distance, 0}));
        }

        // Taken after the candidates were collected, so it is the state that a single undo has to
        // restore.
        const Layout before = layout(storey);
        std::vector<ControlPoint*> merged;
        p->mergeCloseControlPoints(merged);
        if (!c.found) {
            EXPECT_TRUE(merged.empty());
            EXPECT_TRUE(nothingPushed(plan.building));
            continue;
        }
        EXPECT_EQ(merged, std::vector<ControlPoint*>{q});
        EXPECT_EQ(storey.findControlPoint(qId), nullptr);
        // P's point survives and Q's node is appended behind its own. The surviving point
        // nevertheless gives up its place and takes that of the point it absorbed, so Q's wall
        // does not move.
        EXPECT_EQ(p->nodes(), (std::vector<Node*>{plan.p, plan.q}));
        EXPECT_EQ(plan.p->position(), (math::Vector2<float>{c.distance, 0})) << "P moved onto Q";
        EXPECT_EQ(p->position().x, c.distance);
        const Layout after = layout(storey);
        // Undo and redo are compared through ids as well as positions, so a redo that created
        // nodes or points under new ids would fail here.
        plan.building.history.undo();
        EXPECT_EQ(layout(storey), before);
        plan.building.history.redo();
        EXPECT_EQ(layout(storey), after);
    }
}

// The neighbours lie 0.15 m from P, within the 0.2 m reach, but about 0.21 m from each other (the
// root of 0.15² + 0.15²). Once P has moved onto one, the other is out of reach, so both merge only
// if the neighbours are gathered from P's starting position.
TEST(ControlPoint, MergingTwoNeighboursEndsOnTheLastAndUndoesWhole) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    // Two walls meet at P; two other junctions lie within reach, apart from each other.
    NodeList* west = plan.list();
    Node* p1 = plan.node(west, {0, 0});
    plan.node(west, {-3, 0});
    NodeList* south = plan.list();
    // Passing P's control point puts this node on the same junction, so P starts with two nodes
    // that must move together.
    Node* p2 = plan.node(south, {0, 0}, p1->controlPoint());
    plan.node(south, {0, -3});
    // Positions are recorded up front because the merged points are gone afterwards. The map lets
    // the test accept either merge order: whichever point comes last in `merged` supplies the
    // expected position.
    std::map<ControlPoint*, math::Vector3<float>> positions;
    for (math::Vector2<float> at : {math::Vector2<float>{0.15f, 0}, {0, 0.15f}}) {
        NodeList* other = plan.list();
        ControlPoint* point = plan.node(other, at)->controlPoint();
        plan.node(other, {at.x + 3, at.y + 3});
        positions[point] = point->position();
    }
    ControlPoint* p = p1->controlPoint();
    const Layout before = layout(storey);

    std::vector<ControlPoint*> merged;
    p->mergeCloseControlPoints(merged);
    ASSERT_EQ(merged.size(), 2u);
    const math::Vector3<float> last = positions.at(merged.back());
    EXPECT_EQ(p->position(), last);
    // Two nodes of P's own plus one from each neighbour.
    EXPECT_EQ(p->nodeCount(), 4u);
    for (Node* node : p->nodes()) EXPECT_EQ(node->position(), (math::Vector2<float>{last.x, last.y}));
    // The layout can stand for the number of points because each point in this plan has a node:
    // seven before, five after. The far ends of the walls keep their points.
    EXPECT_EQ(storey.controlPoints().size(), before.size() - 2);
    EXPECT_EQ(p2->controlPoint(), p);

    building.history.undo();
    EXPECT_EQ(layout(storey), before) << "every point and node back under its id";
}

// A path A (0, 0) → N (1, 0) → C, N on a point of its own.
struct ThreeNodePath {
    // The parameter `c` hides the member of the same name, so the node has to be stored through
    // `this->c`.
    explicit ThreeNodePath(math::Vector2<float> c) : plan(building.storey()) {
        list = plan.list();
        a = plan.node(list, {0, 0});
        n = plan.node(list, {1, 0});
        this->c = plan.node(list, c);
    }

    Building building;
    PlanBuilder plan;
    NodeList* list;
    Node* a;
    Node* n;
    Node* c;
};

// Being in line means lying on one line, whatever the direction: with C at (0.5, 0) the path runs
// back over itself and N still goes. The end of an open path has a neighbour on one side only and
// stays. One straight path is not enough if another path through the point does not allow the
// removal.
TEST(ControlPoint, RemoveIfStraightTakesOnlyAPointInLineWithEveryPath) {
    struct Case {
        const char* name;
        math::Vector2<float> c;
        // Applied to the plan before the call; returns the point to remove.
        ControlPoint* (*prepare)(ThreeNodePath&);
        bool removed;
    };
    auto middle = [](ThreeNodePath& s) { return s.n->controlPoint(); };
    const Case cases[] = {
        {"straight on", {3, 0}, middle, true},
        {"turning back on itself", {0.5f, 0}, middle, true},
        {"a bend", {1, 2}, middle, false},
        {"the end of an open path", {3, 0}, [](ThreeNodePath& s) { return s.a->controlPoint(); }, false},
        {"kept by its flag",
         {3, 0},
         [](ThreeNodePath& s) {
             // Set without a command, so the later check that nothing was pushed still speaks for
             // `removeIfStraight` alone.
             s.n->setFlagsWithoutCommand(arch::eNodeFlagKeepControlPoint);
             return s.n->controlPoint();
         },
         false},
        {"a second path bending there",
         {3, 0},
         [](ThreeNodePath& s) {
             // The second path starts on N's point and leaves at a right angle, so the point now
             // carries two nodes and the first path's straightness no longer decides.
             NodeList* other = s.plan.list();
             s.plan.node(other, {1, 0}, s.n->controlPoint());
             s.plan.node(other, {1, 2});
             return s.n->controlPoint();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeNodePath s(c.c);
        arch::Storey& storey = s.building.storey();
        // The preparation runs before the layout is taken, since it may add nodes or change flags
        // that belong to the starting state.
        ControlPoint* point = c.prepare(s);
        const arch::Id pointId = point->id();
        const arch::Id nId = s.n->id();
        const Layout before = layout(storey);
        std::vector<Node*> destroyed;
        // A refusal returns false, leaves `destroyed` empty and changes nothing. On success
        // `destroyed` names the removed nodes, so a caller can drop its pointers to them; here
        // they are compared, not dereferenced.
        EXPECT_EQ(point->removeIfStraight(&destroyed), c.removed);
        if (!c.removed) {
            EXPECT_TRUE(nothingPushed(s.building));
            EXPECT_TRUE(destroyed.empty());
            EXPECT_EQ(nodesOf(s.list), (std::vector<Node*>{s.a, s.n, s.c}));
            continue;
        }
        EXPECT_EQ(destroyed, std::vector<Node*>{s.n});
        EXPECT_EQ(storey.findNode(nId), nullptr);
        EXPECT_EQ(storey.findControlPoint(pointId), nullptr);
        EXPECT_EQ(nodesOf(s.list), (std::vector<Node*>{s.a, s.c}));
        s.building.history.undo();
        EXPECT_EQ(layout(storey), before);
        EXPECT_EQ(nodesOf(s.list).size(), 3u);
    }
}

// A 1 m segment A-N and a 2 m segment N-C in line, walls built: whatever hangs on either
// segment or rests on N's faces stays where it is on the joined 3 m segment A-C.
TEST(ControlPoint, RemovingAStraightPointKeepsTheObjectsInPlace) {
    Building building;
    model_test::Sketch sketch(building);
    NodeList* list = sketch.path({{0, 0}, {1, 0}, {3, 0}});
    sketch.build();
    arch::Storey& storey = building.storey();
    std::vector<Node*> nodes = nodesOf(list);
    Node* a = nodes[0];
    Node* n = nodes[1];
    const math::AABB3<float> box{{-0.2f, -0.2f, 0}, {0.2f, 0.2f, 1}};

    struct Hung {
        const char* name;
        Node* prevNode;
        float x;
        // Start node of a second segment the object also touches, or null. When A-N and N-C become
        // one segment, this reference has to move to A as well, since N no longer exists.
        Node* secondary;
        // The place along the path is kept while the offset changes. On N-C, 2 + 0.3 = 2.3 m from
        // A, and 2.3 - 1.5 = 0.8. On A-N, 0.5 + 0.2 = 0.7 m, and 0.7 - 1.5 = -0.8.
        float expectedX;
    };
    // Offsets from the middle of the segment: N-C's is 2 m from A, A-N's 0.5 m, A-C's 1.5 m.
    const Hung hung[] = {
        {"on N-C", n, 0.3f, nullptr, 0.8f},
        {"on A-N", a, 0.2f, nullptr, -0.8f},
        {"on A-N, against N-C too", a, 0.0f, n, -1.0f},
    };
    std::vector<arch::Object*> objects;
    // Ids rather than pointers, because undo promises the nodes back under their ids and the check
    // after it looks them up that way.
    std::vector<arch::Id> hungOn;
    for (const Hung& h : hung) {
        hungOn.push_back(h.prevNode->id());
        arch::Object* object = model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, box);
        arch::ObjectConstraint attached;
        attached.nodeList = list;
        attached.prevNode = h.prevNode;
        attached.positionFromCenter = {h.x, 0};
        if (h.secondary != nullptr) {
            attached.secondaryNodeList = list;
            attached.secondaryPrevNode = h.secondary;
        }
        object->setConstraintValue(arch::ShallowObjectConstraint(attached));
        objects.push_back(object);
    }
    // Against N-C's north face (0.1 m off the axis), 1.5 m along it.
    arch::Object* rested =
        model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, box, model_test::at(2.5f, 0.3f, 0));
    // The box reaches 0.2 m from its centre, so at y = 0.3 its near side lies at 0.1, exactly on
    // the face. The path runs east, which makes north its left side.
    model_test::fasten(rested, {{n, "eNodeAnchorSideLeft_side", {}}});
    const math::Vector3<float> restedAt = rested->transform().position;
    const auto restedEntries = model_test::shallow(rested);

    // The list of destroyed nodes is optional, and null is passed here. From this line on `n` must
    // not be used.
    ASSERT_TRUE(n->controlPoint()->removeIfStraight(nullptr));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(hung[i].name);
        const arch::ObjectConstraint& now = objects[i]->constraint();
        EXPECT_EQ(now.prevNode, a);
        EXPECT_NEAR(now.positionFromCenter.x, hung[i].expectedX, 1e-5f);
        EXPECT_EQ(now.secondaryPrevNode, hung[i].secondary != nullptr ? a : nullptr);
    }
    ASSERT_EQ(rested->constraints2().size(), 1u);
    EXPECT_EQ(rested->constraints2()[0].element, a);
    // Reading the walls rebuilds the stale ones, so the position is checked against the joined
    // wall rather than the two old pieces.
    storey.walls();
    const math::Vector3<float> restedNow = rested->transform().position;
    EXPECT_NEAR(restedNow.x, restedAt.x, 1e-4f);
    EXPECT_NEAR(restedNow.y, restedAt.y, 1e-4f);
    EXPECT_NEAR(restedNow.z, restedAt.z, 1e-4f);

    building.history.undo();
    EXPECT_EQ(model_test::shallow(rested), restedEntries);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(hung[i].name);
        EXPECT_EQ(objects[i]->constraint().prevNode, storey.findNode(hungOn[i]));
        // Exact equality, unlike the tolerance used after the removal: undo has to put the stored
        // offset back, not calculate it again.
        EXPECT_EQ(objects[i]->constraint().positionFromCenter.x, hung[i].x);
    }
}

// `splitOff` takes the lists that stay. Nodes of the other lists move together to one new point,
// which is returned.
TEST(ControlPoint, SplitOffMovesTheNodesOfTheListsNotKept) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    NodeList* kept = plan.list();
    Node* k = plan.node(kept, {1, 1});
    plan.node(kept, {4, 1});
    ControlPoint* point = k->controlPoint();
    std::vector<NodeList*> others;
    std::vector<Node*> leaving;
    for (math::Vector2<float> to : {math::Vector2<float>{1, 4}, {-2, 1}}) {
        others.push_back(plan.list());
        leaving.push_back(plan.node(others.back(), {1, 1}, point));
        plan.node(others.back(), to);
    }
    const Layout before = layout(storey);

    // With every list kept there is nothing to split, so the result is null and no command is
    // made.
    EXPECT_EQ(point->splitOff({kept, others[0], others[1]}), nullptr);
    EXPECT_TRUE(nothingPushed(building));

    ControlPoint* split = point->splitOff({kept});
    ASSERT_NE(split, nullptr);
    EXPECT_NE(split, point);
    // The leaving nodes keep their order, and both points share one position afterwards: the split
    // separates the paths without moving them.
    EXPECT_EQ(split->nodes(), leaving);
    EXPECT_EQ(point->nodes(), std::vector<Node*>{k});
    EXPECT_EQ(split->position(), point->position());
    building.history.undo();
    EXPECT_EQ(layout(storey), before);
}

} // namespace
