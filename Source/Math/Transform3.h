#pragma once
// A placement in space: scale per local axis, then orientation, then position. Applied to
// a point p it gives position + orientation.rotate(scale * p). Metres, z up. A plain value
// type; safe to copy between threads.

#include <vector>

#include "Math/Quaternion.h"
#include "Math/Vector3.h"

namespace math {

template <typename T> struct Transform3 {
    Vector3<T> position{};
    Quaternion<T> orientation{};
    Vector3<T> scale{1, 1, 1};

    constexpr Transform3() = default;
    constexpr Transform3(const Vector3<T>& position_, const Quaternion<T>& orientation_,
                         const Vector3<T>& scale_ = {1, 1, 1})
        : position(position_), orientation(orientation_), scale(scale_) {}

    static constexpr Transform3 identity() { return {}; }

    constexpr Vector3<T> transformPoint(const Vector3<T>& p) const {
        return position + orientation.rotate(scale * p);
    }
    void transformPoints(std::vector<Vector3<T>>& points) const {
        for (Vector3<T>& p : points) p = transformPoint(p);
    }

    // Composition: (a * b).transformPoint(p) == a.transformPoint(b.transformPoint(p)) when
    // a's scale is uniform (or b has no rotation); scales multiply component-wise.
    constexpr Transform3 operator*(const Transform3& b) const {
        return {transformPoint(b.position), orientation * b.orientation, scale * b.scale};
    }

    // The inverse placement; exact when the scale is uniform. A zero scale component
    // gives a zero inverse scale on that axis.
    constexpr Transform3 inverse() const {
        const Vector3<T> inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                             scale.z != 0 ? 1 / scale.z : 0};
        const Quaternion<T> r = orientation.inverse();
        return {-(inv * r.rotate(position)), r, inv};
    }

    // Places the transform at `eye`, its local z axis pointing from `target` to `eye`, its
    // x axis along up × z and y = z × x; a degenerate view direction falls back to +z and a
    // degenerate x axis to +x. The scale is unchanged.
    void lookAt(const Vector3<T>& eye, const Vector3<T>& target, const Vector3<T>& up) {
        position = eye;
        Vector3<T> bz = (eye - target).normalized();
        if (bz == Vector3<T>{}) bz = {0, 0, 1};
        Vector3<T> bx = up.cross(bz).normalized();
        if (bx == Vector3<T>{}) {
            // Up parallel to the view direction: +x, made perpendicular to z (or +y when z is ±x).
            bx = (Vector3<T>{1, 0, 0} - bz * bz.x).normalized();
            if (bx == Vector3<T>{}) bx = {0, 1, 0};
        }
        const Vector3<T> by = bz.cross(bx);
        orientation = Quaternion<T>::fromBasis(bx, by, bz);
    }

    // Position, orientation and scale compared component by component, exactly.
    constexpr bool operator==(const Transform3& o) const {
        return position == o.position && orientation == o.orientation && scale == o.scale;
    }
    constexpr bool operator!=(const Transform3& o) const { return !(*this == o); }
};

using Transform3f = Transform3<float>;
using Transform3d = Transform3<double>;

} // namespace math
