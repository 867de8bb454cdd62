#pragma once
// A rotation in the plane about the vertical axis, held as its sine `s` and cosine `c`;
// the angle is atan2(s, c) radians. The default is no rotation. A plain value type.

#include <cmath>

#include "Math/Vector2.h"

namespace math {

template <typename T> struct Rotation2D {
    T s{0};
    T c{1};

    static Rotation2D fromAngle(T angle) { return {std::sin(angle), std::cos(angle)}; }
    T angle() const { return std::atan2(s, c); }
    // (c x − s y, s x + c y).
    constexpr Vector2<T> rotate(const Vector2<T>& p) const { return {c * p.x - s * p.y, s * p.x + c * p.y}; }

    constexpr bool operator==(const Rotation2D& o) const { return s == o.s && c == o.c; }
    constexpr bool operator!=(const Rotation2D& o) const { return !(*this == o); }
};

} // namespace math
