// What meets a wall piece: the pieces connected at each end, the turn to each, their
// order around a control point, the neighbours on a side, and the objects fastened to a
// piece or cutting through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::Wall;
using math::Vector2;
using model_test::Building;
using model_test::Sketch;

constexpr float kPi = std::numbers::pi_v<float>;

// A piece made by hand from the house's corner to a lone point at `far`, from the ground
// up to `height`: a wall path would be cut into bands at the corner's slices.
Wall* tallPieceFrom(model_test::WallFixture& house, arch::ControlPoint* corner, Vector2<float> far,
                    float height) {
    arch::ControlPoint* lone = house.plan.node(nullptr, far)->controlPoint();
    house.storey().walls();
    return house.storey().createWall(corner, 0, lone, 0, arch::eWallTypeChunk, 0.0f, height);
}

TEST(Wall, ConnectedWallsShareSomeHeight) {
    model_test::WallFixture house;
    arch::ControlPoint* c0 = house.corners[0];
    arch::ControlPoint* c1 = house.corners[1];
    arch::ControlPoint* c3 = house.corners[3];
    Wall* southChunk = house.southChunk();
    Wall* southCeiling = model_test::pieceAt(c0, c1, 2.5f);
    Wall* westChunk = model_test::pieceAt(c0, c3, 0.0f);
    Wall* westCeiling = model_test::pieceAt(c0, c3, 2.5f);

    std::vector<Wall*> connected;
    southChunk->connectedWalls(0, connected);
    EXPECT_EQ(connected, std::vector<Wall*>{westChunk}) << "slabs and the piece above only touch it";
    southCeiling->connectedWalls(0, connected);
    EXPECT_EQ(connected, std::vector<Wall*>{westCeiling});
    Wall* free = model_test::pieceAt(house.f0(), house.f1(), 0.0f);
    for (int end : {0, 1}) {
        free->connectedWalls(end, connected);
        EXPECT_TRUE(connected.empty()) << end;
    }

    // A 6 m wall against the corner meets every piece it overlaps, slabs included, in the
    // control point's order.
    Wall* tallWall = tallPieceFrom(house, c0, {-3, 0}, 6.0f);
    tallWall->connectedWalls(0, connected);
    std::vector<Wall*> expected;
    for (Wall* wall : c0->walls())
        if (wall != tallWall && wall->altitude() < 6.0f && wall->altitude() + wall->height() > 0.0f)
            expected.push_back(wall);
    EXPECT_EQ(connected, expected);
    EXPECT_EQ(expected.size(), 8u) << "of each room wall: chunk, ceiling slab, upper chunk, upper slab";
}

TEST(Wall, AnglesAroundTheSharedControlPoint) {
    // From the east wall (0, 0) - (4, 0), at its end: north, west back along itself, south,
    // and a stub 30 degrees off; at its start: north.
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    sketch.path({{4, 0}, {4, 3}});
    sketch.path({{4, 0}, {4, -3}});
    sketch.path({{4, 0}, {4 + 3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6)}});
    sketch.path({{0, 0}, {0, 3}});
    sketch.path({{8, 0}, {4, 0}});
    sketch.build();
    Wall* east = sketch.wall({0, 0}, {4, 0});
    struct Case {
        const char* name;
        Wall* other;
        float signedAngle;
        float angle;
        bool parallel;
    };
    const Case cases[] = {
        {"north at the end: a right turn", sketch.wall({4, 0}, {4, 3}), -kPi / 2, 3 * kPi / 2, false},
        {"south at the end", sketch.wall({4, 0}, {4, -3}), kPi / 2, kPi / 2, false},
        {"straight on, drawn the other way", sketch.wall({4, 0}, {8, 0}), kPi, kPi, true},
        {"30 degrees off straight", sketch.wall({4, 0}, {4 + 3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6)}),
         -5 * kPi / 6, 7 * kPi / 6, false},
        {"north at the start", sketch.wall({0, 0}, {0, 3}), kPi / 2, kPi / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.other, nullptr);
        EXPECT_NEAR(east->signedAngleTo(c.other), c.signedAngle, 1e-5f);
        EXPECT_NEAR(east->angleTo(c.other), c.angle, 1e-5f);
        EXPECT_EQ(east->isParallelTo(c.other, 0.001f), c.parallel);
    }

    // At the end, counter-clockwise from the east wall: south (90), the way back east
    // (180), the stub (210), north (270).
    Wall* north = sketch.wall({4, 0}, {4, 3});
    Wall* south = sketch.wall({4, 0}, {4, -3});
    Wall* onward = sketch.wall({4, 0}, {8, 0});
    Wall* stub = cases[3].other;
    std::vector<Wall*> sorted;
    east->sortedConnectedWalls(1, arch::eWallSideRight, sorted);
    EXPECT_EQ(sorted, (std::vector<Wall*>{south, onward, stub, north})) << "the end's right: increasing";
    east->sortedConnectedWalls(1, arch::eWallSideLeft, sorted);
    EXPECT_EQ(sorted, (std::vector<Wall*>{north, stub, onward, south})) << "the end's left: decreasing";
    EXPECT_EQ(east->nearestConnectedWall(1, arch::eWallSideLeft), north);
    EXPECT_EQ(east->nearestConnectedWall(1, arch::eWallSideRight), south);
    EXPECT_EQ(east->nearestConnectedWall(0, arch::eWallSideLeft), sketch.wall({0, 0}, {0, 3}));
    EXPECT_EQ(east->nearestConnectedWall(0, arch::eWallSideRight), sketch.wall({0, 0}, {0, 3}));
    EXPECT_EQ(onward->nearestConnectedWall(1, arch::eWallSideLeft), nullptr) << "nothing at (8, 0)";
}

