#pragma once
// An area bounded by an outer ring with holes (inner rings): the outer ring runs
// counter-clockwise and holes clockwise (seen from +z for rings in space). `Polygon<>` is
// the plan polygon of float `Ring2`s. A plain value type.

#include <vector>

#include "Math/Ring2.h"

namespace math {

template <typename RingT = Ring2<float>> struct Polygon {
    using Ring = RingT;

    RingT outer;
    std::vector<RingT> inners;

    // True when the outer ring and every inner ring are empty.
    bool isEmpty() const {
        if (!outer.empty()) return false;
        for (const RingT& r : inners)
            if (!r.empty()) return false;
        return true;
    }

    // Whether a plan point lies in the area by the even-odd crossing rule (see
    // Ring2::containsEvenOdd): inside the outer ring and in none of the holes; a hole of
    // fewer than 2 points is ignored. False when the outer ring has fewer than 2 points.
    bool contains(const typename RingT::value_type& point) const {
        if (outer.size() < 2) return false;
        for (const RingT& hole : inners)
            if (hole.size() >= 2 && hole.containsEvenOdd(point)) return false;
        return outer.containsEvenOdd(point);
    }
    template <typename TransformT> void transform(const TransformT& t) {
        outer.transform(t);
        for (RingT& r : inners) r.transform(t);
    }

    // Outer rings equal point by point (exact floats), the same number of holes, each equal.
    bool operator==(const Polygon& o) const { return outer == o.outer && inners == o.inners; }
    bool operator!=(const Polygon& o) const { return !(*this == o); }
};

} // namespace math
