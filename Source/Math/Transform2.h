#pragma once
// A placement in the plane: scale per axis, then rotation, then position. Applied to a
// point p it gives position + orientation.rotate(scale * p). Kept for old 2D placements
// and plan rings. A plain value type.

#include "Math/Rotation2D.h"
#include "Math/Vector2.h"

namespace math {

template <typename T> struct Transform2 {
    Vector2<T> position{};
    Rotation2D<T> orientation{};
    Vector2<T> scale{1, 1};

    constexpr Vector2<T> transformPoint(const Vector2<T>& p) const {
        return position + orientation.rotate(scale * p);
    }

    constexpr bool operator==(const Transform2& o) const {
        return position == o.position && orientation == o.orientation && scale == o.scale;
    }
    constexpr bool operator!=(const Transform2& o) const { return !(*this == o); }
};

using Transform2f = Transform2<float>;
using Transform2d = Transform2<double>;

} // namespace math
