#pragma once
// An outline in space: a closed chain of 3D points stored open, like `Ring2` (used for
// planar surfaces such as constraint surfaces and boolean volumes). A plain value type.

#include <vector>

#include "Math/Transform3.h"
#include "Math/Vector3.h"

namespace math {

template <typename T> class Ring3 : public std::vector<Vector3<T>> {
public:
    using Base = std::vector<Vector3<T>>;
    using Base::Base;

    void transform(const Transform3<T>& t) {
        for (Vector3<T>& p : *this) p = t.transformPoint(p);
    }
    void translate(const Vector3<T>& offset) {
        for (Vector3<T>& p : *this) p += offset;
    }
};

} // namespace math
