// Which node-anchor sides dress a wall piece: the side of a node's anchor facing a
// face, the ranking of the paths at each end by the turn they take, the tie-break at
// the far end of a shared next piece, slabs borrowing their chunk's ranking, and the
// best side of each face.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::ControlPoint;
using arch::eNodeAnchorNext;
using arch::eNodeAnchorPrevious;
using arch::eNodeAnchorSideLeft;
using arch::eNodeAnchorSideRight;
using arch::eWallSideLeft;
using arch::eWallSideRight;
using arch::Node;
using arch::NodeAnchorSide;
using arch::NodeList;
using arch::Wall;
using model_test::Building;
using model_test::PlanBuilder;

constexpr float kQuarter = std::numbers::pi_v<float> / 2;
constexpr float kUnranked = -9999.0f;

Wall::NodeAnchorSideResults expected(std::initializer_list<Wall::NodeAnchorSideResult> entries) {
    return entries;
}

// A path through the given points; a point already standing on a control point of
// `on` (same index) shares it.
struct Path {
    Path() = default;
    Path(PlanBuilder& plan, std::initializer_list<math::Vector2<float>> points,
         std::vector<ControlPoint*> on = {}) {
        list = plan.list();
        std::size_t i = 0;
        for (math::Vector2<float> p : points) {
            nodes.push_back(plan.node(list, p, i < on.size() ? on[i] : nullptr));
            ++i;
        }
    }
    ControlPoint* point(std::size_t i) const { return nodes[i]->controlPoint(); }
    NodeAnchorSide* side(std::size_t i, arch::ENodeAnchor anchor, arch::ENodeAnchorSide side) const {
        return nodes[i]->anchorSide(anchor, side);
    }

    NodeList* list = nullptr;
    std::vector<Node*> nodes;
};

TEST(Wall, NodeAnchorSideOfFollowsThePathDirection) {
    Building building;
    PlanBuilder plan(building.storey());
    const Path forth(plan, {{0, 0}, {4, 0}});                                  // A -> B
    const Path onwards(plan, {{4, 0}, {8, 0}}, {forth.point(1)});              // B -> C
    const Path back(plan, {{4, 0}, {0, 0}}, {forth.point(1), forth.point(0)}); // B -> A
    model_test::buildWallsInOrder(building.storey(), {forth.point(0)});
    Wall* wall = model_test::pieceAt(forth.point(0), forth.point(1), 0.0f);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->controlPoint(0), forth.point(0));

    struct Case {
        const char* name;
        Node* node;
        arch::ENodeAnchorSide left;
    };
    const Case cases[] = {
        {"at the start, next node at the end", forth.nodes[0], eNodeAnchorSideLeft},
        {"at the start, without next node", back.nodes[1], eNodeAnchorSideRight},
        {"at the end, next node elsewhere", onwards.nodes[0], eNodeAnchorSideLeft},
        {"at the end, without next node", forth.nodes[1], eNodeAnchorSideLeft},
        {"at the end, next node at the start", back.nodes[0], eNodeAnchorSideRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wall->nodeAnchorSideOf(c.node, eWallSideLeft), c.left);
        const arch::ENodeAnchorSide right =
            c.left == eNodeAnchorSideLeft ? eNodeAnchorSideRight : eNodeAnchorSideLeft;
        EXPECT_EQ(wall->nodeAnchorSideOf(c.node, eWallSideRight), right);
        EXPECT_EQ(wall->nodeAnchorSideOf(c.node, arch::eWallSideFrontLeft), right)
            << "any other side is the right";
    }
}

