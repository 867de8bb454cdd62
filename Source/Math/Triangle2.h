#pragma once
// A plan triangle: three 2D points; its winding is that of whoever made it. A plain value
// type; equality is exact and respects the vertex order.

#include "Math/Vector2.h"

namespace math {

template <typename T> struct Triangle2 {
    Vector2<T> a{};
    Vector2<T> b{};
    Vector2<T> c{};

    // Positive for a counter-clockwise triangle.
    constexpr T signedArea() const { return (b - a).cross(c - a) / T(2); }
    constexpr Vector2<T> centroid() const { return (a + b + c) / T(3); }

    constexpr bool operator==(const Triangle2& o) const { return a == o.a && b == o.b && c == o.c; }
    constexpr bool operator!=(const Triangle2& o) const { return !(*this == o); }
};

} // namespace math
