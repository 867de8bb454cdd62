#pragma once
// Checks that a plan outline is usable as one flat face seen from above: no edge crossing
// or touching another (degenerated), some area (not aligned) and the counter-clockwise
// orientation of an outer ring. Metres. Stateless and thread-safe.

#include "Math/Ring2.h"

namespace math {

// Whether an edge of the ring crosses or touches another edge, with tolerance t. Each edge
// A is compared with every edge B after it in the ring (the closing edge included):
//   - A and B are not parallel (|dA × dB| > t) and their lines meet strictly between t
//     and 1 − t along both edges; or
//   - an end of one lies on the other: it does not coincide (within t per coordinate)
//     with the other's start, its projection on the other lies more than t past the
//     other's start and before its end, and the cosine between the other's direction and
//     the direction from the other's start to it exceeds 1 − t.
// Adjacent edges meet at a shared corner, which counts for neither rule (a point within t
// of an edge's end is not on it). A ring of fewer than
// two points is not degenerated.
bool isDegenerated(const Ring2<float>& ring, float t);

// Whether the ring covers almost no area: its signed area lies in [−0.1, 0.1] m².
bool isAligned(const Ring2<float>& ring);

// Whether the ring turns clockwise: its signed area is below −1.0000001e-6.
bool isClockWise(const Ring2<float>& ring);

} // namespace math
