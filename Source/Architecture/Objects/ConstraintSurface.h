#pragma once
// A planar surface that an element offers to objects for resting or snapping: the
// offering element (none for the environment's surfaces), a name that tells the
// surface apart within its element, the plane n·p + d = 0, the polygons in space that
// bound it on that plane, and a reference point anchoring it.
//
// A value type, copied freely; equality compares every field, the polygons point by
// point with exact floats. The element is not owned and must outlive the use of the
// record. Main thread only (the shape of a room's slab top is read live).

#include <string>

#include "Math/AABB3.h"
#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Quaternion.h"
#include "Math/Ring3.h"
#include "Math/Vector3.h"

namespace arch {

class Element;

class ConstraintSurface {
public:
    using Shape = math::MultiPolygon<math::Polygon<math::Ring3<float>>>;

    // The name of a room's slab-top surface, whose shape follows the room's slab.
    static constexpr const char* kTopSlabTop = "topSlabTop";

    ConstraintSurface() = default;
    ConstraintSurface(Element* element, std::string name, const math::Vector3<float>& normal, float distance,
                      Shape shape, const math::Vector3<float>& referencePoint);

    // For a room's surface named "topSlabTop", the room's current slab-top polygons, so
    // the surface follows the slab after it was taken; otherwise the stored polygons.
    const Shape& shape() const;
    const Shape& storedShape() const { return shape_; }
    Shape& storedShape() { return shape_; }
    // The smallest box holding every point of the stored polygons (empty for none).
    math::AABB3<float> aabb() const;

    // Whether `point` lies inside one of the stored polygons (inside its outer ring by
    // the even-odd rule and outside its holes), after turning the plane onto +Z and
    // dropping z. No tolerance: points on an edge follow the crossing rule.
    bool contains(const math::Vector3<float>& point) const;
    // The same test on shape().
    bool containsInShape(const math::Vector3<float>& point) const;

    // The surface's frame: the rotation that carries an object's model axes (x right, y
    // back, z up) onto the surface. The identity for a horizontal surface (normal x and y
    // within 0.001 of 0); otherwise model z goes up along the surface and model y (the
    // object's back) into it, so that an object's back stands against a wall.
    math::Quaternion<float> rotation() const;

    bool operator==(const ConstraintSurface& other) const;
    bool operator!=(const ConstraintSurface& other) const { return !(*this == other); }

    Element* element = nullptr;
    std::string name;
    math::Vector3<float> normal;
    float distance = 0.0f;
    math::Vector3<float> referencePoint;

private:
    Shape shape_;
};

} // namespace arch
