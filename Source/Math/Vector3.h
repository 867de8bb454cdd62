#pragma once
// A 3D vector or point (model coordinates in metres, z up).
// A plain value type; safe to copy between threads.

#include <cmath>
#include <limits>

#include "Math/Vector2.h"

namespace math {

template <typename T> struct Vector3 {
    T x{};
    T y{};
    T z{};

    constexpr Vector3() = default;
    constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(const Vector2<T>& xy, T z_) : x(xy.x), y(xy.y), z(z_) {}

    static constexpr Vector3 zero() { return {}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(T s) const { return {x / s, y / s, z / s}; }
    // Component-wise product (scaling by per-axis factors).
    constexpr Vector3 operator*(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(T s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison of every component.
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    constexpr T dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr T lengthSquared() const { return x * x + y * y + z * z; }
    T length() const { return std::sqrt(lengthSquared()); }
    // The unit vector in the same direction; the zero vector when the length is not above
    // the type's epsilon (so callers never receive NaN).
    Vector3 normalized() const {
        const T l = length();
        if (!(l > std::numeric_limits<T>::epsilon())) return {};
        return {x / l, y / l, z / l};
    }
    constexpr Vector2<T> xy() const { return {x, y}; }

    // True when every component differs by at most `epsilon`.
    static constexpr bool isEqual(const Vector3& a, const Vector3& b, T epsilon) {
        return Vector2<T>::isEqual(a.xy(), b.xy(), epsilon) && (a.z > b.z ? a.z - b.z : b.z - a.z) <= epsilon;
    }
};

template <typename T> constexpr Vector3<T> operator*(T s, const Vector3<T>& v) {
    return v * s;
}
template <typename T> constexpr T dot(const Vector3<T>& a, const Vector3<T>& b) {
    return a.dot(b);
}
template <typename T> constexpr Vector3<T> cross(const Vector3<T>& a, const Vector3<T>& b) {
    return a.cross(b);
}

using Vector3f = Vector3<float>;
using Vector3d = Vector3<double>;
using Vector3i = Vector3<int>;

} // namespace math
