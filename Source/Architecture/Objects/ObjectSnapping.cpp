// Snapping an object onto the surfaces around it, the surfaces an object offers, and
// re-placing an object when something it rests on goes.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectGeometry.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Math/Matrix4.h"

namespace arch {

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// The reach of a re-placing: the object stays where it is and takes only the surfaces
// it touches.
constexpr float kReplacingReach = 0.002f;

bool isAny(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Types above the catalogue's range count as ordinary furniture where marked.
bool furnitureOr(int type, std::initializer_list<int> types) {
    return type > eObjectConstraintTypePoint || isAny(type, types);
}

// The angle between two plan directions, from 0 to pi; a zero vector is a quarter turn
// from anything.
float angleBetween(math::Vector2<float> a, math::Vector2<float> b) {
    a = a.normalized();
    b = b.normalized();
    const float d = a.dot(b);
    if (d >= 0.99999988f) return 0.0f;
    if (d <= -0.99999988f) return 3.14159265f;
    return std::acos(d);
}

struct FaceAxes {
    math::Vector3<float> u;
    math::Vector3<float> v;
};

// Two axes spanning a face with u × v pointing out of the box, so that the corners
// (u-, v-), (u+, v-), (u+, v+), (u-, v+) wind counter-clockwise seen from outside.
FaceAxes faceAxes(int side) {
    switch (side) {
    case eObjectSideLeft:
        return {{0, 0, 1}, {0, 1, 0}};
    case eObjectSideRight:
        return {{0, 1, 0}, {0, 0, 1}};
    case eObjectSideFront:
        return {{1, 0, 0}, {0, 0, 1}};
    case eObjectSideBack:
        return {{0, 0, 1}, {1, 0, 0}};
    case eObjectSideBottom:
        return {{0, 1, 0}, {1, 0, 0}};
    default:
        return {{1, 0, 0}, {0, 1, 0}};
    }
}

float component(const math::Vector3<float>& v, const math::Vector3<float>& axis) {
    return v.dot(axis);
}

// Where along the outward normal the face lies (the box's bound on that axis).
float faceCoordinate(const math::AABB3<float>& box, int side) {
    switch (side) {
    case eObjectSideLeft:
        return box.min.x;
    case eObjectSideRight:
        return box.max.x;
    case eObjectSideFront:
        return box.min.y;
    case eObjectSideBack:
        return box.max.y;
    case eObjectSideBottom:
        return box.min.z;
    default:
        return box.max.z;
    }
}

// The four corners of a face of the box, with its coordinate along the normal's axis
// replaced by `at`.
math::Ring3<float> faceRectangle(const math::AABB3<float>& box, int side, float at) {
    const FaceAxes axes = faceAxes(side);
    const math::Vector3<float> normal = objectSideNormal(side);
    const math::Vector3<float> axis{std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    const float u0 = component(box.min, axes.u), u1 = component(box.max, axes.u);
    const float v0 = component(box.min, axes.v), v1 = component(box.max, axes.v);
    const auto corner = [&](float u, float v) { return axes.u * u + axes.v * v + axis * at; };
    return {corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1)};
}

bool insideRing(const math::Ring2<float>& ring, const math::Vector2<float>& p) {
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            inside = !inside;
    return n >= 3 && inside;
}

bool multiPolygonHolds(const math::MultiPolygon<>& polygons, const math::Vector2<float>& p) {
    for (const math::Polygon<>& polygon : polygons) {
        if (!insideRing(polygon.outer, p)) continue;
        if (std::none_of(polygon.inners.begin(), polygon.inners.end(),
                         [&p](const math::Ring2<float>& hole) { return insideRing(hole, p); }))
            return true;
    }
    return false;
}

// The height of a point above a plane, measured straight up; 0 for an upright plane.
float heightAbove(const math::Plane<float>& plane, const math::Vector3<float>& p) {
    if (plane.normal.z == 0.0f) return 0.0f;
    return p.z + (plane.normal.x * p.x + plane.normal.y * p.y + plane.distance) / plane.normal.z;
}

} // namespace

// ---- Sides and orientations ----

int Object::touchingSide(const math::Vector3<float>& n, const math::Quaternion<float>& orientation,
                         int constraintType) {
    if (constraintType == eObjectConstraintTypeInWall ||
        constraintType == eObjectConstraintTypeInWallOrTopSlab)
        return math::Vector3<float>::isEqual(n, {0.0f, 0.0f, -1.0f}, 0.001f) ? eObjectSideBottom
                                                                             : eObjectSideBack;
    if (isAny(constraintType, {eObjectConstraintTypeCeiling, eObjectConstraintTypeSingleSurface,
                               eObjectConstraintTypeRoofPan, eObjectConstraintTypePoint}))
        return eObjectSideBottom;
    const math::Vector3<float> local = orientation.inverse().rotate(n).normalized();
    int best = eObjectSideLeft;
    float bestCosine = -2.0f;
    for (int side = eObjectSideLeft; side <= eObjectSideTop; ++side) {
        // The smallest angle is the largest cosine; the first side wins a tie.
        const float cosine = local.dot(objectSideNormal(side));
        if (cosine > bestCosine) {
            bestCosine = cosine;
            best = side;
        }
    }
    return best;
}

math::Quaternion<float> Object::orientationFacing(const math::Vector3<float>& p,
                                                  const math::Quaternion<float>& orientation, int side,
                                                  int constraintType) {
    if (constraintType == eObjectConstraintTypeSingleSurface ||
        constraintType == eObjectConstraintTypePoint) {
        if (math::Vector3<float>::isEqual(p, {0.0f, 0.0f, -1.0f}, 0.001f)) return yawOnly(orientation);
    } else if (side == eObjectSideBottom) {
        return orientation;
    }
    // Turn about z so that the back looks along p in the plan, then tilt the side onto p.
    const math::Vector2<float> plan = p.xy();
    float angle = angleBetween({0.0f, 1.0f}, plan);
    if (math::Vector2<float>{0.0f, 1.0f}.cross(plan) < 0.0f) angle = -angle;
    const math::Quaternion<float> first = yawRotation(angle);
    const math::Vector3<float> turned = first.rotate(objectSideNormal(side));
    const math::Vector3<float> axis = turned.cross(p);
    if (math::Vector3<float>::isEqual(axis, {}, 0.001f)) return first;
    const float cosine = std::clamp(turned.normalized().dot(p.normalized()), -1.0f, 1.0f);
    return math::Quaternion<float>::fromAxisAngle(axis.normalized(), std::acos(cosine)) * first;
}

// ---- Snapping ----

math::Transform3<float> Object::snap(const math::Transform3<float>& start,
                                     const math::Transform3<float>& wanted,
                                     const ConstraintSurface& currentSurface,
                                     const std::vector<Element*>& excluded, const SnapOptions& options,
                                     std::vector<ConstraintSurface>& surfaces,
                                     std::vector<ObjectConstraint2>& constraints) {
    surfaces.clear();
    Storey* home = storey();
    if (home == nullptr) return wanted;
    const int k = constraintType();

    // 1. The surfaces an object of this type may rest on.
    Storey::SurfaceSelection select;
    select.wallSides = furnitureOr(k, {0, 1, 4, 6, 8});
    select.wallCenters = k == eObjectConstraintTypeInWall;
    select.ceilingSidesOnly = k == eObjectConstraintTypeInWall;
    select.roofEdges = k == eObjectConstraintTypeRoof;
    select.gables = furnitureOr(k, {0, 1, 2, 3, 4, 6, 7, 8});
    select.objectSidesOut = furnitureOr(k, {0, 1, 5, 6, 8});
    select.objectCentersOut = k == eObjectConstraintTypeRoof;
    select.objectSidesIn = k == eObjectConstraintTypeRoof;
    select.objectBooleans = isAny(k, {7, 9, 10});
    select.rooftopBooleans = isAny(k, {5, 7, 9});
    select.roofBooleans = isAny(k, {5, 10});
    select.otherObjects = furnitureOr(k, {0, 1, 2, 3, 4, 6, 7, 8});
    select.floors = k != eObjectConstraintTypeInWall;
    select.ceilings = k == eObjectConstraintTypeCeiling;
    select.facingOnly = options.facingFilter;
    select.viewpoint = options.point;
    select.visibleOnly = options.visibleOnly;
    select.excluded = this;
    const bool pointLike = k == eObjectConstraintTypeRoofPan || k == eObjectConstraintTypePoint;
    if (options.overlap && !pointLike && k != eObjectConstraintTypeRoof)
        select.near = snapReach(wanted, options);
    std::vector<ConstraintSurface> candidates;
    home->constraintSurfaces(select, candidates);

    // 2. The solver.
    const auto boxOn = [this](bool anchorToBottom) {
        return [this, anchorToBottom](const ConstraintSurface& surface, const math::Transform3<float>& at) {
            const math::Plane<float> plane{surface.normal, surface.distance};
            const bool onWall = surface.element != nullptr && surface.element->asNode() != nullptr;
            return placementBox(anchorToBottom, surface.name == "ceiling", onWall, at, &plane);
        };
    };
    Storey::SurfaceSnap solve;
    solve.firstSurfaceBox = boxOn(options.anchorToBottom);
    if (pointLike)
        solve.nextSurfaceBox = [](const ConstraintSurface&, const math::Transform3<float>&) {
            return math::AABB3<float>();
        };
    else
        solve.nextSurfaceBox = boxOn(false);
    solve.previousTransform = start;
    solve.currentSurface = currentSurface;
    solve.excluded = excluded;
    solve.maxDistance = options.distance;
    solve.strictFirst = options.stick;
    solve.strictNext = options.firstMode;
    solve.requireOverlap = options.overlap;
    solve.constraintType = k;
    solve.alignToWall = options.rotateToWall;
    solve.useClippedShapes = k != eObjectConstraintTypeRoof;
    const math::Transform3<float> result = home->snapToSurfaces(solve, wanted, candidates, surfaces);

    // 3. The surface constraints of the result.
    const math::AABB3<float> box = modelBox();
    for (const ConstraintSurface& surface : surfaces) {
        // A roof keeps only what carries it: rooms and the ground.
        if (k == eObjectConstraintTypeRoof && surface.element != nullptr &&
            surface.element->asRoom() == nullptr)
            continue;
        ObjectConstraint2 constraint{surface.element, surface.name, {}};
        localTransform(constraint, box, result);
        constraints.push_back(std::move(constraint));
    }
    return result;
}

// Where a surface must come for the snap to choose it when the object's footprint has to
// meet it. Each of the at most three surfaces chosen moves the object less than the snap
// distance (plus 0.001) along its normal, so the box stays within three such steps of
// `wanted`, however it turns; the surface's polygons then meet the box seen along the
// normal with the box touching the plane, so they come within the box's diameter of it.
// The boxes are all the solver may measure for this object: the model box as placed on
// any surface (anchored or not, on a ceiling or a wall). An empty box for an unbounded
// reach.
math::AABB3<float> Object::snapReach(const math::Transform3<float>& wanted, const SnapOptions& options) {
    const float step = options.distance + 0.002f;
    if (!std::isfinite(step) || step > 1000.0f) return {};
    float radius = 0.0f;
    for (const bool anchored : {options.anchorToBottom, false})
        for (const bool ceiling : {false, true})
            for (const bool wall : {false, true}) {
                const math::AABB3<float> box = placementBox(anchored, ceiling, wall, wanted, nullptr);
                if (box.isEmpty()) continue;
                for (int i = 0; i < 8; ++i) {
                    const math::Vector3<float> c = box.corner(i);
                    radius = std::max(radius, math::Vector3<float>{c.x * wanted.scale.x, c.y * wanted.scale.y,
                                                                   c.z * wanted.scale.z}
                                                  .length());
                }
            }
    if (!std::isfinite(radius)) return {};
    const float reach = 3.0f * radius + 3.0f * step + 0.01f;
    const math::Vector3<float> r{reach, reach, reach};
    return {wanted.position - r, wanted.position + r};
}

// ---- Surfaces offered ----

void Object::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {
    const int type = constraintType();
    if (isAny(type, {eObjectConstraintTypeInWall, eObjectConstraintTypeCeiling,
                     eObjectConstraintTypeRoomFloor, eObjectConstraintTypeSingleSurface}))
        return;
    const math::Transform3<float> placed = currentTransform();
    // A mirrored object offers the surfaces of its unmirrored twin.
    math::Transform3<float> positive = placed;
    positive.scale = {std::fabs(placed.scale.x), std::fabs(placed.scale.y), std::fabs(placed.scale.z)};
    // Planes follow the placement's matrix: points by the placement, normals by the
    // inverse transpose, which for rotation times positive scale turns n / scale.
    const bool invertible = positive.scale.x != 0.0f && positive.scale.y != 0.0f && positive.scale.z != 0.0f;
    const math::Matrix4<float> matrix =
        math::Matrix4<float>::makeTransform(positive.position, positive.scale, positive.orientation);
    const auto place = [&](const math::Plane<float>& local, const math::Vector3<float>& point) {
        if (!invertible) return local.transformed(matrix);
        math::Plane<float> world;
        const math::Vector3<float>& n = local.normal;
        const math::Vector3<float>& k = positive.scale;
        world.normal = positive.orientation.rotate({n.x / k.x, n.y / k.y, n.z / k.z}).normalized();
        world.distance = -world.normal.dot(positive.transformPoint(point));
        return world;
    };
    const math::AABB3<float> box = modelBox();
    if (!box.isEmpty()) {
        const auto append = [&](int side, const char* suffix, bool inward, float at,
                                const math::Vector3<float>& point) {
            math::Ring3<float> rectangle = faceRectangle(box, side, at);
            math::Vector3<float> normal = objectSideNormal(side);
            if (inward) {
                normal = -normal;
                std::reverse(rectangle.begin(), rectangle.end());
            }
            const math::Plane<float> world = place({normal, -normal.dot(point)}, point);
            rectangle.transform(positive);
            ConstraintSurface::Shape shape(1);
            shape[0].outer = std::move(rectangle);
            surfaces.emplace_back(this, std::string(objectSideName(side)) + suffix, world.normal,
                                  world.distance, std::move(shape), positive.transformPoint(point));
        };
        for (int side = eObjectSideLeft; side <= eObjectSideTop; ++side) {
            const float at = faceCoordinate(box, side);
            const math::Vector3<float> normal = objectSideNormal(side);
            const math::Vector3<float> axis{std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
            append(side, "_sideOut", false, at, axis * at);
            append(side, "_sideIn", true, at, axis * at);
            append(side, "_centerOut", false, 0.0f, {});
        }
    }
    if (type == eObjectConstraintTypeRoof) appendCutVolumeSurfaces(placed, surfaces);
}

// The side surfaces lie on the model box placed with positive scale, so within its
// farthest corner of the position; a roof's cut-volume surfaces follow its pans and are
// always looked at.
bool Object::mayOfferSurfacesNear(const math::AABB3<float>& box) {
    const int type = constraintType();
    if (type == eObjectConstraintTypeRoof) return true;
    if (isAny(type, {eObjectConstraintTypeInWall, eObjectConstraintTypeCeiling,
                     eObjectConstraintTypeRoomFloor, eObjectConstraintTypeSingleSurface}))
        return false;
    const math::AABB3<float> model = modelBox();
    if (model.isEmpty()) return false;
    const math::Transform3<float> placed = currentTransform();
    const math::Vector3<float> k{std::fabs(placed.scale.x), std::fabs(placed.scale.y),
                                 std::fabs(placed.scale.z)};
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const math::Vector3<float> c = model.corner(i);
        reach = std::max(reach, math::Vector3<float>{c.x * k.x, c.y * k.y, c.z * k.z}.length());
    }
    const math::Vector3<float>& p = placed.position;
    const math::Vector3<float> closest{std::clamp(p.x, box.min.x, box.max.x),
                                       std::clamp(p.y, box.min.y, box.max.y),
                                       std::clamp(p.z, box.min.z, box.max.z)};
    return (closest - p).length() <= reach * 1.001f + arch::kLengthTolerance;
}

void Object::appendCutVolumeSurfaces(const math::Transform3<float>& placed,
                                     std::vector<ConstraintSurface>& out) {
    const std::vector<CutVolume>& volumes = cutVolumes();
    if (volumes.empty()) return;
    const math::Matrix4<float> matrix =
        math::Matrix4<float>::makeTransform(placed.position, placed.scale, placed.orientation);
    const auto lift = [&](const math::Vector3<float>& p) { return adjustToRoofPans(p, placed); };

    for (const CutVolume& volume : volumes) {
        ConstraintSurface::Shape shape;
        math::AABB3<float> bounds;
        for (const math::Ring3<float>& ring : volume.polygons) {
            math::Polygon<math::Ring3<float>> polygon;
            for (const math::Vector3<float>& p : ring) {
                const math::Vector3<float> world = placed.transformPoint(lift(p));
                polygon.outer.push_back(world);
                bounds.extend(world);
            }
            shape.push_back(std::move(polygon));
        }
        const math::Vector3<float> nearestPoint = lift(volume.plane.normal * -volume.plane.distance);
        const math::Plane<float> lifted{volume.plane.normal, -volume.plane.normal.dot(nearestPoint)};
        const math::Plane<float> world = lifted.transformed(matrix);
        out.emplace_back(this, "Boolean_" + volume.name, world.normal, world.distance, std::move(shape),
                         bounds.center());
    }
}

// A point of the model lifted so that it keeps its height above the roof pan under it
// once the roof is scaled: the pan nearest below it (more than 1 cm) counts.
math::Vector3<float> Object::adjustToRoofPans(math::Vector3<float> p, const math::Transform3<float>& placed) {
    const std::vector<math::Plane<float>>& pans = roofPanPlanesLocal();
    const std::vector<math::MultiPolygon<>>& footprints = roofPanPlanesMultiPoly2DLocalBigger();
    const math::Plane<float>* pan = nullptr;
    float nearest = kMaxFloat;
    for (std::size_t i = 0; i < pans.size() && i < footprints.size(); ++i) {
        if (!multiPolygonHolds(footprints[i], p.xy())) continue;
        const float distance = pans[i].signedDistance(p);
        if (distance > 0.01f && distance < nearest) {
            nearest = distance;
            pan = &pans[i];
        }
    }
    if (pan == nullptr || placed.scale.z == 0.0f) return p;
    const math::Matrix4<float> matrix =
        math::Matrix4<float>::makeTransform(placed.position, placed.scale, placed.orientation);
    const float model = heightAbove(*pan, p);
    const float world = heightAbove(pan->transformed(matrix), placed.transformPoint(p));
    p.z += (world - model) / placed.scale.z;
    return p;
}

// ---- Re-placing ----

ConstraintSurface Object::constraintWithout(Element* element) {
    const std::vector<ObjectConstraint2> constraints = constraints2();
    if (constraints.empty()) return {};
    ConstraintSurface primary = findSurface(constraints.front(), modelBox());
    std::vector<ObjectConstraint2> kept;
    for (const ObjectConstraint2& constraint : constraints)
        if (constraint.element != element) kept.push_back(constraint);
    if (kept.size() != constraints.size()) setConstraints2(kept);
    return primary;
}

void Object::replaceOn(const ConstraintSurface& surface, Element* excluded) {
    std::vector<Element*> ignored;
    if (excluded != nullptr) ignored.push_back(excluded);
    for (Object* resting : objects()) ignored.push_back(resting);
    SnapOptions options;
    options.distance = kReplacingReach;
    options.overlap = true;
    options.anchorToBottom = true;
    const math::Transform3<float> here = transform();
    std::vector<ConstraintSurface> surfaces;
    std::vector<ObjectConstraint2> constraints;
    snap(here, here, surface, ignored, options, surfaces, constraints);
    // The placement follows from the new constraints through the derivation.
    setConstraints2(constraints);
}

void Object::releaseAndResnap(Element* element) {
    replaceOn(constraintWithout(element), element);
}

} // namespace arch
