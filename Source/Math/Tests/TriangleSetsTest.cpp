/*
 * Runs the triangle set functions on small hand-made shapes and checks what they leave in their
 * in-place or output arguments. Lists are compared exactly where the order of pieces and their
 * starting corners matters; elsewhere the checks use area, winding or matching corners, so another
 * valid order would also pass. Duplicate removal is also measured against a slow pairwise pass on
 * random input. The outline cases that cannot close capture the log as well, because that failure
 * has to leave the output alone and give a warning.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "Math/Tests/GeometryTestSupport.h"
#include "Math/TriangleSets.h"
#include "Platform/LogCapture.h"

namespace math {
namespace {

using testing::polygon;
using testing::rect;
using testing::reversed;
using Tri = Triangle2<float>;

// The function edits the list in place. The expected lists fix its order: after a split, the first
// piece takes the old triangle's slot and the second goes to the end of the list.
TEST(splitTJunctions, SplitsAtPolygonVerticesOnEdges) {
    struct Case {
        const char* name;
        std::vector<Tri> triangles;
        Polygon<> polygon;
        std::vector<Tri> expected;
    };
    // The edges of t lie on y = 0, x + y = 2 and x = 0, so (1, 0), (1, 1) and (0, 1) are their
    // midpoints. The filler vertices around (5, 5) touch no edge, which leaves one splitting
    // vertex per ring.
    const Tri t{{0, 0}, {2, 0}, {0, 2}};
    const Case cases[] = {
        {"vertex on the first edge",
         {t},
         polygon({{1, 0}, {5, 5}, {6, 5}}),
         {{{0, 0}, {1, 0}, {0, 2}}, {{1, 0}, {2, 0}, {0, 2}}}},
        {"vertex on the second edge",
         {t},
         polygon({{1, 1}, {5, 5}, {6, 5}}),
         {{{0, 0}, {2, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 2}}}},
        {"vertex on the third edge",
         {t},
         polygon({{0, 1}, {5, 5}, {6, 5}}),
         {{{0, 0}, {2, 0}, {0, 1}}, {{2, 0}, {0, 2}, {0, 1}}}},
        {"vertex within 1e-5 of a corner", {t}, polygon({{2.000005f, 0}, {5, 5}, {6, 5}}), {t}},
        {"vertex off the edges", {t}, polygon({{0.5f, 0.5f}, {5, 5}, {6, 5}}), {t}},
        // The hole's vertex splits the first edge; the outer ring's vertex then splits the
        // smaller triangle that results, and the appended piece is not touched by it.
        {"hole vertex, then outer vertex in the smaller piece",
         {t},
         polygon({{0.5f, 0}, {5, 5}, {6, 5}}, {{{1, 0}, {5, 6}, {6, 6}}}),
         {{{0, 0}, {0.5f, 0}, {0, 2}}, {{1, 0}, {2, 0}, {0, 2}}, {{0.5f, 0}, {1, 0}, {0, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Work on a copy, as the table is const and the split rewrites its argument.
        std::vector<Tri> triangles = c.triangles;
        splitTJunctions(triangles, c.polygon);
        EXPECT_EQ(triangles, c.expected);
        for (const Tri& s : triangles) EXPECT_GT(s.signedArea(), 0.0f); // winding kept
    }
}

// Checks that no corner turns against the given orientation, 1 for counterclockwise and -1 for
// clockwise. Straight corners pass thanks to the small tolerance, and an empty ring counts as
// convex.
bool isConvex(const Ring2<float>& ring, int orientation) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping: for i = 0 this
        // gives n - 1, the last corner.
        const Vector2<float>& a = ring[(i + n - 1) % n];
        const Vector2<float>& b = ring[i];
        const Vector2<float>& c = ring[(i + 1) % n];
        // At the inner corner of a counterclockwise L, (2, 1), (1, 1), (1, 2), the edges are (-1,
        // 0) and (0, 1). Their cross product is -1, so the ring is rejected.
        if ((b - a).cross(c - b) * static_cast<float>(orientation) < -1e-6f) return false;
    }
    return true;
}

// The only reflex vertex is (1, 1). The cut from it to (0, 0) gives two pieces of area 1.5 each,
// which add up to the L's area of 3. Both ends of the cut appear in both pieces, and both keep the
// counterclockwise winding.
TEST(convexDecomposition, LShapeSplitsAlongTheDiagonal) {
    const Ring2<float> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Ring2<float>> rings;
    convexDecomposition(l, rings);
    const std::vector<Ring2<float>> expected{{{0, 0}, {1, 1}, {1, 2}, {0, 2}},
                                             {{0, 0}, {2, 0}, {2, 1}, {1, 1}}};
    EXPECT_EQ(rings, expected);
}

// With nothing to cut, the single result must equal the input, including its starting corner and
// its winding.
TEST(convexDecomposition, ConvexRingsComeBackAsTheyAre) {
    for (const Ring2<float>& ring : {rect(0, 0, 3, 1), reversed(rect(0, 0, 3, 1))}) {
        std::vector<Ring2<float>> rings;
        convexDecomposition(ring, rings);
        EXPECT_EQ(rings, std::vector<Ring2<float>>{ring});
    }
    std::vector<Ring2<float>> rings;
    // One point encloses nothing, so no ring is produced.
    convexDecomposition({{1, 1}}, rings);
    EXPECT_TRUE(rings.empty());
}

TEST(convexDecomposition, StraightThroughPointOfAClockwiseRingCountsAsReflex) {
    // A zero turn counts as positive, so in a clockwise ring it is a reflex vertex.
    const Ring2<float> ring{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0}};
    // The square is cut although its shape is convex: the diagonal from (0.5, 0) to (0, 1) leaves
    // a triangle of area 0.25 and a quadrilateral of area 0.75, both still clockwise.
    std::vector<Ring2<float>> rings;
    convexDecomposition(ring, rings);
    const std::vector<Ring2<float>> expected{{{0, 0}, {0, 1}, {0.5f, 0}},
                                             {{0, 1}, {1, 1}, {1, 0}, {0.5f, 0}}};
    EXPECT_EQ(rings, expected);
}

TEST(convexDecomposition, NeverCutsAcrossANotch) {
    // From the first reflex vertex (2, 1) the farthest vertex whose diagonal meets the
    // outline only at its ends is (1, 12), across the notch, outside the ring.
    const Ring2<float> u{{0, 0}, {3, 0}, {3, 10}, {2, 10}, {2, 1}, {1, 1}, {1, 12}, {0, 12}};
    std::vector<Ring2<float>> rings;
    convexDecomposition(u, rings);
    // The pieces are checked by their properties, not against a fixed list. Their areas must add
    // up to 23: 12 for the left leg, 10 for the right one and 1 for the base between them.
    double total = 0;
    for (const Ring2<float>& r : rings) {
        EXPECT_TRUE(isConvex(r, 1));
        EXPECT_GT(r.signedArea(), 0.0f);
        Vector2<float> centre;
        // The mean of a convex ring's corners lies within that ring, so a mean outside the U
        // exposes a piece that covers part of the notch.
        for (const Vector2<float>& p : r) centre += p / static_cast<float>(r.size());
        EXPECT_TRUE(testing::inside(u, centre)) << centre.x << "," << centre.y;
        total += r.signedArea();
    }
    EXPECT_NEAR(total, u.signedArea(), 1e-5);
}

TEST(convexDecomposition, RingWithoutUsableDiagonalFallsBackToTriangles) {
    // A bow tie: its only diagonal runs outside it. The filled lobe comes back as
    // triangles in the ring's (clockwise, as its signed area is 0) orientation.
    const Ring2<float> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    std::vector<Ring2<float>> rings;
    convexDecomposition(bowTie, rings);
    ASSERT_FALSE(rings.empty());
    double total = 0;
    for (const Ring2<float>& r : rings) {
        EXPECT_EQ(r.size(), 3u);
        EXPECT_LT(r.signedArea(), 0.0f);
        // The pieces are clockwise and have negative areas, so subtracting makes the total
        // positive. The filled lobe (0, 0), (1, 1), (0, 2) has base 2 and height 1, hence the
        // expected area of 1.
        total -= r.signedArea();
    }
    EXPECT_NEAR(total, 1.0, 1e-5);
}

TEST(removeDuplicateTriangles, KeepsOneOfEachSetOfCorners) {
    const Vector2<float> a{0, 0}, b{1, 0}, c{0, 1}, d{1, 1};
    // The second triangle is the first one rotated and the fourth is the first one reversed. Both
    // count as copies, so neither the starting corner nor the winding tells triangles apart.
    std::vector<Tri> triangles{{a, b, c}, {b, c, a}, {b, d, c}, {c, b, a}};
    removeDuplicateTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<Tri>{{a, b, c}, {b, d, c}}));

    // A degenerate triangle with a repeated corner is not a copy of a real one sharing
    // its corners.
    triangles = {{a, a, b}, {a, b, c}, {a, b, a}};
    // The last triangle has the corners a, a, b in another order, so it is a copy of the first.
    // Repeated corners have to be counted: the middle triangle also contains a and b but differs.
    removeDuplicateTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<Tri>{{a, a, b}, {a, b, c}}));
}

// Every triangle compared with every later one, a copy replaced by the last triangle and
// the moved one compared next: the order the indexed removal must reproduce.
std::vector<Tri> removeDuplicatesPairwise(std::vector<Tri> triangles) {
    // Sorting by x and then y gives rotated and reversed copies the same corner list. The
    // comparisons treat -0 and +0 as equal, so the sign of a zero makes no difference.
    const auto sorted = [](const Tri& t) {
        std::vector<Vector2<float>> corners{t.a, t.b, t.c};
        std::sort(corners.begin(), corners.end(), [](const Vector2<float>& p, const Vector2<float>& q) {
            return p.x < q.x || (p.x == q.x && p.y < q.y);
        });
        return corners;
    };
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // j moves on only when its triangle stays. After a removal the slot holds a triangle that
        // has not been compared with i yet, and skipping it could leave a copy behind.
        for (std::size_t j = i + 1; j < triangles.size();) {
            if (sorted(triangles[i]) == sorted(triangles[j])) {
                // If j is already the last index, this assigns the triangle to itself and pop_back
                // then drops it.
                triangles[j] = triangles.back();
                triangles.pop_back();
            } else {
                ++j;
            }
        }
    }
    return triangles;
}

TEST(removeDuplicateTriangles, KeepsTheOrderOfThePairwisePassOnLargeSets) {
    // Corners from a few points, so that most triangles repeat another, in any order;
    // -0 and +0 are the same corner.
    std::mt19937 random(7);
    // Five values per axis give only 25 points, so copies turn up often.
    std::uniform_int_distribution<int> coordinate(-2, 2);
    const auto point = [&] {
        const int x = coordinate(random), y = coordinate(random);
        // Only x can become -0. The two zeros compare equal but differ in their bits, so a lookup
        // keyed on raw bits would miss such copies.
        return Vector2<float>{x == 0 && random() % 2 ? -0.0f : static_cast<float>(x), static_cast<float>(y)};
    };
    // Counts 0 and 1 cover lists without any pair to compare.
    for (const std::size_t count : {0u, 1u, 50u, 1500u}) {
        SCOPED_TRACE(count);
        std::vector<Tri> triangles;
        for (std::size_t i = 0; i < count; ++i) triangles.push_back({point(), point(), point()});
        // The pairwise pass takes its list by value, so the call below still gets the unreduced
        // input.
        const std::vector<Tri> expected = removeDuplicatesPairwise(triangles);
        removeDuplicateTriangles(triangles);
        EXPECT_EQ(triangles, expected);
    }
}

// The diagonal from (0, 0) to (1, 1) belongs to both triangles and drops out, leaving the four
// sides. The outline must be counterclockwise even for clockwise triangles, hence the area of +1
// in both rounds. The starting corner is left open.
TEST(outlineOfTriangles, TwoTrianglesGiveTheSquare) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        std::vector<Tri> triangles{{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        if (clockwise)
            for (Tri& t : triangles) std::swap(t.b, t.c);
        MultiPolygon<> outline;
        ASSERT_TRUE(outlineOfTriangles(triangles, outline));
        ASSERT_EQ(outline.size(), 1u);
        const Ring2<float>& ring = outline[0].outer;
        EXPECT_EQ(ring.size(), 4u);
        EXPECT_FLOAT_EQ(ring.signedArea(), 1.0f);
        for (const Vector2<float>& corner : rect(0, 0, 1, 1))
            EXPECT_NE(std::find(ring.begin(), ring.end(), corner), ring.end());
    }
}

TEST(outlineOfTriangles, BoundaryThatDoesNotCloseGivesNothing) {
    struct Case {
        const char* name;
        std::vector<Tri> triangles;
    };
    const Case cases[] = {
        // A repeated triangle with a neighbour: the shared edge is used three times, so the
        // only boundary edges are (1,0)-(1,1)-(0,1), and the walk stops at a dead end.
        {"edge used by three triangles",
         {{{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {1, 1}, {0, 1}}}},
        // Every edge is used twice: no boundary edge at all.
        {"triangle and its copy", {{{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts with an unrelated polygon, so that clearing it on failure would show.
        MultiPolygon<> outline{polygon(rect(5, 5, 6, 6))};
        // A new capture in each round makes the count below cover one call only.
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(outlineOfTriangles(c.triangles, outline));
        EXPECT_EQ(outline.size(), 1u); // what was there stays, nothing is appended
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    }
    MultiPolygon<> outline;
    // An empty list has no outline either: the call returns false and appends nothing.
    EXPECT_FALSE(outlineOfTriangles({}, outline));
    EXPECT_TRUE(outline.empty());
}

// Compares corners without regard to starting point or direction. With equal sizes and corners
// farther apart than the tolerance, finding every expected corner means that the ring has no
// others.
void expectSameCorners(const Ring3<float>& ring, const std::vector<Vector3<float>>& corners) {
    ASSERT_EQ(ring.size(), corners.size());
    for (const Vector3<float>& c : corners) {
        EXPECT_TRUE(
            std::any_of(ring.begin(), ring.end(),
                        [&](const Vector3<float>& p) { return Vector3<float>::isEqual(p, c, 1e-5f); }))
            << c.x << "," << c.y << "," << c.z;
    }
}

TEST(outlineOfPlanarTriangles3, OutlineStaysInThePlaneOfTheTriangles) {
    struct Case {
        const char* name;
        std::vector<Vector3<float>> corners; // a square, split into two triangles below
    };
    const Case cases[] = {
        {"vertical square in the plane x = 3", {{3, 0, 0}, {3, 1, 0}, {3, 1, 1}, {3, 0, 1}}},
        {"horizontal square at z = 2", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}},
        {"tilted square", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& k = c.corners;
        // The third triangle repeats the second with its corners rotated. If it were counted, the
        // sides k[2]-k[3] and k[3]-k[0] would be used twice and no longer be boundary, so the
        // square comes out only if copies are dropped first.
        const std::vector<Vector3<float>> points{k[0], k[1], k[2], k[0], k[2], k[3], k[2], k[3], k[0]};
        MultiPolygon3 outline;
        outlineOfPlanarTriangles3(points, outline);
        ASSERT_EQ(outline.size(), 1u);
        expectSameCorners(outline[0].outer, k);
    }
    // Two points make no triangle. The two polygons already in the output must go, so this
    // function replaces its output, whereas outlineOfTriangles appends.
    MultiPolygon3 outline(2);
    outlineOfPlanarTriangles3({{0, 0, 0}, {1, 0, 0}}, outline);
    EXPECT_TRUE(outline.empty());
}

TEST(toMultiPolygon3, LiftsEveryRing) {
    // Three old polygons become one, which shows that the output is replaced. The indexed checks
    // below show that corners keep their positions and take 2.5 as z.
    MultiPolygon3 out(3);
    toMultiPolygon3({polygon(rect(0, 0, 1, 1), {{{0.2f, 0.2f}, {0.2f, 0.4f}, {0.4f, 0.4f}}})}, out, 2.5f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].outer[2], (Vector3<float>{1, 1, 2.5f}));
    ASSERT_EQ(out[0].inners.size(), 1u);
    EXPECT_EQ(out[0].inners[0][1], (Vector3<float>{0.2f, 0.4f, 2.5f}));
}

TEST(chainSegments, JoinsSegmentsAtBothEnds) {
    struct Case {
        const char* name;
        std::vector<Segment3<float>> segments;
        std::vector<Polyline3> expected;
    };
    // In the first case the second segment meets the chain with its end, so it is added reversed
    // and contributes (2, 0, 0). The third touches the chain's front and puts (0, 1, 0) before it.
    // In the loop, the closing segment ends up at the front, so (1, 1, 0) is the repeated point.
    const Case cases[] = {
        {"grows at the back, reversed, and at the front",
         {{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}},
         {{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
        {"closed loop repeats its first point",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}}},
         {{{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}},
        {"ends within 1e-5 join, separate pieces stay apart",
         {{{0, 0, 0}, {1, 0, 0}}, {{5, 5, 5}, {6, 5, 5}}, {{1.000005f, 0, 0}, {1, 1, 0}}},
         {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{5, 5, 5}, {6, 5, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Polyline3> polylines;
        chainSegments(c.segments, polylines);
        // The comparison is exact, so the joint of the near-touching ends must be the first
        // segment's (1, 0, 0), not 1.000005, and the chains must come in the order of their first
        // segments.
        EXPECT_EQ(polylines, c.expected);
    }
}

} // namespace
} // namespace math
