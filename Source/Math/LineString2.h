#pragma once
// An open plan polyline of 2D points. A plain value type.

#include <vector>

#include "Math/Vector2.h"

namespace math {

template <typename T> class LineString2 : public std::vector<Vector2<T>> {
public:
    using std::vector<Vector2<T>>::vector;
};

} // namespace math
