// Wall pieces: the pieces a small house gets from its control points' slices, their
// text, their control-point queries, and the thickness and height edits that go
// through the anchors of the paths along them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::ControlPoint;
using arch::Node;
using arch::Wall;
using model_test::Building;
using model_test::PlanBuilder;
using model_test::WallFixture;

struct Piece {
    float altitude;
    float height;
    arch::EWallType type;
};

TEST(Wall, HousePiecesFollowTheSlicesAndTheRoomHeights) {
    WallFixture house;
    ASSERT_EQ(house.lower->height(), 2.5f);
    ASSERT_EQ(house.upper->height(), 2.4f);
    // Every wall of the two rooms: the lower floor slab, the lower wall, the slab between
    // the rooms (the lower room's ceiling slab and the upper room's floor slab), the upper
    // wall and the upper ceiling slab.
    const std::vector<Piece> roomWall{{-0.25f, 0.25f, arch::eWallTypeSlab},
                                      {0.0f, 2.5f, arch::eWallTypeChunk},
                                      {2.5f, 0.25f, arch::eWallTypeSlab},
                                      {2.75f, 2.4f, arch::eWallTypeChunk},
                                      {5.15f, 0.25f, arch::eWallTypeSlab}};
    struct Pair {
        const char* name;
        ControlPoint* start;
        ControlPoint* end;
        std::vector<Piece> pieces;
    };
    const std::vector<ControlPoint*>& c = house.corners;
    // The start of each pair is the control point the fixture builds first, which is why west is
    // listed as c[0] to c[3] and not the other way round. The diagonal shares corners with the
    // walls but has no path of its own, so it must yield no pieces.
    const Pair pairs[] = {
        {"south", c[0], c[1], roomWall},
        {"east", c[1], c[2], roomWall},
        {"north", c[2], c[3], roomWall},
        {"west", c[0], c[3], roomWall},
        {"free wall", house.f0(), house.f1(), {{0.0f, 2.5f, arch::eWallTypeChunk}}},
        {"diagonal: no path", c[0], c[2], {}},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        const std::vector<Wall*> pieces = model_test::piecesBetween(pair.start, pair.end);
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(pieces.size(), pair.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pieces[i]->altitude(), pair.pieces[i].altitude, 1e-5f);
            EXPECT_NEAR(pieces[i]->height(), pair.pieces[i].height, 1e-5f);
            EXPECT_EQ(pieces[i]->type(), pair.pieces[i].type);
            EXPECT_EQ(pieces[i]->controlPoint(0), pair.start) << "made by the point built first";
            EXPECT_EQ(pieces[i]->controlPoint(1), pair.end);
            EXPECT_EQ(pieces[i]->hasSlabSlice(), pair.pieces[i].type == arch::eWallTypeSlab);
        }
    }
    // Four room walls of 5 pieces plus the free wall's single chunk make 4 * 5 + 1 = 21, so no
    // piece exists beyond those listed above. The slab between the rooms counts once per wall,
    // though both rooms border it.
    EXPECT_EQ(house.storey().walls().size(), 21u);
}

// The altitude is cut to whole millimetres, not rounded: 1.2347 gives 1234. It is padded with
// zeros to four characters, and a minus sign takes one of them, so 0.05 gives 0050 and -0.25 gives
// -250. Cutting -0.0009 leaves 0, without a sign. A missing control point is written as -1.
TEST(Wall, TextNamesTheControlPointsAndTheAltitudeInMillimetres) {
    Building building;
    arch::Storey& storey = building.storey();
    ControlPoint* twelve = storey.createControlPointWithoutCommand(arch::Id(12));
    ControlPoint* seven = storey.createControlPointWithoutCommand(arch::Id(7));
    struct Case {
        ControlPoint* end;
        float altitude;
        const char* text;
    };
    for (const Case& c : {Case{seven, 2.5f, "CP12CP7Alt2500"}, Case{seven, 0.05f, "CP12CP7Alt0050"},
                          Case{seven, -0.25f, "CP12CP7Alt-250"}, Case{seven, 1.2347f, "CP12CP7Alt1234"},
                          Case{seven, -0.0009f, "CP12CP7Alt0000"}, Case{nullptr, 2.5f, "CP12CP-1Alt2500"}}) {
        Wall* wall = storey.createWall(twelve, 0, c.end, 0, arch::eWallTypeChunk, c.altitude, 1.0f);
        EXPECT_EQ(wall->toString(), c.text);
        storey.destroyWallWithoutCommand(wall);
    }
}

