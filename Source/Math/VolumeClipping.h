#pragma once
// Clipping of drawn segments by convex volumes and culling of boxes against them. A
// convex volume is a list of planes whose positive side is outside (metres, z up).
// Stateless and thread-safe.

#include <vector>

#include "Math/AABB3.h"
#include "Math/Plane.h"
#include "Math/Segment3.h"

namespace math {

using ConvexVolume = std::vector<Plane<float>>;

// Appends the visible pieces of every segment, in the order they are settled: the parts
// that lie inside some keeping volume, or outside every hiding volume. Parts inside a
// hiding volume and outside every keeping volume are removed. Distances within 1e-5 of a
// plane count as on it; a segment touching a hiding volume from outside stays.
void clipSegmentsByVolumes(const std::vector<Segment3<float>>& segments,
                           const std::vector<ConvexVolume>& hiding, const std::vector<ConvexVolume>& keeping,
                           std::vector<Segment3<float>>& out);

// False when the whole box lies on the outer side of one plane (every corner at a signed
// distance of at least −0.001), else true; an empty plane list gives true.
bool boxMayIntersectVolume(const AABB3<float>& box, const ConvexVolume& planes);

} // namespace math
