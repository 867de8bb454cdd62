// The storey's part in placing objects: gathering the surfaces an object may rest on
// (walls through their nodes, other objects, the ground, rooms) and sliding an object's
// box onto them.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Architecture/Environment.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ApplicationHost.h"
#include "Architecture/Services/CurrentSite.h"
#include "Architecture/Services/EntityVisibility.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/Wall.h"
#include "Math/PolygonPredicates.h"
#include "Math/RingOperations.h"

namespace arch {

namespace {

bool has(const std::string& name, const char* tag) {
    return name.find(tag) != std::string::npos;
}

// Whether the viewpoint lies on the side the surface's normal points to: strictly for
// wall surfaces, or on the plane too for an object's cut-volume surfaces.
bool faces(const ConstraintSurface& surface, const math::Vector3<float>& viewpoint, bool strict) {
    const math::Vector3<float> foot = surface.normal * -surface.distance;
    const float d = (foot - viewpoint).normalized().dot(surface.normal);
    return strict ? d < 0.0f : d <= 0.0f;
}

// Without a scene every element counts as shown.
EntityVisibility* scene() {
    return ModelServices::entityVisibility();
}

bool meetsInPlan(const math::AABB3<float>& a, const math::AABB3<float>& b) {
    return !a.isEmpty() && !b.isEmpty() && a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
           b.min.y <= a.max.y;
}

// Whether the surface's polygons meet the selection's box. A room's live slab top, which a
// snap may measure instead, is its outline clipped: within the stored polygons.
bool isNear(const Storey::SurfaceSelection& select, const ConstraintSurface& surface) {
    return select.near.isEmpty() || surface.aabb().intersects(select.near);
}

// Whether a room's horizontal surfaces may meet the box: in plan they cover its outline.
bool mayBeNear(const Storey::SurfaceSelection& select, Room& room) {
    if (select.near.isEmpty()) return true;
    math::AABB3<float> outline;
    for (const auto& polygon : room.geometry())
        for (const math::Vector2<float>& p : polygon.outer) outline.extend({p.x, p.y, 0.0f});
    return meetsInPlan(outline, select.near);
}

} // namespace

void Storey::constraintSurfaces(const SurfaceSelection& select, std::vector<ConstraintSurface>& surfaces) {
    EntityVisibility* visibility = select.visibleOnly ? scene() : nullptr;

    // Walls, through the nodes of the paths that dress their faces.
    if (select.wallSides || select.wallCenters || select.roofEdges) {
        const std::vector<Wall*> allWalls = walls();
        for (Wall* wall : allWalls) {
            if (wall->isSlab()) continue;
            if (!select.near.isEmpty() && !wall->dressingSurfacesBox().intersects(select.near)) continue;
            if (visibility != nullptr && !visibility->isWallShown(wall)) continue;
            bool ceilingOn[2] = {false, false};
            const EWallSide sides[2] = {eWallSideLeft, eWallSideRight};
            for (int i = 0; i < 2; ++i) {
                Room* room = wall->roomOnSide(sides[i]);
                ceilingOn[i] = room != nullptr && room->isCeilingVisible();
            }
            const bool onlyCeilingSides = select.ceilingSidesOnly && (ceilingOn[0] || ceilingOn[1]);
            for (int i = 0; i < 2; ++i) {
                if (onlyCeilingSides && !ceilingOn[i]) continue;
                NodeAnchorSide* dressing = wall->nodeAnchorSide(0, sides[i]);
                if (dressing == nullptr) continue;
                NodeAnchor* anchor = dressing->anchor();
                // A previous anchor dresses the face from the node before: the surfaces
                // belong to the segment's start node.
                if (anchor->index() == eNodeAnchorPrevious) anchor = anchor->linkedAnchor();
                Node* node = anchor != nullptr ? anchor->node() : nullptr;
                if (node == nullptr) continue;
                if (!select.near.isEmpty() && !node->constraintSurfacesBox().intersects(select.near))
                    continue;
                const char* facing = nodeAnchorSideName(wall->nodeAnchorSideOf(node, sides[i]));
                for (const ConstraintSurface& surface : node->constraintSurfaces()) {
                    const std::string& name = surface.name;
                    if (!((select.wallCenters && has(name, "_center")) ||
                          (select.wallSides && has(name, "_side")) ||
                          (select.roofEdges && has(name, "_roof_edge"))))
                        continue;
                    if (!select.gables && has(name, "_gable")) continue;
                    if (!has(name, facing)) continue;
                    if (select.facingOnly && !faces(surface, select.viewpoint, true)) continue;
                    if (!isNear(select, surface)) continue;
                    if (std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end()) continue;
                    surfaces.push_back(surface);
                }
            }
        }
    }

    // Other objects.
    if (select.objectSidesOut || select.objectCentersOut || select.objectSidesIn || select.objectBooleans) {
        std::vector<ConstraintSurface> offered;
        const std::vector<Object*> allObjects = objects();
        for (Object* object : allObjects) {
            const bool roof = object->constraintType() == eObjectConstraintTypeRoof;
            if (roof ? !(select.rooftopBooleans || select.roofBooleans) : !select.otherObjects) continue;
            if (object == select.excluded) continue;
            if (visibility != nullptr && !visibility->isEntityVisible(object)) continue;
            if (!select.near.isEmpty() && !object->mayOfferSurfacesNear(select.near)) continue;
            offered.clear();
            object->constraintSurfaces(offered);
            for (ConstraintSurface& surface : offered) {
                const std::string& name = surface.name;
                if (!((select.objectCentersOut && has(name, "_centerOut")) ||
                      (select.objectSidesIn && has(name, "_sideIn")) ||
                      (select.objectSidesOut && has(name, "_sideOut")) ||
                      (select.objectBooleans && has(name, "Boolean_"))))
                    continue;
                // "Boolean_b_rooftop" contains "Boolean_b_roof": the rooftop test first.
                if (has(name, "Boolean_b_rooftop")) {
                    if (!select.rooftopBooleans) continue;
                } else if (has(name, "Boolean_b_roof")) {
                    if (!select.roofBooleans) continue;
                } else if (has(name, "Boolean_") && !faces(surface, select.viewpoint, false)) {
                    continue;
                }
                if (!isNear(select, surface)) continue;
                surfaces.push_back(std::move(surface));
            }
        }
    }

    // The environment: the ground, or in the plan view of a level off the ground the
    // plane of that level.
    ApplicationHost* application = ModelServices::application();
    const EditionMode mode = application != nullptr ? application->editionMode() : eEditionMode3D;
    CurrentSite* site = ModelServices::currentSite();
    const float level = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    if (mode != eEditionModePlan || !select.visibleOnly || std::fabs(level) <= arch::kLengthTolerance)
        surfaces.push_back(Environment::groundConstraintSurface());
    else
        surfaces.push_back(Environment::virtual2DConstraintSurface());

    // Rooms: floor, slab top, ceiling.
    const std::vector<Room*> allRooms = rooms();
    for (Room* room : allRooms) {
        if (visibility != nullptr && !visibility->isEntityVisible(room)) continue;
        if (!mayBeNear(select, *room)) continue;
        const auto offer = [&](ConstraintSurface surface) {
            if (isNear(select, surface)) surfaces.push_back(std::move(surface));
        };
        if (select.floors) offer(room->floorSurface());
        if (visibility == nullptr || visibility->isRoomTopSlabTopVisible(room))
            offer(room->topSlabTopSurface());
        if (select.ceilings && (visibility == nullptr || visibility->isRoomCeilingVisible(room)))
            offer(room->ceilingSurface());
    }
}

// ---- Snapping ----

namespace {

constexpr float kFarAway = -100000000.0f;

// Corner k of the box: minimum x when bit 2 is set, minimum y for bit 1, minimum z for
// bit 0; corner 0 is the maximum corner and corner 7 the minimum one.
math::Vector3<float> corner(const math::AABB3<float>& box, int k) {
    return {(k & 4) ? box.min.x : box.max.x, (k & 2) ? box.min.y : box.max.y,
            (k & 1) ? box.min.z : box.max.z};
}

bool isVertical(const math::Vector3<float>& v) {
    return std::fabs(v.x) <= 0.001f && std::fabs(v.y) <= 0.001f;
}

bool isWallSurface(const ConstraintSurface& surface) {
    return surface.element != nullptr && surface.element->asNode() != nullptr;
}

math::Plane<float> planeOf(const ConstraintSurface& surface) {
    return {surface.normal, surface.distance};
}

// Plane::distanceAlongRay for one plane and direction and many origins: the
// normalisations done once.
class RayToPlane {
public:
    RayToPlane(const math::Plane<float>& plane, const math::Vector3<float>& direction)
        : normal_(plane.normal.normalized()), distance_(plane.distance),
          cosine_(direction.normalized().dot(normal_)) {}

