#pragma once
// Edits and moves of rings, polygons and segments in the plane and in space: the ring
// offset used to grow or shrink outlines slightly, the convex hull, and translations and
// transforms of lists of rings and segments. Metres; rings open, outer rings
// counter-clockwise. Stateless and thread-safe; nothing here throws.

#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Ring2.h"
#include "Math/Ring3.h"
#include "Math/Segment2.h"
#include "Math/Segment3.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace math {

// Cleans the ring with `removeConsecutiveDuplicates` at |d| + 0.001 (which may empty it),
// then moves every point p by d × (nPrev + nNext), the unit left normals of the edges
// arriving at and leaving p (an edge not longer than 2^-23 contributes nothing). The
// normals are added, not averaged, so a right-angled corner lands exactly on both offset
// lines. For a counter-clockwise ring a positive d moves the outline inwards; callers use
// small negative distances to grow it.
void offsetRing(Ring2<float>& ring, float d);

// boost.geometry's convex hull of the ring's points, counter-clockwise and open, replacing
// the contents of `hull`. An empty ring leaves `hull` untouched, and so does a failure of
// boost.geometry (one WARNING logged); returns false then.
bool convexHull(const Ring2<float>& ring, Ring2<float>& hull);

// Adds the offset to every point of each polygon's outer ring; holes stay where they are
// (the callers read the outer rings only).
void translateOuterRings(MultiPolygon<>& polygons, const Vector2<float>& offset);
void translateSegments(std::vector<Segment2<float>>& segments, const Vector2<float>& offset);
void translateRings3(std::vector<Ring3<float>>& rings, const Vector3<float>& offset);
void transformRings3(std::vector<Ring3<float>>& rings, const Transform3<float>& t);
void transformSegments3(std::vector<Segment3<float>>& segments, const Transform3<float>& t);

} // namespace math
