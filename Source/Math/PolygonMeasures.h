#pragma once
// Measures of plan areas: the area and the area centroid of a multipolygon, computed by
// boost.geometry for the orientation of `Polygon<>` (outer rings counter-clockwise, holes
// clockwise, rings open). Square metres and metres. Stateless and thread-safe; nothing
// throws.

#include "Math/MultiPolygon.h"
#include "Math/Vector2.h"

namespace math {

// The sum of the polygons' areas (each its outer ring's area less its holes'),
// accumulated in double precision; 0 for no polygon.
float areaOf(const MultiPolygon<>& polygons);

// The area centroid of all the polygons together, into `centre`. Returns false and
// leaves `centre` as it was when the polygons have no point or a total area of zero.
bool centroid(const MultiPolygon<>& polygons, Vector2<float>& centre);

} // namespace math