    float from(const math::Vector3<float>& origin) const {
        if (std::fabs(cosine_) <= std::numeric_limits<float>::epsilon())
            return std::numeric_limits<float>::max();
        return (-distance_ - normal_.dot(origin)) / cosine_;
    }

private:
    math::Vector3<float> normal_;
    float distance_;
    float cosine_;
};

struct Choice {
    const ConstraintSurface* surface = nullptr;
    bool overlap = false;
    int rank = -1;
    float distance = kFarAway;
    math::Vector3<float> offset{};
    math::Quaternion<float> rotation{};
};

// Whether `candidate` (named `name`, with its overlap, rank and distance) beats `best`.
bool beats(const Choice& best, const std::string& name, bool overlap, int rank, float t, bool strict,
           int type) {
    if (best.surface == nullptr) return true;
    if (overlap != best.overlap) return overlap;
    const std::string& bestName = best.surface->name;
    const bool slabTop = name == ConstraintSurface::kTopSlabTop;
    const bool bestSlabTop = bestName == ConstraintSurface::kTopSlabTop;
    if (type == eObjectConstraintTypeRoof) {
        // A roof prefers a slab top to anything else.
        if (slabTop && !bestSlabTop) return true;
        if (!slabTop && bestSlabTop) return false;
    } else {
        // Anything else prefers a floor to a slab top.
        if (name == "floor" && bestSlabTop) return true;
        if (slabTop && bestName == "floor") return false;
    }
    if (rank != best.rank) return rank > best.rank;
    if (strict) return t >= best.distance - arch::kLengthTolerance;
    return std::fabs(t) <= std::fabs(best.distance) + arch::kLengthTolerance;
}

} // namespace

math::Transform3<float> Storey::snapToSurfaces(const SurfaceSnap& snap,
                                               const math::Transform3<float>& transform,
                                               const std::vector<ConstraintSurface>& candidates,
                                               std::vector<ConstraintSurface>& snapped) const {
    snapped.clear();
    math::Transform3<float> result = transform;
    for (;;) {
        Choice best;
        for (const ConstraintSurface& c : candidates) {
            const math::AABB3<float> box =
                (snapped.empty() ? snap.firstSurfaceBox : snap.nextSurfaceBox)(c, result);
            if (c.element != nullptr &&
                std::find(snap.excluded.begin(), snap.excluded.end(), c.element) != snap.excluded.end())
                continue;
            if (std::any_of(snapped.begin(), snapped.end(), [&c](const ConstraintSurface& s) {
                    return math::Vector3<float>::isEqual(s.normal, c.normal, 0.001f);
                }))
                continue;
            // The part of the normal not yet used by the surfaces chosen.
            math::Vector3<float> d = c.normal;
            for (const ConstraintSurface& s : snapped)
                d = s.normal.normalized().cross(d).normalized().cross(s.normal).normalized();
            if (math::Vector3<float>::isEqual(d, {}, 0.001f)) continue;
            // A box without extent cannot touch anything.
            if (box.isEmpty()) continue;

            // The face that would touch the candidate: its rank counts only once the
            // candidate is in reach, unless it turns an opening against a wall first.
            const bool turnsAgainstWall = snap.alignToWall && snapped.empty() && isWallSurface(c) &&
                                          (snap.constraintType == eObjectConstraintTypeInWall ||
                                           snap.constraintType == eObjectConstraintTypeInWallOrTopSlab) &&
                                          !isVertical(c.normal);
            int face = turnsAgainstWall
                           ? Object::touchingSide(-c.normal, transform.orientation, snap.constraintType)
                           : -1;
            math::Transform3<float> t = result;
            if (turnsAgainstWall)
                t.orientation =
                    Object::orientationFacing(-c.normal, transform.orientation, face, snap.constraintType);

            // How far the box must travel along d for its farthest corner to reach the plane.
            const math::Plane<float> plane = planeOf(c);
            const RayToPlane ray(plane, d);
            float distance = kFarAway;
            int farthest = 0;
            for (int k = 0; k < 8; ++k) {
                const float along = ray.from(t.transformPoint(corner(box, k)));
                if (along > distance) {
                    distance = along;
                    farthest = k;
                }
            }
            const bool strict =
                (snapped.empty() ? snap.strictFirst : snap.strictNext) && !(c == snap.currentSurface);
            if (strict ? !(-arch::kLengthTolerance < distance && distance < snap.maxDistance)
                       : !(std::fabs(distance) < snap.maxDistance * 0.5f))
                continue;
            // A strict candidate must lie ahead of where the object came from.
            if (strict) {
                const math::Vector3<float> before =
                    snap.previousTransform.transformPoint(corner(box, farthest));
                if (plane.distanceAlongRay(-d, before + d * 0.001f) <= 0.0f) continue;
            }
            if (face < 0) face = Object::touchingSide(-c.normal, transform.orientation, snap.constraintType);
            const int rank = (isVertical(d) ? -1 : 0) + (face == eObjectSideBack ? 1 : 0);
            const math::Vector3<float> offset = d * distance;
            t.position += d * (distance + 0.001f);

            // The footprint test, seen along the candidate's normal.
            const math::Quaternion<float> q = math::Quaternion<float>::fromDirection(c.normal);
            const ConstraintSurface::Shape& shape =
                snap.useClippedShapes && snap.constraintType != eObjectConstraintTypeRoof ? c.shape()
                                                                                          : c.storedShape();
            math::MultiPolygon<> flat;
            flat.reserve(shape.size());
            for (const auto& polygon : shape) {
                math::Polygon<> p;
                for (const math::Vector3<float>& point : polygon.outer)
                    p.outer.push_back(q.rotate(point).xy());
                for (const auto& inner : polygon.inners) {
                    math::Ring2<float> hole;
                    for (const math::Vector3<float>& point : inner) hole.push_back(q.rotate(point).xy());
                    p.inners.push_back(std::move(hole));
                }
                flat.push_back(std::move(p));
            }
            math::Ring2<float> corners;
            for (int k = 0; k < 8; ++k) corners.push_back(q.rotate(t.transformPoint(corner(box, k))).xy());
            math::Ring2<float> hull;
            math::convexHull(corners, hull);
            const bool overlap = math::intersects(flat, hull);
            if (snap.requireOverlap && !overlap) continue;

            if (!beats(best, c.name, overlap, rank, distance, strict, snap.constraintType)) continue;
            best.surface = &c;
            best.overlap = overlap;
            best.rank = rank;
            best.distance = distance;
            best.offset = offset;
            best.rotation = t.orientation;
        }
        if (best.surface == nullptr) break;
        result.position += best.offset;
        result.orientation = best.rotation;
        snapped.push_back(*best.surface);
        if (snap.constraintType == eObjectConstraintTypeSingleSurface) break;
    }
    // In-wall objects list their wall first; everything else its walls last.
    const bool wallsFirst = snap.constraintType == eObjectConstraintTypeInWall ||
                            snap.constraintType == eObjectConstraintTypeInWallOrTopSlab;
    std::sort(
        snapped.begin(), snapped.end(), [wallsFirst](const ConstraintSurface& a, const ConstraintSurface& b) {
            return wallsFirst ? isWallSurface(a) && !isWallSurface(b) : !isWallSurface(a) && isWallSurface(b);
        });
    return result;
}

} // namespace arch
