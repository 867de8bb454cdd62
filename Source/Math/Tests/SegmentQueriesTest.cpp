/*
 * Checks the distance from a point to a plane segment, together with the closest point and its
 * parameter along the segment.
 */
#include <gtest/gtest.h>

#include "Math/SegmentQueries.h"

namespace math {
namespace {

TEST(closestPointOnSegment, ProjectsAndClampsToTheEnds) {
    struct Case {
        const char* name;
        Segment2<float> segment;
        Vector2<float> point;
        float distance;
        Vector2<float> closest;
        float parameter;
    };
    // Slanted case: the projection gives 4 / 8 = 0.5, hence (1, 1). Before the start, -3 / 4 is
    // clamped to 0. A segment of zero length reports parameter 0.
    const Case cases[] = {
        {"beside the middle", {{0, 0}, {4, 0}}, {1, 2}, 2.0f, {1, 0}, 0.25f},
        {"before the start", {{0, 0}, {4, 0}}, {-3, 4}, 5.0f, {0, 0}, 0.0f},
        {"past the end", {{0, 0}, {4, 0}}, {7, -4}, 5.0f, {4, 0}, 1.0f},
        {"slanted", {{0, 0}, {2, 2}}, {2, 0}, 1.4142135f, {1, 1}, 0.5f},
        {"zero length", {{1, 1}, {1, 1}}, {4, 5}, 5.0f, {1, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -9, so an output left unwritten fails.
        Vector2<float> closest{-9, -9};
        float parameter = -9.0f;
        EXPECT_FLOAT_EQ(closestPointOnSegment(c.segment, c.point, &closest, &parameter), c.distance);
        EXPECT_FLOAT_EQ(closest.x, c.closest.x);
        EXPECT_FLOAT_EQ(closest.y, c.closest.y);
        EXPECT_FLOAT_EQ(parameter, c.parameter);
        EXPECT_FLOAT_EQ(closestPointOnSegment(c.segment, c.point), c.distance) << "without outputs";
    }
}

} // namespace
} // namespace math
