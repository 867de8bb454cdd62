#pragma once
// A 2D vector or point (plan coordinates in metres, x and y in the ground plane).
// A plain value type; safe to copy between threads.

#include <cmath>
#include <limits>
#include <numbers>

namespace math {

template <typename T> struct Vector2 {
    T x{};
    T y{};

    constexpr Vector2() = default;
    constexpr Vector2(T x_, T y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(T s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(T s) const { return {x / s, y / s}; }
    // Component-wise product (scaling by per-axis factors).
    constexpr Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(T s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(T s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison of every component.
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    constexpr T dot(const Vector2& o) const { return x * o.x + y * o.y; }
    // The z component of the 3D cross product: positive when `o` lies counter-clockwise of this.
    constexpr T cross(const Vector2& o) const { return x * o.y - y * o.x; }
    constexpr T lengthSquared() const { return x * x + y * y; }
    T length() const { return std::sqrt(lengthSquared()); }
    // The unit vector in the same direction; the zero vector when the length is not above
    // the type's epsilon (so callers never receive NaN).
    Vector2 normalized() const {
        const T l = length();
        if (!(l > std::numeric_limits<T>::epsilon())) return {};
        return {x / l, y / l};
    }
    // The left normal (this turned by +90 degrees).
    constexpr Vector2 perpendicular() const { return {-y, x}; }

    // True when every component differs by at most `epsilon`.
    static constexpr bool isEqual(const Vector2& a, const Vector2& b, T epsilon) {
        return (a.x > b.x ? a.x - b.x : b.x - a.x) <= epsilon &&
               (a.y > b.y ? a.y - b.y : b.y - a.y) <= epsilon;
    }
};

template <typename T> constexpr Vector2<T> operator*(T s, const Vector2<T>& v) {
    return v * s;
}
template <typename T> constexpr T dot(const Vector2<T>& a, const Vector2<T>& b) {
    return a.dot(b);
}
template <typename T> constexpr T cross(const Vector2<T>& a, const Vector2<T>& b) {
    return a.cross(b);
}

// The unsigned angle between two directions, in radians, in [0, pi]. Both are made unit
// vectors first (one not longer than the type's epsilon becomes the zero vector, so a
// zero vector is a quarter turn from anything); a dot product within one epsilon of 1
// or -1 gives exactly 0 or pi, so nearly parallel directions compare equal.
template <typename T> T angleBetween(const Vector2<T>& a, const Vector2<T>& b) {
    const T d = a.normalized().dot(b.normalized());
    const T limit = T(1) - std::numeric_limits<T>::epsilon();
    if (d >= limit) return T(0);
    if (d <= -limit) return std::numbers::pi_v<T>;
    return std::acos(d);
}

using Vector2f = Vector2<float>;
using Vector2d = Vector2<double>;
using Vector2i = Vector2<int>;

} // namespace math
