// The room entity's 3D meshes: the floor, the underside of the floor slab, the ceiling,
// the top of the top slab, and the sides of the openings objects cut through both slabs.
// Every mesh is cut by the objects' boolean volumes around the room before upload. The
// outlines of both slab faces, less what the rooms around cover, come from
// RoomEntitySlabFaces.cpp.

#include <GLES3/gl3.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonMeasures.h"
#include "Math/RingOperations.h"
#include "Math/Transform3.h"
#include "Math/TriangleSets.h"
#include "Math/Triangulation.h"
#include "Math/Units.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Triangles = std::vector<math::Triangle2<float>>;

// The floor of a room being dragged floats this much above its neighbours' floors.
constexpr float kDraggedFloorLift = 0.01f;
// Opening sides are drawn this far inside the cut-out's outline, so that they never
// coincide with a wall face.
constexpr float kOpeningInset = 0.001f;
// Slab-top pieces of this area or less are slivers left by the booleans.
constexpr double kSliverArea = 1e-6;
// The float epsilon, and how nearly parallel a point must be to a segment to lie on it.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr float kOnSegmentCosine = 0.9999999f;

const Vec3 kUp{0.0f, 0.0f, 1.0f};
const Vec3 kDown{0.0f, 0.0f, -1.0f};

// Buffers reused between builds on one thread.
struct Scratch {
    engine3D::DynamicStorage raw;
    engine3D::DynamicStorage clipped;
    Triangles triangles;
    std::vector<Vec3> positions;
    math::MultiPolygon<> first;
    math::MultiPolygon<> second;
    math::MultiLineString2<float> pieces;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

bool differs(const Vec2& a, const Vec2& b) {
    return std::fabs(a.x - b.x) > kEpsilon || std::fabs(a.y - b.y) > kEpsilon;
}

// Whether `p` lies inside the segment from `s` to `e` (not at either end).
bool insideSegment(const Vec2& p, const Vec2& s, const Vec2& e) {
    if (!differs(p, s) || !differs(p, e)) return false;
    const Vec2 d = e - s;
    const float length = d.length();
    if (length <= 0.0f) return false;
    const Vec2 v = p - s;
    const float projection = v.dot(d) / length;
    if (!(projection > kEpsilon && projection < length)) return false;
    const float vLength = v.length();
    return vLength > 0.0f && projection / vLength > kOnSegmentCosine;
}

// A triangle with a corner inside the opposite side is a sliver: it covers nothing.
bool isSliver(const math::Triangle2<float>& t) {
    return insideSegment(t.c, t.a, t.b) || insideSegment(t.a, t.b, t.c) || insideSegment(t.b, t.c, t.a);
}

void dropSlivers(Triangles& triangles) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (!isSliver(triangles[i])) triangles[kept++] = triangles[i];
    triangles.resize(kept);
}

void removeConsecutiveDuplicates(math::Ring2<float>& ring) {
    if (ring.size() < 2) return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < ring.size(); ++i)
        if ((ring[i] - ring[kept - 1]).length() > math::kLengthTolerance) ring[kept++] = ring[i];
    ring.resize(kept);
}

// The polygons' triangles at height z, in order, or from the last to the first with their
// corners reversed (seen from below).
void emitTriangles(const Triangles& triangles, float z, bool reversed, std::vector<Vec3>& out) {
    out.clear();
    out.reserve(triangles.size() * 3);
    if (!reversed) {
        for (const math::Triangle2<float>& t : triangles)
            for (const Vec2& p : {t.a, t.b, t.c}) out.push_back({p.x, p.y, z});
        return;
    }
    for (auto t = triangles.rbegin(); t != triangles.rend(); ++t)
        for (const Vec2& p : {t->c, t->b, t->a}) out.push_back({p.x, p.y, z});
}

// a minus b; a copy of a when b is empty.
void subtract(const math::MultiPolygon<>& a, const math::MultiPolygon<>& b, math::MultiPolygon<>& out) {
    out.clear();
    if (b.empty()) {
        out = a;
        return;
    }
    if (a.empty()) return;
    math::difference(a, b, out);
}

} // namespace

