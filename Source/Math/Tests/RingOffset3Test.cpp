#include <gtest/gtest.h>

#include "Math/RingOffset3.h"

namespace math {
namespace {

using R3 = Ring3<float>;

void expectRingNear(const R3& actual, const R3& expected, float tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Vector3<float>::isEqual(actual[i], expected[i], tolerance))
            << i << ": " << actual[i].x << "," << actual[i].y << "," << actual[i].z;
}

R3 square(float x0, float y0, float x1, float y1, float z) {
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

TEST(offsetRing3, MovesEdgesInTheRingsPlane) {
    struct Case {
        const char* name;
        R3 ring;
        float w;
        R3 expected;
    };
    const Case cases[] = {
        {"square grown by a tenth of a millimetre", square(0, 0, 1, 1, 2), -0.0001f,
         square(-0.0001f, -0.0001f, 1.0001f, 1.0001f, 2)},
        {"square shrunk by 0.1", square(0, 0, 1, 1, 0), 0.1f, square(0.1f, 0.1f, 0.9f, 0.9f, 0)},
        // Clockwise seen from +z is counter-clockwise about its own normal (−z): it shrinks too.
        {"either orientation shrinks with a positive w",
         {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
         0.1f,
         {{0.1f, 0.1f, 0}, {0.1f, 0.9f, 0}, {0.9f, 0.9f, 0}, {0.9f, 0.1f, 0}}},
        // A pan sloping at 45° about x: the offset stays in its plane.
        {"sloped pan",
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 1}},
         0.1f,
         {{0.1f, 0.0707107f, 0.0707107f},
          {1.9f, 0.0707107f, 0.0707107f},
          {1.9f, 0.9292893f, 0.9292893f},
          {0.1f, 0.9292893f, 0.9292893f}}},
        {"near-duplicate point cleaned first",
         {{0, 0, 0}, {0.9995f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         -0.0001f,
         square(-0.0001f, -0.0001f, 1.0001f, 1.0001f, 0)},
        // The spike out to (3, 0.5) and back: its tip and the point after it go; (1, 0.5)
        // is left as a straight-through point, moved by both edge normals.
        {"spike removed",
         {{0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {3, 0.5f, 0}, {1, 0.5f, 0}, {1, 1, 0}, {0, 1, 0}},
         -0.0001f,
         {{-0.0001f, -0.0001f, 0},
          {1.0001f, -0.0001f, 0},
          {1.0002f, 0.5f, 0},
          {1.0001f, 1.0001f, 0},
          {-0.0001f, 1.0001f, 0}}},
        {"two points left after cleaning", {{0, 0, 0}, {1, 0, 0}, {1.0005f, 0, 0}}, -0.0001f, {}},
        {"empty ring stays empty", {}, 0.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R3 ring = c.ring;
        offsetRing3(ring, c.w);
        expectRingNear(ring, c.expected, 2e-6f);
    }
}

// The normal comes from the first fan triangle that is not flat: collinear first points
// must not leave the ring unmoved.
TEST(offsetRing3, SkipsFlatFanTrianglesForTheNormal) {
    R3 ring{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    offsetRing3(ring, -0.1f);
    expectRingNear(
        ring, {{-0.1f, -0.1f, 0}, {1, -0.2f, 0}, {2.1f, -0.1f, 0}, {2.1f, 2.1f, 0}, {-0.1f, 2.1f, 0}}, 2e-6f);
}

} // namespace
} // namespace math
