// The wall entity's face meshes: each visible face's polygons, tessellated, cut by the
// openings of the doors and windows set into the wall (with the reveals of each opening on
// the two long faces, each reaching the wall's mid-plane so that the two halves meet), then
// clipped by the roofs over the wall, whose cuts close the top with a cap.
//
// The buffers live per thread and keep their memory from one build to the next, so that
// moving a window along a wall does not grow them again on every move.

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/RingOffset3.h"
#include "Math/TriangleClipping.h"
#include "Math/TriangleSets.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

constexpr std::array<const char*, WallEntity::kFaceCount> kRenderableNames = {
    "WallFaceFrontRight", "WallFaceRight",     "WallFaceBackRight", "WallFaceBackLeft",
    "WallFaceLeft",       "WallFaceFrontLeft", "WallFaceTop",       "WallFaceBottom"};

constexpr std::uint16_t kOpaqueFaceLayers = 16;
constexpr std::uint16_t kTransparentFaceLayers = 32;
// An opening's outline grows this much before it cuts, so that the faces it is flush with
// are cut through rather than left as slivers.
constexpr float kOpeningGrowth = 0.001f;
// Directions shorter than this are no direction.
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();
// A reveal triangle facing the way its cutting plane does is turned round.
constexpr float kSameNormal = 0.001f;

