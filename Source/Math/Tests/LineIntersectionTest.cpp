#include <gtest/gtest.h>

#include "Math/PolygonBooleans.h"
#include "Math/Tests/GeometryTestSupport.h"

namespace math {
namespace {

using testing::polygon;
using testing::rect;

double length(const MultiLineString2<float>& lines) {
    double total = 0.0;
    for (const LineString2<float>& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i) total += (line[i] - line[i - 1]).length();
    return total;
}

TEST(PolygonBooleans, LineIntersectionKeepsThePartsInside) {
    // A 4 × 4 area with a 1 × 1 hole at (1, 1)-(2, 2).
    Polygon<> holed = polygon(rect(0, 0, 4, 4));
    MultiPolygon<> hole;
    ASSERT_TRUE(difference(holed, MultiPolygon<>{polygon(rect(1, 1, 2, 2))}, hole));
    struct Case {
        const char* name;
        LineString2<float> line;
        double insideLength;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"line inside comes back whole", {{0.5f, 3}, {3.5f, 3}}, 3.0, 1},
        {"line outside yields nothing", {{5, 0}, {5, 4}}, 0.0, 0},
        {"line crossing the hole is cut in two", {{-1, 1.5f}, {5, 1.5f}}, 3.0, 2},
        // A closed outline straddling the area's right side: the left side wholly inside,
        // the top and bottom halfway. It starts inside, so it comes back in two pieces that
        // meet at its first point.
        {"closed outline straddling the border",
         {{3, 3}, {3, 3.5f}, {5, 3.5f}, {5, 3}, {3, 3}},
         0.5 + 1 + 1,
         2},
        {"too short a line yields nothing", {{1, 1}}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiLineString2<float> out;
        ASSERT_TRUE(intersection(c.line, hole, out));
        EXPECT_NEAR(length(out), c.insideLength, 1e-5);
        EXPECT_EQ(out.size(), c.pieces);
        for (const LineString2<float>& piece : out)
            for (const Vector2<float>& p : piece) {
                EXPECT_GE(p.x, -1e-5f);
                EXPECT_LE(p.x, 4 + 1e-5f);
            }
    }
    MultiLineString2<float> none;
    EXPECT_TRUE(intersection(LineString2<float>{{0, 0}, {1, 1}}, MultiPolygon<>{}, none));
    EXPECT_TRUE(none.empty());
}

TEST(PolygonBooleans, LineIntersectionAppendsToWhatIsPassed) {
    const MultiPolygon<> area{polygon(rect(0, 0, 2, 2))};
    MultiLineString2<float> out{{{9, 9}, {9, 10}}};
    ASSERT_TRUE(intersection(LineString2<float>{{-1, 1}, {3, 1}}, area, out));
    ASSERT_EQ(out.size(), 2u); // appended after what the caller passed
    EXPECT_NEAR(length(out), 1.0 + 2.0, 1e-5);
}

} // namespace
} // namespace math
