#include "Math/Matrix4.h"

#include <cmath>

namespace math {

template <typename T>
Matrix4<T> Matrix4<T>::makeTransform(const Vector3<T>& translation, const Vector3<T>& scale,
                                     const Quaternion<T>& rotation) {
    const T w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    // The rotation matrix of the (unit) quaternion, row by row.
    const T r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
    const T r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - w * x);
    const T r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);
    Matrix4 r;
    // Column c of R · S is column c of R times scale c.
    r.m[0] = r00 * scale.x, r.m[1] = r10 * scale.x, r.m[2] = r20 * scale.x;
    r.m[4] = r01 * scale.y, r.m[5] = r11 * scale.y, r.m[6] = r21 * scale.y;
    r.m[8] = r02 * scale.z, r.m[9] = r12 * scale.z, r.m[10] = r22 * scale.z;
    r.m[12] = translation.x, r.m[13] = translation.y, r.m[14] = translation.z;
    r.m[15] = 1;
    return r;
}

namespace {

// The 2×2 sub-determinants of rows 0 and 1 (s) and of rows 2 and 3 (c), shared by the
// determinant and every cofactor. With a[4c + r] the element of row r, column c.
template <typename T> struct Minors {
    T s0, s1, s2, s3, s4, s5;
    T c0, c1, c2, c3, c4, c5;

    explicit Minors(const T* a)
        : s0(a[0] * a[5] - a[1] * a[4]), s1(a[0] * a[9] - a[1] * a[8]), s2(a[0] * a[13] - a[1] * a[12]),
          s3(a[4] * a[9] - a[5] * a[8]), s4(a[4] * a[13] - a[5] * a[12]), s5(a[8] * a[13] - a[9] * a[12]),
          c0(a[2] * a[7] - a[3] * a[6]), c1(a[2] * a[11] - a[3] * a[10]), c2(a[2] * a[15] - a[3] * a[14]),
          c3(a[6] * a[11] - a[7] * a[10]), c4(a[6] * a[15] - a[7] * a[14]),
          c5(a[10] * a[15] - a[11] * a[14]) {}

    T determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

} // namespace

template <typename T> T Matrix4<T>::determinant() const {
    return Minors<T>(m).determinant();
}

template <typename T> Matrix4<T> Matrix4<T>::inverse(const Matrix4& matrix, T epsilon) {
    const T* a = matrix.m;
    const Minors<T> n(a);
    const T det = n.determinant();
    if (!(std::abs(det) > epsilon)) return zero();
    const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = n;
    const T k = T(1) / det;
    // Index helper in row/column terms: A(r, c) = a[4c + r]; B = A⁻¹ stored the same way.
    auto A = [a](int r, int c) { return a[4 * c + r]; };
    Matrix4 b;
    auto B = [&b](int r, int c) -> T& { return b.m[4 * c + r]; };
    B(0, 0) = (A(1, 1) * c5 - A(1, 2) * c4 + A(1, 3) * c3) * k;
    B(0, 1) = (-A(0, 1) * c5 + A(0, 2) * c4 - A(0, 3) * c3) * k;
    B(0, 2) = (A(3, 1) * s5 - A(3, 2) * s4 + A(3, 3) * s3) * k;
    B(0, 3) = (-A(2, 1) * s5 + A(2, 2) * s4 - A(2, 3) * s3) * k;
    B(1, 0) = (-A(1, 0) * c5 + A(1, 2) * c2 - A(1, 3) * c1) * k;
    B(1, 1) = (A(0, 0) * c5 - A(0, 2) * c2 + A(0, 3) * c1) * k;
    B(1, 2) = (-A(3, 0) * s5 + A(3, 2) * s2 - A(3, 3) * s1) * k;
    B(1, 3) = (A(2, 0) * s5 - A(2, 2) * s2 + A(2, 3) * s1) * k;
    B(2, 0) = (A(1, 0) * c4 - A(1, 1) * c2 + A(1, 3) * c0) * k;
    B(2, 1) = (-A(0, 0) * c4 + A(0, 1) * c2 - A(0, 3) * c0) * k;
    B(2, 2) = (A(3, 0) * s4 - A(3, 1) * s2 + A(3, 3) * s0) * k;
    B(2, 3) = (-A(2, 0) * s4 + A(2, 1) * s2 - A(2, 3) * s0) * k;
    B(3, 0) = (-A(1, 0) * c3 + A(1, 1) * c1 - A(1, 2) * c0) * k;
    B(3, 1) = (A(0, 0) * c3 - A(0, 1) * c1 + A(0, 2) * c0) * k;
    B(3, 2) = (-A(3, 0) * s3 + A(3, 1) * s1 - A(3, 2) * s0) * k;
    B(3, 3) = (A(2, 0) * s3 - A(2, 1) * s1 + A(2, 2) * s0) * k;
    return b;
}

template struct Matrix4<float>;
template struct Matrix4<double>;

} // namespace math