TEST(Wall, FreeWallListsOneUnrankedSidePerEndAndFace) {
    Building building;
    PlanBuilder plan(building.storey());
    const Path path(plan, {{0, 0}, {4, 0}});
    model_test::buildWallsInOrder(building.storey(), {path.point(0)});
    Wall* wall = model_test::pieceAt(path.point(0), path.point(1), 0.0f);
    EXPECT_EQ(wall->nodeAnchorSides(false, eWallSideLeft),
              expected({{path.side(0, eNodeAnchorNext, eNodeAnchorSideLeft), kUnranked}}));
    EXPECT_EQ(wall->nodeAnchorSides(false, eWallSideRight),
              expected({{path.side(0, eNodeAnchorNext, eNodeAnchorSideRight), kUnranked}}));
    EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideLeft),
              expected({{path.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft), kUnranked}}));
    EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideRight),
              expected({{path.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight), kUnranked}}));
    // The best side is always a next anchor's; each end answers its own side of it.
    EXPECT_EQ(wall->nodeAnchorSide(0, eWallSideLeft), path.side(0, eNodeAnchorNext, eNodeAnchorSideLeft));
    EXPECT_EQ(wall->nodeAnchorSide(1, eWallSideLeft), path.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft));
    EXPECT_EQ(wall->nodeAnchorSide(1, eWallSideRight),
              path.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight));

    // Hidden everywhere, the piece still has its sides; only the chunk's visibility goes.
    for (Node* node : path.nodes)
        for (arch::ENodeAnchor anchor : {eNodeAnchorPrevious, eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setVisibleWithoutCommand(false);
    EXPECT_EQ(wall->nodeAnchorSide(0, eWallSideRight), path.side(0, eNodeAnchorNext, eNodeAnchorSideRight));
    EXPECT_FALSE(wall->areAnchorsVisible());
    EXPECT_FALSE(wall->isVisible());
}

// A piece A -> B with two paths along it that part at B: `leftTurn` goes on north to
// C, `rightTurn` south to D. B's nodes are attached right turn first.
struct Corner {
    Corner()
        : plan(building.storey()), rightTurn(plan, {{0, 0}, {4, 0}, {4, -4}}),
          leftTurn(plan, {{0, 0}, {4, 0}, {4, 4}}, {rightTurn.point(0), rightTurn.point(1)}) {
        model_test::buildWallsInOrder(building.storey(), {a(), b()});
        wall = model_test::pieceAt(a(), b(), 0.0f);
    }
    ControlPoint* a() const { return rightTurn.point(0); }
    ControlPoint* b() const { return rightTurn.point(1); }

    Building building;
    PlanBuilder plan;
    Path rightTurn;
    Path leftTurn;
    Wall* wall = nullptr;
};

TEST(Wall, CornerRanksThePathTurningTowardsEachFaceFirst) {
    Corner corner;
    Wall* wall = corner.wall;
    ASSERT_NE(wall, nullptr);
    const Path& l = corner.leftTurn;
    const Path& r = corner.rightTurn;
    EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideLeft),
              expected({{l.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft), kQuarter},
                        {r.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft), -kQuarter}}));
    EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideRight),
              expected({{r.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight), kQuarter},
                        {l.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight), -kQuarter}}));
    // At A neither path comes from anywhere: both unranked, in A's node order.
    EXPECT_EQ(wall->nodeAnchorSides(false, eWallSideLeft),
              expected({{r.side(0, eNodeAnchorNext, eNodeAnchorSideLeft), kUnranked},
                        {l.side(0, eNodeAnchorNext, eNodeAnchorSideLeft), kUnranked}}));

    // The end's ranked entry beats the start's unranked one; the answer is the next
    // anchor's side at A, or its partner at B.
    EXPECT_EQ(wall->nodeAnchorSide(0, eWallSideLeft), l.side(0, eNodeAnchorNext, eNodeAnchorSideLeft));
    EXPECT_EQ(wall->nodeAnchorSide(1, eWallSideLeft), l.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft));
    EXPECT_EQ(wall->nodeAnchorSide(0, eWallSideRight), r.side(0, eNodeAnchorNext, eNodeAnchorSideRight));

    // A hidden side gives way to the first visible one.
    l.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft)->setVisibleWithoutCommand(false);
    EXPECT_EQ(wall->nodeAnchorSide(0, eWallSideLeft), r.side(0, eNodeAnchorNext, eNodeAnchorSideLeft));
}

TEST(Wall, RankingsStayCachedUntilTheirInputsChange) {
    Corner corner;
    Wall* wall = corner.wall;
    const Path far(corner.plan, {{20, 20}, {24, 20}});
    corner.building.storey().walls();
    wall->nodeAnchorSide(0, eWallSideLeft);
    wall->roomOnSide(eWallSideLeft);
    const std::uint64_t before = Wall::bindingRuns();
    wall->nodeAnchorSide(0, eWallSideLeft);
    wall->roomOnSide(eWallSideLeft);
    EXPECT_EQ(Wall::bindingRuns(), before) << "a second read runs nothing";

    far.nodes[1]->setPositionWithoutCommand({25, 21});
    corner.building.storey().walls();
    wall->nodeAnchorSide(0, eWallSideLeft);
    EXPECT_EQ(Wall::bindingRuns(), before) << "a move elsewhere runs nothing here";

    // Turning the left path back towards A changes its key at B.
    corner.leftTurn.nodes[2]->setPositionWithoutCommand({2, 4});
    corner.building.storey().walls();
    EXPECT_FLOAT_EQ(wall->nodeAnchorSides(true, eWallSideLeft).front().angle,
                    math::angleBetween(math::Vector2<float>{1, 0}, math::Vector2<float>{-2, 4}));
    EXPECT_GT(Wall::bindingRuns(), before);
}