void RoomEntity::uploadSurface(SubEntity* sub, const std::vector<Vec3>& positions, const Vec3* normal) {
    if (sub == nullptr || sub->renderables().empty() || sub->renderables()[0] == nullptr) return;
    engine3D::Renderable* renderable = sub->renderables()[0];
    Scratch& s = scratch();
    if (!s.raw.isInitialized()) s.raw.reset(GL_TRIANGLES, positions.size(), true, true, false);
    s.raw.setVertexCount(0);
    if (!positions.empty()) s.raw.addTriangles(positions);
    if (s.clipped.isInitialized()) s.clipped.setVertexCount(0);
    objectCutVolumesDirty.get();
    engine3D::subtractVolumes(s.raw, mCuttingVolumes, mKeepingVolumes, s.clipped);
    if (!s.clipped.isInitialized()) s.clipped.reset(GL_TRIANGLES, 0, true, true, false);
    if (normal != nullptr)
        s.clipped.setAllNormals(*normal);
    else
        s.clipped.computeFaceNormals();
    s.clipped.generateTexCoords(math::Transform3<float>{});
    s.clipped.computeTangents();
    if (renderable->getVertexData() != nullptr) s.clipped.uploadTo(*renderable->getVertexData());
    renderable->updateBoundingBox();
}

void RoomEntity::appendOpeningSides(const MultiPolygon2D& cutOuts, const MultiPolygon2D& inside, float top,
                                    float bottom, std::vector<Vec3>& out) {
    Scratch& s = scratch();
    math::LineString2<float> outline;
    for (const math::Polygon<>& polygon : cutOuts) {
        const auto addRing = [&](const math::Ring2<float>& source) {
            math::Ring2<float> ring = source;
            math::offsetRing(ring, -kOpeningInset);
            if (ring.size() < 2) return;
            outline.assign(ring.begin(), ring.end());
            outline.push_back(ring.front());
            s.pieces.clear();
            if (!math::intersection(outline, inside, s.pieces)) return;
            for (const math::LineString2<float>& piece : s.pieces)
                for (std::size_t i = 1; i < piece.size(); ++i) {
                    const Vec2& p = piece[i - 1];
                    const Vec2& q = piece[i];
                    // The quad (q top, q bottom, p bottom, p top) as two triangles.
                    const Vec3 c0{q.x, q.y, top}, c1{q.x, q.y, bottom}, c2{p.x, p.y, bottom},
                        c3{p.x, p.y, top};
                    out.insert(out.end(), {c0, c1, c2, c2, c3, c0});
                }
        };
        addRing(polygon.outer);
        for (const math::Ring2<float>& inner : polygon.inners) addRing(inner);
    }
}

// Outside the plan only. The meshes are brought up to date apart (threeDMeshesDirty), so
// that the plan, which stops reading them, lets go of one link here and keeps the dozen the
// meshes' counter holds (the parts' flags, their mesh counters): entering 3D again then
// finds them in place instead of linking each of them again.
std::uint32_t RoomEntity::threeDSubEntitiesDirtyBinding() {
    const std::uint32_t count = threeDSubEntitiesDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (editionModeState.get() == arch::eEditionModePlan || contour == nullptr) return count;
    threeDMeshesDirty.get();
    return count;
}

std::uint32_t RoomEntity::threeDMeshesDirtyBinding() {
    const std::uint32_t count = threeDMeshesDirty.nextCount();
    // The 3D parts' visibility first: it makes the renderables of the parts shown. Its value
    // is the set of parts it shows, which an entry into 3D that shows the same parts again
    // leaves as it was, so that this binding does not run again then; the parts' flags,
    // which the plan clears and 3D sets again on every switch, are read without linking
    // them, as that value already stands for them.
    threeDPartsVisibleDirty.get();
    const auto shown = [this](const char* part) {
        return (subEntity(part)->flags.mutableValue() & SubEntity::ePropertyVisible) != 0;
    };
    // The floor is built whether shown or not; a hidden part keeps its mesh until it shows
    // again, when its counter builds it again if its inputs changed meanwhile.
    bool built = false;
    const auto bringUpToDate = [&built](auto& mesh) {
        const bool first = mesh.state() == utilities::IProperty::State::Uninitialized;
        const std::uint32_t previous = mesh.cachedValue();
        built = mesh.get() != previous || first || built;
    };
    bringUpToDate(floorMeshDirty);
    if (shown(kBottomSlabBottom)) bringUpToDate(bottomSlabBottomMeshDirty);
    if (shown(kBottomSlabOpenings)) bringUpToDate(bottomSlabOpeningsMeshDirty);
    if (shown(kCeiling)) bringUpToDate(ceilingMeshDirty);
    if (shown(kTopSlabTop)) bringUpToDate(topSlabTopMeshDirty);
    if (shown(kTopSlabOpenings)) bringUpToDate(topSlabOpeningsMeshDirty);
    // The entity's box, from every part's renderable, once all the parts are built: read
    // inside a part's build, another part's box would become a dependency of that build
    // and the next build of the other part would build it again.
    if (built) subEntity(kFloor)->renderableChanged(0);
    return count;
}

bool RoomEntity::floorSplitsAtTJunctions() {
    editionModeState.evaluate();
    return floorSplitsTJunctions.get();
}

