/*
 * Checks that polygons with holes, groups of polygons and single rings in space are filled with
 * triangles correctly. How the tessellator places its diagonals is left open, so the tests look at
 * triangle counts, total area, winding and position instead of exact lists. The functions append
 * to their output; input without area succeeds and adds nothing, while non-finite coordinates make
 * the call fail, log one error and leave the output as it was. The random test feeds the results
 * of the polygon booleans into the triangulation.
 */
#include <algorithm>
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
    // The hole winds against the outer ring, so the windings cancel inside it and the area stays
    // unfilled.
    const Ring2<float> hole = reversed(rect(1, 1, 3, 3));
    std::vector<Triangle2<float>> triangles;
    ASSERT_TRUE(triangulatePolygons(polygon(rect(0, 0, 4, 4), {hole}), triangles));
    // A polygon with 8 corners and one hole splits into 8 + 2 * 1 - 2 = 8 triangles.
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
    // A polygon whose rings are all empty is a success that adds nothing, not an error.
    EXPECT_TRUE(triangulatePolygons(polygon({}, {{}, {}}), triangles));
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_TRUE(triangulatePolygons(polygon(rect(0, 0, 1, 1)), triangles));
    // The triangle already there plus two for the unit square.
    EXPECT_EQ(triangles.size(), 3u);
    EXPECT_EQ(triangles[0], (Triangle2<float>{{9, 9}, {10, 9}, {9, 10}}));
}

TEST(triangulatePolygons, SelfCrossingRingKeepsThePositiveLobe) {
    // A bow tie: the tessellator makes a vertex where the edges cross, and under the
    // positive winding rule only one lobe is filled.
    std::vector<Triangle2<float>> triangles;
    ASSERT_TRUE(triangulatePolygons(polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), triangles));
    // The edges cross at (1, 1). The lobe (0, 0), (1, 1), (0, 2) is counterclockwise with base 2
    // and height 1, so its area is 1; the other lobe winds the opposite way and stays empty.
    EXPECT_NEAR(area(triangles), 1.0, 1e-5);
}

TEST(triangulatePolygons, NonFiniteCoordinatesAreRefused) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float v : values) {
        std::vector<Triangle2<float>> triangles;
        platform::ScopedLogCapture capture;
        // Only the hole has a bad coordinate, yet the valid outer ring must not be triangulated
        // either: a polygon is refused as a whole.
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
    // Two triangles per square: indices 0 and 1 must lie in the square at x 0..1, indices 2 and 3
    // in the one at x 5..6.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(triangles[i].centroid().x < 2, i < 2) << i;
}

// Triangulating random polygons, and the overlays of random pairs (which have holes and
// several pieces), must cover exactly their area.
TEST(triangulatePolygons, RandomPolygonsKeepTheirArea) {
    // The fixed seed repeats the same sequence of shapes, so the traced index identifies a failing
    // one.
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
        // Three kinds of input: a plain ring, a ring minus another, which may fall into pieces,
        // and a 12 by 12 square minus a ring, joined with a star placed at (10, 10).
        for (const MultiPolygon<>& shape : {MultiPolygon<>{polygon(a)}, pieces, withIsland}) {
            std::vector<Triangle2<float>> triangles;
            ASSERT_TRUE(triangulateMultiPolygon(shape, triangles));
            // The tolerance grows with the shape: an area of 100 may be off by 0.01.
            EXPECT_NEAR(area(triangles), area(shape), 1e-4 * area(shape));
        }
    }
}

// One ring in space, as the caps of cut holes are: either orientation fills it, the
// triangles wind as the ring does and stay in its plane.
TEST(triangulateRing3, FillsRingsOfEitherOrientationInAnyPlane) {
    using V = Vector3<float>;
    // A simple ring of n corners gives n - 2 triangles: 2 for the square and 4 for the
    // six-cornered L, whose area is 2 + 1 = 3.
    struct Case {
        const char* name;
        std::vector<V> ring;
        std::size_t triangles;
        double area;
    };
    const std::vector<V> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<V> ell = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // The L stood up in the plane y = 2.
    std::vector<V> upright;
    // Moving y into z turns the L's normal from +z to -y, so a fill that assumes a horizontal ring
    // would fail here.
    for (const V& p : ell) upright.push_back({p.x, 2, p.y});
    // Takes the ring by value, so the rings above stay as they are for the other cases.
    auto flipped = [](std::vector<V> r) {
        std::reverse(r.begin(), r.end());
        return r;
    };
    const Case cases[] = {
        {"square", square, 2, 1.0},
        {"clockwise square", flipped(square), 2, 1.0},
        {"L-shaped ring", ell, 4, 3.0},
        {"clockwise L-shaped ring", flipped(ell), 4, 3.0},
        {"L-shaped ring in a vertical plane", upright, 4, 3.0},
        {"clockwise L-shaped ring in a vertical plane", flipped(upright), 4, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ring's own normal from its signed area (Newell's method).
        V ringNormal;
        // The sum is a vector along the normal, twice the area long: (0, 0, 2) for the unit square
        // and (0, 0, -2) for its clockwise copy. The direction therefore carries the winding.
        for (std::size_t i = 0; i < c.ring.size(); ++i)
            ringNormal += c.ring[i].cross(c.ring[(i + 1) % c.ring.size()]);
        ringNormal = ringNormal.normalized();

        // A vertex is already in the output to show that triangles are appended, which is why the
        // loop below starts at index 1.
        std::vector<V> out = {{9, 9, 9}};
        ASSERT_TRUE(triangulateRing3(c.ring, out));
        ASSERT_EQ(out.size(), 1 + 3 * c.triangles);
        EXPECT_EQ(out[0], (V{9, 9, 9}));
        double sum = 0;
        for (std::size_t i = 1; i < out.size(); i += 3) {
            const V n = (out[i + 1] - out[i]).cross(out[i + 2] - out[i]);
            sum += 0.5 * n.length();
            // The tessellator may emit a triangle of three collinear corners (the L's
            // diagonal); it has no winding.
            if (n.length() > 1e-6f) {
                // The dot product must be +1; a triangle in the right plane but wound against the
                // ring would give -1.
                EXPECT_NEAR(n.normalized().dot(ringNormal), 1.0f, 1e-5f) << "triangle " << i / 3;
            }
            // ringNormal has length 1, so this is the corner's distance from the plane through the
            // ring's first corner.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR((out[i + k] - c.ring[0]).dot(ringNormal), 0.0f, 1e-6f);
        }
        EXPECT_NEAR(sum, c.area, 1e-5);
    }
}

TEST(triangulateRing3, DegenerateAndNonFiniteRings) {
    using V = Vector3<float>;
    const std::vector<V> before = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}};
    std::vector<V> out = before;
    // Two points enclose nothing: the call succeeds and the output keeps its three vertices.
    EXPECT_TRUE(triangulateRing3({{0, 0, 0}, {1, 0, 0}}, out));
    EXPECT_EQ(out, before);
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        platform::ScopedLogCapture capture;
        // One bad z value is enough to refuse the ring, and no partial triangles may be left in
        // the output.
        EXPECT_FALSE(triangulateRing3({{0, 0, 0}, {1, 0, v}, {1, 1, 0}, {0, 1, 0}}, out));
        EXPECT_EQ(out, before);
        EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
    }
}

} // namespace
} // namespace math
