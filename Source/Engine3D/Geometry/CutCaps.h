#pragma once
// Cap polygons that close the holes a volume cut leaves: the cut edges recorded per
// volume and plane (Math/TriangleClipping.h) are grouped by distinct plane, joined into
// closed rings lying in those planes, oriented and tessellated into triangles (three
// positions each) for the caller to add to a storage. On a cutting plane a cap faces
// against the plane's normal, into the cutting volume; on a protecting plane it faces
// along it, out of the volume; so the capped geometry stays closed and outward-facing.
//
// Two ring builders: by chaining, which bridges outlines that stop at a plane through the
// outlines of that partner plane; and along edges, which joins the outlines of one plane
// whose ends lie together on another plane and caps what stays open as it is.
//
// Free functions with no state between calls. Main thread. Points match within 0.001 per
// coordinate here (plane distances too); chaining segments within 1e-5.

#include <vector>

#include "Math/Plane.h"
#include "Math/Polygon.h"
#include "Math/Ring3.h"
#include "Math/Segment3.h"
#include "Math/TriangleClipping.h"
#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"

namespace engine3D {

// The distinct planes of a cut, each with whether it belongs to a protecting volume and
// the cut edges recorded on it. Parallel lists, one entry per plane.
struct CutPlaneSegments {
    std::vector<math::Plane<float>> planes;
    std::vector<bool> protecting;
    std::vector<std::vector<math::Segment3<float>>> segments;
};

// Replaces `out` by the non-empty segment lists of a cut grouped by plane: planes equal in
// all four floats and of the same kind (protecting or cutting) share one list, in volume
// and plane order; a protecting and a cutting volume never share one.
void groupSegmentsByPlane(const std::vector<math::ConvexVolume>& cutting,
                          const std::vector<math::ConvexVolume>& protecting,
                          const math::CutSegmentLists& lists, CutPlaneSegments& out);

// Caps by chaining: a closed outline becomes a cap of its plane; an outline whose end
// meets an outline of another plane is bridged through that plane's outlines back to its
// own plane. An outline that cannot be closed is skipped and the others are still capped.
void buildCapsByChaining(const CutPlaneSegments& planes, std::vector<math::Vector3<float>>& out);

// Caps along edges: per plane, outlines whose ends lie together on another of the planes
// are joined; each result becomes a cap, open ones closed by their tessellation.
void buildCapsAlongEdges(const CutPlaneSegments& planes, std::vector<math::Vector3<float>>& out);

// Reverses the point order of the outer ring and of every inner ring.
void reversePolygon(math::Polygon<math::Ring3<float>>& polygon);

} // namespace engine3D
