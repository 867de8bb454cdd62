/*
 * Checks the yes-or-no questions asked of rings, polygons and segments: how two rings relate,
 * whether a segment lies on or within a ring, whether a ring is valid or crosses itself, and where
 * two outlines cross. Most tests run a table of named cases, and several put the same shapes to
 * related predicates so that their differences show. Boundary contact is the recurring theme,
 * because the predicates deliberately disagree on it. Some read a tolerance as a fraction of an
 * edge's length, and findIntersections changes its meaning with the output list. The last test
 * covers failures inside boost.geometry, which turn into false and a logged warning.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Math/PolygonPredicates.h"
#include "Math/Tests/GeometryTestSupport.h"
#include "Platform/LogCapture.h"

namespace math {
namespace {

using testing::rect;
using testing::reversed;

// In each row, touches holds exactly when the rings intersect but their interiors do not.
// Containment allows contact with the boundary, so a ring contains itself, and equality does not
// depend on the point where a ring starts.
TEST(PolygonPredicates, RingPairs) {
    struct Case {
        const char* name;
        Ring2<float> a;
        Ring2<float> b;
        bool intersects;
        bool touches;
        bool interiorsIntersect;
        bool contains; // b within a
        bool equals;
    };
    const Ring2<float> unit = rect(0, 0, 1, 1);
    const Case cases[] = {
        {"squares sharing an edge", unit, rect(1, 0, 2, 1), true, true, false, false, false},
        {"squares sharing a corner", unit, rect(1, 1, 2, 2), true, true, false, false, false},
        {"squares overlapping by a strip", unit, rect(0.9f, 0, 2, 1), true, false, true, false, false},
        {"disjoint squares", unit, rect(2, 0, 3, 1), false, false, false, false, false},
        {"ring and itself", unit, unit, true, false, true, true, true},
        {"same ring from another start point",
         unit,
         {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
         true,
         false,
         true,
         true,
         true},
        {"small square inside", rect(0, 0, 4, 4), rect(1, 1, 2, 2), true, false, true, true, false},
        {"inside, touching the boundary", rect(0, 0, 4, 4), rect(0, 0, 2, 2), true, false, true, true, false},
        {"large square around", rect(1, 1, 2, 2), rect(0, 0, 4, 4), true, false, true, false, false},
        {"empty ring", unit, {}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(intersects(c.a, c.b), c.intersects);
        EXPECT_EQ(touches(c.a, c.b), c.touches);
        EXPECT_EQ(interiorsIntersect(c.a, c.b), c.interiorsIntersect);
        EXPECT_EQ(contains(c.a, c.b), c.contains);
        EXPECT_EQ(equals(c.a, c.b), c.equals);
    }
    // An empty ring contains nothing, just as nothing empty is contained above.
    EXPECT_FALSE(contains({}, unit));
}

TEST(PolygonPredicates, MultiPolygonAgainstRing) {
    const MultiPolygon<> m{testing::polygon(rect(0, 0, 1, 1)), testing::polygon(rect(5, 5, 6, 6))};
    // One polygon meeting the ring is enough: this ring reaches just the second square.
    EXPECT_TRUE(intersects(m, rect(5.5f, 5.5f, 7, 7)));
    // The ring lies in the gap between the two squares, so a test against their common bounding
    // box would wrongly say true.
    EXPECT_FALSE(intersects(m, rect(2, 2, 3, 3)));
    EXPECT_FALSE(intersects(MultiPolygon<>{}, rect(0, 0, 1, 1)));
}

TEST(PolygonPredicates, SegmentsAgainstRings) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        Segment2<float> segment;
        bool onOutline;
        bool within;
        bool intersects;
    };
    const Ring2<float> square = rect(0, 0, 2, 2);
    // The on-outline answer needs the whole segment on the boundary. The last segment follows the
    // bottom edge from x = 1 to 2 and then leaves, so it is neither on the outline nor within, yet
    // it intersects.
    const Case cases[] = {
        // Within needs the segment's interior inside the area, so an edge is not within.
        {"part of an edge", square, {{0.5f, 0}, {1.5f, 0}}, true, false, true},
        {"whole edge", square, {{2, 0}, {2, 2}}, true, false, true},
        {"diagonal", square, {{0, 0}, {2, 2}}, false, true, true},
        {"crossing out of the ring", square, {{1, 1}, {3, 1}}, false, false, true},
        {"outside", square, {{3, 0}, {3, 2}}, false, false, false},
        {"edge running on past a corner", square, {{1, 0}, {3, 0}}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentOnOutline(c.ring, c.segment), c.onOutline);
        EXPECT_EQ(segmentWithin(c.ring, c.segment), c.within);
        EXPECT_EQ(intersects(c.ring, c.segment), c.intersects);
    }
    EXPECT_FALSE(segmentWithin({{0, 0}, {2, 2}}, {{0, 0}, {2, 2}})); // a ring of two points has no area
}

TEST(PolygonPredicates, SegmentWithinTheRingInItsStoredOrder) {
    // Stored order reads the points as a clockwise polygon: a clockwise ring agrees with
    // segmentWithin of the same area, a counter-clockwise one is read inside out, so a
    // segment leaving along an edge lies "within".
    struct Case {
        const char* name;
        Segment2<float> segment;
        bool clockwise;
        bool counterClockwise;
    };
    const Ring2<float> square = rect(0, 0, 2, 2);
    const Case cases[] = {
        {"inside", {{0.5f, 0.5f}, {1.5f, 1.5f}}, true, true},
        {"diagonal", {{0, 0}, {2, 2}}, true, false},
        {"part of an edge", {{0.5f, 0}, {1.5f, 0}}, false, false},
        {"crossing out of the ring", {{1, 1}, {3, 1}}, false, false},
        {"outside", {{3, 0}, {3, 2}}, false, false},
        {"edge running on past a corner", {{1, 0}, {3, 0}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clockwise column is checked twice, once through the stored order of the reversed
        // ring and once through segmentWithin on the counter-clockwise one, which ties the two
        // functions together.
        EXPECT_EQ(segmentWithinRingStoredOrder(reversed(square), c.segment), c.clockwise);
        EXPECT_EQ(segmentWithin(square, c.segment), c.clockwise);
        EXPECT_EQ(segmentWithinRingStoredOrder(square, c.segment), c.counterClockwise);
    }
    EXPECT_FALSE(segmentWithinRingStoredOrder({}, {{0, 0}, {1, 1}}));
}

TEST(PolygonPredicates, RingIntersectsSegmentWithTolerance) {
    constexpr float kTolerance = std::numeric_limits<float>::epsilon();
    struct Case {
        const char* name;
        Ring2<float> ring;
        Vector2<float> start;
        Vector2<float> end;
        bool expected;
    };
    const Ring2<float> square = rect(0, 0, 2, 2);
    // A U shape: the segment across its mouth has both ends and its midpoint outside.
    const Ring2<float> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // Two routes lead to true: a point of the segment inside the ring, or a crossing with an edge.
    // Edges parallel to the segment are skipped, so a segment lying on the top edge gives false
    // although one that merely ends on an edge gives true. The two-point ring has no inside, but
    // the segment at x = 1 crosses its line at (1, 0).
    const Case cases[] = {
        {"inside", square, {0.5f, 0.5f}, {1.5f, 1.5f}, true},
        {"one end inside", square, {1, 1}, {5, 1}, true},
        {"crossing through, ends outside", square, {-1, 1}, {3, 1}, true},
        {"crossing a notch, midpoint outside", u, {0.5f, 2}, {2.5f, 2}, true},
        {"across the mouth, no point inside, no crossing", u, {1.2f, 4}, {1.8f, 4}, false},
        {"outside", square, {3, 0}, {3, 2}, false},
        {"ending on an edge from outside", square, {3, 1}, {2, 1}, true},
        {"touching a corner from outside", square, {3, 3}, {2, 2}, true},
        {"along an edge, parallel and never crossing", square, {-1, 0}, {-0.5f, 0}, false},
        {"lying on the top edge: the parallel edge is skipped", square, {0.5f, 2}, {1.5f, 2}, false},
        {"clockwise ring: the even-odd rule ignores orientation", reversed(square), {1, 1}, {1.5f, 1}, true},
        {"two points: a line and its way back", {{0, 0}, {2, 0}}, {1, -1}, {1, 1}, true},
        {"one point", {{0, 0}}, {-1, 0}, {1, 0}, false},
        {"empty", {}, {0, 0}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ringIntersectsSegment(c.ring, c.start, c.end, kTolerance), c.expected);
    }
}

TEST(PolygonPredicates, ValidityAndDuplicatePoints) {
    EXPECT_TRUE(isValid(rect(0, 0, 1, 1)));
    EXPECT_FALSE(isValid(reversed(rect(0, 0, 1, 1))));       // clockwise outer ring
    EXPECT_FALSE(isValid({{0, 0}, {1, 1}, {1, 0}, {0, 1}})); // bow tie

    struct Case {
        const char* name;
        Ring2<float> ring;
        bool expected;
    };
    // The tolerance is relative for large coordinates. At 1000 it is about 1000 · 2^-23 ≈ 0.00012,
    // and the neighbouring float is about 0.00006 away, so the two points count as one. Near the
    // origin 1e-7 is below 2^-23 ≈ 1.19e-7, while 1e-6 is above it. The last point is also
    // compared with the first, so rings must be stored without a closing point, and an empty ring
    // fails.
    const Case cases[] = {
        {"distinct points", rect(0, 0, 1, 1), true},
        {"empty", {}, false},
        {"repeated point", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false},
        {"closing point repeated", {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, false},
        {"within 2^-23 near the origin", {{0, 0}, {1, 0}, {1, 1e-7f}, {0, 1}}, false},
        {"within relative tolerance far away", {{1000, 0}, {1000.00006f, 0}, {1000, 5}}, false},
        {"just beyond the tolerance", {{0, 0}, {1, 0}, {1, 1e-6f}, {0, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasNoDuplicatePoints(c.ring), c.expected);
    }
}

TEST(findIntersections, PlusShapeReportsTheFourCrossings) {
    const Ring2<float> wide = rect(0, 1, 3, 2);
    const Ring2<float> tall = rect(1, 0, 2, 3);
    std::vector<Vector2<float>> crossings;
    EXPECT_TRUE(findIntersections(wide, tall, &crossings, 1e-6f));
    // Four entries, together with each expected point being found, rule out a crossing reported
    // twice. The search below does not depend on their order.
    ASSERT_EQ(crossings.size(), 4u);
    for (const Vector2<float>& expected : {Vector2<float>{1, 1}, {2, 1}, {2, 2}, {1, 2}}) {
        EXPECT_TRUE(
            std::any_of(crossings.begin(), crossings.end(),
                        [&](const Vector2<float>& p) { return Vector2<float>::isEqual(p, expected, 1e-5f); }))
            << expected.x << "," << expected.y;
    }
}

// With an output list, contact at the ends of edges is not recorded and the answer stays false.
// With a null list, the same corner contact answers true, so the two forms are not
// interchangeable.
TEST(findIntersections, ContactAtEndPointsIsNotACrossing) {
    const Ring2<float> a = rect(0, 0, 1, 1);
    std::vector<Vector2<float>> crossings;
    EXPECT_FALSE(findIntersections(a, rect(1, 1, 2, 2), &crossings, 1e-6f)); // shared corner
    EXPECT_FALSE(findIntersections(a, rect(1, 0, 2, 1), &crossings, 1e-6f)); // shared edge: parallel
    EXPECT_TRUE(crossings.empty());
    // Without an output list the answer is whether they meet at all, corner included.
    EXPECT_TRUE(findIntersections(a, rect(1, 1, 2, 2), nullptr, 1e-6f));
    EXPECT_FALSE(findIntersections(a, rect(3, 3, 4, 4), nullptr, 1e-6f));
    EXPECT_FALSE(findIntersections(a, {}, nullptr, 1e-6f));
    // The list is not cleared: a point already in it makes the answer true.
    crossings.push_back({9, 9});
    // These rings are far apart, so the true answer comes solely from the point left in the list.
    // Callers that want an answer about the current pair must pass an empty list.
    EXPECT_TRUE(findIntersections(a, rect(3, 3, 4, 4), &crossings, 1e-6f));
    EXPECT_EQ(crossings.size(), 1u);
}

TEST(findIntersections, ToleranceExcludesCrossingsNearEdgeEnds) {
    // The tall ring's left edge crosses the wide ring's bottom edge at t = 0.05 along it.
    const Ring2<float> wide = rect(0, 0, 20, 1);
    const Ring2<float> tall = rect(1, -1, 30, 2);
    // (Its top edge is crossed at t = 0.95.)
    std::vector<Vector2<float>> crossings;
    // The tall ring's left edge stands at x = 1 and the wide ring is 20 long, so t = 1 / 20 = 0.05
    // on the bottom edge and 19 / 20 = 0.95 on the top edge, which runs the other way. A tolerance
    // of 0.01 keeps both crossings; 0.1 drops both.
    EXPECT_TRUE(findIntersections(wide, tall, &crossings, 0.01f));
    EXPECT_EQ(crossings.size(), 2u);
    // Without this, the two crossings found before would make the next answer true.
    crossings.clear();
    EXPECT_FALSE(findIntersections(wide, tall, &crossings, 0.1f));
}

TEST(isSelfIntersecting, CrossingsFoldsAndTouches) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        bool crossing;
    };
    // An empty ring answers true, so false also tells the caller that there is a ring. Touching is
    // not crossing: in "a corner touching another edge" the point (2, 0) lies on the first edge.
    // Overlap along a line does count: in "far edges on one line" the edge from (3, 0) to (1, 0)
    // runs back over the first one. Edges without length are passed over, yet a fold on either
    // side of one is still found.
    const Case cases[] = {
        {"empty", {}, true},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, false},
        {"rectangle", rect(0, 0, 4, 1), false},
        {"clockwise rectangle", reversed(rect(0, 0, 4, 1)), false},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},
        // A wall footprint with no thickness on its right: corners 1 and 2 sit on the axis
        // ends, so edges meet end to end and two edges have no length.
        {"coincident corners", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 0.1f}, {0, 0.1f}}, false},
        {"a corner touching another edge", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, false},
        {"neighbours folding back", {{0, 0}, {4, 0}, {2, 0}, {2, 2}}, true},
        {"fold across a point repeated", {{0, 0}, {4, 0}, {4, 0}, {2, 0}, {2, 2}}, true},
        {"far edges on one line", {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 0}, {1, 0}, {1, -1}, {0, -1}}, true},
        // Edge 3 crosses edge 0 at 0.0004 of its length, inside the tolerance; then at 0.01.
        {"crossing within the tolerance of an end",
         {{0, 0}, {10, 0}, {10, 1}, {0.004f, 1}, {0.004f, -1}, {-1, -1}},
         false},
        {"crossing past the tolerance", {{0, 0}, {10, 0}, {10, 1}, {0.1f, 1}, {0.1f, -1}, {-1, -1}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(isSelfIntersecting(c.ring, 0.001f), c.crossing) << c.name;
}

// boost.geometry throws on coordinates it cannot convert (here beyond its robust range);
// the wrappers answer without throwing and log one WARNING per call.
TEST(PolygonPredicates, BoostFailureGivesTheSafeAnswer) {
    const Ring2<float> unit = rect(0, 0, 1, 1);
    const Ring2<float> huge{{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}, {0, 1}};
    // The capture must exist before the first failing call, since the counts below rely on its
    // warnings.
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(contains(unit, huge));
    // ASSERT guards the access to entries[0] on the next line, whose text must name the operation
    // that failed.
    ASSERT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    EXPECT_NE(capture.entries[0].text.find("contains"), std::string::npos);
    // 3e38 is finite, below the largest float of about 3.4e38, and still fails. The second warning
    // shows that false came from the failure and not from an ordinary verdict on the ring.
    EXPECT_FALSE(isValid({{0, 0}, {3e38f, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 2u);
}

} // namespace
} // namespace math
