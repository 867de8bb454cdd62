// The stack of wall pieces between two control points: the nearest pieces above and
// below, the ends of the stack, visibility, and which slab closes the room on a face.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::ControlPoint;
using arch::eWallSideLeft;
using arch::eWallSideRight;
using arch::Wall;
using model_test::Building;

// Two control points without paths, their (empty) rebuild done, so that pieces made by
// hand between them stay.
struct TwoPoints {
    TwoPoints() {
        arch::Storey& storey = building.storey();
        p = storey.createControlPointWithoutCommand(building.architecture.newId());
        q = storey.createControlPointWithoutCommand(building.architecture.newId());
        storey.walls();
    }
    // Reversed swaps which point gets index 0 and which index 1, while type, altitude and height
    // stay as given. That lets a test vary a piece's direction without moving it in the stack.
    // Both slice indices are 0.
    Wall* piece(arch::EWallType type, float altitude, float height, bool reversed = false) {
        return reversed ? building.storey().createWall(q, 0, p, 0, type, altitude, height)
                        : building.storey().createWall(p, 0, q, 0, type, altitude, height);
    }

    Building building;
    ControlPoint* p = nullptr;
    ControlPoint* q = nullptr;
};

TEST(Wall, StackOfSlabChunkSlabAndGable) {
    TwoPoints points;
    Wall* s1 = points.piece(arch::eWallTypeSlab, -0.2f, 0.2f);
    Wall* g = points.piece(arch::eWallTypeGable, 2.7f, 1.0f);
    Wall* c = points.piece(arch::eWallTypeChunk, 0.0f, 2.5f, true);
    Wall* s2 = points.piece(arch::eWallTypeSlab, 2.5f, 0.2f);
    // Elsewhere: not in the stack.
    ControlPoint* r =
        points.building.storey().createControlPointWithoutCommand(points.building.architecture.newId());
    // r is made after the fixture's own call to walls(), so its rebuild has to be run here before
    // a piece is put on it by hand.
    r->walls();
    // This chunk shares p and sits at 1.0, between c and g. A search that matched one end instead
    // of both would return it for c->firstAbove(false).
    points.building.storey().createWall(points.p, 0, r, 0, arch::eWallTypeChunk, 1.0f, 1.0f);

    // The null entry put in beforehand is absent from the expected result: copyAllWallChunks
    // replaces the vector's contents, it does not append.
    std::vector<Wall*> stack{nullptr};
    c->copyAllWallChunks(stack);
    EXPECT_EQ(stack, (std::vector<Wall*>{s1, c, s2, g})) << "lowest first, either direction";

    // The flag says whether slabs count. From c at 0, false passes over s2 at 2.5 and reaches the
    // gable at 2.7, while true stops at s2. A gable therefore counts among the non-slabs.
    EXPECT_EQ(c->firstAbove(false), g);
    EXPECT_EQ(c->firstAbove(true), s2);
    EXPECT_EQ(c->firstBelow(true), s1);
    EXPECT_EQ(c->firstBelow(false), nullptr);
    EXPECT_EQ(g->firstAbove(true), nullptr);
    EXPECT_EQ(s2->firstBelow(false), c);

    // The chunk questions ignore slabs, so c is the bottom chunk although s1 lies below it. The
    // top slab question does look at the other types: s2 is the highest slab, yet answers false
    // because g is higher.
    struct Ends {
        Wall* piece;
        bool topChunk, topSlab, bottomChunk, bottomSlab;
    };
    for (const Ends& e : {Ends{s1, false, false, false, true}, Ends{c, false, false, true, false},
                          Ends{s2, false, false, false, false}, Ends{g, true, false, false, false}}) {
        SCOPED_TRACE(e.piece->altitude());
        EXPECT_EQ(e.piece->isTopWallChunk(), e.topChunk);
        EXPECT_EQ(e.piece->isTopWallSlab(), e.topSlab) << "the gable tops out above every slab";
        EXPECT_EQ(e.piece->isBottomWallChunk(), e.bottomChunk);
        EXPECT_EQ(e.piece->isBottomWallSlab(), e.bottomSlab);
    }
    EXPECT_EQ(c->topmostWallChunk(false), g);
    EXPECT_EQ(c->topmostWallChunk(true), g);
    // Downwards the flag does make a difference: without slabs the search ends at c, with them at
    // s1.
    EXPECT_EQ(c->bottommostWallChunk(false), c);
    EXPECT_EQ(c->bottommostWallChunk(true), s1);

    // Without the gable the upper slab tops the stack.
    points.building.storey().destroyWallWithoutCommand(g);
    EXPECT_TRUE(s2->isTopWallSlab());
    EXPECT_TRUE(c->isTopWallChunk());
    EXPECT_EQ(c->firstAbove(false), nullptr);
}

