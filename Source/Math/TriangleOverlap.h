#pragma once
// Exact overlap test of two triangles in space (touching counts as overlapping) and the
// mesh-against-mesh test built on it, used for collision checks between objects, walls and
// roofs. Stateless and thread-safe.

#include <vector>

#include "Math/Vector3.h"

namespace math {

// 1 when the triangles (p1, q1, r1) and (p2, q2, r2) share at least one point, else 0.
// Triangles whose bounding boxes are apart are rejected first; otherwise orientation
// predicates in double precision are compared with zero, without epsilon, and the
// coplanar case is decided in 2D. Triangles must not be degenerate (collinear corners).
int triTriOverlapTest3d(const Vector3<double>& p1, const Vector3<double>& q1, const Vector3<double>& r1,
                        const Vector3<double>& p2, const Vector3<double>& q2, const Vector3<double>& r2);

// True when some triangle of `a` overlaps some triangle of `b` (every three consecutive
// points one triangle). Compares every pair, stopping at the first overlap; false when
// either soup is empty.
bool meshesIntersect(const std::vector<Vector3<float>>& a, const std::vector<Vector3<float>>& b);

} // namespace math
