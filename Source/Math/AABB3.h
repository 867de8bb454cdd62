#pragma once
// An axis-aligned box in space, given by its minimum and maximum corners (metres, z up).
// The default box is the empty box: minimum +3.4028235e38 and maximum -3.4028235e38 on
// every axis, so that extending it by a first point gives that point's box. A box whose
// maximum is below its minimum on an axis is empty. A plain value type; safe to copy
// between threads.

#include <algorithm>
#include <limits>
#include <type_traits>

#include "Math/Transform3.h"
#include "Math/Vector3.h"

namespace math {

template <typename T> struct AABB3 {
    // 3.4028235e38, the largest float (the largest value of T for integer boxes).
    static constexpr T kEmptyExtent =
        std::is_floating_point_v<T> ? T(std::numeric_limits<float>::max()) : std::numeric_limits<T>::max();

    Vector3<T> min{kEmptyExtent, kEmptyExtent, kEmptyExtent};
    Vector3<T> max{-kEmptyExtent, -kEmptyExtent, -kEmptyExtent};

    constexpr AABB3() = default;
    constexpr AABB3(const Vector3<T>& min_, const Vector3<T>& max_) : min(min_), max(max_) {}

    static constexpr AABB3 empty() { return {}; }

    constexpr bool isEmpty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
    // Widens the box to contain `p`.
    constexpr void extend(const Vector3<T>& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // Component-wise minimum of the minima and maximum of the maxima; merging an empty box
    // changes nothing.
    constexpr void merge(const AABB3& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
    }
    // True when the boxes share at least one point (touching counts); never for an empty box.
    constexpr bool intersects(const AABB3& o) const {
        return !isEmpty() && !o.isEmpty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
               o.min.y <= max.y && min.z <= o.max.z && o.min.z <= max.z;
    }
    constexpr bool contains(const Vector3<T>& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Mean of minimum and maximum; NaN on every axis for an empty box.
    constexpr Vector3<T> center() const {
        constexpr T nan = std::numeric_limits<T>::quiet_NaN();
        if (isEmpty()) return {nan, nan, nan};
        return (min + max) / T(2);
    }
    constexpr Vector3<T> size() const { return max - min; }
    // Corner i (0..7): bit 0 picks max.x, bit 1 max.y, bit 2 max.z.
    constexpr Vector3<T> corner(int i) const {
        return {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    }
    // The smallest box holding the eight corners placed by `t`; an empty box stays empty.
    constexpr AABB3 transform(const Transform3<T>& t) const {
        if (isEmpty()) return *this;
        AABB3 out;
        for (int i = 0; i < 8; ++i) out.extend(t.transformPoint(corner(i)));
        return out;
    }

    constexpr bool operator==(const AABB3& o) const { return min == o.min && max == o.max; }
    constexpr bool operator!=(const AABB3& o) const { return !(*this == o); }
};

using AABB3f = AABB3<float>;
using AABB3d = AABB3<double>;

} // namespace math
