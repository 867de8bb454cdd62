#include <array>
#include <random>

#include <gtest/gtest.h>

#include "Math/TriangleOverlap.h"

namespace math {
namespace {

using V = Vector3<double>;
using Triangle = std::array<V, 3>;

int overlap(const Triangle& a, const Triangle& b) {
    return triTriOverlapTest3d(a[0], a[1], a[2], b[0], b[1], b[2]);
}

TEST(triTriOverlapTest3d, NamedCases) {
    struct Case {
        const char* name;
        Triangle a;
        Triangle b;
        int expected;
    };
    const Case cases[] = {
        {"sharing one vertex", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}}, 1},
        {"parallel planes 1e-9 apart",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
         {{{0, 0, 1e-9}, {1, 0, 1e-9}, {0, 1, 1e-9}}},
         0},
        {"coplanar, sharing only an edge",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
         {{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
         1},
        {"coplanar, apart", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}}}, 0},
        {"coplanar, one inside the other",
         {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
         {{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}}},
         1},
        {"copy with vertices in another order",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
         {{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}},
         1},
        {"piercing", {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}}, {{{0.5, 0.5, -1}, {0.5, 0.5, 1}, {3, 3, 0.5}}}, 1},
        {"crossing the plane beside the triangle",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
         {{{2, 2, -1}, {2, 2, 1}, {3, 2, 0}}},
         0},
        {"vertex touching the face",
         {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}},
         {{{0.5, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 1}}},
         1},
        {"edge touching an edge",
         {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}},
         {{{1, -1, 0}, {1, 1, 0}, {1, 0, 1}}},
         1},
        // Coplanar pairs whose normal is largest along x and along y take the other projections.
        {"coplanar in x = 5, overlapping",
         {{{5, 0, 0}, {5, 2, 0}, {5, 0, 2}}},
         {{{5, 1, 1}, {5, -1, 1}, {5, 1, -1}}},
         1},
        {"coplanar in x = 5, apart",
         {{{5, 0, 0}, {5, 1, 0}, {5, 0, 1}}},
         {{{5, 2, 2}, {5, 3, 2}, {5, 2, 3}}},
         0},
        {"coplanar in y = -2, overlapping",
         {{{0, -2, 0}, {2, -2, 0}, {0, -2, 2}}},
         {{{1, -2, 1}, {-1, -2, 1}, {1, -2, -1}}},
         1},
        {"coplanar in y = -2, apart",
         {{{0, -2, 0}, {1, -2, 0}, {0, -2, 1}}},
         {{{2, -2, 2}, {3, -2, 2}, {2, -2, 3}}},
         0},
        // Float coordinates on a tilted plane: the second triangle lies in the first one's
        // plane up to rounding, 2 m away.
        {"nearly coplanar, far apart",
         {{{0, 0, 0}, {0.1f, 0, 0.05f}, {0, 0.1f, 0.02f}}},
         {{{2, 0, 1}, {2.1f, 0, 1.05f}, {2, 0.1f, 1.02f}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlap(c.a, c.b), c.expected);
        EXPECT_EQ(overlap(c.b, c.a), c.expected);
        // Neither the order within a triangle nor its winding may change the answer.
        EXPECT_EQ(overlap({c.a[1], c.a[2], c.a[0]}, {c.b[0], c.b[2], c.b[1]}), c.expected);
        EXPECT_EQ(overlap({c.a[2], c.a[1], c.a[0]}, {c.b[2], c.b[0], c.b[1]}), c.expected);
    }
}

// Reference answer by separating axes: two triangles (closed convex sets) are disjoint
// exactly when their projections onto one of these axes are strictly apart. With small
// integer coordinates every product is exact in double.
bool separatedReference(const Triangle& a, const Triangle& b) {
    std::vector<V> axes;
    const V na = (a[1] - a[0]).cross(a[2] - a[0]);
    const V nb = (b[1] - b[0]).cross(b[2] - b[0]);
    axes.push_back(na);
    axes.push_back(nb);
    for (int i = 0; i < 3; ++i) {
        const V ea = a[(i + 1) % 3] - a[i];
        const V eb = b[(i + 1) % 3] - b[i];
        axes.push_back(na.cross(ea));
        axes.push_back(nb.cross(eb));
        for (int j = 0; j < 3; ++j) axes.push_back(ea.cross(b[(j + 1) % 3] - b[j]));
    }
    for (const V& axis : axes) {
        if (axis == V{}) continue;
        double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
        for (const V& p : a) minA = std::min(minA, p.dot(axis)), maxA = std::max(maxA, p.dot(axis));
        for (const V& p : b) minB = std::min(minB, p.dot(axis)), maxB = std::max(maxB, p.dot(axis));
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

Triangle randomTriangle(std::mt19937& rng, bool flat, int flatAxis) {
    std::uniform_int_distribution<int> coordinate(-3, 3);
    for (;;) {
        Triangle t;
        for (V& p : t) {
            p = {double(coordinate(rng)), double(coordinate(rng)), double(coordinate(rng))};
            if (flat) (flatAxis == 0 ? p.x : flatAxis == 1 ? p.y : p.z) = 1;
        }
        if ((t[1] - t[0]).cross(t[2] - t[0]) != V{}) return t; // not degenerate
    }
}

// Random pairs on a small integer grid hit touching vertices, shared edges and coplanar
// contact often; every answer must match the separating-axis reference.
TEST(triTriOverlapTest3d, AgreesWithSeparatingAxes) {
    std::mt19937 rng(99);
    int overlaps = 0;
    for (int i = 0; i < 30000; ++i) {
        const bool flat = i % 3 == 0; // a third of the pairs coplanar, in each axis plane
        const int axis = (i / 3) % 3;
        const Triangle a = randomTriangle(rng, flat, axis);
        const Triangle b = randomTriangle(rng, flat, axis);
        const int expected = separatedReference(a, b) ? 0 : 1;
        ASSERT_EQ(overlap(a, b), expected) << "pair " << i;
        overlaps += expected;
    }
    EXPECT_GT(overlaps, 5000);
    EXPECT_LT(overlaps, 25000);
}

TEST(meshesIntersect, StopsAtTheFirstOverlappingPair) {
    const std::vector<Vector3<float>> floor{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<Vector3<float>> above{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    const std::vector<Vector3<float>> standing{{9, 9, 9},  {9, 9, 8}, {9, 8, 8},
                                               {2, 2, -1}, {3, 2, 1}, {2, 3, 1}};
    EXPECT_FALSE(meshesIntersect(floor, above));
    EXPECT_TRUE(meshesIntersect(floor, standing));
    EXPECT_FALSE(meshesIntersect(floor, {}));
    EXPECT_FALSE(meshesIntersect({}, standing));
}

} // namespace
} // namespace math
