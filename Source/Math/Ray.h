#pragma once
// A half-line in space: a unit direction, then the origin it starts from (the camera ray
// through a screen point, for one). A plain value type.

#include "Math/Vector3.h"

namespace math {

template <typename T> struct Ray {
    Vector3<T> direction{0, 0, -1};
    Vector3<T> origin{};

    // The point at parameter t along the ray.
    constexpr Vector3<T> at(T t) const { return origin + direction * t; }
};

} // namespace math
