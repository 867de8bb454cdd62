#pragma once
// Conversions between plan polygons, triangle meshes and outlines: splitting triangles at
// polygon vertices on their edges (so neighbouring meshes share vertices), convex
// decomposition of a ring, removal of repeated triangles, the outline of a triangle set in
// the plane and of a planar triangle set in space, and chaining loose 3D segments into
// polylines. Metres; rings open, outer rings counter-clockwise.
//
// Thread-safe: `outlineOfPlanarTriangles3` keeps a per-thread scratch buffer, the rest no
// state. Nothing throws.

#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Math/Ring3.h"
#include "Math/Segment3.h"
#include "Math/Triangle2.h"
#include "Math/Vector3.h"

namespace math {

using MultiPolygon3 = MultiPolygon<Polygon<Ring3<float>>>;
using Polyline3 = std::vector<Vector3<float>>;

// Splits triangles at the polygon's vertices that lie on their edges (not within 1e-5 of a
// corner), keeping each triangle's winding. Triangles made by a split are visited too.
void splitTJunctions(std::vector<Triangle2<float>>& triangles, const Polygon<>& polygon);

// Appends convex rings, in the ring's own orientation, that together cover the ring: the
// ring is cut recursively along the farthest diagonal from its first reflex vertex that
// stays inside it. A convex ring is appended as it is; a ring of fewer than 2 points gives
// nothing. Where no diagonal is usable (degenerate or self-touching input) the ring is
// triangulated instead and its triangles appended as rings.
void convexDecomposition(const Ring2<float>& ring, std::vector<Ring2<float>>& rings);

// Removes every triangle that repeats an earlier one (the same three points, in any
// order, compared exactly). The order of the remaining triangles changes.
void removeDuplicateTriangles(std::vector<Triangle2<float>>& triangles);

// Appends one polygon whose outer ring (counter-clockwise, open) is the first closed chain
// of boundary edges (edges used by exactly one triangle). Boundary edges of holes or of
// other pieces are dropped. When the boundary edges do not form a closed chain from the
// first one (T-junctions, non-manifold input) or there is none, nothing is appended and a
// WARNING is logged. Returns whether a polygon was appended (false too for no triangles).
bool outlineOfTriangles(const std::vector<Triangle2<float>>& triangles, MultiPolygon<>& outline);

// Replaces `outline` with the outline of a planar triangle set given as points (every three
// consecutive points one triangle), in the plane of the first triangle: the points are
// turned so that the plane faces +z, outlined with `outlineOfTriangles` and turned back.
// Fewer than 3 points give an empty output.
void outlineOfPlanarTriangles3(const std::vector<Vector3<float>>& points, MultiPolygon3& outline);

// Replaces `out` with the polygons lifted to height z: each (x, y) becomes (x, y, z).
void toMultiPolygon3(const MultiPolygon<>& polygons, MultiPolygon3& out, float z);

// Appends polylines made by joining the segments end to end (points equal within 1e-5 on
// every axis), growing each polyline at both ends. A closed loop ends with its first point
// repeated.
void chainSegments(const std::vector<Segment3<float>>& segments, std::vector<Polyline3>& polylines);

} // namespace math
