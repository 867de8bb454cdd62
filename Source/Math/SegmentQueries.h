#pragma once
// Point queries against plan segments (metres). Stateless and thread-safe.

#include "Math/Segment2.h"
#include "Math/Vector2.h"

namespace math {

// The distance from `point` to the segment. The point is projected onto the segment's
// line and the projection's parameter (0 at the start, 1 at the end) clamped to [0, 1]; a
// segment of zero length is its start point (parameter 0). When given, `closest`
// receives the nearest point of the segment and `parameter` the clamped parameter.
float closestPointOnSegment(const Segment2<float>& segment, const Vector2<float>& point,
                            Vector2<float>* closest = nullptr, float* parameter = nullptr);

} // namespace math
