// Splitting wall segments where a control point lies on them (attachTo and its
// crossing-list form), and the snap candidates a node offers onto a segment.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Walls/MergeCandidate.h"

namespace {

using arch::ControlPoint;
using arch::eNodeAnchorNext;
using arch::eNodeAnchorPrevious;
using arch::eNodeAnchorSideLeft;
using arch::eNodeAnchorSideRight;
using arch::MergeCandidate;
using arch::Node;
using arch::NodeList;
using model_test::Building;
using model_test::PlanBuilder;

// Nodes come back in path order, so comparing the result with a literal such as {a, m, b} checks
// where a node was inserted as well as that it exists. appendNodes adds to the vector it is given,
// hence the fresh one here.
std::vector<Node*> attachedNodesOf(NodeList* list) {
    std::vector<Node*> nodes;
    list->appendNodes(nodes);
    return nodes;
}

// A wall path A(0, 0) → B(4, 0), 0.2 thick, whose two segment ends carry different
// heights and materials, and a lone node N on a control point of its own.
struct Segment {
    // The setters used here record no command, so a later undo takes back the tested gesture and
    // leaves this setup alone. N is made with no list, so it shares nothing with A-B until a test
    // attaches it.
    explicit Segment(const math::Vector2<float>& at) : plan(building.storey()) {
        list = plan.list();
        a = plan.node(list, {0, 0});
        b = plan.node(list, {4, 0});
        for (arch::ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
            // Adding the side's enum value, where left is 0, tells the two faces of one end apart,
            // and the bases 2 and 3 tell A's end from B's. A test can then see which old end a new
            // node's side was taken from.
            a->anchorSide(eNodeAnchorNext, side)->setHeightWithoutCommand(2.0f + float(side));
            a->anchorSide(eNodeAnchorNext, side)->setMaterialWithoutCommand(side == 0 ? "a-left" : "a-right");
            b->anchorSide(eNodeAnchorPrevious, side)->setHeightWithoutCommand(3.0f + float(side));
            b->anchorSide(eNodeAnchorPrevious, side)
                ->setMaterialWithoutCommand(side == 0 ? "b-left" : "b-right");
        }
        n = plan.node(nullptr, at);
    }

