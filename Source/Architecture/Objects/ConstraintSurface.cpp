/*
 * Answers point, box and orientation queries on a bounded plane. The point tests turn polygons and
 * point by one rotation that lays the plane flat, then count edge crossings in x and y. The stored
 * polygons serve contains(), aabb() and equality, while containsInShape() goes through shape(),
 * which asks the room for a slab top, so the two point tests can differ once the slab has changed.
 */
#include "Architecture/Objects/ConstraintSurface.h"

#include <cmath>
#include <utility>

#include "Architecture/Element.h"
#include "Architecture/Rooms/Room.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"

namespace arch {

namespace {

// Even-odd crossing test of (x, y) against the ring's points after rotation; a ring of
// fewer than two points is empty.
bool insideRing(const math::Ring3<float>& ring, const math::Quaternion<float>& rotation, float x, float y) {
    const std::size_t n = ring.size();
    if (n < 2) return false;
    bool inside = false;
    math::Vector3<float> previous = rotation.rotate(ring[n - 1]);
    for (std::size_t i = 0; i < n; ++i) {
        const math::Vector3<float> current = rotation.rotate(ring[i]);
        // An edge counts when exactly one end lies above y, which also leaves out horizontal edges
        // and so keeps the divisor from being zero. On the unit square, (0.5, 0.5) passes only the
        // edge at x = 1 and is inside; (0, 0.5) is inside too, but (1, 0.5) is not.
        if ((current.y > y) != (previous.y > y) &&
            x < (previous.x - current.x) * (y - current.y) / (previous.y - current.y) + current.x)
            inside = !inside;
        previous = current;
    }
    return inside;
}

bool shapeContains(const ConstraintSurface::Shape& shape, const math::Vector3<float>& normal,
                   const math::Vector3<float>& point) {
    // Turns the plane's normal onto +Z (the identity for normals within 0.999 of ±Z).
    const math::Quaternion<float> rotation = math::Quaternion<float>::fromDirection(normal);
    // Only x and y are compared from here on, so a point off the plane is judged by its
    // projection.
    const math::Vector3<float> p = rotation.rotate(point);
    for (const auto& polygon : shape) {
        if (!insideRing(polygon.outer, rotation, p.x, p.y)) continue;
        bool inHole = false;
        for (const auto& inner : polygon.inners) {
            if (insideRing(inner, rotation, p.x, p.y)) {
                inHole = true;
                break;
            }
        }
        if (!inHole) return true;
    }
    return false;
}

} // namespace

ConstraintSurface::ConstraintSurface(Element* element_, std::string name_,
                                     const math::Vector3<float>& normal_, float distance_, Shape shape,
                                     const math::Vector3<float>& referencePoint_)
    : element(element_), name(std::move(name_)), normal(normal_), distance(distance_),
      referencePoint(referencePoint_), shape_(std::move(shape)) {}

const ConstraintSurface::Shape& ConstraintSurface::shape() const {
    if (element != nullptr && name == kTopSlabTop) {
        if (Room* room = element->asRoom()) return room->clippedTopSlabTop();
    }
    return shape_;
}

math::AABB3<float> ConstraintSurface::aabb() const {
    math::AABB3<float> box;
    for (const auto& polygon : shape_) {
        for (const auto& p : polygon.outer) box.extend(p);
        for (const auto& inner : polygon.inners)
            for (const auto& p : inner) box.extend(p);
    }
    return box;
}

bool ConstraintSurface::contains(const math::Vector3<float>& point) const {
    return shapeContains(shape_, normal, point);
}

bool ConstraintSurface::containsInShape(const math::Vector3<float>& point) const {
    return shapeContains(shape(), normal, point);
}

math::Quaternion<float> ConstraintSurface::rotation() const {
    if (std::fabs(normal.x) <= 0.001f && std::fabs(normal.y) <= 0.001f) return {};
    // Local z along the normal, x horizontal; then a quarter turn about x takes model z to
    // the surface's up and model y into the surface.
    math::Transform3<float> frame;
    // The right-hand turn acts first: model z becomes the frame's y, which is up, and model y
    // becomes the frame's -z, which is against the normal.
    frame.lookAt(referencePoint, referencePoint - normal, {0.0f, 0.0f, 1.0f});
    return frame.orientation * math::Quaternion<float>{0.70710677f, -0.70710677f, 0.0f, 0.0f};
}

bool ConstraintSurface::operator==(const ConstraintSurface& other) const {
    // Elements compare by identity and slab tops by their stored polygons, so two records of one
    // room can differ although shape() gives both the same.
    return element == other.element && name == other.name && distance == other.distance &&
           normal == other.normal && shape_ == other.shape_ && referencePoint == other.referencePoint;
}

} // namespace arch
