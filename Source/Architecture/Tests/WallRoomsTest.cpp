// What ties a wall piece to the paths and rooms along it: its aligned nodes and node
// lists, its rooms, the room on each face, and whether it is a free wall.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::ControlPoint;
using arch::eWallSideLeft;
using arch::eWallSideRight;
using arch::NodeList;
using arch::Room;
using arch::Wall;
using model_test::Building;
using model_test::PlanBuilder;

// Checks how a wall piece finds the node lists running along it, the rooms it bounds, the room it
// stands in and the room each face looks at. Most tests take a piece of the ready-made house by
// its two control points and altitude; the shared wall and the outside wall get plans of their
// own. Left and right follow the piece's own start and end, so the answers depend on which control
// point made it. nodeListsOf() starts from an empty vector, so it returns what this piece alone
// contributes.
std::vector<NodeList*> nodeListsOf(Wall* piece) {
    std::vector<NodeList*> lists;
    piece->appendNodeLists(lists);
    return lists;
}

TEST(Wall, HousePiecesFindTheirPathsAndRooms) {
    model_test::WallFixture house;
    const std::vector<ControlPoint*>& c = house.corners;
    NodeList* lowerContour = house.lower->contour();
    NodeList* upperContour = house.upper->contour();
    // `left` and `right` are the rooms found without falling back on the containing room, seen
    // along start -> end. `rooms` can be empty while a face still has a room, as for the slab
    // under the floor.
    struct Case {
        const char* name;
        ControlPoint* start;
        ControlPoint* end;
        float altitude;
        std::vector<Room*> rooms;
        Room* left;
        Room* right;
        std::vector<NodeList*> lists;
        bool free;
        // Null unless a row names a room, which only the free wall inside does.
        Room* containing = nullptr;
    };
    const Case cases[] = {
        {"lower chunk", c[0], c[1], 0.0f, {house.lower}, house.lower, nullptr, {lowerContour}, false},
        // The contour starts at the floor: its span only touches the slab below.
        {"slab under the floor", c[0], c[1], -0.25f, {}, house.lower, nullptr, {}, false},
        {"slab between the rooms",
         c[0],
         c[1],
         2.5f,
         {house.lower},
         house.lower,
         nullptr,
         {lowerContour},
         false},
        {"upper chunk", c[0], c[1], 2.75f, {house.upper}, house.upper, nullptr, {upperContour}, false},
        {"upper ceiling slab", c[0], c[1], 5.15f, {house.upper}, house.upper, nullptr, {upperContour}, false},
        {"room on the right", c[0], c[3], 0.0f, {house.lower}, nullptr, house.lower, {lowerContour}, false},
        // Inside the lower room: both faces look into it.
        {"free wall inside",
         house.f0(),
         house.f1(),
         0.0f,
         {},
         nullptr,
         nullptr,
         {house.free},
         true,
         house.lower},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The altitude is part of the lookup because pieces are stacked on the same two corners:
        // c0-c1 alone appears at -0.25, 0, 2.5, 2.75 and 5.15.
        Wall* piece = model_test::pieceAt(k.start, k.end, k.altitude);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->rooms(), k.rooms);
        EXPECT_EQ(piece->roomOnSideWithoutContaining(eWallSideLeft), k.left);
        EXPECT_EQ(piece->roomOnSideWithoutContaining(eWallSideRight), k.right);
        // Any side but the left is answered as the right one, so a back side gives the right
        // face's room and not null.
        EXPECT_EQ(piece->roomOnSideWithoutContaining(arch::eWallSideBackRight), k.right) << "any other side";
        // Only the free wall stands inside a room; a face bounding no room looks into it.
        EXPECT_EQ(piece->containingRoom(), k.containing);
        // roomOnSide() prefers the room bounded on that face and turns to the containing room only
        // when there is none. For the free wall both faces therefore give the lower room, although
        // both results above are null.
        EXPECT_EQ(piece->roomOnSide(eWallSideLeft), k.left != nullptr ? k.left : k.containing);
        EXPECT_EQ(piece->roomOnSide(eWallSideRight), k.right != nullptr ? k.right : k.containing);
        EXPECT_EQ(nodeListsOf(piece), k.lists);
        EXPECT_EQ(piece->isFreeWall(), k.free);
        for (NodeList* list : {lowerContour, upperContour, house.free}) {
            const bool listed = std::find(k.lists.begin(), k.lists.end(), list) != k.lists.end();
            EXPECT_EQ(piece->liesOnNodeList(list), listed);
            // Being inside is judged by the contour of the containing room. The free wall does not
            // lie on the lower contour but is inside it, so only the second of the two checks is
            // true for that list.
            const bool inside = k.containing != nullptr && k.containing->contour() == list;
            EXPECT_EQ(piece->liesOnOrInsideNodeList(list), listed || inside);
        }
        for (Room* room : {house.lower, house.upper}) {
            const bool bounded = std::find(k.rooms.begin(), k.rooms.end(), room) != k.rooms.end();
            EXPECT_EQ(piece->boundsRoom(room), bounded);
        }
    }

    // Appending keeps what the caller holds and adds a list only once.
    Wall* chunk = house.southChunk();
    // The chunk lies on the lower contour alone, and that is already in the vector, so neither the
    // contents nor the order may change.
    std::vector<NodeList*> lists{upperContour, lowerContour};
    chunk->appendNodeLists(lists);
    EXPECT_EQ(lists, (std::vector<NodeList*>{upperContour, lowerContour}));
    std::vector<Room*> rooms{house.lower};
    // Unlike the node lists, rooms are not checked for duplicates; a caller that collects them
    // from several pieces has to expect repeats.
    chunk->appendRooms(rooms);
    EXPECT_EQ(rooms, (std::vector<Room*>{house.lower, house.lower})) << "rooms are appended as they are";
}

