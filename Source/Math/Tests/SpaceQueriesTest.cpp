/*
 * Checks queries in space: a ray against a triangle, segments against a triangle wall, and the
 * distance from a point to one segment or to the nearest of several. The outputs start with marker
 * values, which shows both that a hit writes them and that a miss leaves them alone.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Math/SpaceQueries.h"

namespace math {
namespace {

using V = Vector3<float>;

TEST(rayTriangleIntersect, HitsOnlyBeyondTheOrigin) {
    const V pa{0, 0, 0}, pb{2, 0, 0}, pc{0, 2, 0};
    struct Case {
        const char* name;
        V origin;
        V direction;
        bool hit;
        float t;
    };
    // t counts lengths of the direction vector, not distance: from z = 3 with direction (0, 0, -2)
    // the face is reached at t = 1.5. The point (1.5, 1.5) misses because it lies beyond the
    // slanted side x + y = 2.
    const Case cases[] = {
        {"straight down onto the face", {0.5f, 0.5f, 3}, {0, 0, -2}, true, 1.5f},
        {"origin on the triangle (t = 0)", {0.5f, 0.5f, 0}, {0, 0, -1}, false, 0},
        {"just beyond the 0.001 margin", {0.5f, 0.5f, 0.002f}, {0, 0, -1}, true, 0.002f},
        {"pointing away", {0.5f, 0.5f, 1}, {0, 0, 1}, false, 0},
        {"beside the triangle", {1.5f, 1.5f, 1}, {0, 0, -1}, false, 0},
        {"parallel to the plane", {0.5f, 0.5f, 1}, {1, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float t = -7;
        EXPECT_EQ(rayTriangleIntersect(pa, pb, pc, c.origin, c.direction, t, 1e-6f), c.hit);
        if (c.hit)
            EXPECT_NEAR(t, c.t, 1e-6f);
        else
            EXPECT_EQ(t, -7); // untouched on a miss
    }
}

TEST(segmentsCrossTriangles, ReportsTheFirstCrossingStrictlyInsideASegment) {
    // One triangle in the plane x = 0, given as three points.
    const std::vector<V> wall{{0, -1, -1}, {0, 1, -1}, {0, 0, 2}};
    V hit{9, 9, 9};
    // Ending exactly on the wall (t = 1) is not a crossing.
    EXPECT_FALSE(segmentsCrossTriangles({{{-1, 0, 0}, {0, 0, 0}}}, wall, hit, 1e-6f));
    // Without a crossing the caller's point keeps its old value.
    EXPECT_EQ(hit, (V{9, 9, 9}));
    // The second segment crosses; the first misses.
    EXPECT_TRUE(
        segmentsCrossTriangles({{{-1, 5, 0}, {1, 5, 0}}, {{-1, 0, 0.5f}, {3, 0, 0.5f}}}, wall, hit, 1e-6f));
    // The second segment runs from x = -1 to 3 and meets the wall a quarter of the way along, at z
    // = 0.5.
    EXPECT_NEAR(hit.x, 0, 1e-6f);
    EXPECT_NEAR(hit.z, 0.5f, 1e-6f);
}

// Beyond either end the distance is measured to that end: (-3, 4, 0) is 5 from the origin. The
// output pointer may be omitted.
TEST(pointSegmentDistance, NearestPointOfTheSegment) {
    struct Case {
        const char* name;
        Segment3<float> segment;
        V point;
        float distance;
        V closest;
    };
    const Case cases[] = {
        {"before the start", {{0, 0, 0}, {2, 0, 0}}, {-3, 4, 0}, 5, {0, 0, 0}},
        {"beyond the end", {{0, 0, 0}, {2, 0, 0}}, {5, 0, 4}, 5, {2, 0, 0}},
        {"beside the middle", {{0, 0, 0}, {2, 0, 0}}, {1.5f, 0, 3}, 3, {1.5f, 0, 0}},
        {"zero-length segment", {{1, 1, 1}, {1, 1, 1}}, {1, 1, 3}, 2, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V closest{-9, -9, -9};
        EXPECT_FLOAT_EQ(pointSegmentDistance(c.segment, c.point, &closest), c.distance);
        EXPECT_EQ(closest, c.closest);
        EXPECT_FLOAT_EQ(pointSegmentDistance(c.segment, c.point), c.distance);
    }
}

TEST(minimumDistance, SmallestOverTheList) {
    // An empty list gives the largest finite float, so it never looks near. In the next check the
    // segments are 5 and 2 away.
    EXPECT_EQ(minimumDistance({}, {0, 0, 0}), 3.4028235e38f);
    EXPECT_FLOAT_EQ(minimumDistance({{{0, 0, 5}, {1, 0, 5}}, {{0, 2, 0}, {1, 2, 0}}}, {0.5f, 0, 0}), 2.0f);
}

} // namespace
} // namespace math
