#pragma once
// Colour comparison in CIE L*a*b*: sRGB (8-bit channels) to CIE XYZ (D65, scale 0 to
// 100), XYZ to L*a*b*, and the CIE 1976 difference of two colours. Used to match
// colours perceptually. Stateless; safe on any thread.

#include <cstdint>

#include "Math/Vector3.h"

namespace math {

// X, Y, Z of an sRGB colour whose channels run from 0 to 255.
Vector3<float> rgbToXyz(uint32_t red, uint32_t green, uint32_t blue);

// L*, a*, b* (in x, y, z) of an XYZ colour, against the D65 white 95.047, 100, 108.883.
Vector3<float> xyzToLab(const Vector3<float>& xyz);

// The Euclidean distance of the two colours' L*a*b* values; channels 0 to 255 in x, y, z.
float colorDifference(const Vector3<uint32_t>& first, const Vector3<uint32_t>& second);

} // namespace math