TEST(Wall, AFreeWallLooksIntoItsRoomOnlyUnderAVisibleCeiling) {
    model_test::WallFixture house;
    Wall* piece = model_test::pieceAt(house.f0(), house.f1(), 0.0f);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->roomOnSide(eWallSideLeft), house.lower);
    EXPECT_EQ(piece->roomOnSide(eWallSideRight), house.lower);
    // The piece is neither rebuilt nor looked up again, so the same piece must answer differently
    // once the ceiling is hidden.
    house.lower->setCeilingVisibleWithoutCommand(false);
    EXPECT_EQ(piece->containingRoom(), house.lower) << "a hidden ceiling still contains";
    EXPECT_EQ(piece->roomOnSide(eWallSideLeft), nullptr);
    EXPECT_EQ(piece->roomOnSide(eWallSideRight), nullptr);
}

TEST(Wall, SharedWallHasTheRoomOfEachSideTheStartRoomFirst) {
    // Two rooms on either side of A-B: the north room's contour runs A -> B, the south
    // room's B -> A. The piece is made by A or by B.
    for (bool fromB : {false, true}) {
        SCOPED_TRACE(fromB ? "B-A" : "A-B");
        Building building;
        PlanBuilder plan(building.storey());
        arch::Storey& storey = building.storey();
        Room* north = model_test::roomOn(storey, plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        // The contour starts at (0, 0), so its first two nodes stand on A and B.
        ControlPoint* a = north->contour()->firstNode()->controlPoint();
        ControlPoint* b = north->contour()->firstNode()->nextNode()->controlPoint();
        // Passing b and a for the first two corners, (4, 0) and (0, 0), makes the south contour
        // use the north room's control points. With points of its own, there would be no single
        // piece between the rooms.
        Room* south =
            model_test::roomOn(storey, plan, 0.0f, 2.5f, {{4, 0}, {0, 0}, {0, -4}, {4, -4}}, {b, a});
        // The control point handed in first becomes the start of the piece, which the assertion on
        // controlPoint(0) confirms before anything depends on it.
        model_test::buildWallsInOrder(storey, {fromB ? b : a});
        Wall* piece = model_test::pieceAt(a, b, 0.0f);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->controlPoint(0), fromB ? b : a);

        // The room whose contour runs the same way as the piece comes first: north for A -> B,
        // south for B -> A.
        EXPECT_EQ(piece->rooms(),
                  fromB ? (std::vector<Room*>{south, north}) : (std::vector<Room*>{north, south}));
        std::vector<arch::Node*> aligned;
        // At each end the aligned node is the one whose contour leads on to the other end. At A
        // that is the north room's node, at B the south room's, so each end gives one node.
        piece->alignedNodesAtEnd(0, aligned);
        ASSERT_EQ(aligned.size(), 1u);
        EXPECT_EQ(aligned[0]->nodeList(), (fromB ? south : north)->contour());
        piece->alignedNodesAtEnd(1, aligned);
        ASSERT_EQ(aligned.size(), 2u) << "appended after the start's";
        EXPECT_EQ(aligned[1]->nodeList(), (fromB ? north : south)->contour());

        // North of A-B is the left of A -> B and the right of B -> A.
        EXPECT_EQ(piece->roomOnSide(eWallSideLeft), fromB ? south : north);
        EXPECT_EQ(piece->roomOnSide(eWallSideRight), fromB ? north : south);
        EXPECT_FALSE(piece->isFreeWall());
    }
}

