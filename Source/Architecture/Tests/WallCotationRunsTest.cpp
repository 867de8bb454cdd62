// The ends of the dimension runs along wall faces: straight chains of pieces share their
// run ends, a bend past 2 degrees or a wall on the followed face stops a run, slabs do
// not count, and very long runs and closed loops of straight joints are read safely.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using arch::eWallSideLeft;
using arch::eWallSideRight;
using arch::Wall;
using math::Vector2;
using model_test::Building;
using model_test::Sketch;
using RunEnd = Wall::CotationRunEnd;

Vector2<float> towards(Vector2<float> from, float degrees, float length) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {from.x + length * std::cos(radians), from.y + length * std::sin(radians)};
}

TEST(Wall, LonePieceEndsItsOwnRuns) {
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    sketch.build();
    Wall* wall = sketch.wall({0, 0}, {4, 0});
    for (arch::EWallSide side : {eWallSideLeft, eWallSideRight})
        for (int end : {0, 1})
            EXPECT_EQ(wall->cotationRunEnd(side, end), (RunEnd{wall, static_cast<std::uint32_t>(end), side}));
}

TEST(Wall, StraightChainsShareTheirRunEnds) {
    // A, B and C along the x axis, B either drawn with them or the other way.
    for (bool reversedMiddle : {false, true}) {
        SCOPED_TRACE(reversedMiddle ? "B reversed" : "B along");
        Building building;
        Sketch sketch(building);
        // A point made first starts the pieces it meets.
        for (Vector2<float> p : reversedMiddle ? std::vector<Vector2<float>>{{0, 0}, {8, 0}, {4, 0}, {12, 0}}
                                               : std::vector<Vector2<float>>{{0, 0}, {4, 0}, {8, 0}, {12, 0}})
            sketch.at(p);
        sketch.path({{0, 0}, {4, 0}, {8, 0}, {12, 0}});
        sketch.build();
        Wall* a = sketch.wall({0, 0}, {4, 0});
        Wall* b = sketch.wall({4, 0}, {8, 0});
        Wall* c = sketch.wall({8, 0}, {12, 0});
        ASSERT_EQ(b->controlPoint(0),
                  sketch.at(reversedMiddle ? Vector2<float>{8, 0} : Vector2<float>{4, 0}));
        const RunEnd east{c, 1, eWallSideRight};
        const RunEnd west{a, 0, eWallSideRight};
        for (Wall* piece : {a, c}) {
            EXPECT_EQ(piece->cotationRunEnd(eWallSideRight, 1), east);
            EXPECT_EQ(piece->cotationRunEnd(eWallSideRight, 0), west);
            EXPECT_EQ(piece->cotationRunEnd(eWallSideLeft, 1), (RunEnd{c, 1, eWallSideLeft}));
        }
        // The south face is B's right face when it runs east, its left face otherwise,
        // and its east end is then its start.
        if (reversedMiddle) {
            EXPECT_EQ(b->cotationRunEnd(eWallSideLeft, 0), east);
            EXPECT_EQ(b->cotationRunEnd(eWallSideLeft, 1), west);
            EXPECT_EQ(b->cotationRunEnd(eWallSideRight, 1), (RunEnd{a, 0, eWallSideLeft}));
        } else {
            EXPECT_EQ(b->cotationRunEnd(eWallSideRight, 1), east);
            EXPECT_EQ(b->cotationRunEnd(eWallSideRight, 0), west);
        }
    }
}

