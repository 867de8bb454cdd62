/*
 * Each colour goes through rgbToXyz and xyzToLab, and the difference is the straight-line distance
 * between the two results. The scales must agree along the way: linearChannel yields 0 to 100,
 * matching the white point that xyzToLab divides by.
 */
#include "Math/Color.h"

#include <cmath>

namespace math {

namespace {

// One sRGB channel (0 to 255) to linear light, scaled to 0..100.
double linearChannel(uint32_t value) {
    const double c = value / 255.0;
    // Channels 0 to 10 take the straight part (10 / 255 is about 0.0392), 11 and up the power
    // curve.
    const double linear = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    return linear * 100.0;
}

// Near 0 a straight line replaces the steep cube root; both give about 0.2069 at the threshold.
// Black gives 16/116, hence L* = 0.
double labCurve(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

} // namespace

Vector3<float> rgbToXyz(uint32_t red, uint32_t green, uint32_t blue) {
    const double r = linearChannel(red), g = linearChannel(green), b = linearChannel(blue);
    return {static_cast<float>(0.4124 * r + 0.3576 * g + 0.1805 * b),
            static_cast<float>(0.2126 * r + 0.7152 * g + 0.0722 * b),
            static_cast<float>(0.0193 * r + 0.1192 * g + 0.9505 * b)};
}

Vector3<float> xyzToLab(const Vector3<float>& xyz) {
    const double fx = labCurve(xyz.x / 95.047);
    const double fy = labCurve(xyz.y / 100.0);
    const double fz = labCurve(xyz.z / 108.883);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
            static_cast<float>(200.0 * (fy - fz))};
}

float colorDifference(const Vector3<uint32_t>& first, const Vector3<uint32_t>& second) {
    const Vector3<float> a = xyzToLab(rgbToXyz(first.x, first.y, first.z));
    const Vector3<float> b = xyzToLab(rgbToXyz(second.x, second.y, second.z));
    const double dl = double(a.x) - b.x, da = double(a.y) - b.y, db = double(a.z) - b.z;
    return static_cast<float>(std::sqrt(dl * dl + da * da + db * db));
}

} // namespace math
