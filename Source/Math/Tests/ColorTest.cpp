/*
 * Checks the colour conversions and the colour difference against a double-precision reference
 * computed here from the published formulas. The difference is expected to be the straight-line
 * distance between two L*a*b* points, the same in both orders and exactly zero for equal colours.
 */
#include "Math/Color.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using math::Vector3;

// L*a*b* of an 8-bit sRGB colour, straight from the formulas in double precision: the
// reference the single-precision conversions are held to.
Vector3<double> referenceLab(double r, double g, double b) {
    auto linear = [](double v) {
        const double c = v / 255.0;
        return 100.0 * (c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92);
    };
    const double R = linear(r), G = linear(g), B = linear(b);
    const double X = 0.4124 * R + 0.3576 * G + 0.1805 * B;
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double Z = 0.0193 * R + 0.1192 * G + 0.9505 * B;
    // For the grey (3, 3, 3), Y / 100 is about 0.00091, below the threshold, so the linear branch
    // gives 0.1450 and L* is about 0.82.
    auto f = [](double t) { return t > 0.008856 ? std::pow(t, 1.0 / 3.0) : 7.787 * t + 16.0 / 116.0; };
    // The divisors are the white point. They differ slightly from the matrix row sums (95.05
    // against 95.047 for X), so white's a* and b* come out near zero but not at it, and the tests
    // compare with this reference instead of with 0.
    const double fx = f(X / 95.047), fy = f(Y / 100.0), fz = f(Z / 108.883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

TEST(ColorDifference, RedAgainstBlueMatchesTheDoublePrecisionReference) {
    const Vector3<double> red = referenceLab(255, 0, 0), blue = referenceLab(0, 0, 255);
    const Vector3<double> d = red - blue;
    const double expected = std::sqrt(d.dot(d));
    EXPECT_NEAR(math::colorDifference({255, 0, 0}, {0, 0, 255}), expected, 1e-3);
    EXPECT_NEAR(math::colorDifference({0, 0, 255}, {255, 0, 0}), expected, 1e-3);
}

TEST(ColorDifference, ColourAgainstItselfIsZero) {
    const Vector3<uint32_t> colours[] = {{0, 0, 0}, {255, 255, 255}, {10, 10, 10}, {200, 30, 90}};
    // Exact equality is intended: both arguments take the same path, so their differences cancel
    // without rounding.
    for (const auto& c : colours)
        EXPECT_EQ(math::colorDifference(c, c), 0.0f) << c.x << "," << c.y << "," << c.z;
}

TEST(XyzToLab, FollowsTheReferenceOnBothBranchesOfTheCurve) {
    // White and a dark grey (below the curve's linear threshold) among ordinary colours.
    const Vector3<uint32_t> colours[] = {{255, 255, 255}, {0, 0, 0}, {3, 3, 3}, {255, 0, 0}, {18, 200, 77}};
    for (const auto& c : colours) {
        const Vector3<float> lab = math::xyzToLab(math::rgbToXyz(c.x, c.y, c.z));
        const Vector3<double> expected = referenceLab(c.x, c.y, c.z);
        EXPECT_NEAR(lab.x, expected.x, 1e-3) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(lab.y, expected.y, 1e-3) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(lab.z, expected.z, 1e-3) << c.x << "," << c.y << "," << c.z;
    }
    // White's Y weights add up to 1, so Y / 100 is 1 and L* is 116 - 16 = 100.
    EXPECT_FLOAT_EQ(math::xyzToLab(math::rgbToXyz(255, 255, 255)).x, 100.0f);
}

} // namespace