TEST(Wall, RunsStopAtBendsAndAtWallsOnTheFollowedFace) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vector2<float>>> paths;
        // A is (0, 0) - (4, 0); whether its run goes on east along each face.
        bool rightGoesOn;
        bool leftGoesOn;
    };
    const Case cases[] = {
        {"bent by 1.5 degrees", {{{0, 0}, {4, 0}, towards({4, 0}, 1.5f, 4)}}, true, true},
        {"bent by 2.5 degrees", {{{0, 0}, {4, 0}, towards({4, 0}, 2.5f, 4)}}, false, false},
        {"bent by 2.5 degrees the other way", {{{0, 0}, {4, 0}, towards({4, 0}, -2.5f, 4)}}, false, false},
        {"a wall going north from the joint stops the left face only",
         {{{0, 0}, {4, 0}, {8, 0}}, {{4, 0}, {4, 3}}},
         true,
         false},
        {"a wall going south stops the right face only",
         {{{0, 0}, {4, 0}, {8, 0}}, {{4, 0}, {4, -3}}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Sketch sketch(building);
        for (const auto& path : c.paths) sketch.path(path);
        sketch.build();
        Wall* a = sketch.wall({0, 0}, {4, 0});
        const RunEnd right = a->cotationRunEnd(eWallSideRight, 1);
        const RunEnd left = a->cotationRunEnd(eWallSideLeft, 1);
        EXPECT_EQ(right.wall != a, c.rightGoesOn);
        EXPECT_EQ(left.wall != a, c.leftGoesOn);
        EXPECT_EQ(right.end, 1u);
        EXPECT_EQ(right.side, eWallSideRight);
    }
}

TEST(Wall, SlabsDoNotCarryARun) {
    // A lone wall and, made by hand straight on from its end, a slab or a chunk.
    for (arch::EWallType type : {arch::eWallTypeSlab, arch::eWallTypeChunk}) {
        SCOPED_TRACE(type);
        Building building;
        Sketch sketch(building);
        sketch.path({{0, 0}, {4, 0}});
        arch::ControlPoint* far = sketch.plan.node(nullptr, {8, 0})->controlPoint();
        sketch.build();
        Wall* onward = building.storey().createWall(sketch.at({4, 0}), 0, far, 0, type, 0.0f, 0.25f);
        Wall* wall = sketch.wall({0, 0}, {4, 0});
        const RunEnd expected =
            type == arch::eWallTypeSlab ? RunEnd{wall, 1, eWallSideRight} : RunEnd{onward, 1, eWallSideRight};
        EXPECT_EQ(wall->cotationRunEnd(eWallSideRight, 1), expected);
    }
}

TEST(Wall, RunEndsFollowEdits) {
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}, {8, 0}, {12, 0}});
    sketch.build();
    Wall* a = sketch.wall({0, 0}, {4, 0});
    Wall* c = sketch.wall({8, 0}, {12, 0});
    ASSERT_EQ(a->cotationRunEnd(eWallSideRight, 1).wall, c);
    // The joint between B and C bends by 10 degrees: A's run now stops at B.
    for (arch::Node* node : sketch.at({12, 0})->nodes())
        node->setPositionWithoutCommand(towards({8, 0}, 10, 4));
    building.storey().walls();
    EXPECT_EQ(a->cotationRunEnd(eWallSideRight, 1).wall, sketch.wall({4, 0}, {8, 0}));
}

TEST(Wall, LongRunsAndClosedLoopsAreReadWithoutDeepNesting) {
    // 3,000 collinear pieces, read cold from the first: one evaluation per piece nested
    // inside the next would overflow the stack.
    {
        Building building;
        Sketch sketch(building);
        std::vector<Vector2<float>> points;
        for (int i = 0; i <= 3000; ++i) points.push_back({static_cast<float>(i), 0.0f});
        sketch.path(points);
        sketch.build();
        Wall* first = sketch.wall({0, 0}, {1, 0});
        Wall* last = sketch.wall({2999, 0}, {3000, 0});
        EXPECT_EQ(first->cotationRunEnd(eWallSideRight, 1), (RunEnd{last, 1, eWallSideRight}));
        EXPECT_EQ(last->cotationRunEnd(eWallSideLeft, 0), (RunEnd{first, 0, eWallSideLeft}));
        EXPECT_EQ(sketch.wall({1500, 0}, {1501, 0})->cotationRunEnd(eWallSideRight, 1),
                  (RunEnd{last, 1, eWallSideRight}));
    }
    // A round room of 360 pieces, each joint bent by 1 degree: the run comes back round
    // to the piece it started from and stops just before it.
    {
        Building building;
        Sketch sketch(building);
        std::vector<Vector2<float>> points;
        for (int i = 0; i < 360; ++i) points.push_back(towards({0, 0}, static_cast<float>(i), 20.0f));
        sketch.room(points);
        sketch.build();
        Wall* first = sketch.wall(points[0], points[1], 0.0f);
        Wall* before = sketch.wall(points[359], points[0], 0.0f);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(before, nullptr);
        const RunEnd end = first->cotationRunEnd(eWallSideRight, 1);
        EXPECT_EQ(end.wall, before);
        EXPECT_EQ(end.wall->controlPoint(end.end), first->controlPoint(0));
        for (Wall* piece : building.storey().walls())
            for (arch::EWallSide side : {eWallSideLeft, eWallSideRight})
                for (int e : {0, 1}) EXPECT_NE(piece->cotationRunEnd(side, e).wall, nullptr);
    }
}

} // namespace
