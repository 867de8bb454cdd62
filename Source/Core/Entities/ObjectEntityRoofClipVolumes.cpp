// The roof clip volumes: the convex volumes inside which the meshes of a roof, a chimney
// or a dormer are cut away where other objects of the building cross them. A roof is cut
// under the pans of another roof that covers a room or touches it, under the ceiling
// height of its own rooms, by the openings of roof windows and under the faces of dormers;
// a chimney or a dormer is cut inside the roofs it stands in.
//
// Every edge plane faces out: the triangles and rings are first turned counter-clockwise
// about the axis the planes are built around (+z for the vertical planes, the hole face's
// normal for a roof window), whatever turn the triangulation or a mirrored object gave
// them. The lists are scratch private to the calling thread; the value is a copy.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/Boolean3D.h"
#include "Math/PolygonBooleans.h"
#include "Math/RingOffset3.h"
#include "Math/RingOperations.h"
#include "Math/SpaceQueries.h"
#include "Math/TriangleClipping.h"
#include "Math/TriangleOverlap.h"
#include "Math/Triangulation.h"
#include "Math/Units.h"
#include "Math/VolumeClipping.h"

namespace core {
namespace {

using V3 = math::Vector3<float>;
using V2 = math::Vector2<float>;
using Plane = math::Plane<float>;
using Transform = math::Transform3<float>;
using RoofClipVolume = ObjectEntity::RoofClipVolume;

constexpr float kTinyLength = std::numeric_limits<float>::epsilon(); // 2^-23
// Overlap pieces of at most this area (m²) are slivers and cut nothing.
constexpr float kMinimumPieceArea = 0.01f;
// Each overlap piece grows by 2 mm so that neighbouring pieces leave no seam.
constexpr float kPieceGrowth = -0.002f;
// The outline of the other roof must cross this roof's pans squarely to count.
constexpr float kPiercingDeterminant = 0.5403023f;
// A crossing this close to the roof's own outline is where the roofs meet, not through.
constexpr float kPiercingClearance = 0.05f;
// Ten degrees: a hole face and a pan closer than this are parallel.
constexpr float kParallelAngle = math::degreesToRadians(10.0f);
constexpr float kHoleDepth = 0.01f;
constexpr float kHoleHeight = 0.1f;
constexpr float kRingGrowth = -0.001f;
const math::Vector3<float> kUp{0.0f, 0.0f, 1.0f};

bool isClipSubject(int type) {
    return type == ObjectEntity::kTypeRoof || type == ObjectEntity::kTypeChimney ||
           type == ObjectEntity::kTypeDormer;
}

// The entity of another object: through the site when the entity has one, else by the
// mark the entity leaves on its object (a storey node made without a site).
ObjectEntity* entityOf(ArchitectureSite* site, arch::Object* object) {
    if (site != nullptr) return site->objectEntityOf(object);
    ElementEntity* entity = ElementEntity::of(object);
    return entity != nullptr ? entity->asObjectEntity() : nullptr;
}

// The vertical plane along the plan edge from `a` to `b`, facing right of it (out of a
// counter-clockwise triangle); the zero normal for an edge too short to have a direction.
Plane planEdgePlane(const V2& a, const V2& b) {
    const V2 edge = b - a;
    const float length = edge.length();
    Plane plane;
    plane.normal = length > kTinyLength ? V3{edge.y / length, -edge.x / length, 0.0f} : V3{0.0f, 0.0f, 0.0f};
    plane.distance = -(plane.normal.x * a.x + plane.normal.y * a.y);
    return plane;
}

// The plane along the edge from `a` to `b` containing `axis`, facing out of a ring that
// runs counter-clockwise about `axis`: normal u × axis, u the unit edge direction. With
// `normalise`, the product is made unit (vertical planes of sloped edges).
Plane ringEdgePlane(const V3& a, const V3& b, const V3& axis, bool normalise) {
    const V3 edge = b - a;
    const float length = edge.length();
    V3 normal{0.0f, 0.0f, 0.0f};
    if (length > kTinyLength) {
        normal = (edge / length).cross(axis);
        if (normalise) {
            const float size = normal.length();
            normal = size > kTinyLength ? normal / size : V3{0.0f, 0.0f, 0.0f};
        }
    }
    return Plane{normal, -normal.dot(a)};
}

// Turns the ring counter-clockwise about `axis` (Newell's normal against the axis); a
// ring without area stays as it is.
void turnCounterClockwise(math::Ring3<float>& ring, const V3& axis) {
    V3 normal{0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) normal += ring[j].cross(ring[i]);
    if (normal.dot(axis) < 0.0f) std::reverse(ring.begin(), ring.end());
}

// Appends the edge planes of the ring, from the closing edge (last point to first) on.
void appendRingEdgePlanes(const math::Ring3<float>& ring, const V3& axis, bool normalise,
                          std::vector<Plane>& planes) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        planes.push_back(ringEdgePlane(ring[j], ring[i], axis, normalise));
}

// Scratch of one evaluation, private to the calling thread.
struct Scratch {
    std::vector<RoofClipVolume> result;
    std::vector<RoofClipVolume> candidates;
    std::vector<math::ConvexVolume> prisms;
    math::MultiPolygon<> pieces;
    math::Polygon<> grown;
    std::vector<math::Triangle2<float>> triangles;
    std::vector<math::Segment3<float>> clipped;
    std::vector<V3> kept;
    std::vector<math::Ring3<float>> rings;
};

Scratch& scratch() {
    thread_local Scratch lists;
    return lists;
}

// The volumes of the overlap pieces of `unified` with one room's (or the rest's) part of a
// pan, triangle by triangle, into `candidates` and `prisms`.
void appendPieceVolumes(arch::Object* source, const math::MultiPolygon<>& area,
                        const math::Ring2<float>& unified, const Plane& top, Scratch& s) {
    s.pieces.clear();
    if (!math::intersection(area, unified, s.pieces)) return;
    for (const math::Polygon<>& piece : s.pieces) {
        s.grown.outer = piece.outer;
        s.grown.outer.removeConsecutiveDuplicates(math::kLengthTolerance);
        if (std::fabs(s.grown.outer.signedArea()) <= kMinimumPieceArea) continue;
        math::offsetRing(s.grown.outer, kPieceGrowth);
        s.grown.inners = piece.inners;
        s.triangles.clear();
        if (!math::triangulatePolygons(s.grown, s.triangles)) continue;
        for (math::Triangle2<float> t : s.triangles) {
            if (t.signedArea() < 0.0f) std::swap(t.b, t.c);
            math::ConvexVolume prism{planEdgePlane(t.c, t.a), planEdgePlane(t.a, t.b),
                                     planEdgePlane(t.b, t.c)};
            s.candidates.push_back({source, {top, prism[0], prism[1], prism[2]}});
            s.prisms.push_back(std::move(prism));
        }
    }
}

// One volume per convex outline ring of the boolean placed by `transform`: the `leading`
// planes, then one plane per edge of the ring around `axis`. A mirrored object's rings are
// reversed first (the mirror turned them round); `growth` offsets them in their plane.
void appendRingVolumes(const Boolean3D& boolean, const Transform& transform, float growth, const V3& axis,
                       bool normalise, arch::Object* object, std::initializer_list<Plane> leading, Scratch& s,
                       std::vector<RoofClipVolume>& out) {
    boolean.transformedConvexRings3D(transform, s.rings);
    for (math::Ring3<float>& ring : s.rings) {
        if (transform.scale.x < 0.0f) std::reverse(ring.begin(), ring.end());
        if (growth != 0.0f) math::offsetRing3(ring, growth);
        // A ring of fewer than three points (or one the growth emptied) bounds nothing:
        // without edge planes the volume would be a slab cutting the whole roof.
        if (ring.size() < 3) continue;
        turnCounterClockwise(ring, axis);
        RoofClipVolume& volume = out.emplace_back();
        volume.object = object;
        volume.planes.assign(leading);
        appendRingEdgePlanes(ring, axis, normalise, volume.planes);
    }
}

} // namespace

