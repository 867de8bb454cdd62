/*
 * Checks the polygon overlay wrappers union_, intersection and difference, for areas and for lines
 * cut by areas. Each wrapper returns whether the overlay succeeded and delivers its result through
 * the last argument. Small hand-made squares fix the results, the ring orientation and the
 * handling of empty input, and a ring with an infinite coordinate exercises failure. Random
 * star-shaped rings then test the operations against each other through their areas.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Math/PolygonBooleans.h"
#include "Math/PolygonPredicates.h"
#include "Math/Tests/GeometryTestSupport.h"
#include "Platform/LogCapture.h"

namespace math {
namespace {

using testing::area;
using testing::polygon;
using testing::rect;

TEST(PolygonBooleans, UnionDifferenceIntersection) {
    MultiPolygon<> joined;
    // The squares share the edge x = 1, and the union dissolves it into a single polygon of area
    // 2.
    ASSERT_TRUE(union_(polygon(rect(0, 0, 1, 1)), polygon(rect(1, 0, 2, 1)), joined));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NEAR(area(joined), 2.0, 1e-6);
    EXPECT_GT(joined[0].outer.signedArea(), 0.0f); // counter-clockwise, as registered

    // Cutting a square out of the middle leaves a hole, clockwise.
    MultiPolygon<> cut;
    // 16 for the large square less 1 for the hole gives 15. The size checks use ASSERT because the
    // lines after them index into the result.
    ASSERT_TRUE(difference(polygon(rect(0, 0, 4, 4)), MultiPolygon<>{polygon(rect(1, 1, 2, 2))}, cut));
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut[0].inners.size(), 1u);
    EXPECT_LT(cut[0].inners[0].signedArea(), 0.0f);
    EXPECT_NEAR(area(cut), 15.0, 1e-5);

    MultiPolygon<> common;
    ASSERT_TRUE(intersection(MultiPolygon<>{polygon(rect(0, 0, 2, 2))}, rect(1, 1, 3, 3), common));
    EXPECT_NEAR(area(common), 1.0, 1e-6);

    MultiPolygon<> none;
    // An empty operand is a valid question with an empty answer, so the call returns true; false
    // is kept for a failed overlay.
    EXPECT_TRUE(intersection(MultiPolygon<>{polygon(rect(0, 0, 2, 2))}, {}, none));
    EXPECT_TRUE(intersection(MultiPolygon<>{}, rect(0, 0, 2, 2), none));
    EXPECT_TRUE(none.empty());
}

TEST(PolygonBooleans, BoostFailureLeavesTheOutputAsPassed) {
    const MultiPolygon<> square{polygon(rect(0, 0, 1, 1))};
    const Ring2<float> huge{{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}, {0, 1}};
    // The output starts with a square unrelated to the inputs, so clearing it or leaving a partial
    // result would both be noticed.
    const MultiPolygon<> before{polygon(rect(7, 7, 8, 8))};
    MultiPolygon<> out = before;
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(union_(square, huge, out));
    EXPECT_FALSE(intersection(square, huge, out));
    EXPECT_FALSE(difference(square, MultiPolygon<>{polygon(huge)}, out));
    EXPECT_EQ(out, before);
    // One warning for each of the three failed calls.
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 3u);
}

TEST(PolygonBooleans, LineDifferenceCutsEachLineSeparately) {
    const MultiPolygon<> areas{polygon(rect(1, -1, 2, 1))};
    struct Case {
        const char* name;
        MultiLineString2<float> lines;
        MultiLineString2<float> expected;
    };
    // The area spans x from 1 to 2, so the line from x = 0 to 3 loses its middle third and keeps
    // 0..1 and 2..3. Results are compared exactly, including the order of the pieces and the
    // direction of their points.
    const Case cases[] = {
        {"line outside comes back whole", {{{0, 5}, {3, 5}}}, {{{0, 5}, {3, 5}}}},
        {"line crossing the area comes back in two pieces",
         {{{0, 0}, {3, 0}}},
         {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        {"line inside yields nothing", {{{1.2f, 0}, {1.8f, 0}}}, {}},
        {"two lines are never joined",
         {{{0, 5}, {3, 5}}, {{3, 6}, {0, 6}}},
         {{{0, 5}, {3, 5}}, {{3, 6}, {0, 6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiLineString2<float> out;
        ASSERT_TRUE(difference(c.lines, areas, out));
        EXPECT_EQ(out, c.expected);
    }
}

// For random simple polygons the overlay areas must agree with one another:
// |A ∪ B| = |A| + |B| − |A ∩ B| and |A − B| = |A| − |A ∩ B|.
TEST(PolygonBooleans, RandomPolygonsKeepInclusionExclusion) {
    // The fixed seed repeats the same sequence on each run, so a failing index can be reproduced
    // with the same library.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> offset(-3.0f, 3.0f);
    std::uniform_int_distribution<int> points(5, 14);
    int overlapping = 0;
    for (int i = 0; i < 200; ++i) {
        const Ring2<float> a = testing::randomStarRing(rng, 0, 0, points(rng));
        const Ring2<float> b = testing::randomStarRing(rng, offset(rng), offset(rng), points(rng));
        // The overlays need valid input, and a valid outer ring is counter-clockwise, which lets
        // signedArea stand for the plain area below.
        ASSERT_TRUE(isValid(a));
        ASSERT_TRUE(isValid(b));
        const double areaA = a.signedArea();
        const double areaB = b.signedArea();
        MultiPolygon<> both, common, rest;
        ASSERT_TRUE(union_(polygon(a), polygon(b), both));
        ASSERT_TRUE(intersection(MultiPolygon<>{polygon(a)}, b, common));
        ASSERT_TRUE(difference(polygon(a), MultiPolygon<>{polygon(b)}, rest));
        // The tolerance grows with the input: areas of 10 and 10 allow an error of 0.002.
        const double tolerance = 1e-4 * (areaA + areaB);
        SCOPED_TRACE(i);
        EXPECT_NEAR(area(both), areaA + areaB - area(common), tolerance);
        EXPECT_NEAR(area(rest), areaA - area(common), tolerance);
        if (area(common) > 0) ++overlapping;
    }
    EXPECT_GT(overlapping, 50); // the cases exercise real overlaps, not only disjoint pairs
}

} // namespace
} // namespace math
