#pragma once
// Ray, segment and point queries against triangles and segments in space (metres, z up),
// used for picking, for hiding drawn edges behind volumes and for snapping distances.
// Stateless and thread-safe.

#include <vector>

#include "Math/Segment3.h"
#include "Math/Vector3.h"

namespace math {

// Möller–Trumbore ray-triangle test in float. True, with `t` set, when the ray from
// `origin` along `direction` (not necessarily unit: t is in units of it) meets the triangle
// (a, b, c) at t > 0.001. A determinant within ±epsilon (unnormalised) counts as parallel.
bool rayTriangleIntersect(const Vector3<float>& a, const Vector3<float>& b, const Vector3<float>& c,
                          const Vector3<float>& origin, const Vector3<float>& direction, float& t,
                          float epsilon);

// For each segment in order and each triangle in order (every three consecutive points
// one triangle): the first crossing strictly inside the segment (0.001 < t < 0.999 of its
// length) is stored in `hit` and true returned; false when there is none.
bool segmentsCrossTriangles(const std::vector<Segment3<float>>& segments,
                            const std::vector<Vector3<float>>& triangles, Vector3<float>& hit, float epsilon);

// Distance from p to the segment. When `closest` is given it receives the point of the
// segment nearest to p. A segment of zero length is treated as its start point.
float pointSegmentDistance(const Segment3<float>& segment, const Vector3<float>& p,
                           Vector3<float>* closest = nullptr);

// The smallest distance from p to any of the segments; 3.4028235e38 for an empty list.
float minimumDistance(const std::vector<Segment3<float>>& segments, const Vector3<float>& p);

} // namespace math
