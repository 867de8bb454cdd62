// The surfaces an object rests on and the effective placement derived from them.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Environment.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectGeometry.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// How far the derivation lets an object reach: the site is a square of this half width,
// and nothing stands higher.
constexpr float kSiteLimit = 60.000004f;

// The reach the derivation gives the surface solver: every surface found counts.
constexpr float kUnlimitedReach = 9999999.0f;

// Conjugate over squared norm; the zero quaternion stays zero.
math::Quaternion<float> inverseOrZero(const math::Quaternion<float>& q) {
    // Dividing by the squared norm makes this a true inverse for any non-zero length: (2, 0, 0, 0)
    // has n = 4 and gives w = 0.5. The zero test must come first, or the division would fill the
    // result with non-finite numbers that localTransform would store in a constraint.
    const float n = q.normSquared();
    if (n == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {q.w / n, -q.x / n, -q.y / n, -q.z / n};
}

// Both intervals are closed. The difference is the length they share, so 0..3 against 3..6 gives 0
// and counts, while 0..2 against 3..6 gives -1 and does not.
bool overlapsOrTouches(const Object::AltitudeRange& a, float bottom, float top) {
    return std::min(a.second, top) - std::max(a.first, bottom) >= 0.0f;
}

} // namespace

// A null element becomes the invalid id, which setConstraints2FromShallow turns back into a null
// element, so ground constraints survive the round trip.
ShallowObjectConstraint2::ShallowObjectConstraint2(const ObjectConstraint2& constraint)
    : elementId(constraint.element != nullptr ? constraint.element->id() : Id()),
      surfaceId(constraint.surfaceId), transform(constraint.transform) {}

// ---- The constraint list ----

Object* Object::supportingObject() {
    // Null covers three cases: no primary constraint, a primary one on the ground, and one on an
    // element that is not an object.
    const ObjectConstraint2* primary = primaryConstraint2();
    return primary != nullptr && primary->element != nullptr ? primary->element->asObject() : nullptr;
}

Room* Object::constrainedRoom() {
    const ObjectConstraint2* primary = primaryConstraint2();
    return primary != nullptr && primary->element != nullptr ? primary->element->asRoom() : nullptr;
}

// Unlike constrainedRoom, this walks the whole list in its stored order, so a room behind a wall
// or ground entry is still found.
Room* Object::firstConstrainingRoom() {
    for (const ObjectConstraint2& constraint : constraints2())
        if (constraint.element != nullptr)
            if (Room* room = constraint.element->asRoom()) return room;
    return nullptr;
}

// The iterator range builds each entry through the converting constructor above, keeping the order
// of the list.
std::vector<ShallowObjectConstraint2> Object::shallowConstraints2() {
    const std::vector<ObjectConstraint2>& list = constraints2();
    return {list.begin(), list.end()};
}

// Only emptiness counts here; whether the named surfaces still exist is decided in
// transformBinding.
EValidity Object::validityForConstraints(const std::vector<ObjectConstraint2>& constraints) {
    return constraints.empty() ? eInvalidUnknown : eValid;
}

// Changes the list through a command that holds the old and new values in id form, not as
// pointers. Elements are therefore looked up afresh each time the command calls
// setConstraints2FromShallow. Without an architecture nothing changes.
void Object::setConstraints2(const std::vector<ObjectConstraint2>& constraints) {
    Architecture* building = architecture();
    if (building == nullptr) return;
    std::vector<ShallowObjectConstraint2> old = shallowConstraints2();
    std::vector<ShallowObjectConstraint2> replacement(constraints.begin(), constraints.end());
    // A list equal to the current one pushes no command.
    if (old == replacement) return;
    building->pushCommand(
        std::make_unique<SetPropertyCommand<Object, const std::vector<ShallowObjectConstraint2>&>>(
            id(), &Object::setConstraints2FromShallow, std::move(old), std::move(replacement), building));
}

// Resolves ids against the object's own storey. An id that is not found there, or a missing
// storey, yields a null element, which findSurface treats as the ground; if the ground has no
// surface of that name, transformBinding keeps the old placement.
void Object::setConstraints2FromShallow(const std::vector<ShallowObjectConstraint2>& constraints) {
    std::vector<ObjectConstraint2> resolved;
    resolved.reserve(constraints.size());
    Storey* home = storey();
    for (const ShallowObjectConstraint2& shallow : constraints) {
        // The ground's surfaces are stored under the invalid id, which wall pieces also
        // carry: it names no element, so it is not looked up.
        Element* element =
            shallow.elementId.isValid() && home != nullptr ? home->findElement(shallow.elementId) : nullptr;
        resolved.push_back({element, shallow.surfaceId, shallow.transform});
    }
    setConstraints2Value(resolved);
}

