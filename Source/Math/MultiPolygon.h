#pragma once
// A list of polygons (plan areas, or planar areas in space for `Polygon<Ring3<float>>`).
// `MultiPolygon<>` is the plan multipolygon of float `Ring2`s. A plain value type.

#include <vector>

#include "Math/Polygon.h"

namespace math {

template <typename PolygonT = Polygon<>> class MultiPolygon : public std::vector<PolygonT> {
public:
    using Base = std::vector<PolygonT>;
    using Base::Base;

    // Applies `t` (a `Transform2` or `Transform3`, matching the rings) to every point of
    // every outer and inner ring.
    template <typename TransformT> void transform(const TransformT& t) {
        for (PolygonT& p : *this) p.transform(t);
    }
};

} // namespace math
