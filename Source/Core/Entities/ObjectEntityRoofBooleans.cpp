// The roof pans of an object's model turned into plan and world geometry for the roof's
// clip volumes. Every binding fills a scratch list private to the calling thread and
// hands out a copy, so that a re-evaluation allocates only for the value it returns.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/Boolean3D.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/PolygonBooleans.h"
#include "Math/RingOffset3.h"
#include "Math/RingValidity.h"
#include "Math/TriangleSets.h"
#include "Math/Units.h"
#include "Platform/Logger.h"

namespace core {
namespace {

using V3 = math::Vector3<float>;
using Segment = math::Segment3<float>;

constexpr float kTinyLength = std::numeric_limits<float>::epsilon(); // 2^-23
// A pan grows by a tenth of a millimetre before it is seen from above, so that pans
// meeting along a ridge overlap instead of leaving a hairline between them.
constexpr float kRecordGrowth = -0.0001f;
// The world triangles grow by 10 cm at every corner, the smaller rings shrink by 10 cm.
constexpr float kTriangleGrowth = 0.1f;
constexpr float kSmallerShrink = 0.1f;
// How far beyond the object's box the rooms are looked for (see roomCandidates).
constexpr float kCandidateMargin = 1.0f;
// The plan area a roof may cover outside its rooms.
constexpr float kPlanHalfSide = 50.0f;

void dumpRing(const char* label, const math::Ring2<float>& ring) {
    VMR_LOG_INFO("%s %s\n", label, ring.toString().c_str());
}

// Logs what is wrong with a record's plan ring, the first failed check only.
void checkRoofRing(const math::Ring2<float>& ring, const std::string& id) {
    if (math::isDegenerated(ring, math::kLengthTolerance)) {
        dumpRing("isDegenerated newRoofBoolean.ring2", ring);
        VMR_LOG_ERROR("Roof %s has a degenerated boolean", id.c_str());
    } else if (math::isAligned(ring)) {
        dumpRing("isAligned newRoofBoolean.ring2", ring);
        VMR_LOG_ERROR("Roof %s has an aligned boolean", id.c_str());
    } else if (math::isClockWise(ring)) {
        dumpRing("isClockWise newRoofBoolean.ring2", ring);
        VMR_LOG_ERROR("Roof %s has a clockwise boolean", id.c_str());
    }
}

// Each corner moved `distance` away from its triangle's centroid (a corner on the
// centroid stays).
void growTriangles(std::vector<V3>& triangles, float distance) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const V3 centroid = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
        for (std::size_t k = i; k < i + 3; ++k) {
            const V3 away = triangles[k] - centroid;
            const float length = away.length();
            if (length > kTinyLength) triangles[k] += away * (distance / length);
        }
    }
}

bool sameSegment(const Segment& a, const V3& start, const V3& end) {
    return (V3::isEqual(a.start, start, math::kLengthTolerance) &&
            V3::isEqual(a.end, end, math::kLengthTolerance)) ||
           (V3::isEqual(a.start, end, math::kLengthTolerance) &&
            V3::isEqual(a.end, start, math::kLengthTolerance));
}

// Adds the edge to the outline, or takes it out when another pan brought it already.
void toggleEdge(std::vector<Segment>& outline, const V3& start, const V3& end) {
    for (auto it = outline.begin(); it != outline.end(); ++it) {
        if (sameSegment(*it, start, end)) {
            outline.erase(it);
            return;
        }
    }
    outline.push_back(Segment{start, end});
}

// The ring as the plan booleans take it: counter-clockwise. A mirrored roof's pans come
// out clockwise; they keep that turn in their records (and their log line), but still
// cover the plan they cover.
const math::Ring2<float>& counterClockwise(const math::Ring2<float>& ring, math::Ring2<float>& turned) {
    if (!math::isClockWise(ring)) return ring;
    turned.assign(ring.rbegin(), ring.rend());
    return turned;
}

