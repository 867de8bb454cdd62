#pragma once
// A 4×4 matrix stored column-major: the element of row r and column c is at index 4c + r.
// Matrices multiply column vectors (M · v), so in A · B the transform B applies first.
// This is the layout OpenGL takes with transpose GL_FALSE. A plain value type; safe to copy
// between threads.

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace math {

template <typename T> struct Matrix4 {
    T m[16]{};

    // The zero matrix (the default).
    constexpr Matrix4() = default;

    static constexpr Matrix4 zero() { return {}; }
    static constexpr Matrix4 identity() {
        Matrix4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = T(1);
        return r;
    }
    // T · R · S: scales, then rotates, then translates a point; the last row is (0, 0, 0, 1).
    static Matrix4 makeTransform(const Vector3<T>& translation, const Vector3<T>& scale,
                                 const Quaternion<T>& rotation);
    static Matrix4 makeTranslation(const Vector3<T>& translation) {
        return makeTransform(translation, {1, 1, 1}, {});
    }
    static Matrix4 makeScale(const Vector3<T>& scale) { return makeTransform({}, scale, {}); }
    // The inverse by cofactors, or the zero matrix when |determinant| <= epsilon.
    static Matrix4 inverse(const Matrix4& matrix, T epsilon);

    constexpr T& operator[](int i) { return m[i]; }
    constexpr const T& operator[](int i) const { return m[i]; }
    constexpr T& at(int row, int column) { return m[4 * column + row]; }
    constexpr const T& at(int row, int column) const { return m[4 * column + row]; }
    constexpr Vector4<T> row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr Vector4<T> column(int c) const { return {m[4 * c], m[4 * c + 1], m[4 * c + 2], m[4 * c + 3]}; }

    // Matrix product: (A · B)[r, c] = Σk A[r, k] · B[k, c].
    constexpr Matrix4 operator*(const Matrix4& b) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                T sum{};
                for (int k = 0; k < 4; ++k) sum += m[4 * k + row] * b.m[4 * c + k];
                r.m[4 * c + row] = sum;
            }
        }
        return r;
    }
    // The matrix times the column vector v.
    constexpr Vector4<T> transform(const Vector4<T>& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
    constexpr Vector4<T> operator*(const Vector4<T>& v) const { return transform(v); }
    // The point (p, 1) transformed and divided by its w (no check for w = 0).
    constexpr Vector3<T> transformPoint(const Vector3<T>& p) const {
        const Vector4<T> r = transform({p, T(1)});
        return r.xyz() / r.w;
    }

    T determinant() const;
    constexpr Matrix4 transposed() const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) r.m[4 * row + c] = m[4 * c + row];
        return r;
    }

    // Element-wise, exact comparison.
    constexpr bool operator==(const Matrix4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }
    constexpr bool operator!=(const Matrix4& o) const { return !(*this == o); }
};

extern template struct Matrix4<float>;
extern template struct Matrix4<double>;

using Matrix4f = Matrix4<float>;
using Matrix4d = Matrix4<double>;

} // namespace math
