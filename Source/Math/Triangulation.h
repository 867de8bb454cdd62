#pragma once
// Triangulation of plan polygons with holes (floors, ceilings, slabs, grounds, cut-outs),
// and of single rings in space (the caps that close cut holes), through the libGLU polygon
// tessellator. Outer rings run counter-clockwise and holes clockwise, so under the
// positive winding rule the holes stay empty.
//
// Each call makes its own tessellator, so calls on different threads do not interfere.
// Nothing throws.

#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Triangle2.h"
#include "Math/Vector3.h"

namespace math {

// Appends the polygon's triangles (in the tessellator's order and winding). A polygon
// whose rings are all empty adds nothing. Returns false, appending nothing and logging
// one ERROR, when a coordinate is not a finite number, when the tessellator cannot be
// made or when it reports an error.
bool triangulatePolygons(const Polygon<>& polygon, std::vector<Triangle2<float>>& triangles);

// `triangulatePolygons` for each polygon in order, into the same list. Returns false when
// any polygon failed (that polygon adds nothing; the others still do).
bool triangulateMultiPolygon(const MultiPolygon<>& polygons, std::vector<Triangle2<float>>& triangles);

// Appends the triangles of one closed ring in space (stored open), three points each. No
// normal is given: the tessellator finds the ring's plane and faces it so that the ring
// winds positively, so a ring of either orientation is filled and its triangles wind as
// the ring does; a self-crossing ring keeps its positive lobes, with points made where
// edges cross. A ring of fewer than three points adds nothing. Returns false, appending
// nothing and logging one ERROR, when a coordinate is not a finite number, when the
// tessellator cannot be made or when it reports an error.
bool triangulateRing3(const std::vector<Vector3<float>>& ring, std::vector<Vector3<float>>& triangles);

} // namespace math
