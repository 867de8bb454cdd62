#pragma once
// The offset of a planar outline in space, used to grow a roof pan slightly before it is
// seen from above and to shrink it before it is triangulated. Metres. Stateless and
// thread-safe.

#include "Math/Ring3.h"

namespace math {

// Offsets the ring in its own plane by `w`, in place.
// 1. Cleans the ring with the tolerance |w| + 0.001 (points coincide when each coordinate
//    differs by at most the tolerance): drops every point that coincides with the point
//    after it (cyclically), then every spike tip (its neighbours coincide) with the point
//    after it. A ring left with fewer than 3 points is emptied.
// 2. Takes the ring's normal N from the first triangle of the fan from the first point
//    whose cross product is not tiny (squared length above 1.0000001e-6).
// 3. Moves every point by −w × (e1 × N + e2 × N), e1 and e2 the unit directions of the
//    edges arriving at and leaving the point (a tiny edge counts as zero). e × N points
//    out of a ring turning counter-clockwise about N, so a positive w shrinks a convex
//    ring and a negative w grows it. The edge normals are added, not mitred: a right
//    corner lands on both offset lines.
void offsetRing3(Ring3<float>& ring, float w);

} // namespace math