// Keeps the back references in step with the list: each element named by a constraint is told of
// this object. Callers that should go through a command use setConstraints2 instead, as this one
// writes directly.
void Object::setConstraints2Value(const std::vector<ObjectConstraint2>& constraints) {
    // Taken as a copy because the set below replaces the list, and the old elements must still be
    // reachable to drop this object from them.
    const std::vector<ObjectConstraint2> old = constraints2_.mutableValue();
    for (const ObjectConstraint2& constraint : old)
        if (constraint.element != nullptr) constraint.element->removeObject(this);
    constraints2_.set(constraints);
    for (const ObjectConstraint2& constraint : constraints)
        if (constraint.element != nullptr) constraint.element->addObject(this);
}

// Moves the object to a world placement without changing which surfaces it rests on: each
// constraint gets its own local transform for the same world transform. Only the constrained case
// goes through setConstraints2 and its command.
void Object::moveConstrained(const math::Transform3<float>& world) {
    std::vector<ObjectConstraint2> constraints = constraints2();
    if (constraints.empty()) {
        setTransform(world);
        return;
    }
    const math::AABB3<float> box = modelBox();
    for (ObjectConstraint2& constraint : constraints) localTransform(constraint, box, world);
    setConstraints2(constraints);
}

// ---- Surfaces and frames ----

ConstraintSurface Object::findSurface(const ObjectConstraint2& constraint, const math::AABB3<float>& box) {
    std::vector<ConstraintSurface> surfaces;
    if (constraint.element == nullptr) {
        surfaces.push_back(Environment::groundConstraintSurface());
        surfaces.push_back(Environment::virtual2DConstraintSurface());
    } else {
        constraint.element->constraintSurfaces(surfaces);
    }
    // Points into the local vector, which no longer grows during the loop; the surface is copied
    // out on return.
    const ConstraintSurface* firstNamed = nullptr;
    for (const ConstraintSurface& surface : surfaces) {
        if (surface.name != constraint.surfaceId) continue;
        if (firstNamed == nullptr) firstNamed = &surface;
        // The surface whose altitude window holds the object's centre, for elements that
        // offer several surfaces of one name at different heights.
        const float h = box.center().z + surface.referencePoint.z + constraint.transform.position.z;
        // The tolerance widens the window at both ends. With a window of 0..2.5, a reference
        // height of 0, a local height of 1 and a box centre at 0.5, h is 1.5 and the surface is
        // taken.
        const math::AABB3<float> window = surface.aabb();
        if (window.min.z < h + kLengthTolerance && h - kLengthTolerance < window.max.z) return surface;
    }
    // If no window fits, the first surface with the right name is used. If no name fits, a default
    // surface is returned, which transformBinding recognises by its empty name.
    return firstNamed != nullptr ? *firstNamed : ConstraintSurface();
}

namespace {

// The surface's rotation turns the local position before the reference point is added, and is
// applied on the left of the local orientation. Scale is passed through, as the surface has none
// to add.
math::Transform3<float> worldOn(const ConstraintSurface& surface, const math::Transform3<float>& local) {
    const math::Quaternion<float> frame = surface.rotation();
    return {surface.referencePoint + frame.rotate(local.position), frame * local.orientation, local.scale};
}

} // namespace

math::Transform3<float> Object::worldTransform(const ObjectConstraint2& constraint,
                                               const math::AABB3<float>& box) {
    return worldOn(findSurface(constraint, box), constraint.transform);
}

void Object::localTransform(ObjectConstraint2& constraint, const math::AABB3<float>& box,
                            const math::Transform3<float>& world) {
    // The lookup must precede the writes below, since findSurface uses the constraint's stored
    // local height to choose between surfaces of one name.
    const ConstraintSurface surface = findSurface(constraint, box);
    const math::Quaternion<float> inverse = inverseOrZero(surface.rotation());
    constraint.transform.orientation = inverse * world.orientation;
    // Undoes worldOn: with an unrotated surface at height 3, a world height of 3.5 becomes 0.5
    // locally, and worldOn adds the 3 again.
    constraint.transform.position = inverse.rotate(world.position - surface.referencePoint);
    constraint.transform.scale = world.scale;
}

// ---- Placement box ----