// The buffers of one build, per thread; cleared before each use, never shrunk.
struct Scratch {
    std::array<arch::Wall::FaceList, WallEntity::kFaceCount> polygons;
    std::vector<Vec3> tessellation;
    std::vector<arch::Object*> objects;
    math::MultiPolygon3 placed;
    std::vector<math::ConvexVolume> openings;
    const std::vector<math::ConvexVolume> none{};
    StructureEntity::ClipVolumes roofs;
    engine3D::DynamicStorage raw;
    engine3D::DynamicStorage cut;
    math::CutSegmentLists openingCuts;
    math::CutSegmentLists roofCuts;
    // Every face's roof cuts, volume by volume and plane by plane.
    math::CutSegmentLists roofCutsOfAllFaces;
    engine3D::CutPlaneSegments capPlanes;
    std::vector<Vec3> cap;
    std::vector<Vec3> reveal;
    std::vector<Vec3> triangle;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

bool inMask(std::uint8_t mask, int face) {
    return (mask & (1u << static_cast<unsigned>(face))) != 0;
}

bool isSecond3DMode(EEditionModeState mode) {
    return mode == arch::eEditionModeSecond3D || mode == arch::eEditionModeSwitchingToSecond3D ||
           mode == arch::eEditionModeOther;
}

Vec3 normalizedOrZero(const Vec3& v) {
    const float length = v.length();
    return length < kTinyLength ? Vec3{} : v / length;
}

Vec3 times(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float signOf(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}

// Appends the triangles of a convex ring (every corner turning the same way about the
// ring's normal) as a fan from its first corner, wound like the ring; false, appending
// nothing, for any other ring. Most faces are quads: this spares them the tessellator.
bool appendConvexFan(const arch::Wall::FacePolygon& ring, std::vector<Vec3>& out) {
    std::size_t count = ring.size();
    if (count > 3 && ring.front() == ring.back()) --count;
    if (count < 3) return false;
    Vec3 normal{};
    for (std::size_t i = 0; i < count; ++i) normal += ring[i].cross(ring[(i + 1) % count]);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[(i + 1) % count];
        const Vec3& c = ring[(i + 2) % count];
        if (!((b - a).cross(c - b).dot(normal) > 0.0f)) return false;
    }
    for (std::size_t i = 1; i + 1 < count; ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return true;
}

// The convex volume of one opening outline (already placed in the world): a prism along
// `along` whose side planes pass through the outline's edges, outward. The edges are taken
// through the mirror `signs` and back, so that a mirrored object cuts the hole its outline
// shows. The volume is written into `out[used]` (made when missing, so that the volumes of
// the previous build keep their memory) and `used` counts it.
void appendOpeningVolume(const math::Ring3<float>& ring, const Vec3& along, const Vec3& signs,
                         std::vector<math::ConvexVolume>& out, std::size_t& used) {
    if (ring.size() < 3) return;
    if (used == out.size()) out.emplace_back();
    math::ConvexVolume& planes = out[used++];
    planes.clear();
    const Vec3* p = &ring.back();
    for (const Vec3& q : ring) {
        const Vec3 e = normalizedOrZero(q - *p);
        const Vec3 n = times(times(e, signs).cross(along), signs);
        planes.push_back(math::Plane<float>{n, -n.dot(*p)});
        p = &q;
    }
}

// The cutting volumes of the doors and windows set into the wall.
void collectOpenings(arch::Wall& bound, ArchitectureSite* site, Scratch& s) {
    std::size_t used = 0;
    s.objects.assign(bound.booleanObjects().begin(), bound.booleanObjects().end());
    for (arch::Object* object : s.objects) {
        if (site == nullptr) break;
        ObjectEntity* entity = site->objectEntityOf(object);
        if (entity == nullptr || object->constraintType() != ObjectEntity::kTypeWall) continue;
        const math::Transform3<float> placement = entity->transformBinding.get();
        const Vec3 signs{signOf(placement.scale.x), signOf(placement.scale.y), signOf(placement.scale.z)};
        for (const Boolean3D& boolean : entity->modelBooleans()) {
            const Vec3 along = times(placement.orientation.rotate(boolean.plane().normal), signs);
            boolean.transformedPolygons3D(placement, s.placed);
            for (math::Polygon<math::Ring3<float>>& polygon : s.placed) {
                math::offsetRing3(polygon.outer, -kOpeningGrowth);
                appendOpeningVolume(polygon.outer, along, signs, s.openings, used);
            }
        }
    }
    s.openings.resize(used);
}

// The reveal of one cut edge (a, b) on the plane of normal `planeNormal`: the quad from the
// edge to its shadow on the mid-plane (n · p = d0), facing into the opening.
void appendReveal(const Vec3& a, const Vec3& b, const Vec3& planeNormal, const Vec3& n, float d0,
                  std::vector<Vec3>& out) {
    const Vec3 a2 = a - n * (n.dot(a) - d0);
    const Vec3 b2 = b - n * (n.dot(b) - d0);
    const Vec3 facing = normalizedOrZero((b - a).cross(b2 - a));
    const bool reversed = std::fabs(facing.x - planeNormal.x) <= kSameNormal &&
                          std::fabs(facing.y - planeNormal.y) <= kSameNormal &&
                          std::fabs(facing.z - planeNormal.z) <= kSameNormal;
    out.clear();
    if (reversed)
        out.insert(out.end(), {a2, b2, a, b2, b, a});
    else
        out.insert(out.end(), {a, b, b2, a, b2, a2});
}

// Appends every cut list of `from` to the list of the same volume and plane in `into`.
void accumulate(const math::CutSegmentLists& from, math::CutSegmentLists& into) {
    if (into.size() < from.size()) into.resize(from.size());
    for (std::size_t v = 0; v < from.size(); ++v) {
        if (into[v].size() < from[v].size()) into[v].resize(from[v].size());
        for (std::size_t p = 0; p < from[v].size(); ++p)
            into[v][p].insert(into[v][p].end(), from[v][p].begin(), from[v][p].end());
    }
}

void clearLists(math::CutSegmentLists& lists) {
    for (auto& perPlane : lists)
        for (auto& segments : perPlane) segments.clear();
}

// Builds the mesh of every face of `mask` into its renderable (steps in order: polygons,
// openings and reveals, roofs, the cap, the upload).
void buildFaceMeshes(WallEntity& entity, std::uint8_t mask) {
    arch::Wall* bound = entity.wall();
    if (bound == nullptr) return;
    Scratch& s = scratch();

    // The plain outline edges while a room is being moved with its grip: cheap to rebuild.
    EntityTools* tools = EntityTools::getInstance();
    EntityScene* entityScene = EntityScene::getInstance();
    Entity* pressed = tools != nullptr ? tools->pressedEntity() : nullptr;
    const bool roomDragged =
        pressed != nullptr && entityScene != nullptr && pressed == entityScene->roomMoveGrip();

    collectOpenings(*bound, entity.architectureSite(), s);
    s.roofs = entity.roofClipVolumes.get();
    clearLists(s.roofCutsOfAllFaces);

    // The mid-plane through the axis.
    const math::Segment2<float> axis = bound->segment();
    const Vec3 direction = normalizedOrZero(Vec3{axis.end.x - axis.start.x, axis.end.y - axis.start.y, 0.0f});
    const Vec3 n{direction.y, -direction.x, 0.0f};
    const float d0 = n.dot(Vec3{axis.start.x, axis.start.y, 0.0f});

    for (int k = 0; k < WallEntity::kFaceCount; ++k) {
        SubEntity* face = entity.face(k);
        engine3D::Renderable* renderable = face->renderable(0);
        engine3D::DynamicStorage* storage = renderable != nullptr ? renderable->getDynamicStorage() : nullptr;
        if (!inMask(mask, k) || storage == nullptr) continue;

        // The face's polygons, one flat normal and planar coordinates each.
        arch::Wall::FaceList& polygons = s.polygons[static_cast<std::size_t>(k)];
        polygons.clear();
        bound->faceGeometry(k, roomDragged, polygons);
        if (!s.raw.isInitialized()) s.raw.reset(GL_TRIANGLES, 0, true, true, false);
        s.raw.setVertexCount(0);
        for (const arch::Wall::FacePolygon& polygon : polygons) {
            s.tessellation.clear();
            if ((appendConvexFan(polygon, s.tessellation) ||
                 engine3D::tessellatePolygon(polygon, s.tessellation)) &&
                !s.tessellation.empty())
                s.raw.appendVertices(s.tessellation);
        }

        // The openings, and their reveals on the long faces.
        if (!s.cut.isInitialized()) s.cut.reset(GL_TRIANGLES, 0, true, true, false);
        s.cut.setVertexCount(0);
        engine3D::subtractVolumes(s.raw, s.openings, s.none, s.cut, &s.openingCuts);
        if (k == arch::eWallSideLeft || k == arch::eWallSideRight) {
            for (std::size_t v = 0; v < s.openingCuts.size() && v < s.openings.size(); ++v)
                for (std::size_t p = 0; p < s.openingCuts[v].size() && p < s.openings[v].size(); ++p)
                    for (const math::Segment3<float>& edge : s.openingCuts[v][p]) {
                        appendReveal(edge.start, edge.end, s.openings[v][p].normal, n, d0, s.reveal);
                        s.cut.appendVertices(s.reveal);
                    }
        }

        // The roofs.
        storage->setVertexCount(0);
        engine3D::subtractVolumes(s.cut, s.roofs.first, s.roofs.second, *storage, &s.roofCuts);
        accumulate(s.roofCuts, s.roofCutsOfAllFaces);
    }

    // The cap where the roofs cut the wall, on the top face.
    engine3D::groupSegmentsByPlane(s.roofs.first, s.roofs.second, s.roofCutsOfAllFaces, s.capPlanes);
    s.cap.clear();
    engine3D::buildCapsByChaining(s.capPlanes, s.cap);
    SubEntity* top = entity.face(arch::kWallFaceTop);
    engine3D::Renderable* topRenderable = top->renderable(0);
    if (inMask(mask, arch::kWallFaceTop) && topRenderable != nullptr &&
        topRenderable->getDynamicStorage() != nullptr)
        for (std::size_t i = 0; i + 2 < s.cap.size(); i += 3) {
            s.triangle.assign(s.cap.begin() + static_cast<std::ptrdiff_t>(i),
                              s.cap.begin() + static_cast<std::ptrdiff_t>(i + 3));
            topRenderable->getDynamicStorage()->appendVertices(s.triangle);
        }

    // Upload. A changed renderable makes its entity's box be computed again from every part:
    // once for all the faces is enough.
    SubEntity* changed = nullptr;
    for (int k = 0; k < WallEntity::kFaceCount; ++k) {
        SubEntity* face = entity.face(k);
        engine3D::Renderable* renderable = face->renderable(0);
        if (!inMask(mask, k) || renderable == nullptr || renderable->getDynamicStorage() == nullptr ||
            renderable->getVertexData() == nullptr)
            continue;
        renderable->getDynamicStorage()->uploadTo(*renderable->getVertexData());
        renderable->updateBoundingBox();
        changed = face;
    }
    if (changed != nullptr) changed->renderableChanged(0);
}

} // namespace

ArchitectureSite::WallFacesMode ArchitectureSite::wallFacesModeBinding() {
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    if (mode == arch::eEditionModePlan) return WallFacesMode::kNone;
    return isSecond3DMode(mode) ? WallFacesMode::kAll : WallFacesMode::kShown;
}

std::uint32_t WallEntity::wallFacesDirtyBinding() {
    const utilities::Profiler::Scope scope("WallEntity::wallFacesDirtyBinding");
    const std::uint32_t count = wallFacesDirty.nextCount();
    EditorHost* host = EditorHost::getInstance();
    ArchitectureSite::WallFacesMode facesMode;
    if (ArchitectureSite* site = architectureSite()) {
        facesMode = site->wallFacesMode();
    } else {
        const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
        facesMode = mode == arch::eEditionModePlan ? ArchitectureSite::WallFacesMode::kNone
                    : isSecond3DMode(mode)         ? ArchitectureSite::WallFacesMode::kAll
                                                   : ArchitectureSite::WallFacesMode::kShown;
    }
    engine3D::Scene* scene = host != nullptr ? host->getArchitectureScene() : nullptr;

    for (std::size_t i = 0; i < kFaceCount; ++i) {
        SubEntity* face = mFaces[i];
        if (face->isVisible() || facesMode == ArchitectureSite::WallFacesMode::kAll) {
            if (!face->renderables().empty()) {
                // Back in the scene, with the mesh it kept while hidden.
                for (engine3D::Renderable* renderable : face->renderables())
                    if (renderable != nullptr) renderable->setScene(scene);
                continue;
            }
            auto owned = std::make_unique<engine3D::Renderable>(kRenderableNames[i]);
            engine3D::Renderable* renderable = owned.get();
            engine3D::DynamicStorage* storage = renderable->createDynamicStorage();
            storage->reset(GL_TRIANGLES, 0, true, true, false);
            renderable->setVertexData(storage->createVertexData(true, true, false).release(), true);
            face->addRenderable(std::move(owned));
            facesChanged();
            renderable->setRenderLayers(face->material()->isTransparent() ? kTransparentFaceLayers
                                                                          : kOpaqueFaceLayers);
            renderable->setScene(scene);
        } else {
            // Hidden: out of the scene, kept with its mesh for when it shows again.
            for (engine3D::Renderable* renderable : face->renderables())
                if (renderable != nullptr) renderable->setScene(nullptr);
        }
    }
    if (facesMode != ArchitectureSite::WallFacesMode::kNone) {
        // The mesh build reads the mask without a link (see faceMeshesDirtyBinding): it is
        // marked here, and only when the faces to build differ from those it built last.
        // Nor is the mask linked here: this binding reads all it is made of (the faces'
        // visibility and the site's faces mode) in every view, whereas a link to it made
        // outside the plan only would be dropped and made again on every switch of view.
        faceMeshMask.evaluate();
        if (faceMeshMask.cachedValue() != mBuiltFaceMask) faceMeshesDirty.setDirty();
        faceMeshesDirty.get();
    }
    return count;
}

std::uint8_t WallEntity::faceMeshMaskBinding() {
    ArchitectureSite::WallFacesMode facesMode;
    if (ArchitectureSite* site = architectureSite()) {
        facesMode = site->wallFacesMode();
    } else {
        EditorHost* host = EditorHost::getInstance();
        const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
        facesMode = mode == arch::eEditionModePlan ? ArchitectureSite::WallFacesMode::kNone
                                                   : ArchitectureSite::WallFacesMode::kShown;
    }
    if (facesMode == ArchitectureSite::WallFacesMode::kNone) return faceMeshMask.cachedValue();
    std::uint8_t mask = 0;
    for (std::size_t i = 0; i < kFaceCount; ++i)
        if (mFaces[i]->isVisible()) mask = static_cast<std::uint8_t>(mask | (1u << i));
    return mask;
}

std::uint32_t WallEntity::faceMeshesDirtyBinding() {
    const utilities::Profiler::Scope scope("WallEntity::faceMeshesDirtyBinding");
    const std::uint32_t count = faceMeshesDirty.nextCount();
    // The mask is brought up to date but not linked: it changes with every switch between
    // the plan and 3D, and a link would mark this binding each time, which then checks
    // every model property the build read, for every wall of the house, though the faces
    // to build are the same. wallFacesDirty marks this binding when they differ.
    faceMeshMask.evaluate();
    mBuiltFaceMask = faceMeshMask.cachedValue();
    buildFaceMeshes(*this, mBuiltFaceMask);
    measureFaceAreas();
    return count;
}

} // namespace core