// The pieces at 0.0005 and -0.0005 lie within 0.001 of c, and the two at 3.0 tie exactly. The
// tolerance applies upwards but not downwards: justAbove is not above c, yet c is below justAbove.
TEST(Wall, StackNeighboursWithinTheToleranceAndEqualAltitudes) {
    TwoPoints points;
    Wall* c = points.piece(arch::eWallTypeChunk, 0.0f, 1.0f);
    Wall* justAbove = points.piece(arch::eWallTypeChunk, 0.0005f, 1.0f);
    Wall* justBelow = points.piece(arch::eWallTypeChunk, -0.0005f, 1.0f);
    Wall* first = points.piece(arch::eWallTypeChunk, 3.0f, 1.0f);
    Wall* second = points.piece(arch::eWallTypeChunk, 3.0f, 1.0f, true);

    EXPECT_EQ(c->firstAbove(false), first) << "0.0005 above is not above; of two equal, the first";
    EXPECT_EQ(c->firstBelow(false), justBelow) << "any distance below is below";
    EXPECT_EQ(justAbove->firstBelow(false), c);
    EXPECT_EQ(c->topmostWallChunk(false), first);
    EXPECT_EQ(c->bottommostWallChunk(false), justBelow);
    EXPECT_TRUE(first->isTopWallChunk());
    EXPECT_TRUE(second->isTopWallChunk());
    EXPECT_TRUE(c->isBottomWallChunk()) << "within 0.001 of the lowest";
    EXPECT_FALSE(c->isTopWallSlab()) << "not a slab";
}

// No path runs between the points, so no piece has anchor sides. That hides the chunk, whereas the
// slab and the gable report themselves visible regardless.
TEST(Wall, SlabsAndGablesShowWhateverTheirSidesShow) {
    TwoPoints points;
    Wall* chunk = points.piece(arch::eWallTypeChunk, 0.0f, 2.5f);
    Wall* slab = points.piece(arch::eWallTypeSlab, 2.5f, 0.2f);
    Wall* gable = points.piece(arch::eWallTypeGable, 2.7f, 1.0f);
    for (Wall* piece : {chunk, slab, gable}) EXPECT_FALSE(piece->areAnchorsVisible()) << "no sides at all";
    EXPECT_FALSE(chunk->isVisible());
    EXPECT_TRUE(slab->isVisible());
    EXPECT_TRUE(gable->isVisible());
    EXPECT_EQ(gable->thickness(), 0.0f);
}

TEST(Wall, SlabAgainstTheRoomOnOneFace) {
    model_test::WallFixture house;
    const std::vector<ControlPoint*>& c = house.corners;
    struct Case {
        const char* name;
        ControlPoint* start;
        ControlPoint* end;
        float altitude;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"under the lower floor, room on the left", c[0], c[1], -0.25f, true, false},
        {"between the rooms: the upper floor", c[0], c[1], 2.5f, true, false},
        {"above the upper room: its ceiling", c[0], c[1], 5.15f, true, false},
        {"a chunk is no slab", c[0], c[1], 0.0f, false, false},
        {"under the lower floor, room on the right", c[0], c[3], -0.25f, false, true},
        {"the free wall's chunk", house.f0(), house.f1(), 0.0f, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The altitudes follow from the fixture: the lower slab starts at 0 - 0.25, the middle one
        // at the lower room's height 2.5, and the top one at 2.75 + 2.4 = 5.15.
        Wall* piece = model_test::pieceAt(k.start, k.end, k.altitude);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->isSlabSideAgainstRoom(eWallSideLeft), k.left);
        EXPECT_EQ(piece->isSlabSideAgainstRoom(eWallSideRight), k.right);
    }

    // A slab running against its chunks: the face with the room is now its right.
    Wall* reversed = house.reversed(model_test::pieceAt(c[0], c[1], -0.25f));
    // Left and right are taken along the piece's own direction, so swapping its ends swaps the two
    // answers while the room stays where it was.
    EXPECT_FALSE(reversed->isSlabSideAgainstRoom(eWallSideLeft));
    EXPECT_TRUE(reversed->isSlabSideAgainstRoom(eWallSideRight));
}

} // namespace