// The records' plan rings cut by `area`, one volume per record that keeps something.
std::vector<ObjectEntity::RoofBooleansByRoom::Volume>
volumesOf(const std::vector<ObjectEntity::RoofBoolean>& records, const math::MultiPolygon<>& area) {
    std::vector<ObjectEntity::RoofBooleansByRoom::Volume> volumes;
    math::Ring2<float> turned;
    for (const ObjectEntity::RoofBoolean& record : records) {
        math::MultiPolygon<> inside;
        math::intersection(area, counterClockwise(record.ring2, turned), inside);
        if (!inside.empty()) volumes.push_back({record.boolean, std::move(inside)});
    }
    return volumes;
}

math::MultiPolygon<> areaOf(const math::Ring2<float>& ring) {
    math::MultiPolygon<> area(1);
    area[0].outer = ring;
    return area;
}

// The node lists that may hold a room under the object's box, sorted by address: those
// the storey's index finds near the box. A room's box lies within its contour's indexed
// box, give or take its walls' thickness, so the margin only adds candidates; reading the
// other rooms' boxes would make the split depend on every room of the building, and a
// roof that moves would check them all. The index's revision is read so that the split
// follows the node lists when they move.
void roomCandidates(arch::Storey& storey, const math::AABB3<float>& box, std::vector<arch::NodeList*>& out) {
    out.clear();
    storey.nodeListIndexRevision();
    if (box.isEmpty()) return;
    const math::AABB2<float> near({box.min.x - kCandidateMargin, box.min.y - kCandidateMargin},
                                  {box.max.x + kCandidateMargin, box.max.y + kCandidateMargin});
    storey.queryNodeLists(near, out);
    std::sort(out.begin(), out.end());
}

} // namespace

std::vector<ObjectEntity::RoofBoolean> ObjectEntity::roofBooleansBindingFunction() {
    thread_local std::vector<RoofBoolean> records;
    thread_local math::MultiPolygon3 polygons;
    records.clear();
    arch::Object* bound = object();
    if (bound == nullptr) return {};
    const math::Transform3<float> transform = bound->transform();
    for (const Boolean3D& volume : modelBooleans()) {
        if (volume.type() != eBooleanTypeRoof) continue;
        polygons.clear();
        volume.transformedPolygons3D(transform, polygons);
        if (polygons.size() >= 2) {
            VMR_LOG_ERROR("Roof %s has a boolean in multiple pieces (multiple rings)",
                          bound->typeName().c_str());
            continue;
        }
        // A pan without an outline has nothing to give, like a pan in pieces (but says
        // nothing: its model already logged it when the outline did not close).
        if (polygons.empty()) continue;
        RoofBoolean record;
        record.boolean = &volume;
        record.ring3 = polygons[0].outer;
        math::offsetRing3(record.ring3, kRecordGrowth);
        record.ring2.reserve(record.ring3.size());
        for (const V3& p : record.ring3) record.ring2.push_back(p.xy());
        checkRoofRing(record.ring2, bound->typeName());
        records.push_back(std::move(record));
    }
    return records;
}

math::Ring2<float> ObjectEntity::roofBooleans2DUnifiedBindingFunction() {
    thread_local math::MultiPolygon<> merged;
    math::Polygon<> unified;
    math::Polygon<> pan;
    for (const RoofBoolean& record : roofBooleansBinding.get()) {
        pan.outer = record.ring2;
        if (math::isClockWise(pan.outer)) std::reverse(pan.outer.begin(), pan.outer.end());
        merged.clear();
        math::union_(unified, pan, merged);
        if (merged.size() != 1) {
            arch::Object* bound = object();
            VMR_LOG_ERROR("Roof %s has a boolean in zero or multiple pieces (multiple rings)",
                          bound != nullptr ? bound->typeName().c_str() : "");
            return {};
        }
        unified.outer = std::move(merged[0].outer);
    }
    return unified.outer;
}

ObjectEntity::TriangleLists ObjectEntity::roofBooleans3DTrianglesWorldBindingFunction() {
    thread_local TriangleLists lists;
    lists.clear();
    arch::Object* bound = object();
    if (bound == nullptr) return {};
    const math::Transform3<float> transform = bound->transform();
    for (const Boolean3D& volume : modelBooleans()) {
        if (volume.type() != eBooleanTypeRoof) continue;
        std::vector<V3>& triangles = lists.emplace_back();
        triangles.reserve(volume.triangles().size());
        for (const V3& p : volume.triangles()) triangles.push_back(transform.transformPoint(p));
        growTriangles(triangles, kTriangleGrowth);
    }
    return lists;
}