std::uint32_t RoomEntity::objectCutVolumesDirtyBinding() {
    const std::uint32_t count = objectCutVolumesDirty.nextCount();
    mCuttingVolumes.clear();
    mKeepingVolumes.clear();
    EditorHost* host = EditorHost::getInstance();
    const bool commandGroupOpen = host != nullptr && host->hasCommandGroup();
    if (EntityScene* scene = EntityScene::getInstance())
        scene->computeObjectBooleans(collidingObjectsQuery.collidingElements.get(), elementBox(), false,
                                     false, commandGroupOpen, mCuttingVolumes, mKeepingVolumes);
    return count;
}

std::uint32_t RoomEntity::floorMeshDirtyBinding() {
    const std::uint32_t count = floorMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    const float a = contour->altitude();
    const float lift = isDraggedByItsGrip() ? kDraggedFloorLift : 0.0f;

    // A floor covered entirely by cut-outs shows nothing.
    Scratch& s = scratch();
    subtract(bound->geometry(), floorObjectsBooleans.get(), s.first);
    s.triangles.clear();
    if (!s.first.empty()) {
        removeConsecutiveDuplicates(s.first[0].outer);
        math::triangulateMultiPolygon(s.first, s.triangles);
        dropSlivers(s.triangles);
        if (floorSplitsAtTJunctions()) {
            for (const math::Polygon<>& polygon : s.first) math::splitTJunctions(s.triangles, polygon);
            dropSlivers(s.triangles);
        }
    }
    emitTriangles(s.triangles, a + lift, false, s.positions);
    uploadSurface(subEntity(kFloor), s.positions, &kUp);
    return count;
}

// The underside of the floor slab, less where a room below closes it.
std::uint32_t RoomEntity::bottomSlabBottomMeshDirtyBinding() {
    const std::uint32_t count = bottomSlabBottomMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    const float underside = contour->altitude() - bound->bottomSlabThickness();
    Scratch& s = scratch();
    subtract(bottomSlabFace.get(), floorObjectsBooleans.get(), s.first);
    s.triangles.clear();
    math::triangulateMultiPolygon(s.first, s.triangles);
    emitTriangles(s.triangles, underside, true, s.positions);
    uploadSurface(subEntity(kBottomSlabBottom), s.positions, &kDown);
    return count;
}

std::uint32_t RoomEntity::bottomSlabOpeningsMeshDirtyBinding() {
    const std::uint32_t count = bottomSlabOpeningsMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    const float a = contour->altitude();
    Scratch& s = scratch();
    s.positions.clear();
    appendOpeningSides(floorObjectsBooleans.get(), bound->geometry(), a, a - bound->bottomSlabThickness(),
                       s.positions);
    uploadSurface(subEntity(kBottomSlabOpenings), s.positions, nullptr);
    return count;
}

std::uint32_t RoomEntity::ceilingMeshDirtyBinding() {
    const std::uint32_t count = ceilingMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    Scratch& s = scratch();
    subtract(bound->ceilingGeometry(), ceilingObjectsBooleans.get(), s.first);
    s.triangles.clear();
    math::triangulateMultiPolygon(s.first, s.triangles);
    emitTriangles(s.triangles, contour->altitude() + bound->height(), true, s.positions);
    uploadSurface(subEntity(kCeiling), s.positions, &kDown);
    return count;
}

// The top of the top slab, less where neighbours cover it.
std::uint32_t RoomEntity::topSlabTopMeshDirtyBinding() {
    const std::uint32_t count = topSlabTopMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    const float slabTop = contour->altitude() + bound->height() + bound->topSlabThickness();
    Scratch& s = scratch();
    subtract(topSlabFace.get(), ceilingObjectsBooleans.get(), s.first);
    MultiPolygon2D kept;
    for (const math::Polygon<>& polygon : s.first)
        if (math::areaOf(MultiPolygon2D{polygon}) > kSliverArea) kept.push_back(polygon);
    s.triangles.clear();
    math::triangulateMultiPolygon(kept, s.triangles);
    emitTriangles(s.triangles, slabTop, false, s.positions);
    uploadSurface(subEntity(kTopSlabTop), s.positions, &kUp);
    return count;
}

std::uint32_t RoomEntity::topSlabOpeningsMeshDirtyBinding() {
    const std::uint32_t count = topSlabOpeningsMeshDirty.nextCount();
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return count;
    const float ceiling = contour->altitude() + bound->height();
    Scratch& s = scratch();
    s.positions.clear();
    appendOpeningSides(ceilingObjectsBooleans.get(), topSlabFace.get(), ceiling + bound->topSlabThickness(),
                       ceiling, s.positions);
    uploadSurface(subEntity(kTopSlabOpenings), s.positions, nullptr);
    return count;
}

} // namespace core
