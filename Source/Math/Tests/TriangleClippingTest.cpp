#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Math/TriangleClipping.h"

namespace math {
namespace {

using V = Vector3<float>;
using Seg = Segment3<float>;

// The box from lo to hi as six planes (-x, +x, -y, +y, -z, +z), positive side outside.
ConvexVolume box(const V& lo, const V& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

double area(const std::vector<V>& triangles) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += 0.5 * (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).length();
    return sum;
}

const ConvexVolume kBox = box({0, -1, -1}, {2, 1, 1});
// One corner inside kBox, the two others beyond its +x plane only.
const std::vector<V> kOneCornerIn = {{1, 0, 0}, {3, -0.5f, 0}, {3, 0.5f, 0}};
// Where that triangle's edges cross x = 2.
const V kXl{2, -0.25f, 0};
const V kXm{2, 0.25f, 0};

TEST(clipTriangles, CutsKeepsAndProtects) {
    struct Case {
        const char* name;
        std::vector<V> triangle;
        std::vector<ConvexVolume> cutting;
        std::vector<ConvexVolume> protecting;
        std::vector<V> expected;
    };
    const std::vector<V> inside = {{0.5f, 0, 0}, {1.5f, -0.5f, 0}, {1.5f, 0.5f, 0}};
    const std::vector<V> touching = {{2, 0, 0}, {3, -0.5f, 0}, {3, 0.5f, 0}};
    const Case cases[] = {
        {"one corner inside a cutting box: the outer part as T1, T2",
         kOneCornerIn,
         {kBox},
         {},
         {kXl, {3, -0.5f, 0}, {3, 0.5f, 0}, kXl, {3, 0.5f, 0}, kXm}},
        {"two corners inside: the lone corner's part T0",
         {{3, 0, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}},
         {kBox},
         {},
         {{3, 0, 0}, kXl, kXm}},
        {"a corner on a plane, the others outside: not split", touching, {kBox}, {}, touching},
        {"inside a cutting box", inside, {kBox}, {}, {}},
        {"inside a cutting and a protecting box: unchanged", inside, {kBox}, {kBox}, inside},
        {"a protecting box keeps its part of what a plane-less cutting volume removes",
         kOneCornerIn,
         {{}},
         {kBox},
         {{1, 0, 0}, kXl, kXm}},
        {"a plane-less protecting volume keeps what reaches it", inside, {kBox}, {{}}, inside},
        {"a plane-less cutting volume removes what reaches it",
         inside,
         {{}},
         {box({5, 5, 5}, {6, 6, 6})},
         {}},
        {"no volumes: a copy", inside, {}, {}, inside},
        {"plane-less volumes only: a copy", inside, {{}}, {{}}, inside},
        {"outside every volume",
         touching,
         {box({5, 5, 5}, {6, 6, 6}), box({-6, -6, -6}, {-5, -5, -5})},
         {},
         touching},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<V> out = {{9, 9, 9}};
        clipTriangles(c.triangle, c.cutting, c.protecting, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(clipTriangles, CutEdgesLandInTheirVolumesAndPlanesLists) {
    // Stale lists from an earlier cut: too many volumes, too many planes, old segments.
    CutSegmentLists lists(3, std::vector<std::vector<Seg>>(8, {Seg{{7, 7, 7}, {8, 8, 8}}}));
    std::vector<V> out;
    clipTriangles(kOneCornerIn, {kBox}, {}, out, &lists);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 8u);
    for (std::size_t plane = 0; plane < lists[0].size(); ++plane) {
        SCOPED_TRACE(plane);
        // The dropped T0 met the +x plane along (X_l, X_m), in its own order.
        const std::vector<Seg> expected = plane == 1 ? std::vector<Seg>{{kXl, kXm}} : std::vector<Seg>{};
        EXPECT_EQ(lists[0][plane], expected);
    }

    // A protecting volume records the edges where what it keeps meets what is removed.
    clipTriangles(kOneCornerIn, {{}}, {kBox}, out, &lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0][1], (std::vector<Seg>{{kXm, kXl}}));
    EXPECT_TRUE(lists[1].empty());

    // A cut edge inside another cutting volume is removed from the lists.
    clipTriangles(kOneCornerIn, {kBox, box({1.5f, 0, -1}, {2.5f, 1, 1})}, {}, out, &lists);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[0][1].size(), 1u);
    EXPECT_EQ(lists[0][1][0].start, kXl);
    EXPECT_NEAR(lists[0][1][0].end.y, 0.0f, 1e-6f);
}

// A corner just beyond a plane, by less than the tolerance more than another corner,
// cannot be split off there. Such a triangle goes on whole to the side of its two other
// corners instead of being lost.
TEST(clipTriangles, ATriangleTooThinToSplitGoesOnWhole) {
    struct Case {
        const char* name;
        std::vector<V> triangle;
        std::vector<ConvexVolume> cutting;
        std::vector<ConvexVolume> protecting;
        double keptArea;
        float lowestKeptZ;
    };
    // A wall triangle (in y = 0) by an opening x 0..1, z 0..1: one corner 1.5e-5 beyond the
    // opening's side plane x = 1, one on it within the tolerance, one inside; it reaches
    // above the opening, so its part above z = 1 must stay.
    const V a{1.000015f, 0, 0.2f}, b{1.000008f, 0, 2}, c{0.5f, 0, 0.5f};
    const float toTop = 1.0f / 1.8f, toInside = 1.0f / 1.5f;
    const double above = 0.5 * ((a - b) * toTop).cross((c - b) * toInside).length();
    // A triangle mostly outside a protecting box, its lone inside corner nearly level
    // with another: all of it lies outside and is kept.
    const std::vector<V> grazing = {{1.999988f, -0.5f, 0}, {1.999995f, 0.5f, 0}, {3, 0, 0}};
    const Case cases[] = {
        {"wall beside a flush opening", {a, b, c}, {box({0, -1, 0}, {1, 1, 1})}, {}, above, 1.0f - 1e-5f},
        {"grazing a protecting box", grazing, {}, {kBox}, area(grazing), 0.0f},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<V> out;
        clipTriangles(t.triangle, t.cutting, t.protecting, out);
        EXPECT_NEAR(area(out), t.keptArea, 1e-6 * area(t.triangle));
        for (const V& p : out) EXPECT_GE(p.z, t.lowestKeptZ);
    }
}

TEST(clipTriangles, AnOutputThatIsTheInputIsCutFromACopy) {
    std::vector<V> positions = kOneCornerIn;
    clipTriangles(positions, {kBox}, {}, positions);
    EXPECT_EQ(positions, (std::vector<V>{kXl, {3, -0.5f, 0}, {3, 0.5f, 0}, kXl, {3, 0.5f, 0}, kXm}));
}

} // namespace
} // namespace math