TEST(Wall, ControlPointQueriesAndDetaching) {
    WallFixture house;
    Wall* wall = house.southChunk();
    ControlPoint* start = house.corners[0];
    ControlPoint* end = house.corners[1];
    ControlPoint* elsewhere = house.corners[2];
    EXPECT_EQ(wall->controlPointIndex(start), 0);
    EXPECT_EQ(wall->controlPointIndex(end), 1);
    // An answer of 1 does not prove that the point belongs to the piece; a caller who is unsure
    // has to ask hasControlPoint first.
    EXPECT_EQ(wall->controlPointIndex(elsewhere), 1) << "anything but the start answers 1";
    EXPECT_TRUE(wall->connects(start, end));
    EXPECT_TRUE(wall->connects(end, start));
    EXPECT_FALSE(wall->connects(start, elsewhere));
    EXPECT_FALSE(wall->hasControlPoint(nullptr));
    EXPECT_EQ(wall->peekControlPoint(1), end);
    // The null entry survives in the expected list, so appendControlPoints adds behind what is
    // there, start before end.
    std::vector<ControlPoint*> points{nullptr};
    wall->appendControlPoints(points);
    EXPECT_EQ(points, (std::vector<ControlPoint*>{nullptr, start, end}));

    // Detached, the piece leaves both lists and its readers hear of it.
    model_test::Probe reader([wall] { wall->controlPoint(0); });
    // The ends are cleared but the piece itself can still be queried, as the checks that follow
    // do. Its altitude becomes the 0 passed here, which shows up in the text at the end.
    wall->setControlPoints(nullptr, nullptr, 0.0f, 0.0f);
    EXPECT_TRUE(reader.isStale());
    for (ControlPoint* point : {start, end}) {
        const std::vector<Wall*>& walls = point->walls();
        EXPECT_EQ(std::count(walls.begin(), walls.end(), wall), 0);
    }
    points.clear();
    // Null ends are left out, so the cleared list stays empty instead of receiving two null
    // entries.
    wall->appendControlPoints(points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(wall->toString(), "CP-1CP-1Alt0000");
}

// A free wall from a to b, 0.1 on each side; its start lists hold the two sides of a's
// next anchor and its end lists those of b's previous anchor.
struct FreeWall {
    FreeWall() : plan(building.storey()) {
        arch::NodeList* list = plan.list();
        a = plan.node(list, {0, 0});
        b = plan.node(list, {4, 0});
        // Building a's control point first makes the piece run from a to b, which the tests rely
        // on when they take index 0 to be a's end.
        model_test::buildWallsInOrder(building.storey(), {a->controlPoint()});
        wall = model_test::pieceAt(a->controlPoint(), b->controlPoint(), 0.0f);
    }

    float sideThickness(Node* node, arch::ENodeAnchor anchor, arch::ENodeAnchorSide side) {
        return node->anchorSide(anchor, side)->thickness();
    }

    // The building has to stay declared before the plan: members are initialised in declaration
    // order, and the plan's initialiser takes the building's storey.
    Building building;
    PlanBuilder plan;
    Node* a = nullptr;
    Node* b = nullptr;
    Wall* wall = nullptr;
};

// The thickness asked for is the whole wall's, so 0.3 becomes 0.15 on both sides of a's next
// anchor and of b's previous one. The nodes' flags change in the same step and have to come back
// with the undo.
TEST(Wall, SetThicknessGoesThroughEveryListedAnchorAndUndoes) {
    FreeWall f;
    ASSERT_NE(f.wall, nullptr);
    ASSERT_EQ(f.wall->nodeAnchorSide(0, arch::eWallSideLeft)->anchor(), f.a->anchor(arch::eNodeAnchorNext));
    ASSERT_EQ(f.wall->nodeAnchorSide(0, arch::eWallSideRight)->anchor(), f.a->anchor(arch::eNodeAnchorNext));
    // The two nodes start with different flags, 6 (bits 1 and 2) and 0. This shows that the edit
    // overwrites them instead of setting one bit, and that the undo restores each node's own
    // value.
    f.a->setFlagsWithoutCommand(6);
    f.b->setFlagsWithoutCommand(0);
    EXPECT_FLOAT_EQ(f.wall->thickness(), 0.2f);

    f.wall->setThickness(0.3f);
    for (Node* node : {f.a, f.b}) {
        const arch::ENodeAnchor anchor = node == f.a ? arch::eNodeAnchorNext : arch::eNodeAnchorPrevious;
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            EXPECT_FLOAT_EQ(f.sideThickness(node, anchor, side), 0.15f);
        EXPECT_EQ(node->flags(), arch::eNodeFlagKeepControlPoint) << "exactly bit 0, the other bits cleared";
    }
    EXPECT_FLOAT_EQ(f.wall->sideThickness(arch::eWallSideLeft), 0.15f);
    EXPECT_FLOAT_EQ(f.wall->thickness(), 0.3f);
    // The segment's far sides, not listed, keep theirs.
    EXPECT_FLOAT_EQ(f.sideThickness(f.a, arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft), 0.1f);

    f.building.history.undo();
    for (Node* node : {f.a, f.b}) {
        const arch::ENodeAnchor anchor = node == f.a ? arch::eNodeAnchorNext : arch::eNodeAnchorPrevious;
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            EXPECT_FLOAT_EQ(f.sideThickness(node, anchor, side), 0.1f);
    }
    EXPECT_EQ(f.a->flags(), 6u);
    EXPECT_EQ(f.b->flags(), 0u);

    // The reset takes the building's default.
    f.building.openGroup();
    // The default changes long after the wall was made, and resetThickness still yields 0.5: it
    // reads the value at the time of the call.
    f.building.architecture.setDefaultWallThickness(0.5f);
    f.wall->resetThickness();
    EXPECT_FLOAT_EQ(f.wall->thickness(), 0.5f);
}

TEST(Wall, SideThicknessFallsBackAndHiddenSlabsHaveNone) {
    WallFixture house;
    Building& building = house.building;
    // A piece without a path along it: 0.1 from the axis to each face.
    ControlPoint* lone = building.storey().createControlPointWithoutCommand(building.architecture.newId());
    // The new point's empty rebuild has to be over before the piece is made by hand on it.
    lone->walls();
    // With a null end and no path, the piece has no anchor side to ask. The fallback of 0.1 per
    // side gives 0.1 + 0.1 = 0.2.
    Wall* bare = building.storey().createWall(lone, 0, nullptr, 0, arch::eWallTypeChunk, 0.0f, 2.0f);
    EXPECT_EQ(bare->nodeAnchorSide(0, arch::eWallSideLeft), nullptr);
    EXPECT_FLOAT_EQ(bare->sideThickness(arch::eWallSideLeft), 0.1f);
    EXPECT_FLOAT_EQ(bare->thickness(), 0.2f);

    Wall* slab = model_test::pieceAt(house.corners[0], house.corners[1], -0.25f);
    Wall* chunk = house.southChunk();
    ASSERT_TRUE(slab->isSlab());
    EXPECT_FLOAT_EQ(slab->thickness(), 0.2f) << "a slab takes its chunk's sides";
    // Hiding every side of the lower room's south wall hides the slab's too.
    for (Node* node :
         {house.lower->contour()->firstNode(), house.lower->contour()->firstNode()->nextNode()}) {
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext}) {
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setVisibleWithoutCommand(false);
        }
    }
    EXPECT_FALSE(slab->areAnchorsVisible());
    // Visibility decides the thickness of a slab but not of a chunk: with the same sides hidden,
    // the slab drops from 0.2 to 0 while the chunk stays at 0.2.
    EXPECT_EQ(slab->sideThickness(arch::eWallSideLeft), 0.0f);
    EXPECT_EQ(slab->thickness(), 0.0f);
    EXPECT_FLOAT_EQ(chunk->thickness(), 0.2f) << "a hidden chunk keeps its thickness";
}

