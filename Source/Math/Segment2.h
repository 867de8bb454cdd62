#pragma once
// A plan segment from `start` to `end`. A plain value type; equality is exact.

#include "Math/Vector2.h"

namespace math {

template <typename T> struct Segment2 {
    Vector2<T> start{};
    Vector2<T> end{};

    constexpr bool operator==(const Segment2& o) const { return start == o.start && end == o.end; }
    constexpr bool operator!=(const Segment2& o) const { return !(*this == o); }
};

} // namespace math
