// The cut lines of wall pieces: six edges of the footprint, and the long faces of a
// topmost slab trimmed where a neighbouring slab of the same height covers them.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::Wall;
using math::Vector2;
using model_test::Building;
using model_test::Sketch;

using Faces = std::vector<math::MultiLineString2<float>>;

// Entry i holds exactly the footprint's edge i.
void expectWholeEdge(Wall* wall, const Faces& faces, int i) {
    const math::Ring2<float>& ring = wall->geometry().outer;
    ASSERT_EQ(faces[i].size(), 1u) << "face " << i;
    EXPECT_EQ(faces[i][0], (math::LineString2<float>{ring[i], ring[(i + 1) % 6]})) << "face " << i;
}

// A room of 4 x 4 at the ground floor, 2.5 high, its ceiling slab from 2.5 to 2.75 the
// top of its stack; beside it, a room whose floor is at `upperAltitude`, with its corners
// at `upper`. With the upper floor at 2.75 the upper room's floor slab (2.5 to 2.75)
// lies level with the lower room's ceiling slab.
struct SplitLevel {
    SplitLevel(const std::vector<Vector2<float>>& upper, float upperAltitude) : sketch(building) {
        sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.room(upper, upperAltitude, 2.4f);
        sketch.build();
        ceilingSlab = sketch.wall({4, 0}, {4, 4}, 2.5f);
    }

    Building building;
    Sketch sketch;
    Wall* ceilingSlab = nullptr;
};

TEST(Wall, CutLinesOfATopmostSlabLoseWhatANeighbouringSlabCovers) {
    struct Case {
        const char* name;
        std::vector<Vector2<float>> upper;
        float upperAltitude;
        // Entry 1 (the right face, x = 4.1, looking north): its lines, none when empty.
        std::vector<math::LineString2<float>> right;
    };
    const Case cases[] = {
        {"the neighbour's face lies on it", {{4.2f, 0}, {8.2f, 0}, {8.2f, 4}, {4.2f, 4}}, 2.75f, {}},
        {"the neighbour covers its north half: the south half stays",
         {{4.15f, 2}, {8.15f, 2}, {8.15f, 6}, {4.15f, 6}},
         2.75f,
         {{{4.1f, -0.1f}, {4.1f, 1.95f}}}},
        {"the neighbour's slab lies higher: nothing shared",
         {{4.2f, 0}, {8.2f, 0}, {8.2f, 4}, {4.2f, 4}},
         5.0f,
         {{{4.1f, -0.1f}, {4.1f, 4.1f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitLevel plan(c.upper, c.upperAltitude);
        Wall* slab = plan.ceilingSlab;
        ASSERT_NE(slab, nullptr);
        ASSERT_TRUE(slab->isSlab());
        ASSERT_TRUE(slab->isTopWallSlab());
        const Faces& faces = slab->cutGeometry();
        ASSERT_EQ(faces.size(), 6u);
        ASSERT_EQ(faces[1].size(), c.right.size());
        for (std::size_t k = 0; k < c.right.size(); ++k) {
            ASSERT_EQ(faces[1][k].size(), c.right[k].size());
            for (std::size_t p = 0; p < c.right[k].size(); ++p) {
                EXPECT_NEAR(faces[1][k][p].x, c.right[k][p].x, 1e-4f);
                EXPECT_NEAR(faces[1][k][p].y, c.right[k][p].y, 1e-4f);
            }
        }
        // The left face looks into the lower room, and the caps are never trimmed.
        for (int i : {0, 2, 3, 4, 5}) expectWholeEdge(slab, faces, i);
        // The chunk under it draws its six edges whatever lies beside it.
        Wall* chunk = plan.sketch.wall({4, 0}, {4, 4}, 0.0f);
        for (int i = 0; i < 6; ++i) expectWholeEdge(chunk, chunk->cutGeometry(), i);
    }
}

TEST(Wall, CutLinesOfSlabsBelowTheTopAreWhole) {
    // The lower room's floor slab is the bottom of its stack, not the top: its faces stay
    // whole even with a level neighbour (the upper room's floor slab here, moved down).
    SplitLevel plan({{4.2f, 0}, {8.2f, 0}, {8.2f, 4}, {4.2f, 4}}, 0.0f);
    Wall* floorSlab = plan.sketch.wall({4, 0}, {4, 4}, -0.25f);
    ASSERT_NE(floorSlab, nullptr);
    ASSERT_FALSE(floorSlab->isTopWallSlab());
    for (int i = 0; i < 6; ++i) expectWholeEdge(floorSlab, floorSlab->cutGeometry(), i);
    // The ceiling slab is the top of its stack, but only the neighbours' bottom slabs
    // trim it, and the one beside it lies level with the floor slab.
    expectWholeEdge(plan.ceilingSlab, plan.ceilingSlab->cutGeometry(), 1);
}

TEST(Wall, CutLinesFollowAMoveOfTheNeighbour) {
    SplitLevel plan({{4.2f, 0}, {8.2f, 0}, {8.2f, 4}, {4.2f, 4}}, 2.75f);
    ASSERT_TRUE(plan.ceilingSlab->cutGeometry()[1].empty());
    // The upper room moves 1 m east: the lower slab's face is whole again.
    for (arch::ControlPoint* point : plan.sketch.points) {
        for (arch::Node* node : point->nodes()) {
            const Vector2<float> p = node->position();
            if (p.x > 4.1f) node->setPositionWithoutCommand({p.x + 1.0f, p.y});
        }
    }
    plan.building.storey().walls();
    EXPECT_EQ(plan.ceilingSlab->cutGeometry()[1].size(), 1u);
}

} // namespace
