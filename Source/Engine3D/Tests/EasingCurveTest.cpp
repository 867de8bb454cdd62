#include <gtest/gtest.h>

#include <cmath>

#include "Engine3D/Animation/EasingCurve.h"

using engine3D::EasingCurve;

namespace {

struct CurveCase {
    int id;
    double atZero;
    double atHalf;
    double atOne;
};

const double kRootHalf = 0.70710678118654752; // sin(45°)

// Values at 0, 0.5 and 1. The decelerating and two-sided exponential curves do not quite
// reach 1; id 17 takes its second branch at 0.5; the back curves overshoot below 0 and above 1.
const CurveCase kCurves[] = {
    {0, 0, kRootHalf, 1},
    {1, 0, 1 - kRootHalf, 1},
    {2, 0, 0.5, 1},
    {3, 0, 0.25, 1},
    {4, 0, 0.75, 1},
    {5, 0, 0.5, 1},
    {6, 0, 0.125, 1},
    {7, 0, 0.875, 1},
    {8, 0, 0.5, 1},
    {9, 0, 0.0625, 1},
    {10, 0, 0.9375, 1},
    {11, 0, 0.5, 1},
    {12, 0, 0.03125, 1},
    {13, 0, 0.96875, 1},
    {14, 0, 0.5, 1},
    {15, 0, 15.0 / 255.0, 1},
    {16, 0, 0.9375, 0.99609375},
    {17, 0, 0.5, 0.998046875},
    {18, 0, 1 - kRootHalf, 1},
    {19, 0, kRootHalf, 1},
    {20, 0, 0.5, 1},
    {21, 0, -0.0876975, 1},
    {22, 0, 1.0876975, 1},
    {23, 0, 0.5, 1},
    {24, 0, 0.0625 * kRootHalf, 1},
    {25, 0, 1 - 0.0625 * kRootHalf, 1},
    {26, 0, 0.5, 1},
    {27, 0, 0.125 * kRootHalf, 1},
    {28, 0, 1 - 0.125 * kRootHalf, 1},
    {29, 0, 0.5, 1},
};

} // namespace

TEST(EasingCurve, ValuesAtStartMiddleAndEnd) {
    static_assert(std::size(kCurves) == 30);
    for (const CurveCase& c : kCurves) {
        const auto curve = EasingCurve(c.id);
        ASSERT_NE(curve, nullptr) << "id " << c.id;
        EXPECT_NEAR(curve(0.0), c.atZero, 1e-9) << "id " << c.id;
        EXPECT_NEAR(curve(0.5), c.atHalf, 1e-6) << "id " << c.id;
        EXPECT_NEAR(curve(1.0), c.atOne, 1e-9) << "id " << c.id;
    }
}

TEST(EasingCurve, UnknownIdsHaveNoCurve) {
    for (int id : {-1, 30, 1000}) EXPECT_EQ(EasingCurve(id), nullptr) << "id " << id;
}

TEST(EasingCurve, PiecewiseCurvesAroundTheirBreaks) {
    struct Case {
        int id;
        double x;
        double expected;
    };
    const double below = 1e-12;
    const Case cases[] = {
        // The two-sided exponential meets itself at 0.5 from both sides.
        {17, 0.5 - below, 0.5},
        {17, 0.5, 0.5},
        // The two-sided elastic jumps at 0.45 and at 0.55.
        {26, 0.45 - below, 0.0513183},
        {26, 0.45, 0.0591611},
        {26, 0.55 - below, 0.9408389},
        {26, 0.55, 0.9486817},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EasingCurve(c.id)(c.x), c.expected, 1e-6) << c.id << " at " << c.x;
}

TEST(EasingCurve, CurvesAreNotClamped) {
    // Outside [0, 1] the formulas run on: the quadratic keeps growing, the circular curve
    // has no real value.
    EXPECT_DOUBLE_EQ(EasingCurve(3)(2.0), 4.0);
    EXPECT_TRUE(std::isnan(EasingCurve(18)(2.0)));
}
