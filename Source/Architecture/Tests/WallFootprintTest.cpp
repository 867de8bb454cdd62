// The footprint of wall pieces: the plain rectangle, the joins with the walls met at each
// end (mitres, inner corners, straight runs, sharp turns, hidden neighbours, the top
// slab's choice of neighbours), the box, the outline lines, and that a move recomputes
// only the footprints around it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::Wall;
using math::Ring2;
using math::Vector2;
using model_test::Building;
using model_test::hide;
using model_test::Sketch;

// The point at `length` from `from` in the direction `degrees` (counter-clockwise from +x).
Vector2<float> pointTowards(Vector2<float> from, float degrees, float length) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {from.x + length * std::cos(radians), from.y + length * std::sin(radians)};
}

void expectRing(const Ring2<float>& actual, const Ring2<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

// The plain rectangle of the wall (0, 0) - (4, 0), 0.1 on each side.
const Ring2<float> kLoneWall{{0, 0}, {0, -0.1f}, {4, -0.1f}, {4, 0}, {4, 0.1f}, {0, 0.1f}};
// tan(22.5 degrees) x 0.1: how far a 45-degree joint moves the corners of a 0.2 wall.
const float kMitre45 = 0.0414214f;

TEST(Wall, FootprintsJoinTheWallsMetAtEachEnd) {
    struct Case {
        const char* name;
        // Paths drawn in order, then hidden ones; the piece measured; its expected ring.
        std::vector<std::vector<Vector2<float>>> paths;
        std::vector<std::vector<Vector2<float>>> hiddenPaths;
        Vector2<float> from, to;
        Ring2<float> expected;
    };
    // The second wall turns back, 2 degrees off the first: its mitre would reach past the
    // first wall's far end and the joined ring would cross itself.
    const Vector2<float> hairpinEnd = pointTowards({4, 0}, 178.0f, 4.0f);
    const Case cases[] = {
        {"lone wall", {{{0, 0}, {4, 0}}}, {}, {0, 0}, {4, 0}, kLoneWall},
        {"L corner, first wall: outer mitre on the right, inner corner on the left",
         {{{0, 0}, {4, 0}, {4, 3}}},
         {},
         {0, 0},
         {4, 0},
         {{0, 0}, {0, -0.1f}, {4.1f, -0.1f}, {4, 0}, {3.9f, 0.1f}, {0, 0.1f}}},
        {"L corner, second wall shares both corners",
         {{{0, 0}, {4, 0}, {4, 3}}},
         {},
         {4, 0},
         {4, 3},
         {{4, 0}, {4.1f, -0.1f}, {4.1f, 3}, {4, 3}, {3.9f, 3}, {3.9f, 0.1f}}},
        {"L corner drawn as two paths",
         {{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}},
         {},
         {0, 0},
         {4, 0},
         {{0, 0}, {0, -0.1f}, {4.1f, -0.1f}, {4, 0}, {3.9f, 0.1f}, {0, 0.1f}}},
        {"straight continuation moves nothing", {{{0, 0}, {4, 0}, {8, 0}}}, {}, {0, 0}, {4, 0}, kLoneWall},
        {"45-degree turn is mitred",
         {{{0, 0}, {4, 0}, pointTowards({4, 0}, 45.0f, 4.0f)}},
         {},
         {0, 0},
         {4, 0},
         {{0, 0}, {0, -0.1f}, {4 + kMitre45, -0.1f}, {4, 0}, {4 - kMitre45, 0.1f}, {0, 0.1f}}},
        {"a joint too sharp crosses itself: the rectangle",
         {{{0, 0}, {4, 0}, hairpinEnd}},
         {},
         {0, 0},
         {4, 0},
         kLoneWall},
        {"a hidden neighbour is passed over",
         {{{0, 0}, {4, 0}}},
         {{{4, 0}, {4, 3}}},
         {0, 0},
         {4, 0},
         kLoneWall},
        {"the next visible neighbour joins instead",
         {{{0, 0}, {4, 0}}, {{4, 0}, {4, -3}}},
         {{{4, 0}, {4, 3}}},
         {0, 0},
         {4, 0},
         {{0, 0}, {0, -0.1f}, {3.9f, -0.1f}, {4, 0}, {4.1f, 0.1f}, {0, 0.1f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Sketch sketch(building);
        for (const auto& path : c.paths) sketch.path(path);
        for (const auto& path : c.hiddenPaths) hide(sketch.path(path));
        sketch.build();
        Wall* wall = sketch.wall(c.from, c.to);
        ASSERT_NE(wall, nullptr);
        ASSERT_EQ(wall->controlPoint(0), sketch.at(c.from));
        expectRing(wall->geometry().outer, c.expected);
        EXPECT_TRUE(wall->geometry().inners.empty());
        expectRing(wall->bottomSlabGeometry().outer, c.expected);
        for (int i = 0; i < 6; ++i) {
            const math::Segment2<float> edge = wall->geometrySegment(static_cast<arch::EWallSide>(i));
            EXPECT_EQ(edge.start, wall->geometry().outer[i]);
            EXPECT_EQ(edge.end, wall->geometry().outer[(i + 1) % 6]);
        }
    }
}

TEST(Wall, TopSlabFootprintJoinsOnlyWallsBesideAVisibleCeiling) {
    // The room's south wall is continued east by a free wall outside the room: the
    // footprint stops square against it on the right, the top slab's ignores it and
    // mitres into the room's east wall instead.
    Building building;
    Sketch sketch(building);
    arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.path({{4, 0}, {8, 0}});
    sketch.build();
    Wall* south = sketch.wall({0, 0}, {4, 0});
    ASSERT_NE(south, nullptr);
    expectRing(south->geometry().outer,
               {{0, 0}, {-0.1f, -0.1f}, {4, -0.1f}, {4, 0}, {3.9f, 0.1f}, {0.1f, 0.1f}});
    expectRing(south->topSlabGeometry().outer,
               {{0, 0}, {-0.1f, -0.1f}, {4.1f, -0.1f}, {4, 0}, {3.9f, 0.1f}, {0.1f, 0.1f}});
    expectRing(south->bottomSlabGeometry().outer, south->geometry().outer);

    // With the ceiling hidden no neighbour qualifies: the plain rectangle.
    room->setCeilingVisibleWithoutCommand(false);
    expectRing(south->topSlabGeometry().outer, kLoneWall);
    EXPECT_NE(south->geometry(), south->topSlabGeometry());
}

TEST(Wall, RectangleFromTheAxisAndTheSides) {
    Building building;
    Sketch sketch(building);
    sketch.plan.thickness = 0.15f;
    arch::NodeList* path = sketch.path({{1, 1}, {1, 5}});
    sketch.build();
    Wall* wall = sketch.wall({1, 1}, {1, 5});
    path->firstNode()
        ->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)
        ->setThicknessWithoutCommand(0.3f);
    EXPECT_FLOAT_EQ(wall->sideThickness(arch::eWallSideLeft), 0.3f);
    expectRing(wall->virtualGeometry(), {{1, 1}, {1.15f, 1}, {1.15f, 5}, {1, 5}, {0.7f, 5}, {0.7f, 1}});
    expectRing(wall->virtualGeometryWithInvisible(), wall->virtualGeometry());
    Ring2<float> grown;
    wall->rectangleRing(0.3f, 0.15f, 0.05f, grown);
    expectRing(grown, {{1, 1}, {1.2f, 1}, {1.2f, 5}, {1, 5}, {0.65f, 5}, {0.65f, 1}});

    // Hidden, the piece is 1 mm on each side of its axis whatever its sides say.
    hide(path);
    ASSERT_FALSE(wall->isVisible());
    expectRing(wall->virtualGeometryWithInvisible(),
               {{1, 1}, {1.001f, 1}, {1.001f, 5}, {1, 5}, {0.999f, 5}, {0.999f, 1}});
    EXPECT_EQ(wall->reversedSegment().start, (Vector2<float>{1, 5}));
}

TEST(Wall, SegmentWithMissingControlPoints) {
    Building building;
    arch::Storey& storey = building.storey();
    model_test::PlanBuilder plan(storey);
    arch::Node* node = plan.node(nullptr, {2, 3});
    arch::ControlPoint* point = node->controlPoint();
    // Built first: a later rebuild would drop the pieces made by hand below.
    storey.walls();
    struct Case {
        const char* name;
        arch::ControlPoint* start;
        arch::ControlPoint* end;
        math::Segment2<float> expected;
    };
    const Case cases[] = {
        {"start only", point, nullptr, {{2, 3}, {2, 3}}},
        {"end only", nullptr, point, {{2, 3}, {2, 3}}},
        {"neither", nullptr, nullptr, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Wall* wall = storey.createWall(c.start, 0, c.end, 0, arch::eWallTypeChunk, 0.0f, 1.0f);
        EXPECT_EQ(wall->segment(), c.expected) << c.name;
        // The rectangle collapses onto that point: six points, no area.
        const Ring2<float>& ring = wall->geometry().outer;
        ASSERT_EQ(ring.size(), 6u) << c.name;
        for (const Vector2<float>& p : ring) EXPECT_EQ(p, c.expected.start) << c.name;
        storey.destroyWallWithoutCommand(wall);
    }
}

TEST(Wall, BoxSpansTheFootprintFromBottomToTop) {
    Building building;
    Sketch sketch(building);
    sketch.plan.height = 2.0f;
    sketch.path({{0, 0}, {4, 0}}, 1.0f);
    sketch.build();
    Wall* wall = sketch.wall({0, 0}, {4, 0}, 1.0f);
    ASSERT_NE(wall, nullptr);
    const math::AABB3<float>& box = wall->aabb();
    EXPECT_EQ(box.min, (math::Vector3<float>{0, -0.1f, 1}));
    EXPECT_EQ(box.max, (math::Vector3<float>{4, 0.1f, 3}));
}

TEST(Wall, OutlineClosesSquareEndsOnly) {
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    // A U: the middle wall is mitred at both ends.
    sketch.path({{0, 6}, {0, 3}, {4, 3}, {4, 6}});
    sketch.build();
    Wall* free = sketch.wall({0, 0}, {4, 0});
    Wall* middle = sketch.wall({0, 3}, {4, 3});
    EXPECT_TRUE(free->hasSquareStart());
    EXPECT_TRUE(free->hasSquareEnd());
    EXPECT_FALSE(middle->hasSquareStart());
    EXPECT_FALSE(middle->hasSquareEnd());

    std::vector<Vector2<float>> lines;
    free->appendOutlineSegments(lines);
    const std::vector<Vector2<float>> caps{// end cap halves, start cap halves, left face, right face
                                           {4, 0}, {4, 0.1f},  {4, -0.1f}, {4, 0},    {0, 0.1f},  {0, 0},
                                           {0, 0}, {0, -0.1f}, {4, 0.1f},  {0, 0.1f}, {0, -0.1f}, {4, -0.1f}};
    EXPECT_EQ(lines, caps);
    lines.clear();
    middle->appendOutlineSegments(lines);
    ASSERT_EQ(lines.size(), 4u) << "the two faces";
    EXPECT_EQ(lines[0], middle->geometry().outer[4]);
    EXPECT_EQ(lines[3], middle->geometry().outer[2]);

    // A hidden piece draws no outline.
    Building other;
    Sketch hidden(other);
    hide(hidden.path({{0, 0}, {4, 0}}));
    hidden.build();
    lines.clear();
    hidden.wall({0, 0}, {4, 0})->appendOutlineSegments(lines);
    EXPECT_TRUE(lines.empty());
}

TEST(Wall, FootprintsMeetWhenTheyCrossOrTouch) {
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}, {4, 3}});
    sketch.path({{2, -1}, {2, 1}});
    sketch.path({{10, 10}, {12, 10}});
    sketch.build();
    Wall* first = sketch.wall({0, 0}, {4, 0});
    EXPECT_TRUE(first->geometryIntersects(sketch.wall({4, 0}, {4, 3}))) << "joined at a corner";
    EXPECT_TRUE(first->geometryIntersects(sketch.wall({2, -1}, {2, 1}))) << "crossing";
    EXPECT_FALSE(first->geometryIntersects(sketch.wall({10, 10}, {12, 10}))) << "apart";
}

TEST(Wall, MoveRecomputesOnlyTheFootprintsAroundIt) {
    // Two separate corners; moving a point of one leaves the other's footprints cached.
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}, {4, 3}, {8, 3}});
    sketch.path({{20, 0}, {24, 0}, {24, 3}});
    sketch.build();
    std::vector<Wall*> pieces = building.storey().walls();
    for (Wall* wall : pieces) wall->geometry();
    Wall* far = sketch.wall({20, 0}, {24, 0});
    Wall* unconnected = sketch.wall({4, 3}, {8, 3});
    std::uint64_t before = Wall::footprintRuns();
    far->geometry();
    EXPECT_EQ(Wall::footprintRuns(), before) << "cached";

    for (arch::Node* node : sketch.at({0, 0})->nodes()) node->setPositionWithoutCommand({0, -1});
    building.storey().walls();
    before = Wall::footprintRuns();
    far->geometry();
    sketch.wall({24, 0}, {24, 3})->geometry();
    unconnected->geometry();
    EXPECT_EQ(Wall::footprintRuns(), before) << "far or unconnected pieces keep their footprint";
    Wall* moved = sketch.wall({0, 0}, {4, 0});
    EXPECT_EQ(moved->geometry().outer[0], (Vector2<float>{0, -1}));
    sketch.wall({4, 0}, {4, 3})->geometry();
    EXPECT_EQ(Wall::footprintRuns(), before + 2) << "the moved piece and the one joined to it";
}

} // namespace
