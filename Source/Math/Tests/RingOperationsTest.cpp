/*
 * Checks the plane and space ring operations against small shapes whose results can be worked out
 * by hand. The offset, transform and translate functions change their argument in place, so each
 * check builds its own copy and then reads it back. Results that involve rounding are compared
 * within 1e-6, while those made of small whole numbers are compared exactly.
 */
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "Math/RingOperations.h"
#include "Math/Tests/GeometryTestSupport.h"
#include "Platform/LogCapture.h"

namespace math {
namespace {

using testing::polygon;
using testing::rect;

// Compares index by index, so the same outline starting at another corner fails. The size check
// comes first because the loop indexes `expected` by the size of `actual`.
void expectRingNear(const Ring2<float>& actual, const Ring2<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Vector2<float>::isEqual(actual[i], expected[i], 1e-6f))
            << i << ": " << actual[i].x << "," << actual[i].y;
}

TEST(offsetRing, MovesEdgesAlongTheirNormals) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        float d;
        Ring2<float> expected;
    };
    // A positive d moves an edge to its left, which is inward on a counter-clockwise ring. The
    // straight-through point (1, 0) has the normal (0, 1) twice, so d = -0.1 takes it to (1,
    // -0.2).
    const Case cases[] = {
        {"unit square grown by 0.1", rect(0, 0, 1, 1), -0.1f, rect(-0.1f, -0.1f, 1.1f, 1.1f)},
        {"positive distance shrinks a counter-clockwise ring", rect(0, 0, 2, 2), 0.5f,
         rect(0.5f, 0.5f, 1.5f, 1.5f)},
        // The straight-through point moves by 2d, not d: the normals are added.
        {"straight-through point",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}},
         -0.1f,
         {{-0.1f, -0.1f}, {1, -0.2f}, {2.1f, -0.1f}, {2.1f, 2.1f}, {-0.1f, 2.1f}}},
        {"near-duplicate point cleaned first",
         {{0, 0}, {0.9995f, 0}, {1, 0}, {1, 1}, {0, 1}},
         -0.1f,
         {{-0.1f, -0.1f}, {1.1f, -0.1f}, {1.1f, 1.1f}, {-0.1f, 1.1f}}},
        {"ring smaller than the tolerance is emptied", rect(0, 0, 0.05f, 0.05f), -0.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring2<float> ring = c.ring;
        offsetRing(ring, c.d);
        expectRingNear(ring, c.expected);
    }
}

// The hull cuts the notch off along (2, 1) to (1, 2): 4 - 0.5 = 3.5. The stale point (9, 9) must
// be gone, and five points mean the first is not repeated.
TEST(convexHull, CounterClockwiseOpenHull) {
    const Ring2<float> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Ring2<float> hull{{9, 9}};
    ASSERT_TRUE(convexHull(l, hull));
    EXPECT_EQ(hull.size(), 5u);
    EXPECT_FLOAT_EQ(hull.signedArea(), 3.5f);
    EXPECT_EQ(std::find(hull.begin(), hull.end(), Vector2<float>{1, 1}), hull.end());

    // Empty input succeeds but leaves the output as it was, so a true result does not mean the
    // hull was written.
    const Ring2<float> before{{9, 9}};
    hull = before;
    EXPECT_TRUE(convexHull({}, hull));
    EXPECT_EQ(hull, before);
}

TEST(translateOuterRings, LeavesHolesInPlace) {
    const Ring2<float> hole{{1, 1}, {1, 2}, {2, 2}};
    MultiPolygon<> m{polygon(rect(0, 0, 4, 4), {hole})};
    translateOuterRings(m, {10, 0});
    EXPECT_EQ(m[0].outer, rect(10, 0, 14, 4));
    EXPECT_EQ(m[0].inners[0], hole);
}

TEST(RingTransforms, PlaneAndSpace) {
    // Scale, then rotate (a quarter turn), then move.
    Ring2<float> ring{{1, 0}, {0, 2}};
    // Traced: (1, 0) scales to (2, 0), turns to (0, 2) and moves to (10, 22). The rotation is
    // given as sine, then cosine.
    ring.transform({{10, 20}, Rotation2D<float>{1, 0}, {2, 3}});
    expectRingNear(ring, {{10, 22}, {4, 20}});

    const Transform3<float> t{{0, 0, 5},
                              Quaternion<float>::fromAxisAngle({0, 0, 1}, std::numbers::pi_v<float>)};
    std::vector<Segment3<float>> segments{{{1, 0, 0}, {0, 1, 1}}};
    transformSegments3(segments, t);
    EXPECT_TRUE(Vector3<float>::isEqual(segments[0].start, {-1, 0, 5}, 1e-6f));
    EXPECT_TRUE(Vector3<float>::isEqual(segments[0].end, {0, -1, 6}, 1e-6f));

    // Moved to (1, 0, 1), half-turned to (-1, 0, 1), then raised by 5 to z = 6.
    std::vector<Ring3<float>> rings{{{0, 0, 0}, {1, 0, 0}}};
    translateRings3(rings, {0, 0, 1});
    transformRings3(rings, t);
    EXPECT_TRUE(Vector3<float>::isEqual(rings[0][1], {-1, 0, 6}, 1e-6f));

    std::vector<Segment2<float>> flat{{{0, 0}, {1, 1}}};
    translateSegments(flat, {2, 3});
    EXPECT_EQ(flat[0], (Segment2<float>{{2, 3}, {3, 4}}));
}

} // namespace
} // namespace math
