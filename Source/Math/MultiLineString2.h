#pragma once
// A list of plan polylines. A plain value type.

#include <vector>

#include "Math/LineString2.h"

namespace math {

template <typename T> class MultiLineString2 : public std::vector<LineString2<T>> {
public:
    using std::vector<LineString2<T>>::vector;
};

} // namespace math