TEST(Wall, SetHeightRaisesTheSegmentsAlongThePieceAndUndoes) {
    Building building;
    PlanBuilder plan(building.storey());
    // One path from a to b, one back from b to a, and one at another level above them.
    arch::NodeList* forth = plan.list();
    Node* a = plan.node(forth, {0, 0});
    Node* b = plan.node(forth, {4, 0});
    arch::NodeList* back = plan.list();
    // Passing the existing control points puts this path on the same pair as the first, in the
    // opposite direction. Its next anchor at b2 and previous anchor at a2 therefore lie along the
    // same piece.
    Node* b2 = plan.node(back, {4, 0}, b->controlPoint());
    Node* a2 = plan.node(back, {0, 0}, a->controlPoint());
    // This path shares both control points but lies at altitude 5, so matching control points
    // alone must not be enough for its sides to be raised.
    arch::NodeList* above = plan.list(5.0f);
    Node* a3 = plan.node(above, {0, 0}, a->controlPoint());
    Node* b3 = plan.node(above, {4, 0}, b->controlPoint());
    model_test::buildWallsInOrder(building.storey(), {a->controlPoint()});
    Wall* wall = model_test::pieceAt(a->controlPoint(), b->controlPoint(), 0.0f);
    ASSERT_NE(wall, nullptr);

    wall->setHeight(3.0f);
    struct Side {
        Node* node;
        arch::ENodeAnchor anchor;
        float height;
    };
    // The four anchors of the two paths at altitude 0 go to 3.0. The last three rows guard against
    // raising too much: the path at altitude 5 and the loose anchor before a keep 2.5.
    const Side raised[] = {{a, arch::eNodeAnchorNext, 3.0f},    {b, arch::eNodeAnchorPrevious, 3.0f},
                           {b2, arch::eNodeAnchorNext, 3.0f},   {a2, arch::eNodeAnchorPrevious, 3.0f},
                           {a3, arch::eNodeAnchorNext, 2.5f},   {b3, arch::eNodeAnchorPrevious, 2.5f},
                           {a, arch::eNodeAnchorPrevious, 2.5f}}; // unlinked: not along the piece
    for (const Side& s : raised)
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            EXPECT_EQ(s.node->anchorSide(s.anchor, side)->height(), s.height);
    // Read the old piece before pieceAt is called below. That call asks the control point for its
    // walls again and gets the rebuilt piece, so the old pointer should not be used after it.
    EXPECT_EQ(wall->height(), 2.5f) << "the piece itself is rebuilt, not changed";
    EXPECT_FLOAT_EQ(model_test::pieceAt(a->controlPoint(), b->controlPoint(), 0.0f)->height(), 3.0f);

    building.history.undo();
    // The table's height column is ignored here: after the undo the raised sides are back at 2.5,
    // and the others never left it.
    for (const Side& s : raised)
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            EXPECT_EQ(s.node->anchorSide(s.anchor, side)->height(), 2.5f);
}

} // namespace