TEST(Wall, NeighbourPiecesOnASideFollowOneStack) {
    // A 6 m wall leaves the house's south-east corner c1 eastwards: the south wall's stack
    // lies straight back, the east wall's a quarter turn to the north.
    model_test::WallFixture house;
    arch::ControlPoint* c0 = house.corners[0];
    arch::ControlPoint* c1 = house.corners[1];
    arch::ControlPoint* c2 = house.corners[2];
    Wall* tallWall = tallPieceFrom(house, c1, {8, 0}, 6.0f);
    const int end = 0;
    // From the start, turning counter-clockwise (the left side) meets the east wall
    // first, clockwise (the right side) the south wall.
    const arch::EWallSide southFirst = arch::eWallSideRight;
    const arch::EWallSide eastFirst = arch::eWallSideLeft;

    auto overlapping = [](const std::vector<Wall*>& pieces) {
        std::vector<Wall*> kept;
        for (Wall* wall : pieces)
            if (wall->altitude() < 6.0f && wall->altitude() + wall->height() > 0.0f) kept.push_back(wall);
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    for (const auto& [side, far] : {std::pair{southFirst, c0}, std::pair{eastFirst, c2}}) {
        SCOPED_TRACE(side);
        std::vector<Wall*> pieces{nullptr};
        tallWall->neighbourPiecesOnSide(end, side, pieces);
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_EQ(pieces.front(), nullptr) << "appends";
        pieces.erase(pieces.begin());
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, overlapping(model_test::piecesBetween(far, c1))) << "one stack, every piece of it";
    }
}

// Objects on the south side of a room drawn with a middle node: the side is two
// collinear walls, (0, 0) - (2, 0) and (2, 0) - (4, 0).
struct RoomWithOpenings {
    RoomWithOpenings() : sketch(building) {
        room = sketch.room({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.build();
        arch::Storey& storey = building.storey();
        door = new model_test::FakeObject(&storey, storey.architecture()->newId());
        window = new model_test::FakeObject(&storey, storey.architecture()->newId());
        shelf = new model_test::FakeObject(&storey, storey.architecture()->newId());
    }

    arch::Node* nodeAt(Vector2<float> p) { return room->contour()->findNodeAt(p, 1e-4f); }

    // Fastens the object by its constraints to the elements, listing it on each.
    void fasten(arch::Object* object, const std::vector<arch::Element*>& elements) {
        std::vector<arch::ObjectConstraint2> constraints;
        for (arch::Element* element : elements) {
            constraints.push_back({element, "eNodeAnchorSideLeft_side", {}});
            element->addObject(object);
        }
        object->setConstraints2Value(constraints);
    }

    Building building;
    Sketch sketch;
    arch::Room* room = nullptr;
    arch::Object* door = nullptr;
    arch::Object* window = nullptr;
    arch::Object* shelf = nullptr;
};

TEST(Wall, ObjectsFastenedToTheAlignedNodes) {
    RoomWithOpenings house;
    // The door's first constraint names the south-west node; the shelf names it second
    // only; the window is on the west wall.
    house.fasten(house.door, {house.nodeAt({0, 0})});
    house.fasten(house.shelf, {house.nodeAt({0, 4}), house.nodeAt({0, 0})});
    house.fasten(house.window, {house.nodeAt({0, 4})});
    ASSERT_EQ(house.door->primaryConstraint2()->element, house.nodeAt({0, 0}));

    Wall* chunk = house.sketch.wall({0, 0}, {2, 0}, 0.0f);
    Wall* ceilingSlab = house.sketch.wall({0, 0}, {2, 0}, 2.5f);
    Wall* floorSlab = house.sketch.wall({0, 0}, {2, 0}, -0.25f);
    using Objects = std::vector<arch::Object*>;
    EXPECT_EQ(chunk->constrainedObjects(), Objects{house.door});
    EXPECT_EQ(chunk->primaryConstrainedObjects(), Objects{house.door});
    EXPECT_EQ(ceilingSlab->primaryConstrainedObjects(), Objects{house.door}) << "the path reaches the slab";
    EXPECT_TRUE(floorSlab->primaryConstrainedObjects().empty()) << "the path starts at its top";
    Objects copied{house.window};
    chunk->copyConstrainedObjects(copied);
    EXPECT_EQ(copied, Objects{house.door});

    // Unfastened, the door leaves the lists.
    house.door->setConstraints2Value({});
    EXPECT_TRUE(chunk->constrainedObjects().empty());
}

TEST(Wall, ObjectsCuttingAPieceAreListedOnce) {
    RoomWithOpenings house;
    house.fasten(house.door, {house.nodeAt({0, 0})});
    house.fasten(house.window, {house.nodeAt({0, 4})});
    // Every piece of both collinear walls is cut by the door, once: seen through the
    // chunk and the ceiling slab of its wall, and through the neighbour nearest on both
    // sides of the middle joint. The window's west wall turns a right angle: not parallel.
    for (Vector2<float> from : {Vector2<float>{0, 0}, Vector2<float>{2, 0}}) {
        for (Wall* piece :
             model_test::piecesBetween(house.sketch.at(from), house.sketch.at({from.x + 2, 0}))) {
            SCOPED_TRACE(from.x);
            SCOPED_TRACE(piece->altitude());
            EXPECT_EQ(piece->booleanObjects(), std::vector<arch::Object*>{house.door});
            std::vector<arch::Object*> copied;
            piece->copyBooleanObjects(copied);
            EXPECT_EQ(copied, std::vector<arch::Object*>{house.door});
        }
    }
    // The west wall has the window, and nothing from the south wall at right angles.
    EXPECT_EQ(house.sketch.wall({0, 0}, {0, 4}, 0.0f)->booleanObjects(),
              std::vector<arch::Object*>{house.window});
}

} // namespace