math::AABB3<float> Object::placementBox(bool anchorToBottom, bool surfaceIsCeiling, bool surfaceIsWall,
                                        const math::Transform3<float>& transform,
                                        const math::Plane<float>* plane) {
    // The box stays in the model's own unscaled coordinates. The steps below run in order and
    // build on each other, so a later one may overwrite what an earlier one set.
    const int type = constraintType();
    math::AABB3<float> box = modelBox();
    if (type == eObjectConstraintTypeInWall) {
        // A thin slab in the wall's plane.
        box.min.y = -0.001f;
        box.max.y = 0.001f;
        box.min.z += 0.001f;
    } else if (surfaceIsCeiling && type == eObjectConstraintTypeCeiling) {
        box.max.z = 0.1f;
    }
    // A box reaching below the origin is cut off there: -0.5..1 becomes 0..1. The top is kept at
    // least 0.001 up so that the box never collapses.
    if ((type != eObjectConstraintTypeInWall && surfaceIsCeiling && type == eObjectConstraintTypeCeiling) ||
        box.min.z < 0.0f) {
        box.min.z = 0.0f;
        if (box.max.z < 0.001f) box.max.z = 0.001f;
    }
    if (anchorToBottom && type != eObjectConstraintTypeCeiling) {
        box.min.z = 0.0f;
        if (box.max.z < 0.001f) box.max.z = 0.001f;
        // Resting on a floor, a wall or the ground, the box meets the surface where the
        // object stood on it: at its local height below the origin.
        const ObjectConstraint2* primary = primaryConstraint2();
        if (primary != nullptr && primary->transform.scale.z != 0.0f &&
            (primary->element == nullptr || primary->element->asNode() != nullptr ||
             primary->element->asRoom() != nullptr)) {
            // The local height is in world units and the box is not, hence the division: a local
            // height of 0.3 at scale 2 puts the bottom at -0.15, which scales back to 0.3 below
            // the origin.
            box.min.z = -primary->transform.position.z / primary->transform.scale.z;
            if (box.max.z < box.min.z + 0.001f) box.max.z = box.min.z + 0.001f;
        }
    }
    if (type == eObjectConstraintTypeRoof && surfaceIsWall) {
        // A roof on a wall keeps 0.1 m (in world units) inside the wall's edge.
        const auto shrink = [](float& low, float& high, float scale) {
            // The absolute value lets mirrored objects shrink too, rather than grow. At scale 2,
            // -1..1 becomes -0.95..0.95, which is 0.1 less on each side once scaled.
            const float s = std::fabs(scale);
            if (s == 0.0f) return;
            low = (low * s + 0.1f) / s;
            high = (high * s - 0.1f) / s;
        };
        shrink(box.min.x, box.max.x, transform.scale.x);
        shrink(box.min.y, box.max.y, transform.scale.y);
        return box;
    }
    if (type == eObjectConstraintTypeRoofPan && anchorToBottom && plane != nullptr) {
        // A roof window sits on a sloping pan: its bottom rises by the pan's drop across
        // the box so that the whole box clears the pan.
        math::Transform3<float> turn = transform;
        // Only the difference between the hit heights is used, and on a plane that does not depend
        // on where the box stands, so the position can be dropped.
        turn.position = {};
        const math::Vector3<float> corners[4] = {{box.min.x, box.min.y, box.min.z},
                                                 {box.max.x, box.min.y, box.min.z},
                                                 {box.max.x, box.max.y, box.min.z},
                                                 {box.min.x, box.max.y, box.min.z}};
        float lowest = kMaxFloat;
        float highest = -kMaxFloat;
        bool met = false;
        for (const math::Vector3<float>& corner : corners) {
            math::Vector3<float> hit;
            // A corner whose vertical line does not meet the plane is skipped. If none does, met
            // stays false and the starting extremes never reach the box.
            if (!plane->intersectLine(turn.transformPoint(corner), {0.0f, 0.0f, 1.0f}, hit)) continue;
            met = true;
            lowest = std::min(lowest, hit.z);
            highest = std::max(highest, hit.z);
        }
        if (met && transform.scale.z != 0.0f) {
            // The drop is measured in world units and is scaled back to the model's: a drop of 0.5
            // at scale 2 raises the bottom by 0.25.
            box.min.z += (highest - lowest) / transform.scale.z;
            if (box.max.z <= box.min.z + 0.001f) box.max.z = box.min.z + 0.002f;
        }
    }
    // Replaces whatever the steps above produced with a tiny box just above the origin, so the
    // size of the model plays no part.
    if (type == eObjectConstraintTypePoint && anchorToBottom && plane != nullptr)
        box = {{-0.001f, -0.001f, 0.002f}, {0.001f, 0.001f, 0.003f}};
    return box;
}

