#pragma once
// Boolean subtraction on triangles: the geometry of a DynamicStorage cut by convex
// volumes, as walls, grounds, slabs and catalogue objects get their openings; and the
// tessellation of the cap polygons that close the holes. The decisions are those of
// math::TriangleClipper (see Math/TriangleClipping.h for volumes, numbering, tolerance
// and segment lists); here they run on vertex records, every attribute of a split vertex
// interpolated component by component in canonical form (normals are not renormalised).
//
// Free functions with no state between calls. Main thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/TriangleClipping.h"
#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"

namespace engine3D {

class DynamicStorage;
class VertexLayout;

// Appends to `target` the parts of the source's triangles (a GL_TRIANGLES storage) that
// survive the cut, in source order. An uninitialised target first takes the source's
// attributes with room for twice the source's vertices. When neither volume list holds a
// plane, the target's contents are replaced by a copy of the source instead. With
// `segments`, the lists are prepared, filled with the cut edges of removed pieces and
// clipped against both volume lists (math::clipTriangles describes them).
void subtractVolumes(const DynamicStorage& source, const std::vector<math::ConvexVolume>& cutting,
                     const std::vector<math::ConvexVolume>& protecting, DynamicStorage& target,
                     math::CutSegmentLists* segments = nullptr);

// The cut of one triangle (vertices firstVertex .. firstVertex + 2 of `sourceVertices`, in
// `sourceLayout`) from volume `volume`, plane `plane` on, its edges tagged by `tags`;
// surviving pieces are appended to the initialised `target`. Returns true when the
// triangle was appended unchanged.
bool clipTriangle(const uint8_t* sourceVertices, std::size_t firstVertex, const VertexLayout& sourceLayout,
                  const std::vector<math::ConvexVolume>& cutting,
                  const std::vector<math::ConvexVolume>& protecting, std::size_t volume, std::size_t plane,
                  DynamicStorage& target, math::CutSegmentLists* segments, const math::CutEdgeTags& tags);

// The same cut on a bare triangle list: `out` is replaced by the surviving positions.
void subtractVolumesFromPositions(const std::vector<math::Vector3<float>>& positions,
                                  const std::vector<math::ConvexVolume>& cutting,
                                  const std::vector<math::ConvexVolume>& protecting,
                                  std::vector<math::Vector3<float>>& out,
                                  math::CutSegmentLists* segments = nullptr);

// Appends three positions per triangle of one closed ring (math::triangulateRing3: either
// orientation, triangles wound like the ring). False, with one ERROR and nothing
// appended, for a non-finite point or a tessellator error.
bool tessellatePolygon(const std::vector<math::Vector3<float>>& points,
                       std::vector<math::Vector3<float>>& out);

} // namespace engine3D
