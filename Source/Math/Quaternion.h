#pragma once
// A rotation as a unit quaternion: x, y, z the vector part, w the scalar part; the
// identity is (w 1, x 0, y 0, z 0). Model space is right-handed with z up, angles in
// radians. A plain value type; safe to copy between threads.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Math/Vector3.h"

namespace math {

template <typename T> struct Quaternion {
    T w{1};
    T x{};
    T y{};
    T z{};

    constexpr Quaternion() = default;
    // Components in the stored order: scalar part first.
    constexpr Quaternion(T w_, T x_, T y_, T z_) : w(w_), x(x_), y(y_), z(z_) {}

    static constexpr Quaternion identity() { return {}; }

    // The rotation by `angle` about `axis` (which need not be normalised; a zero axis
    // gives the identity).
    static Quaternion fromAxisAngle(const Vector3<T>& axis, T angle) {
        const Vector3<T> a = axis.normalized();
        if (a == Vector3<T>{}) return identity();
        const T s = std::sin(angle / 2);
        return {std::cos(angle / 2), a.x * s, a.y * s, a.z * s};
    }

    // The rotation whose columns are the images of the x, y and z axes (an orthonormal,
    // right-handed basis).
    static Quaternion fromBasis(const Vector3<T>& bx, const Vector3<T>& by, const Vector3<T>& bz) {
        const T trace = bx.x + by.y + bz.z;
        Quaternion q;
        if (trace > 0) {
            const T s = std::sqrt(trace + 1) * 2;
            q = {s / 4, (by.z - bz.y) / s, (bz.x - bx.z) / s, (bx.y - by.x) / s};
        } else if (bx.x > by.y && bx.x > bz.z) {
            const T s = std::sqrt(1 + bx.x - by.y - bz.z) * 2;
            q = {(by.z - bz.y) / s, s / 4, (by.x + bx.y) / s, (bz.x + bx.z) / s};
        } else if (by.y > bz.z) {
            const T s = std::sqrt(1 + by.y - bx.x - bz.z) * 2;
            q = {(bz.x - bx.z) / s, (by.x + bx.y) / s, s / 4, (bz.y + by.z) / s};
        } else {
            const T s = std::sqrt(1 + bz.z - bx.x - by.y) * 2;
            q = {(bx.y - by.x) / s, (bz.x + bx.z) / s, (bz.y + by.z) / s, s / 4};
        }
        return q.normalized();
    }

    // The rotation that turns the unit vector `direction` onto the +z axis: the inverse of
    // the look-at orientation whose local z axis is the direction and whose up is +z. The
    // identity when the direction is (nearly) vertical, |direction.z| >= 0.999, where that
    // orientation is not defined. Used to flatten a planar point set into the xy plane.
    static Quaternion fromDirection(const Vector3<T>& direction) {
        if (direction.z >= T(0.999) || direction.z <= T(-0.999)) return identity();
        const Vector3<T> bz = direction.normalized();
        const Vector3<T> bx = Vector3<T>{0, 0, 1}.cross(bz).normalized();
        const Vector3<T> by = bz.cross(bx);
        return fromBasis(bx, by, bz).inverse();
    }

    // Hamilton product: (a * b) rotates by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    // Exact comparison of every component.
    constexpr bool operator==(const Quaternion& o) const {
        return w == o.w && x == o.x && y == o.y && z == o.z;
    }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

    constexpr T normSquared() const { return w * w + x * x + y * y + z * z; }
    constexpr Quaternion conjugate() const { return {w, -x, -y, -z}; }
    // Conjugate over squared norm; the identity for the zero quaternion.
    constexpr Quaternion inverse() const {
        const T n = normSquared();
        if (n == 0) return identity();
        return {w / n, -x / n, -y / n, -z / n};
    }
    Quaternion normalized() const {
        const T n = std::sqrt(normSquared());
        if (n == 0) return identity();
        return {w / n, x / n, y / n, z / n};
    }

    // The vector turned by this rotation (no translation).
    constexpr Vector3<T> rotate(const Vector3<T>& v) const {
        // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
        const Vector3<T> u{x, y, z};
        const Vector3<T> t = u.cross(v) * T(2);
        return v + t * w + u.cross(t);
    }
    void rotatePoints(std::vector<Vector3<T>>& points) const {
        for (Vector3<T>& p : points) p = rotate(p);
    }

    // Axis and angle of the rotation. When the vector part is (nearly) zero,
    // x² + y² + z² <= 2^-23, the angle is 0 and the axis (1, 0, 0).
    void toAxisAngle(Vector3<T>& axis, T& angle) const {
        const T l = x * x + y * y + z * z;
        if (l > T(std::numeric_limits<float>::epsilon())) {
            // w is clamped so that rounding just above 1 gives 0, not NaN.
            angle = T(2) * std::acos(std::clamp(w, T(-1), T(1)));
            const T r = std::sqrt(l);
            axis = {x / r, y / r, z / r};
        } else {
            angle = 0;
            axis = {1, 0, 0};
        }
    }
};

using Quaternionf = Quaternion<float>;
using Quaterniond = Quaternion<double>;

} // namespace math