TEST(Wall, FacesTurnTowardsAndAwayFromTheRoomsTheyBound) {
    model_test::WallFixture house;
    const std::vector<ControlPoint*>& c = house.corners;
    // The room lies on the left of c0 -> c1 and on the right of c0 -> c3.
    struct Case {
        const char* name;
        Wall* piece;
        arch::EWallSide facing;
    };
    const Case cases[] = {
        {"room on the left", house.southChunk(), eWallSideLeft},
        {"room on the right", model_test::pieceAt(c[0], c[3], 0.0f), eWallSideRight},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.piece, nullptr);
        // Each of these pieces bounds a single room, so the face opposite the one towards it must
        // be the one turned away.
        const arch::EWallSide away = k.facing == eWallSideLeft ? eWallSideRight : eWallSideLeft;
        EXPECT_EQ(k.piece->sideFacingRoom(house.lower), k.facing);
        EXPECT_EQ(k.piece->sideAwayFromRoom(house.lower), away);
        // The lookup goes from a face to the room it turns its back on. Asking with the face that
        // looks into the only room finds nothing.
        EXPECT_EQ(k.piece->roomWithAwaySide(away), house.lower);
        EXPECT_EQ(k.piece->roomWithAwaySide(k.facing), nullptr);
        EXPECT_TRUE(k.piece->sideFacesAwayFromRoom(away));
        EXPECT_FALSE(k.piece->sideFacesAwayFromRoom(k.facing));
    }

    // A free wall standing in the room bounds none and faces it on both sides.
    Wall* inside = model_test::pieceAt(house.f0(), house.f1(), 0.0f);
    ASSERT_NE(inside, nullptr);
    // It bounds no room, yet neither face counts as turned away, because the containing room is on
    // both sides. The wall outside the rooms, further down, gives the opposite answer.
    EXPECT_FALSE(inside->sideFacesAwayFromRoom(eWallSideLeft));
    EXPECT_FALSE(inside->sideFacesAwayFromRoom(eWallSideRight));
}

TEST(Wall, SharedWallTurnsOneFaceAwayFromEachRoom) {
    Building building;
    PlanBuilder plan(building.storey());
    arch::Storey& storey = building.storey();
    Room* north = model_test::roomOn(storey, plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    ControlPoint* a = north->contour()->firstNode()->controlPoint();
    ControlPoint* b = north->contour()->firstNode()->nextNode()->controlPoint();
    Room* south = model_test::roomOn(storey, plan, 0.0f, 2.5f, {{4, 0}, {0, 0}, {0, -4}, {4, -4}}, {b, a});
    model_test::buildWallsInOrder(storey, {a});
    Wall* piece = model_test::pieceAt(a, b, 0.0f);
    ASSERT_NE(piece, nullptr);
    // North of A -> B is its left.
    EXPECT_EQ(piece->sideFacingRoom(north), eWallSideLeft);
    EXPECT_EQ(piece->sideFacingRoom(south), eWallSideRight);
    // The right face looks into the south room, so the room it turns away from is the north one.
    EXPECT_EQ(piece->roomWithAwaySide(eWallSideRight), north);
    EXPECT_EQ(piece->roomWithAwaySide(eWallSideLeft), south);
    // Both faces turn away from a room although each also looks into one: facing one room does not
    // rule out facing away from another.
    EXPECT_TRUE(piece->sideFacesAwayFromRoom(eWallSideLeft));
    EXPECT_TRUE(piece->sideFacesAwayFromRoom(eWallSideRight));
}

TEST(Wall, FreeWallOutsideEveryRoomFacesAwayOnBothSides) {
    Building building;
    model_test::Sketch sketch(building);
    // The room keeps the plan from being empty: the wall at x = 6 has to be told apart from a room
    // that ends at x = 4.
    sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.path({{6, 0}, {6, 4}});
    sketch.build();
    Wall* free = sketch.wall({6, 0}, {6, 4});
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->rooms().empty());
    EXPECT_EQ(free->containingRoom(), nullptr);
    // With no room bounded and none containing the wall, both faces count as turned away, even
    // though there is no room to turn from.
    EXPECT_TRUE(free->sideFacesAwayFromRoom(eWallSideLeft));
    EXPECT_TRUE(free->sideFacesAwayFromRoom(eWallSideRight));
}

TEST(Wall, PieceWithAMissingControlPointHasNoPathsOrRooms) {
    model_test::WallFixture house;
    arch::Storey& storey = house.storey();
    for (arch::EWallType type : {arch::eWallTypeChunk, arch::eWallTypeSlab}) {
        SCOPED_TRACE(type);
        // Made by hand with a start but no end, so each query below has to cope with the null
        // control point.
        Wall* piece = storey.createWall(house.corners[0], 1, nullptr, 1, type, 0.0f, 2.5f);
        std::vector<arch::Node*> nodes;
        piece->alignedNodes(nodes);
        // Goes into the same vector as the call before, so the one check for emptiness covers
        // both.
        piece->previousAlignedNodesAtEnd(0, nodes);
        EXPECT_TRUE(nodes.empty());
        EXPECT_TRUE(piece->rooms().empty());
        EXPECT_TRUE(nodeListsOf(piece).empty());
        EXPECT_EQ(piece->containingRoom(), nullptr);
        EXPECT_EQ(piece->roomOnSide(eWallSideLeft), nullptr);
        EXPECT_TRUE(piece->nodeAnchorSides(false, eWallSideLeft).empty());
        // Without rooms a chunk counts as free, but a slab does not, which is why the loop tries
        // both types.
        EXPECT_EQ(piece->isFreeWall(), type != arch::eWallTypeSlab) << "a slab is never free";
        // Removes the half-defined piece before the next type is tried, so it does not stay in the
        // house's storey.
        storey.destroyWallWithoutCommand(piece);
    }
}

} // namespace
