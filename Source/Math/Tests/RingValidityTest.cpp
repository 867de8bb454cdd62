/*
 * Checks the tests that tell usable rings from bad ones: edges that cross or touch, outlines with
 * almost no area, and the winding direction.
 */
#include <gtest/gtest.h>

#include "Math/RingValidity.h"
#include "Math/Tests/GeometryTestSupport.h"

namespace math {
namespace {

using testing::rect;
using testing::reversed;

// Collinear neighbours are judged by direction: going straight on is fine, while (2, 0) to (1, 0)
// runs back over the edge before it. Rings too short to have edges that meet are not degenerated.
TEST(isDegenerated, FindsCrossingAndTouchingEdges) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        bool degenerated;
    };
    const Case cases[] = {
        {"clean square", rect(0, 0, 1, 1), false},
        {"clean clockwise square", reversed(rect(0, 0, 1, 1)), false},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
        {"straight-through point", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, false},
        {"bow tie: edges cross", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
        // The fifth point sits on the first edge, away from both its ends.
        {"point on an edge", {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {1, 0}, {0, 1}}, true},
        {"edge folding back over the previous one", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, true},
        {"fewer than two points", {{1, 1}}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDegenerated(c.ring, 0.001f), c.degenerated);
    }
}

// The sign of the area is ignored. An area of 0.1 still counts as aligned and 0.11 no longer does.
TEST(isAligned, NearlyNoAreaEitherWay) {
    EXPECT_TRUE(isAligned(rect(0, 0, 1, 0.1f)));
    EXPECT_TRUE(isAligned(reversed(rect(0, 0, 1, 0.1f))));
    EXPECT_TRUE(isAligned({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(isAligned(rect(0, 0, 1, 0.11f)));
    EXPECT_FALSE(isAligned(reversed(rect(0, 0, 1, 0.11f))));
}

// A ring without area is not clockwise, so a false result does not prove it counter-clockwise.
TEST(isClockWise, NegativeAreaOnly) {
    EXPECT_TRUE(isClockWise(reversed(rect(0, 0, 1, 1))));
    EXPECT_FALSE(isClockWise(rect(0, 0, 1, 1)));
    EXPECT_FALSE(isClockWise({{0, 0}, {1, 0}, {2, 0}}));
}

} // namespace
} // namespace math