    // Members are constructed in declaration order and plan is initialised from the building's
    // storey, so building has to stay above plan.
    Building building;
    PlanBuilder plan;
    NodeList* list;
    Node* a;
    Node* b;
    Node* n;
};

TEST(Node, AttachToSplitsTheSegmentUnderTheControlPoint) {
    struct Case {
        const char* name;
        math::Vector2<float> at;
        // True brings the control point onto the segment's axis as part of the split; false splits
        // at the point where it stands.
        bool move;
        bool splits;
        math::Vector2<float> splitAt;
    };
    // The wall is 0.2 thick, so its footprint reaches 0.1 to either side of the axis: 0.05 off is
    // a hit, 0.15 off is a miss. With the move (1, 0.05) drops to (1, 0); without it the path
    // bends through (1, 0.05).
    const Case cases[] = {
        {"moved onto the axis", {1, 0.05f}, true, true, {1, 0}},
        {"left where it is without the move", {1, 0.05f}, false, true, {1, 0.05f}},
        {"outside the footprint", {1, 0.15f}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment s(c.at);
        ControlPoint* point = s.n->controlPoint();
        std::vector<Node*> created;
        Node* result = s.n->attachTo(s.a, c.move, created);
        // A miss must leave no trace: the move is asked for in this case too, yet N keeps its
        // position and the path its two nodes.
        if (!c.splits) {
            EXPECT_EQ(result, nullptr);
            EXPECT_TRUE(created.empty());
            EXPECT_EQ(attachedNodesOf(s.list), (std::vector<Node*>{s.a, s.b}));
            EXPECT_EQ(s.n->position(), c.at);
            continue;
        }
        ASSERT_EQ(created.size(), 1u);
        Node* m = created[0];
        EXPECT_EQ(result, m);
        EXPECT_EQ(attachedNodesOf(s.list), (std::vector<Node*>{s.a, m, s.b}));
        EXPECT_EQ(m->position(), c.splitAt);
        // N and the new node stand on one control point, so they share its position whether or not
        // it was moved.
        EXPECT_EQ(s.n->position(), c.splitAt);
        EXPECT_EQ(m->controlPoint(), point);
        EXPECT_EQ(point->nodes(), (std::vector<Node*>{s.n, m}));
        // The new node's halves keep the walls of the old segment on each side.
        for (arch::ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
            // The new node's previous side belongs to A-m and matches A's end, 2 on the left; its
            // next side belongs to m-B and matches B's end, 3 on the left.
            EXPECT_EQ(m->anchorSide(eNodeAnchorPrevious, side)->height(), 2.0f + float(side));
            EXPECT_EQ(m->anchorSide(eNodeAnchorNext, side)->height(), 3.0f + float(side));
            EXPECT_EQ(m->anchorSide(eNodeAnchorNext, side)->material(), side == 0 ? "b-left" : "b-right");
        }
        // Undoing the gesture joins the segment again and puts the point back.
        s.building.history.undo();
        // A single undo has to cover the inserted node, the moved point and the point's extra node
        // together.
        EXPECT_EQ(attachedNodesOf(s.list), (std::vector<Node*>{s.a, s.b}));
        EXPECT_EQ(s.n->position(), c.at);
        EXPECT_EQ(point->nodes(), std::vector<Node*>{s.n});
    }
}

TEST(Node, AttachToANodeAlreadyThereCreatesNothing) {
    Segment s({1.9995f, 0});
    Node* x = s.plan.node(nullptr, {2, 0});
    // The path is now A, x, B, so the segment that starts at A ends at x, 0.0005 from N. That is
    // near enough for attachTo to take x as the split point.
    s.list->addNodeAfterWithoutCommand(x, s.a);
    std::vector<Node*> created;
    // The node found is returned while created stays empty, which lets a caller tell a reused node
    // from a new one.
    EXPECT_EQ(s.n->attachTo(s.a, false, created), x);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(s.list->nodeCount(), 3u);
    // The end of an open path has no segment to split.
    EXPECT_EQ(s.n->attachTo(s.b, false, created), nullptr);
    // Neither call recorded a command, so N was not moved onto x either.
    EXPECT_TRUE(s.building.architecture.commandGroup()->children().empty());
}

TEST(Node, AttachToCrossingNodeListsSplitsEachOtherListOnce) {
    // A vertical path through (2, 0) whose middle node stands on the point where it
    // crosses the horizontal path A-B.
    Segment s({-9, -9});
    NodeList* vertical = s.plan.list();
    s.plan.node(vertical, {2, -2});
    Node* middle = s.plan.node(vertical, {2, 0});
    s.plan.node(vertical, {2, 2});
    ControlPoint* crossing = middle->controlPoint();

    struct Case {
        const char* name;
        std::vector<NodeList*> excluded;
        std::size_t created;
    };
    // Unlike the other tables here, these cases run in order on one plan: the split made by the
    // second case is what the third one starts from.
    const Case cases[] = {
        {"the other list excluded", {s.list}, 0},
        {"split where the paths cross", {}, 1},
        {"already split: the new halves end on the point", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Node*> created;
        middle->attachToCrossingNodeLists(c.excluded, created);
        EXPECT_EQ(created.size(), c.created);
    }
    std::vector<Node*> nodes = attachedNodesOf(s.list);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1]->position(), (math::Vector2<float>{2, 0}));
    EXPECT_EQ(nodes[1]->controlPoint(), crossing);
    // The vertical path is not in the excluded lists, yet it gains no node, since its own segments
    // already end on the crossing.
    EXPECT_EQ(attachedNodesOf(vertical).size(), 3u);
    EXPECT_EQ(crossing->nodeCount(), 2u);
}

// Objects attached to the 4 m segment A-B, each `along` metres from A, its offset measured
// from the segment's middle: once the segment is split, each stands on the half that
// holds it, its offset measured from that half's middle; undoing the gesture gives every
// attachment back.
TEST(Node, ObjectsOfASplitSegmentStayOnTheHalfTheyStandOn) {
    struct Placed {
        float along;
        bool onNewNode;
        float x;
    };
    struct Case {
        const char* name;
        float splitAt;
        std::vector<Placed> objects;
    };
    // Split at 2, the halves have their middles at 1 and 3: the object at 3 gets 3 - 3 = 0, and
    // the one at 2, right on the split, stays on A's half with 2 - 1 = 1. Split at 1, the middles
    // are 0.5 and 2.5, so the object at 3 gets 0.5.
    const Case cases[] = {
        {"split in the middle", 2.0f, {{3.0f, true, 0.0f}, {1.0f, false, 0.0f}, {2.0f, false, 1.0f}}},
        {"split 1 m from A", 1.0f, {{3.0f, true, 0.5f}, {0.5f, false, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment s({c.splitAt, 0});
        std::vector<arch::Object*> objects;
        for (const Placed& placed : c.objects) {
            arch::Object* object =
                model_test::makeObject(s.building.storey(), arch::eObjectConstraintTypeFloor,
                                       {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}});
            arch::ObjectConstraint attached;
            attached.nodeList = s.list;
            attached.prevNode = s.a;
            // The middle of the 4 m segment is 2 m from A, so an object 3 m along has offset 1.
            attached.positionFromCenter = {placed.along - 2.0f, 0.0f};
            object->setConstraintValue(arch::ShallowObjectConstraint(attached));
            objects.push_back(object);
        }
        std::vector<Node*> created;
        Node* m = s.n->attachTo(s.a, false, created);
        ASSERT_NE(m, nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(c.objects[i].along);
            const arch::ObjectConstraint& now = objects[i]->constraint();
            EXPECT_EQ(now.prevNode, c.objects[i].onNewNode ? m : s.a);
            EXPECT_EQ(now.nodeList, s.list);
            EXPECT_NEAR(now.positionFromCenter.x, c.objects[i].x, 1e-5f);
        }
        s.building.history.undo();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(c.objects[i].along);
            EXPECT_EQ(objects[i]->constraint().prevNode, s.a);
            // Compared exactly, unlike the offset after the split: undo must bring back the stored
            // value, not one computed again with rounding.
            EXPECT_EQ(objects[i]->constraint().positionFromCenter.x, c.objects[i].along - 2.0f);
        }
    }
}

TEST(Node, ProjectionCandidateOntoASegment) {
    struct Case {
        const char* name;
        math::Vector2<float> at;
        bool towardsSegment;
        bool offered;
        math::Vector2<float> offset;
    };
    // The point's projection on the axis is (1, 0). The offset belongs to whichever part would
    // move: the point goes down by 0.05, or the segment goes up by 0.05. At 0.2 off, the point is
    // beyond the wall's half thickness of 0.1.
    const Case cases[] = {
        {"control point onto the segment", {1, 0.05f}, true, true, {0, -0.05f}},
        {"segment onto the control point", {1, 0.05f}, false, true, {0, 0.05f}},
        {"outside the footprint", {1, -0.2f}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment s(c.at);
        std::vector<MergeCandidate> out(1); // appended to, never cleared
        s.n->addProjectionCandidate(s.a, c.towardsSegment, out);
        ASSERT_EQ(out.size(), c.offered ? 2u : 1u);
        // The end of an open path offers nothing.
        s.n->addProjectionCandidate(s.b, c.towardsSegment, out);
        ASSERT_EQ(out.size(), c.offered ? 2u : 1u);
        if (!c.offered) continue;
        const MergeCandidate& candidate = out.back();
        EXPECT_EQ(candidate.kind, MergeCandidate::kNodeOntoSegment);
        EXPECT_EQ(candidate.node, s.n);
        EXPECT_EQ(candidate.segmentStart, s.a);
        // A candidate of this kind is described by node and segmentStart, so the source and target
        // fields stay null.
        EXPECT_EQ(candidate.source, nullptr);
        EXPECT_EQ(candidate.target, nullptr);
        EXPECT_NEAR(candidate.offset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(candidate.offset.y, c.offset.y, 1e-6f);
        // Offering a candidate only describes a possible move; nothing is edited or recorded.
        EXPECT_TRUE(s.building.architecture.commandGroup()->children().empty());
    }
}

} // namespace