// ---- Allowed altitudes ----

Object::AltitudeRanges Object::allowedAltitudeRanges2Binding() {
    // Only the first constraint's element decides the ranges. No constraints and a ground
    // constraint are handled alike, since both leave the element null.
    AltitudeRanges ranges;
    const std::vector<ObjectConstraint2>& constraints = constraints2();
    Element* element = constraints.empty() ? nullptr : constraints.front().element;
    const int type = constraintType();
    if (element == nullptr) {
        if (type != eObjectConstraintTypeRoof || storey() == nullptr) {
            ranges.emplace_back(0.0f, 10.0f);
        } else {
            // Roofs at one height share one interval: from the lowest bottom to the
            // lowest top among them.
            const float z = currentTransform().position.z;
            // Both bounds start at the maximum because both are minima. Roofs at height 3 that are
            // 1 and 2 tall give a bottom of min(2, 1) = 1 and a top of min(4, 5) = 4.
            float bottom = kMaxFloat;
            float top = kMaxFloat;
            for (Object* roof : storey()->objects()) {
                if (roof->constraintType() != eObjectConstraintTypeRoof) continue;
                const math::Transform3<float> placed = roof->currentTransform();
                if (std::fabs(placed.position.z - z) > kLengthTolerance) continue;
                const math::AABB3<float> box = roof->modelBox().transform(placed);
                const float height = box.isEmpty() ? 0.0f : std::fabs(box.max.z - box.min.z);
                bottom = std::min(bottom, placed.position.z - height);
                top = std::min(top, placed.position.z + height);
            }
            ranges.emplace_back(std::max(bottom, 0.0f), std::max(top, 0.0f));
        }
    } else if (Node* node = element->asNode()) {
        // The side is read from the surface's name; any name without this marker is passed on as
        // not left.
        const bool left = constraints.front().surfaceId.find("eNodeAnchorSideLeft") != std::string::npos;
        appendWallAltitudeRanges(node, type, left, ranges);
    } else if (Room* room = element->asRoom()) {
        const ConstraintSurface surface = findSurface(constraints.front(), modelBox());
        const float d = surface.referencePoint.z;
        if (type == eObjectConstraintTypeRoof) {
            const math::Transform3<float> placed = currentTransform();
            const math::AABB3<float> box = modelBox().transform(placed);
            NodeList* contour = room->contour();
            const float altitude = contour != nullptr ? contour->altitude() : 0.0f;
            // The limits are shifted by how far the roof's box reaches from its origin. With a
            // contour at 0, d = 3 and a box from 0.2 below to 1 above the origin, the range is
            // -0.2..4.
            ranges.emplace_back(altitude + (box.min.z - placed.position.z),
                                d + (box.max.z - placed.position.z));
        } else if (constraints.front().surfaceId == ConstraintSurface::kTopSlabTop) {
            ranges.emplace_back(d, d + 10.0f);
        } else {
            ranges.emplace_back(d, d + room->height());
        }
    } else if (Object* support = element->asObject()) {
        // On another object, the range is the height its box spans in the world, so it follows the
        // support's current placement.
        const math::AABB3<float> box = support->modelBox().transform(support->currentTransform());
        const float height = box.isEmpty() ? 0.0f : std::fabs(box.max.z - box.min.z);
        ranges.emplace_back(box.min.z, box.min.z + height);
    }
    mergeAltitudeRanges(ranges);
    return ranges;
}

Object::AltitudeRange Object::altitudeRangeForConstraints2() {
    const AltitudeRanges& ranges = allowedAltitudeRanges2();
    const std::vector<ObjectConstraint2>& constraints = constraints2();
    // Without a surface to choose by, the whole span counts, from the first interval's start to
    // the last one's end; this relies on the ranges being in ascending order.
    if (constraints.empty()) {
        if (ranges.empty()) return {-kMaxFloat, kMaxFloat};
        return {ranges.front().first, ranges.back().second};
    }
    // The interval of the surface the object rests on: the last one meeting its window.
    const math::AABB3<float> window = findSurface(constraints.front(), modelBox()).aabb();
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        if (overlapsOrTouches(*it, window.min.z, window.max.z)) return *it;
    // An unbounded range leaves the height alone in transformBinding, as neither of its two
    // comparisons can then hold.
    return {-kMaxFloat, kMaxFloat};
}

