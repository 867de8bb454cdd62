/*
 * Does component-wise arithmetic on four values of one type, treating w like the other three
 * throughout. The operators return new values, while the compound ones change the object and
 * return it for chaining. The length functions build on dot, and the free functions at the end
 * forward to the members.
 */
#pragma once
// A 4-component vector; also the core's colour (red, green, blue, alpha in x, y, z, w,
// the owner of the value gives the range). A plain value type; safe to copy between threads.

#include <cmath>

#include "Math/Vector3.h"

namespace math {

template <typename T> struct Vector4 {
    T x{};
    T y{};
    T z{};
    T w{};

    constexpr Vector4() = default;
    constexpr Vector4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3<T>& xyz, T w_) : x(xyz.x), y(xyz.y), z(xyz.z), w(w_) {}

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    // Scales w too, so a point stored with w = 1 does not keep it.
    constexpr Vector4 operator*(T s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(T s) const { return {x / s, y / s, z / s, w / s}; }
    // Component-wise product, not dot: (1, 2, 3, 4) * (2, 2, 2, 0.5) is (2, 4, 6, 2).
    constexpr Vector4 operator*(const Vector4& o) const { return {x * o.x, y * o.y, z * o.z, w * o.w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    // `s` is taken by value, so `v *= v.x` scales all four by the old x.
    constexpr Vector4& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // Exact comparison of every component.
    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    constexpr T dot(const Vector4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    constexpr T lengthSquared() const { return dot(*this); }
    // With w included, (1, 2, 2, 4) has length sqrt(25) = 5.
    T length() const { return std::sqrt(lengthSquared()); }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3<T> xyz() const { return {x, y, z}; }
};

template <typename T> constexpr Vector4<T> operator*(T s, const Vector4<T>& v) {
    return v * s;
}
template <typename T> constexpr T dot(const Vector4<T>& a, const Vector4<T>& b) {
    return a.dot(b);
}

using Vector4f = Vector4<float>;
using Vector4d = Vector4<double>;
using Vector4i = Vector4<int>;

} // namespace math
