// The segment and ring checks that the plan-editing code makes on the outlines it
// changes: segments crossing (end-to-end contact never counts, a spike always does),
// segments lying along one another, and rings whose edges run over one another.
#include <gtest/gtest.h>

#include "Math/SegmentRelations.h"
#include "Math/Tests/GeometryTestSupport.h"

namespace math {
namespace {

using testing::rect;
using S = Segment2<float>;

// Passed to the crossing and overlap checks; segmentsEqual takes no tolerance.
constexpr float kTolerance = 1e-4f;

// A difference of about 1e-6 already makes segments unequal, though it is far below kTolerance. In
// the last case both ends of the second segment match an end of the first, yet they differ: each
// end needs its own partner.
TEST(segmentsEqual, SameEndsInEitherOrderExactly) {
    EXPECT_TRUE(segmentsEqual({{0, 0}, {1, 2}}, {{0, 0}, {1, 2}}));
    EXPECT_TRUE(segmentsEqual({{0, 0}, {1, 2}}, {{1, 2}, {0, 0}}));
    EXPECT_FALSE(segmentsEqual({{0, 0}, {1, 2}}, {{0, 0}, {1, 2.000001f}}));
    EXPECT_FALSE(segmentsEqual({{0, 0}, {1, 2}}, {{0, 0}, {0, 0}}));
}

// The order of the arguments matters, because the two parameter ranges are not closed alike. With
// a = (0, 0)-(2, 0) and b = (1, 2)-(1, 0) the contact is at b's end and does not count; with the
// two swapped it does.
TEST(segmentsCross, EndToEndContactNeverCrossesButASpikeDoes) {
    struct Case {
        const char* name;
        S a;
        S b;
        bool expected;
    };
    // Collinear segments cross here only when the second starts at the first's end and runs back.
    // (3, 0)-(1, 0) covers part of (0, 0)-(2, 0) and still gives false; finding such a stretch is
    // the job of segmentsOverlap.
    const Case cases[] = {
        {"shared end at an angle", {{0, 0}, {2, 0}}, {{2, 0}, {2, 3}}, false},
        {"straight continuation", {{0, 0}, {2, 0}}, {{2, 0}, {5, 0}}, false},
        {"spike: running back along the first", {{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}, true},
        {"against its own reversal", {{0, 0}, {2, 0}}, {{2, 0}, {0, 0}}, true},
        {"X crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true},
        {"disjoint, not parallel", {{0, 0}, {1, 0}}, {{2, 1}, {3, 5}}, false},
        {"parallel apart", {{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, false},
        {"opposite but apart: no shared end", {{0, 0}, {2, 0}}, {{3, 0}, {1, 0}}, false},
        {"same way from a shared start", {{0, 0}, {2, 0}}, {{0, 0}, {1, 0}}, false},
        // t runs over [0, 1) along b: its start on a counts, its end on a does not.
        {"b starting inside a", {{0, 0}, {2, 0}}, {{1, 0}, {1, 2}}, true},
        {"b ending inside a", {{0, 0}, {2, 0}}, {{1, 2}, {1, 0}}, false},
        // s runs over [0, 1] along a: both of a's ends count.
        {"a ending inside b", {{1, 2}, {1, 0}}, {{0, 0}, {2, 0}}, true},
        {"a starting inside b", {{1, 0}, {1, 2}}, {{0, 0}, {2, 0}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentsCross(c.a, c.b, kTolerance), c.expected) << c.name;
}

// The shared stretch must have length, so meeting end to end is no overlap. Direction and argument
// order make no difference in these cases. The last case lies 0.00001 off the line, a tenth of the
// tolerance.
TEST(segmentsOverlap, CollinearSegmentsSharingAStretch) {
    struct Case {
        const char* name;
        S a;
        S b;
        bool expected;
    };
    const Case cases[] = {
        {"equal", {{0, 0}, {4, 0}}, {{0, 0}, {4, 0}}, true},
        {"reversed", {{0, 0}, {4, 0}}, {{4, 0}, {0, 0}}, true},
        {"collinear, overlapping", {{0, 0}, {4, 0}}, {{2, 0}, {6, 0}}, true},
        {"collinear, overlapping the other way", {{2, 0}, {6, 0}}, {{0, 0}, {4, 0}}, true},
        {"one inside the other", {{0, 0}, {4, 0}}, {{1, 0}, {3, 0}}, true},
        {"the longer around the shorter", {{1, 0}, {3, 0}}, {{4, 0}, {0, 0}}, true},
        {"collinear, disjoint", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, false},
        {"collinear, end to end", {{0, 0}, {1, 0}}, {{1, 0}, {3, 0}}, false},
        {"sharing one end, one inside the other", {{0, 0}, {4, 0}}, {{4, 0}, {2, 0}}, true},
        {"not parallel", {{0, 0}, {4, 0}}, {{1, -1}, {3, 1}}, false},
        {"parallel, beside each other", {{0, 0}, {4, 0}}, {{1, 1}, {3, 1}}, false},
        {"within the tolerance of one line", {{0, 0}, {4, 0}}, {{2, 0.00001f}, {6, 0.00001f}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentsOverlap(c.a, c.b, kTolerance), c.expected) << c.name;
}

// An empty ring reports true while a single point reports false, so a caller that may hold an
// empty ring has to tell that case apart itself.
TEST(hasOverlappingEdges, EveryPairOfEdgesNeighboursIncluded) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        bool expected;
    };
    // In the closing-edge case, (0, 0)-(6, 0) and the closing (6, 0)-(4, 0) share x from 4 to 6.
    // In the last case the first and fifth edges share x from 1 to 3, so comparing neighbours
    // alone would miss it.
    const Case cases[] = {
        {"empty", {}, true},
        {"one point", {{1, 1}}, false},
        {"rectangle", rect(0, 0, 4, 2), false},
        {"a point in the middle of an edge", {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {0, 2}}, false},
        {"spike", {{0, 0}, {4, 0}, {2, 0}, {2, 2}}, true},
        {"spike at the last point, caught through the closing edge", {{4, 0}, {0, 2}, {0, 0}, {6, 0}}, true},
        {"far edges along one line",
         {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 0}, {1, 0}, {1, -1}, {0, -1}},
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(hasOverlappingEdges(c.ring, kTolerance), c.expected) << c.name;
}

} // namespace
} // namespace math