// ---- The effective placement ----

math::Transform3<float> Object::transformBinding() {
    // The last placement serves twice: as the result when a surface is gone, and as the solver's
    // previous transform.
    const math::Transform3<float> start = transform_.cachedValue();
    math::Transform3<float> t = start;
    const int type = constraintType();
    const math::AABB3<float> box = modelBox();

    const std::vector<ObjectConstraint2> constraints = constraints2();
    std::vector<ConstraintSurface> found;
    found.reserve(constraints.size());
    for (const ObjectConstraint2& constraint : constraints) {
        ConstraintSurface surface = findSurface(constraint, box);
        // A surface that is gone leaves the object where it was.
        if (surface.name.empty()) return start;
        // The first constraint alone sets the starting transform; the others only hand their
        // surfaces to the solver below.
        if (found.empty()) {
            t = worldOn(surface, constraint.transform);
            if (type == eObjectConstraintTypeRoofPan || type == eObjectConstraintTypePoint)
                t.orientation = yawOnly(t.orientation);
        }
        // Every constraint adds one surface or ends the method, so found keeps the order of the
        // constraints and found.front() belongs to constraints.front().
        found.push_back(std::move(surface));
    }

    if (type != eObjectConstraintTypeRoof && !found.empty() && storey() != nullptr) {
        // Makes the box callbacks for the solver. Only the first surface's box is anchored to its
        // bottom, so the resting height from the primary constraint does not affect the boxes
        // tried on further surfaces.
        const auto boxOn = [this](bool anchorToBottom) {
            return
                [this, anchorToBottom](const ConstraintSurface& surface, const math::Transform3<float>& at) {
                    const math::Plane<float> plane{surface.normal, surface.distance};
                    return placementBox(anchorToBottom, surface.name == "ceiling", false, at, &plane);
                };
        };
        Storey::SurfaceSnap solve;
        solve.firstSurfaceBox = boxOn(true);
        solve.nextSurfaceBox = boxOn(false);
        solve.previousTransform = start;
        solve.currentSurface = found.front();
        solve.maxDistance = kUnlimitedReach;
        solve.requireOverlap = true;
        solve.constraintType = type;
        std::vector<ConstraintSurface> snapped;
        t = storey()->snapToSurfaces(solve, t, found, snapped);
    }

    // For the type that allows both, the name of the first surface decides: on the top slab's
    // upper side there is no wall to stay within.
    const bool keptInWall =
        type == eObjectConstraintTypeInWall ||
        (type == eObjectConstraintTypeInWallOrTopSlab &&
         (constraints.empty() || constraints.front().surfaceId != ConstraintSurface::kTopSlabTop));
    if (keptInWall && (constraints.empty() || constraints.front().element == nullptr ||
                       constraints.front().element->asObject() == nullptr)) {
        // An opening stays within the height of the wall it is set in.
        const AltitudeRange range = altitudeRangeForConstraints2();
        const math::Plane<float> plane =
            found.empty() ? math::Plane<float>{}
                          : math::Plane<float>{found.front().normal, found.front().distance};
        const math::Plane<float>* planePointer = found.empty() ? nullptr : &plane;
        // The top is corrected first and the box is then measured again, so the bottom limit wins
        // when the opening is too tall. In a range of 0..2.5, an opening at 0.5..3.5 drops by 1 to
        // -0.5..2.5 and then rises by 0.5 to 0..3.
        const float top = placementBox(false, false, false, t, planePointer).transform(t).max.z;
        if (range.second < top) t.position.z -= top - range.second;
        const float bottom = placementBox(false, false, false, t, planePointer).transform(t).min.z;
        if (range.first > bottom) t.position.z += range.first - bottom;
    }

    t.position.x = std::clamp(t.position.x, -kSiteLimit, kSiteLimit);
    t.position.y = std::clamp(t.position.y, -kSiteLimit, kSiteLimit);
    // The small addition lets a flat single-surface object lying at height 0 pass the test below:
    // its top counts as 0.002, which is above 0.001.
    const float top = box.transform(t).max.z + (type == eObjectConstraintTypeSingleSurface ? 0.002f : 0.0f);
    // An object that is too high, or wholly at or below the ground, has its origin put at height 0
    // rather than at the nearest limit. This comes last, so it also overrides the wall correction
    // above.
    if (t.position.z > kSiteLimit || top < 0.001f) t.position.z = 0.0f;
    return t;
}

} // namespace arch
