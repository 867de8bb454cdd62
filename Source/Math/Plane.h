#pragma once
// A plane in space: unit normal and distance, the signed distance of a point p being
// normal · p + distance. Convex volumes are lists of planes whose positive side is
// outside. A plain value type.

#include <cmath>
#include <limits>

#include "Math/Matrix4.h"
#include "Math/Ray.h"
#include "Math/Vector3.h"

namespace math {

template <typename T> struct Plane {
    Vector3<T> normal{0, 0, 1};
    T distance{};

    constexpr T signedDistance(const Vector3<T>& p) const { return normal.dot(p) + distance; }

    // The signed distance from `origin` along the normalised `direction` to the plane,
    // with the normal normalised and the distance used as stored; the largest float when
    // the ray runs parallel to the plane (|cos| not above the float epsilon).
    T distanceAlongRay(const Vector3<T>& direction, const Vector3<T>& origin) const {
        const Vector3<T> d = direction.normalized();
        const Vector3<T> n = normal.normalized();
        const T w = d.dot(n);
        if (std::fabs(w) <= std::numeric_limits<float>::epsilon()) return std::numeric_limits<float>::max();
        return (-distance - n.dot(origin)) / w;
    }

    // The signed distance along `ray` from its origin to the plane (both the ray's direction
    // and the normal normalised first): negative when the plane lies behind the origin, the
    // largest float when the ray runs parallel to the plane.
    T rayDistance(const Ray<T>& ray) const { return distanceAlongRay(ray.direction, ray.origin); }

    // Where the line through `point` along `direction` meets the plane, into `hit`; false
    // (and `hit` untouched) when the line runs parallel to it.
    bool intersectLine(const Vector3<T>& point, const Vector3<T>& direction, Vector3<T>& hit) const {
        const T t = distanceAlongRay(direction, point);
        if (t == std::numeric_limits<float>::max()) return false;
        hit = point + direction.normalized() * t;
        return true;
    }

    // Divides the normal and the distance by the normal's length when it is positive, so
    // that signedDistance gives metres; a zero normal stays as it is.
    void normalize() {
        const T length = normal.length();
        if (length > T(0)) {
            normal = normal / length;
            distance /= length;
        }
    }

    // The plane carried by `matrix` (a transform of translation, rotation and scale): its
    // point nearest the origin moves with the matrix, its normal with the transpose of the
    // inverse; the result is renormalised (kept as it is for a zero normal).
    Plane transformed(const Matrix4<T>& matrix) const {
        const Vector3<T> point = normal * -distance;
        const Vector3<T> moved = matrix.transformPoint(point);
        const Matrix4<T> normalMatrix = Matrix4<T>::inverse(matrix, T(0)).transposed();
        const Vector4<T> n4 = normalMatrix.transform({normal, T(0)});
        Plane out;
        out.normal = {n4.x, n4.y, n4.z};
        out.distance = -out.normal.dot(moved);
        out.normalize();
        return out;
    }

    constexpr bool operator==(const Plane& o) const { return normal == o.normal && distance == o.distance; }
    constexpr bool operator!=(const Plane& o) const { return !(*this == o); }
};

} // namespace math
