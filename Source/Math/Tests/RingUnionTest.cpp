#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Math/PolygonBooleans.h"
#include "Math/RingUnion.h"
#include "Math/Tests/GeometryTestSupport.h"

namespace math {
namespace {

using testing::area;
using testing::rect;
using testing::reversed;

const MultiPolygon<>* uniteAll(RingUnion& merger, const std::vector<Ring2<float>>& rings) {
    merger.begin(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) merger.setRing(i, &rings[i]);
    return merger.unite();
}

MultiPolygon<> generalUnion(const std::vector<Ring2<float>>& rings) {
    MultiPolygon<> merged;
    for (const Ring2<float>& ring : rings) {
        MultiPolygon<> next;
        EXPECT_TRUE(union_(merged, ring.signedArea() < 0.0f ? reversed(ring) : ring, next));
        merged.swap(next);
    }
    return merged;
}

// The area that lies in one of the two and not in the other.
double apart(const MultiPolygon<>& a, const MultiPolygon<>& b) {
    MultiPolygon<> onlyA, onlyB;
    EXPECT_TRUE(difference(a, b, onlyA));
    EXPECT_TRUE(difference(b, a, onlyB));
    return area(onlyA) + area(onlyB);
}

std::size_t holesOf(const MultiPolygon<>& areas) {
    std::size_t holes = 0;
    for (const Polygon<>& p : areas) holes += p.inners.size();
    return holes;
}

// However the rings meet, the union covers what the general union covers, in as many
// pieces and holes, outer rings counter-clockwise and holes clockwise, without points on the
// line through their neighbours.
TEST(RingUnion, CoversWhatTheGeneralUnionCovers) {
    struct Case {
        const char* name;
        std::vector<Ring2<float>> rings;
    };
    // A 3 × 3 block of squares overlapping by a fifth, the middle one left out: a hole.
    std::vector<Ring2<float>> ringAround;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1)
                ringAround.push_back(
                    rect(x * 3.0f - 0.1f, y * 3.0f - 0.1f, x * 3.0f + 3.1f, y * 3.0f + 3.1f));
    const std::vector<Case> cases{
        {"a row overlapping", {rect(0, 0, 3.1f, 3), rect(2.9f, 0, 6.1f, 3), rect(5.9f, 0, 9, 3)}},
        {"sharing whole edges", {rect(0, 0, 3, 3), rect(3, 0, 6, 3), rect(0, 3, 3, 6), rect(3, 3, 6, 6)}},
        {"sharing part of an edge", {rect(0, 0, 6, 3), rect(1.5f, 3, 4.5f, 6)}},
        {"one inside another", {rect(0, 0, 6, 6), rect(2, 2, 4, 4)}},
        {"the same twice", {rect(0, 0, 3, 3), rect(0, 0, 3, 3)}},
        {"the same twice, one clockwise", {rect(0, 0, 3, 3), reversed(rect(0, 0, 3, 3))}},
        {"corners touching", {rect(0, 0, 3, 3), rect(3, 3, 6, 6)}},
        {"apart", {rect(0, 0, 1, 1), rect(5, 5, 6, 6)}},
        {"a ring around a hole", ringAround},
        {"a diamond across a square", {rect(0, 0, 4, 4), Ring2<float>{{2, -1}, {5, 2}, {2, 5}, {-1, 2}}}},
        {"an L over a square",
         {Ring2<float>{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, rect(0.5f, 0.5f, 2.5f, 2.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RingUnion merger;
        const MultiPolygon<>* merged = uniteAll(merger, c.rings);
        ASSERT_NE(merged, nullptr);
        const MultiPolygon<> expected = generalUnion(c.rings);
        EXPECT_EQ(merged->size(), expected.size());
        EXPECT_EQ(holesOf(*merged), holesOf(expected));
        EXPECT_NEAR(area(*merged), area(expected), 1e-4);
        EXPECT_LT(apart(*merged, expected), 1e-4);
        for (const Polygon<>& p : *merged) {
            EXPECT_GT(p.outer.signedArea(), 0.0f);
            for (const Ring2<float>& hole : p.inners) EXPECT_LT(hole.signedArea(), 0.0f);
            const std::size_t n = p.outer.size();
            for (std::size_t k = 0; k < n; ++k) {
                const Vector2<float> a = p.outer[(k + n - 1) % n], b = p.outer[k], c = p.outer[(k + 1) % n];
                EXPECT_NE((b - a).cross(c - b), 0.0f)
                    << "a point on a straight line at " << b.x << ", " << b.y;
            }
        }
    }
}

// Corners that should coincide but were rounded apart (each ring computed on its own) still
// chain: the union is one ring, not a decline.
TEST(RingUnion, MatchesCornersRoundedApart) {
    const float nudged = std::nextafter(3.0f, 4.0f);
    const std::vector<Ring2<float>> rings{rect(0, 0, 3, 3),
                                          Ring2<float>{{nudged, 0}, {6, 0}, {6, 3}, {3, 3}}};
    RingUnion merger;
    const MultiPolygon<>* merged = uniteAll(merger, rings);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->size(), 1u);
    EXPECT_NEAR(area(*merged), 18.0, 1e-4);
}

// A ring crossing itself (even one of no area in sum), a point that is not finite or very
// far away: it declines, so that the caller takes the general union; once the ring is
// mended it unites again.
TEST(RingUnion, DeclinesRingsItCannotVouchFor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Ring2<float>> bad{
        Ring2<float>{{0, 0}, {2, 2}, {2, 0}, {0, 2}},
        Ring2<float>{{0, 0}, {nan, 0}, {1, 1}},
        Ring2<float>{{0, 0}, {1e6f, 0}, {1, 1}},
    };
    for (const Ring2<float>& ring : bad) {
        RingUnion merger;
        std::vector<Ring2<float>> rings{rect(-1, -1, 0.5f, 0.5f), ring};
        EXPECT_EQ(uniteAll(merger, rings), nullptr);
        rings[1] = rect(0, 0, 2, 2);
        const MultiPolygon<>* merged = uniteAll(merger, rings);
        ASSERT_NE(merged, nullptr);
        EXPECT_NEAR(area(*merged), 2.25 + 4.0 - 0.25, 1e-4);
    }
}

// Many rings piled on one place would have every edge compared with every other: it
// declines rather than take a time that grows with the square of their number.
TEST(RingUnion, DeclinesRingsPiledOnOnePlace) {
    std::vector<Ring2<float>> rings;
    for (int i = 0; i < 40; ++i) rings.push_back(rect(0.01f * static_cast<float>(i), 0, 3, 3));
    RingUnion merger;
    EXPECT_EQ(uniteAll(merger, rings), nullptr);
    rings.resize(4);
    ASSERT_NE(uniteAll(merger, rings), nullptr);
}

// A kept union, after a slot empties, a ring moves away, comes back or the count changes,
// gives exactly what a fresh one gives.
TEST(RingUnion, AKeptUnionGivesWhatAFreshOneGives) {
    std::vector<Ring2<float>> rings;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rings.push_back(rect(x * 3.0f - 0.1f, y * 3.0f - 0.1f, x * 3.0f + 3.1f, y * 3.0f + 3.1f));
    const std::vector<Ring2<float>> all = rings;
    RingUnion kept;
    ASSERT_NE(uniteAll(kept, rings), nullptr);
    struct Step {
        const char* name;
        void (*change)(std::vector<Ring2<float>>&, const std::vector<Ring2<float>>&);
    };
    const Step steps[] = {
        {"an inner slot emptied", [](auto& r, const auto&) { r[5].clear(); }},
        {"a corner moved away", [](auto& r, const auto&) { r[0] = rect(40, 40, 43, 43); }},
        {"everything back", [](auto& r, const auto& a) { r = a; }},
        {"nothing changed", [](auto&, const auto&) {}},
        {"one slot fewer", [](auto& r, const auto&) { r.pop_back(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(rings, all);
        RingUnion fresh;
        const MultiPolygon<>* expected = uniteAll(fresh, rings);
        const MultiPolygon<>* merged = uniteAll(kept, rings);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(*merged, *expected);
        EXPECT_LT(apart(*merged, generalUnion(rings)), 1e-4);
    }
}

} // namespace
} // namespace math
