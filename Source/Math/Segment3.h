#pragma once
// A segment in space from `start` to `end`. A plain value type; equality is exact.

#include "Math/Vector3.h"

namespace math {

template <typename T> struct Segment3 {
    Vector3<T> start{};
    Vector3<T> end{};

    constexpr bool operator==(const Segment3& o) const { return start == o.start && end == o.end; }
    constexpr bool operator!=(const Segment3& o) const { return !(*this == o); }
};

} // namespace math
