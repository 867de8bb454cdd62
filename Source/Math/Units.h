#pragma once
// The units of the whole code base, named once: lengths are metres and angles radians.
// Two lengths within kLengthTolerance (a millimetre) are the same length; two
// angles within kAngleTolerance (a thousandth of a radian, about 0.057°) are the
// same angle. An angle constant is written in degrees through degreesToRadians, so a
// figure in degrees never passes for radians: degreesToRadians(45.0f) is a quarter of π.

#include <concepts>
#include <numbers>

namespace math {

inline constexpr float kLengthTolerance = 0.001f;
inline constexpr float kAngleTolerance = 0.001f;

// degrees × (π / 180), the product taken in T: for a float, a product with 0.017453292f,
// the float nearest to π / 180.
template <std::floating_point T> constexpr T degreesToRadians(T degrees) {
    return degrees * (std::numbers::pi_v<T> / T(180));
}

} // namespace math