TEST(Wall, TiedPathsAreRankedWhereTheyPartAtTheFarEnd) {
    // Both paths run A -> B -> C, then one turns west to E and one east to F. At B they
    // enter the same piece B-C and tie; at C the west path turns left. C is built
    // before or after B, so that B-C runs either way.
    for (bool cFirst : {false, true}) {
        SCOPED_TRACE(cFirst ? "B-C made by C" : "B-C made by B");
        Building building;
        PlanBuilder plan(building.storey());
        const Path east(plan, {{0, 0}, {4, 0}, {4, 4}, {8, 4}});
        const Path west(plan, {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                        {east.point(0), east.point(1), east.point(2)});
        if (cFirst)
            model_test::buildWallsInOrder(building.storey(), {east.point(0), east.point(2), east.point(1)});
        else
            model_test::buildWallsInOrder(building.storey(), {east.point(0), east.point(1), east.point(2)});
        Wall* wall = model_test::pieceAt(east.point(0), east.point(1), 0.0f);
        ASSERT_NE(wall, nullptr);
        ASSERT_EQ(wall->controlPoint(0), east.point(0));
        Wall* next = model_test::pieceAt(east.point(1), east.point(2), 0.0f);
        ASSERT_EQ(next->controlPoint(0), cFirst ? east.point(2) : east.point(1));

        // B's nodes come east first; the far end puts west first on the left face.
        EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideLeft),
                  expected({{west.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft), kQuarter},
                            {east.side(1, eNodeAnchorPrevious, eNodeAnchorSideLeft), -kQuarter}}));
        EXPECT_EQ(wall->nodeAnchorSides(true, eWallSideRight),
                  expected({{east.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight), kQuarter},
                            {west.side(1, eNodeAnchorPrevious, eNodeAnchorSideRight), -kQuarter}}));
    }
}

TEST(Wall, TiedPathsRoundACycleStillRank) {
    // Two closed paths over the same triangle tie at every end of every piece: each
    // tie-break asks the next piece round, which comes back to the first.
    Building building;
    PlanBuilder plan(building.storey());
    Path one(plan, {{0, 0}, {4, 0}, {2, 3}});
    Path two(plan, {{0, 0}, {4, 0}, {2, 3}}, {one.point(0), one.point(1), one.point(2)});
    one.list->closeWithoutCommand();
    two.list->closeWithoutCommand();
    building.storey().walls();
    const std::vector<Wall*> pieces = building.storey().walls();
    ASSERT_EQ(pieces.size(), 3u);
    for (Wall* piece : pieces) {
        for (bool atEnd : {false, true}) {
            for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
                const Wall::NodeAnchorSideResults& sides = piece->nodeAnchorSides(atEnd, side);
                ASSERT_EQ(sides.size(), 2u);
                EXPECT_NE(sides[0].nodeAnchorSide->anchor()->node()->nodeList(),
                          sides[1].nodeAnchorSide->anchor()->node()->nodeList());
            }
        }
        EXPECT_NE(piece->nodeAnchorSide(0, eWallSideLeft), nullptr);
    }
}

TEST(Wall, LongTiedRunsRankWithoutDeepNesting) {
    // Two paths share 3,000 collinear pieces and part only beyond the last: every piece
    // ties and asks the next one, so read cold from the first, one evaluation nested per
    // piece would overflow the stack.
    constexpr int kPieces = 3000;
    {
        Building building;
        PlanBuilder plan(building.storey());
        NodeList* north = plan.list();
        NodeList* south = plan.list();
        std::vector<Node*> northNodes;
        std::vector<Node*> southNodes;
        for (int i = 0; i <= kPieces; ++i) {
            northNodes.push_back(plan.node(north, {static_cast<float>(i), 0.0f}));
            southNodes.push_back(
                plan.node(south, {static_cast<float>(i), 0.0f}, northNodes.back()->controlPoint()));
        }
        northNodes.push_back(plan.node(north, {static_cast<float>(kPieces), 4.0f}));
        southNodes.push_back(plan.node(south, {static_cast<float>(kPieces), -4.0f}));
        model_test::buildWallsInOrder(building.storey(), {northNodes[0]->controlPoint()});
        Wall* first = model_test::pieceAt(northNodes[0]->controlPoint(), northNodes[1]->controlPoint(), 0.0f);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->controlPoint(0), northNodes[0]->controlPoint());
        // The north path turns left beyond the run, so it hugs the left face.
        EXPECT_EQ(
            first->nodeAnchorSides(true, eWallSideLeft),
            expected({{northNodes[1]->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideLeft), kQuarter},
                      {southNodes[1]->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideLeft), -kQuarter}}));
        EXPECT_EQ(
            first->nodeAnchorSides(true, eWallSideRight),
            expected({{southNodes[1]->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideRight), kQuarter},
                      {northNodes[1]->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideRight), -kQuarter}}));
        EXPECT_EQ(first->nodeAnchorSide(0, eWallSideLeft),
                  northNodes[0]->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft));
    }
    // Two closed paths over the same 3,000-gon tie round the whole loop.
    {
        Building building;
        PlanBuilder plan(building.storey());
        NodeList* one = plan.list();
        NodeList* two = plan.list();
        for (int i = 0; i < kPieces; ++i) {
            const float turn = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPieces;
            const math::Vector2<float> at{200.0f * std::cos(turn), 200.0f * std::sin(turn)};
            Node* node = plan.node(one, at);
            plan.node(two, at, node->controlPoint());
        }
        one->closeWithoutCommand();
        two->closeWithoutCommand();
        const std::vector<Wall*> pieces = building.storey().walls();
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(kPieces));
        for (Wall* piece : pieces) {
            const Wall::NodeAnchorSideResults& sides = piece->nodeAnchorSides(true, eWallSideLeft);
            ASSERT_EQ(sides.size(), 2u);
            EXPECT_NE(sides[0].nodeAnchorSide->anchor()->node()->nodeList(),
                      sides[1].nodeAnchorSide->anchor()->node()->nodeList());
        }
    }
}

