#pragma once
// A plane in space: unit normal and distance, the signed distance of a point p being
// normal · p + distance. Convex volumes are lists of planes whose positive side is
// outside. A plain value type.

#include "Math/Vector3.h"

namespace math {

template <typename T> struct Plane {
    Vector3<T> normal{0, 0, 1};
    T distance{};

    constexpr T signedDistance(const Vector3<T>& p) const { return normal.dot(p) + distance; }

    constexpr bool operator==(const Plane& o) const { return normal == o.normal && distance == o.distance; }
    constexpr bool operator!=(const Plane& o) const { return !(*this == o); }
};

} // namespace math