ObjectEntity::TriangleLists ObjectEntity::roofBooleans3DTrianglesWorldSmallerBindingFunction() {
    thread_local TriangleLists lists;
    thread_local math::Ring3<float> ring;
    lists.clear();
    for (const RoofBoolean& record : roofBooleansBinding.get()) {
        std::vector<V3>& triangles = lists.emplace_back();
        ring = record.ring3;
        math::offsetRing3(ring, kSmallerShrink);
        if (ring.size() >= 3) engine3D::tessellatePolygon(ring, triangles);
    }
    return lists;
}

std::vector<math::Segment3<float>> ObjectEntity::roofOverhangsLocalBindingFunction() {
    thread_local std::vector<Segment> outline;
    outline.clear();
    if (object() == nullptr) return {};
    for (const Boolean3D& volume : modelBooleans()) {
        if (volume.type() != eBooleanTypeRoof) continue;
        // Model space: the stored outline as it is.
        for (const math::Polygon<math::Ring3<float>>& polygon : volume.polygons3D()) {
            const math::Ring3<float>& ring = polygon.outer;
            if (ring.size() < 3) continue;
            V3 previous = ring.back();
            for (const V3& point : ring) {
                toggleEdge(outline, previous, point);
                previous = point;
            }
        }
    }
    return outline;
}

std::vector<math::Segment3<float>> ObjectEntity::roofOverhangsWorldBindingFunction() {
    thread_local std::vector<Segment> outline;
    outline = roofOverhangsLocalBinding.get();
    arch::Object* bound = object();
    if (bound == nullptr) return {};
    const math::Transform3<float> transform = bound->transform();
    for (Segment& segment : outline) {
        segment.start = transform.transformPoint(segment.start);
        segment.end = transform.transformPoint(segment.end);
    }
    return outline;
}

std::vector<ObjectEntity::RoofBooleansByRoom> ObjectEntity::roofBooleansByRoomBindingFunction() {
    thread_local std::vector<RoofBooleansByRoom> entries;
    thread_local math::MultiPolygon<> cut;
    thread_local std::vector<arch::NodeList*> candidates;
    entries.clear();
    arch::Object* bound = object();
    if (bound == nullptr || bound->constraintType() != kTypeRoof) return {};
    math::MultiPolygon<> remaining = areaOf({{-kPlanHalfSide, -kPlanHalfSide},
                                             {kPlanHalfSide, -kPlanHalfSide},
                                             {kPlanHalfSide, kPlanHalfSide},
                                             {-kPlanHalfSide, kPlanHalfSide}});
    const math::AABB3<float>& planBox = bound->aabb();
    const float bottom = bound->bottomAltitude();
    const math::AABB3<float> objectBox{{planBox.min.x, planBox.min.y, bottom},
                                       {planBox.max.x, planBox.max.y, bottom + bound->height()}};
    const std::vector<RoofBoolean>& records = roofBooleansBinding.get();
    arch::Storey* storey = storeyNode() != nullptr ? storeyNode()->storey() : nullptr;
    if (storey != nullptr) {
        roomCandidates(*storey, objectBox, candidates);
        for (arch::NodeList* list : storey->nodeLists()) {
            if (!std::binary_search(candidates.begin(), candidates.end(), list)) continue;
            arch::Room* room = list->room();
            if (room == nullptr) continue;
            math::AABB3<float> roomBox = room->aabb();
            roomBox.max.z = list->altitude() + room->height() + room->topSlabThickness();
            if (!roomBox.intersects(objectBox)) continue;
            const math::MultiPolygon<> area = areaOf(list->externalPolygon());
            entries.push_back({room, volumesOf(records, area)});
            cut.clear();
            if (math::difference(remaining, area[0], cut)) remaining.swap(cut);
        }
    }
    entries.push_back({nullptr, volumesOf(records, remaining)});
    return entries;
}

} // namespace core