std::vector<ObjectEntity::RoofClipVolume> ObjectEntity::roofClipVolumesBindingFunction() {
    Scratch& s = scratch();
    s.result.clear();
    arch::Object* bound = object();
    if (bound == nullptr || !isClipSubject(bound->constraintType())) return {};
    StoreyNode* node = storeyNode();
    arch::Storey* storey = node != nullptr ? node->storey() : nullptr;
    if (storey == nullptr) return {};
    ArchitectureSite* site = architectureSite();
    const int type = bound->constraintType();
    for (arch::Object* other : storey->objects()) {
        const int otherType = other->constraintType();
        // Only roofs, and for a roof its windows and dormers, give volumes: the others are
        // passed over before their entity or placement is read.
        const bool roofFeature = type == kTypeRoof && (otherType == kTypeHole || otherType == kTypeDormer);
        if (otherType != kTypeRoof && !roofFeature) continue;
        ObjectEntity* entity = other == bound ? this : entityOf(site, other);
        if (entity == nullptr) continue;
        if (otherType == kTypeRoof) appendRoomVolumes(*entity, *other, s.result);
        if (otherType == kTypeHole) {
            appendHoleVolumes(*entity, *other, s.result);
        } else if (otherType == kTypeDormer) {
            appendDormerVolumes(*entity, *other, s.result);
        } else if (type != kTypeRoof) {
            appendRoofOverVolumes(*entity, *other, s.result);
        }
    }
    return s.result;
}

