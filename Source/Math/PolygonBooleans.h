#pragma once
// Boolean operations on plan areas (metres; outer rings counter-clockwise, holes
// clockwise, rings open), computed by boost.geometry's overlay. Inputs must be valid
// areal geometries in that orientation. Each operation appends the resulting polygons
// (or pieces of lines) to the output, which callers pass empty.
//
// None of them throws: when boost.geometry fails on degenerate input, the operation logs
// one WARNING, leaves the output exactly as it was passed and returns false.
// Stateless and thread-safe, except the line difference and intersection, which keep
// per-thread scratch buffers (not reentrant on one thread).

#include "Math/MultiLineString2.h"
#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"

namespace math {

// a minus b.
bool difference(const Polygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out);
bool difference(const MultiPolygon<>& a, const Polygon<>& b, MultiPolygon<>& out);
bool difference(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out);

bool union_(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out);
bool union_(const MultiPolygon<>& a, const Polygon<>& b, MultiPolygon<>& out);
bool union_(const Polygon<>& a, const Polygon<>& b, MultiPolygon<>& out);
bool union_(const MultiPolygon<>& a, const Ring2<float>& b, MultiPolygon<>& out);

// Nothing is appended when either input is empty.
bool intersection(const MultiPolygon<>& a, const Ring2<float>& b, MultiPolygon<>& out);

// The parts of the polylines that lie outside the areas, one polyline per piece, in order.
// Each input polyline is cut on its own, so no piece joins two input polylines. A polyline
// outside every area comes back whole; one inside an area yields nothing. Runs each time a
// wall's outline is rebuilt, so it reuses per-thread scratch buffers.
bool difference(const MultiLineString2<float>& lines, const MultiPolygon<>& areas,
                MultiLineString2<float>& out);

// The parts of the polyline that lie inside the areas (boundaries included), one polyline
// per piece. A closed outline is passed with its first point repeated at the end. Nothing
// is appended when the polyline has fewer than two points or the areas are empty. Reuses
// per-thread scratch buffers like the line difference.
bool intersection(const LineString2<float>& line, const MultiPolygon<>& areas, MultiLineString2<float>& out);

} // namespace math
