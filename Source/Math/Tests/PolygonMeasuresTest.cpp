#include <gtest/gtest.h>

#include "Math/PolygonMeasures.h"
#include "Math/Tests/GeometryTestSupport.h"

namespace math {
namespace {

using testing::polygon;
using testing::rect;
using testing::reversed;

TEST(PolygonMeasures, AreaLessHolesSummedOverPolygons) {
    struct Case {
        const char* name;
        MultiPolygon<> polygons;
        float area;
    };
    const Case cases[] = {
        {"none", {}, 0.0f},
        {"rectangle", {polygon(rect(0, 0, 4, 2))}, 8.0f},
        {"hole subtracted", {polygon(rect(0, 0, 4, 4), {reversed(rect(1, 1, 2, 2))})}, 15.0f},
        {"two pieces", {polygon(rect(0, 0, 1, 1)), polygon(rect(5, 5, 7, 6))}, 3.0f},
        {"an empty polygon adds nothing", {polygon({}), polygon(rect(0, 0, 1, 1))}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(areaOf(c.polygons), c.area);
    }
}

TEST(PolygonMeasures, CentroidWeighsEveryPieceByItsArea) {
    Vector2<float> centre{-1, -1};
    ASSERT_TRUE(centroid(MultiPolygon<>{polygon(rect(0, 0, 4, 2))}, centre));
    EXPECT_NEAR(centre.x, 2.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-5f);
    // A 1 m² square at x 0..1 and a 3 m² block at x 10..13: the centre leans to the block.
    ASSERT_TRUE(centroid(MultiPolygon<>{polygon(rect(0, 0, 1, 1)), polygon(rect(10, 0, 13, 1))}, centre));
    EXPECT_NEAR(centre.x, (0.5f * 1 + 11.5f * 3) / 4, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);

    // Nothing to weigh: no point at all, or only a flat ring. The centre is left alone.
    const Vector2<float> before{7, 8};
    for (const MultiPolygon<>& none :
         {MultiPolygon<>{}, MultiPolygon<>{polygon({})}, MultiPolygon<>{polygon({{0, 0}, {1, 0}, {2, 0}})}}) {
        centre = before;
        EXPECT_FALSE(centroid(none, centre));
        EXPECT_EQ(centre, before);
    }
}

} // namespace
} // namespace math
