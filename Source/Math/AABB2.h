#pragma once
// An axis-aligned box in the plane, given by its minimum and maximum corners. The
// default box is the empty box: minimum +3.4028235e38 and maximum -3.4028235e38 on both
// axes, so that extending it by a first point gives that point's box. A box whose maximum
// is below its minimum on an axis is empty. A plain value type; safe to copy between threads.

#include <algorithm>
#include <limits>
#include <type_traits>

#include "Math/Vector2.h"

namespace math {

template <typename T> struct AABB2 {
    // 3.4028235e38, the largest float (the largest value of T for integer boxes).
    static constexpr T kEmptyExtent =
        std::is_floating_point_v<T> ? T(std::numeric_limits<float>::max()) : std::numeric_limits<T>::max();

    Vector2<T> min{kEmptyExtent, kEmptyExtent};
    Vector2<T> max{-kEmptyExtent, -kEmptyExtent};

    constexpr AABB2() = default;
    constexpr AABB2(const Vector2<T>& min_, const Vector2<T>& max_) : min(min_), max(max_) {}

    static constexpr AABB2 empty() { return {}; }

    constexpr bool isEmpty() const { return max.x < min.x || max.y < min.y; }
    // Widens the box to contain `p`.
    constexpr void extend(const Vector2<T>& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Component-wise minimum of the minima and maximum of the maxima; merging an empty box
    // changes nothing.
    constexpr void merge(const AABB2& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
    // True when the boxes share at least one point (touching counts); never for an empty box.
    constexpr bool intersects(const AABB2& o) const {
        return !isEmpty() && !o.isEmpty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
               o.min.y <= max.y;
    }
    constexpr bool contains(const Vector2<T>& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Mean of minimum and maximum; NaN on both axes for an empty box.
    constexpr Vector2<T> center() const {
        if (isEmpty()) return {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
        return (min + max) / T(2);
    }
    constexpr Vector2<T> size() const { return max - min; }

    constexpr bool operator==(const AABB2& o) const { return min == o.min && max == o.max; }
    constexpr bool operator!=(const AABB2& o) const { return !(*this == o); }
};

using AABB2f = AABB2<float>;
using AABB2d = AABB2<double>;

} // namespace math