void ObjectEntity::appendRoomVolumes(ObjectEntity& other, arch::Object& otherObject,
                                     std::vector<RoofClipVolume>& out) {
    Scratch& s = scratch();
    const bool own = &other == this;
    bool transformRead = false;
    Transform transform;
    for (const RoofBooleansByRoom& entry : other.roofBooleansByRoomBinding.get()) {
        float ceiling = 0.0f;
        if (own) {
            arch::NodeList* contour = entry.room != nullptr ? entry.room->contour() : nullptr;
            if (contour == nullptr || !entry.room->isCeilingVisible()) continue;
            if (contour->altitude() < otherObject.bottomAltitude() - math::kLengthTolerance) continue;
            ceiling = contour->altitude() + entry.room->height();
        }
        s.candidates.clear();
        s.prisms.clear();
        const math::Ring2<float>& unified = roofBooleans2DUnifiedBinding.get();
        for (const RoofBooleansByRoom::Volume& volume : entry.volumes) {
            Plane top{{0.0f, 0.0f, 1.0f}, -ceiling};
            if (!own) {
                if (!transformRead) transform = otherObject.transform();
                transformRead = true;
                top = volume.boolean->transformedPlane(transform);
            }
            appendPieceVolumes(&otherObject, volume.multiPolygon, unified, top, s);
        }
        if (s.candidates.empty()) continue;

        s.clipped.clear();
        math::clipSegmentsByVolumes(other.roofOverhangsWorldBinding.get(), {math::ConvexVolume{}}, s.prisms,
                                    s.clipped);
        if (!own && piercesThrough(s.clipped)) continue;
        if (entry.room == nullptr && !touchesWithin(other, s.prisms)) continue;
        out.insert(out.end(), s.candidates.begin(), s.candidates.end());
    }
}

bool ObjectEntity::piercesThrough(const std::vector<math::Segment3<float>>& outline) {
    const std::vector<math::Segment3<float>>& ownOutline = roofOverhangsWorldBinding.get();
    for (const std::vector<V3>& triangles : roofBooleans3DTrianglesWorldSmallerBinding.get()) {
        V3 hit;
        if (math::segmentsCrossTriangles(outline, triangles, hit, kPiercingDeterminant) &&
            math::minimumDistance(ownOutline, hit) > kPiercingClearance)
            return true;
    }
    return false;
}

bool ObjectEntity::touchesWithin(ObjectEntity& other, const std::vector<math::ConvexVolume>& prisms) {
    Scratch& s = scratch();
    const TriangleLists& theirs = other.roofBooleans3DTrianglesWorldBinding.get();
    for (const std::vector<V3>& triangles : roofBooleans3DTrianglesWorldBinding.get()) {
        math::clipTriangles(triangles, {math::ConvexVolume{}}, prisms, s.kept);
        for (const std::vector<V3>& other3D : theirs)
            if (math::meshesIntersect(s.kept, other3D)) return true;
    }
    return false;
}

void ObjectEntity::appendHoleVolumes(ObjectEntity& hole, arch::Object& holeObject,
                                     std::vector<RoofClipVolume>& out) {
    Scratch& s = scratch();
    const Transform transform = holeObject.transform();
    const float lift = holeObject.modelBox().min.z;
    const V3 reference = transform.position + V3{lift, lift, lift};
    const Transform own = transformBinding.get();
    for (const Boolean3D& boolean : hole.modelBooleans()) {
        const V3 normal = boolean.transformedPlane(transform).normal;
        // The pan the hole lies in: among the pans facing the hole's way, the one whose
        // plane lies farthest from the reference point.
        bool found = false;
        V3 onPan;
        float farthest = -1.0f;
        for (const Boolean3D& pan : modelBooleans()) {
            if (pan.type() != eBooleanTypeRoof) continue;
            const Plane plane = pan.transformedPlane(own);
            const float cosine = std::clamp(plane.normal.normalized().dot(normal.normalized()), -1.0f, 1.0f);
            if (!(std::acos(cosine) < kParallelAngle)) continue;
            const V3 projected = reference - plane.normal * plane.signedDistance(reference);
            const float distance = (projected - reference).length();
            if (!found || distance > farthest) {
                found = true;
                farthest = distance;
                onPan = projected;
            }
        }
        if (!found) continue;
        const V3 behind = onPan - normal * kHoleDepth;
        const V3 end = transform.transformPoint(normal * kHoleHeight);
        appendRingVolumes(boolean, transform, kRingGrowth, normal, false, &holeObject,
                          {Plane{-normal, normal.dot(behind)}, Plane{normal, -normal.dot(end)}}, s, out);
    }
}

void ObjectEntity::appendDormerVolumes(ObjectEntity& dormer, arch::Object& dormerObject,
                                       std::vector<RoofClipVolume>& out) {
    const Transform transform = dormerObject.transform();
    for (const Boolean3D& boolean : dormer.modelBooleans())
        appendRingVolumes(boolean, transform, 0.0f, kUp, true, &dormerObject,
                          {boolean.transformedPlane(transform)}, scratch(), out);
}

void ObjectEntity::appendRoofOverVolumes(ObjectEntity& roof, arch::Object& roofObject,
                                         std::vector<RoofClipVolume>& out) {
    const Transform transform = roofObject.transform();
    // Above the roof's base.
    const Plane base{{0.0f, 0.0f, -1.0f}, roofObject.bottomAltitude()};
    for (const Boolean3D& boolean : roof.modelBooleans())
        if (boolean.type() == eBooleanTypeRoof)
            appendRingVolumes(boolean, transform, kRingGrowth, kUp, true, &roofObject,
                              {boolean.transformedPlane(transform), base}, scratch(), out);
}

} // namespace core
