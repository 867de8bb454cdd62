/*
 * Places a model's cut volumes: rings become flat polygons in plan, and the plane is carried along
 * by the same transform.
 */
#include "Architecture/Objects/CutVolume.h"

#include <algorithm>

#include "Math/Matrix4.h"

namespace arch {

void CutVolume::appendPolygons2D(const math::Transform3<float>& transform, math::MultiPolygon<>& out) const {
    for (const math::Ring3<float>& ring : polygons) {
        math::Polygon<> polygon;
        polygon.outer.reserve(ring.size());
        for (const math::Vector3<float>& p : ring) polygon.outer.push_back(transform.transformPoint(p).xy());
        // A mirroring transform can flip a ring, and callers that offset the outline need one
        // winding: (0,0), (0,1), (1,1), (1,0) has area -1 and is reversed.
        if (polygon.outer.signedArea() < 0.0f) std::reverse(polygon.outer.begin(), polygon.outer.end());
        out.push_back(std::move(polygon));
    }
}

math::Plane<float> CutVolume::placedPlane(const math::Transform3<float>& transform) const {
    return plane.transformed(
        math::Matrix4<float>::makeTransform(transform.position, transform.scale, transform.orientation));
}

} // namespace arch
