#include <limits>

#include <gtest/gtest.h>

#include "Math/PolygonBooleans.h"
#include "Math/Tests/GeometryTestSupport.h"
#include "Math/Triangulation.h"
#include "Platform/LogCapture.h"

namespace math {
namespace {

using testing::area;
using testing::polygon;
using testing::rect;
using testing::reversed;

TEST(triangulatePolygons, SquareWithSquareHole) {
    const Ring2<float> hole = reversed(rect(1, 1, 3, 3));
    std::vector<Triangle2<float>> triangles;
    ASSERT_TRUE(triangulatePolygons(polygon(rect(0, 0, 4, 4), {hole}), triangles));
    EXPECT_EQ(triangles.size(), 8u);
    EXPECT_NEAR(area(triangles), 16.0 - 4.0, 1e-5);
    for (const Triangle2<float>& t : triangles) {
        const Vector2<float> c = t.centroid();
        EXPECT_FALSE(c.x > 1 && c.x < 3 && c.y > 1 && c.y < 3)
            << "triangle inside the hole at " << c.x << "," << c.y;
    }
}

TEST(triangulatePolygons, AppendsAndSkipsEmptyPolygons) {
    std::vector<Triangle2<float>> triangles{{{9, 9}, {10, 9}, {9, 10}}};
    EXPECT_TRUE(triangulatePolygons(polygon({}, {{}, {}}), triangles));
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_TRUE(triangulatePolygons(polygon(rect(0, 0, 1, 1)), triangles));
    EXPECT_EQ(triangles.size(), 3u);
    EXPECT_EQ(triangles[0], (Triangle2<float>{{9, 9}, {10, 9}, {9, 10}}));
}

TEST(triangulatePolygons, SelfCrossingRingKeepsThePositiveLobe) {
    // A bow tie: the tessellator makes a vertex where the edges cross, and under the
    // positive winding rule only one lobe is filled.
    std::vector<Triangle2<float>> triangles;
    ASSERT_TRUE(triangulatePolygons(polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), triangles));
    EXPECT_NEAR(area(triangles), 1.0, 1e-5);
}

TEST(triangulatePolygons, NonFiniteCoordinatesAreRefused) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float v : values) {
        std::vector<Triangle2<float>> triangles;
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(triangulatePolygons(polygon(rect(0, 0, 4, 4), {{{1, 1}, {1, v}, {2, 2}}}), triangles));
        EXPECT_TRUE(triangles.empty());
        EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
    }
}

TEST(triangulateMultiPolygon, KeepsThePolygonOrder) {
    const MultiPolygon<> squares{polygon(rect(0, 0, 1, 1)), polygon(rect(5, 0, 6, 1))};
    std::vector<Triangle2<float>> triangles;
    ASSERT_TRUE(triangulateMultiPolygon(squares, triangles));
    ASSERT_EQ(triangles.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(triangles[i].centroid().x < 2, i < 2) << i;
}

// Triangulating random polygons, and the overlays of random pairs (which have holes and
// several pieces), must cover exactly their area.
TEST(triangulatePolygons, RandomPolygonsKeepTheirArea) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-2.5f, 2.5f);
    std::uniform_int_distribution<int> points(5, 16);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        const Ring2<float> a = testing::randomStarRing(rng, 0, 0, points(rng));
        const Ring2<float> b = testing::randomStarRing(rng, offset(rng), offset(rng), points(rng));
        MultiPolygon<> pieces, holed, withIsland;
        ASSERT_TRUE(difference(polygon(a), MultiPolygon<>{polygon(b)}, pieces));
        ASSERT_TRUE(difference(polygon(rect(-6, -6, 6, 6)), MultiPolygon<>{polygon(b)}, holed));
        ASSERT_TRUE(union_(holed, polygon(testing::randomStarRing(rng, 10, 10, 6)), withIsland));
        for (const MultiPolygon<>& shape : {MultiPolygon<>{polygon(a)}, pieces, withIsland}) {
            std::vector<Triangle2<float>> triangles;
            ASSERT_TRUE(triangulateMultiPolygon(shape, triangles));
            EXPECT_NEAR(area(triangles), area(shape), 1e-4 * area(shape));
        }
    }
}

} // namespace
} // namespace math