TEST(Wall, AnchorsThatDoNotReachThePieceAreNoCandidates) {
    // A 2.5 m path and a 3 m path along the same two points: the band from 2.5 to 3 is
    // only the taller path's.
    Building building;
    PlanBuilder plan(building.storey());
    const Path low(plan, {{0, 0}, {4, 0}});
    plan.height = 3.0f;
    const Path high(plan, {{0, 0}, {4, 0}}, {low.point(0), low.point(1)});
    model_test::buildWallsInOrder(building.storey(), {low.point(0)});
    Wall* bottom = model_test::pieceAt(low.point(0), low.point(1), 0.0f);
    Wall* top = model_test::pieceAt(low.point(0), low.point(1), 2.5f);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(bottom->nodeAnchorSides(false, eWallSideLeft).size(), 2u);
    EXPECT_EQ(top->nodeAnchorSides(false, eWallSideLeft),
              expected({{high.side(0, eNodeAnchorNext, eNodeAnchorSideLeft), kUnranked}}));
}

TEST(Wall, SlabsBorrowTheRankingOfTheNearestChunk) {
    model_test::WallFixture house;
    ControlPoint* c0 = house.corners[0];
    ControlPoint* c1 = house.corners[1];
    Wall* lowerChunk = model_test::pieceAt(c0, c1, 0.0f);
    Wall* upperChunk = model_test::pieceAt(c0, c1, 2.75f);
    struct Case {
        const char* name;
        float slab;
        Wall* source;
    };
    const Case cases[] = {{"under the floor: the chunk above", -0.25f, lowerChunk},
                          {"between two chunks: the one below", 2.5f, lowerChunk},
                          {"the top slab: the chunk below", 5.15f, upperChunk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* slab = model_test::pieceAt(c0, c1, c.slab);
        ASSERT_TRUE(slab->isSlab());
        for (bool atEnd : {false, true})
            for (arch::EWallSide side : {eWallSideLeft, eWallSideRight})
                EXPECT_EQ(slab->nodeAnchorSides(atEnd, side), c.source->nodeAnchorSides(atEnd, side));
        EXPECT_FALSE(slab->nodeAnchorSides(false, eWallSideLeft).empty());
    }
    // A slab running the other way takes the chunk's opposite face at its other end.
    Wall* reversed = house.reversed(model_test::pieceAt(c0, c1, -0.25f));
    EXPECT_EQ(reversed->nodeAnchorSides(false, eWallSideLeft),
              lowerChunk->nodeAnchorSides(true, eWallSideRight));
    EXPECT_EQ(reversed->nodeAnchorSides(true, eWallSideRight),
              lowerChunk->nodeAnchorSides(false, eWallSideLeft));

    // A slab alone between its points has nothing to borrow.
    arch::Storey& storey = house.storey();
    ControlPoint* p = storey.createControlPointWithoutCommand(house.building.architecture.newId());
    ControlPoint* q = storey.createControlPointWithoutCommand(house.building.architecture.newId());
    p->walls();
    q->walls();
    Wall* lone = storey.createWall(p, 0, q, 0, arch::eWallTypeSlab, 0.0f, 0.2f);
    EXPECT_TRUE(lone->nodeAnchorSides(false, eWallSideLeft).empty());
    EXPECT_EQ(lone->nodeAnchorSide(0, eWallSideLeft), nullptr);
}

} // namespace
