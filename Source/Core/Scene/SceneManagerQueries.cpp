// The scene manager's answers to the editing tools: screen rays and points on planes,
// picking, the surfaces of the building a screen point projects on, snapping distances and
// alignments, and the clip volumes of the objects' roof booleans.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/AABB2.h"
#include "Math/Quaternion.h"
#include "Math/RingOperations.h"
#include "Math/Units.h"

namespace core {

namespace {

// Lengths at or below this are treated as zero before a division, which keeps degenerate segments
// and directions from producing infinities.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
// Serves both as the starting value of a nearest-distance search and as the ray distance that
// means the plane was not hit.
constexpr float kLargest = std::numeric_limits<float>::max();
// Half the side of the plan the tracers work in.
constexpr float kPlanHalfSide = 50.0f;
// Roof booleans cut a millimetre inside their outline, so that two roofs meeting along an
// edge do not cut each other's covering.
constexpr float kOutlineShrink = 0.001f;

// True in a condition just when there is a camera and a target with a positive size, so code past
// that test can divide by width and height.
struct Screen {
    engine3D::Camera* camera = nullptr;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return camera != nullptr && width > 0 && height > 0; }
};

// Camera and size are looked up independently: either may be missing while the other is filled in,
// and a caller that needs one of them can test that one alone.
Screen screenOf(EditorCamera* cameraManager) {
    Screen screen;
    screen.camera = cameraManager != nullptr ? cameraManager->getCamera() : nullptr;
    EditorHost* host = EditorHost::getInstance();
    const engine3D::RenderTarget* target = host != nullptr ? host->getRenderTarget() : nullptr;
    if (target != nullptr) {
        screen.width = target->getWidth();
        screen.height = target->getHeight();
    }
    return screen;
}

EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

bool isPlanView(EEditionModeState mode) {
    return static_cast<int>(mode) == 0;
}

// Missing settings count as snapping switched off.
bool snappingOn() {
    SettingsSource* settings = SettingsSource::getInstance();
    return settings != nullptr && settings->getSnap();
}

// The camera's world position, brought up to date first.
math::Vector3<float> cameraPosition(engine3D::Camera& camera) {
    camera.getDirection();
    return camera.position.get();
}

// The plane through the plan segment a → b, its normal (b − a) turned clockwise: the
// outside of a counter-clockwise ring's edge. The zero normal for a degenerate segment.
math::Plane<float> edgePlane(const math::Vector2<float>& a, const math::Vector2<float>& b) {
    // For a = (0, 3) and b = (2, 3), dx is 2 and dy is 0, so the normal is (0, -1, 0) and the
    // plane's distance is 3. The point (0, 0) then lies at +3, outside, and (0, 4) at -1, inside.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    math::Vector3<float> n{0.0f, 0.0f, 0.0f};
    if (length > kEpsilon) n = {dy / length, -dx / length, 0.0f};
    return {n, -(n.x * a.x + n.y * a.y)};
}

// The edge planes of a ring: the closing edge (last point to first) first, then each point
// to the next.
void appendEdgePlanes(const math::Ring2<float>& ring, std::vector<math::Plane<float>>& out) {
    const std::size_t n = ring.size();
    // A ring of fewer than two points has no edge and adds nothing.
    if (n < 2) return;
    out.push_back(edgePlane(ring[n - 1], ring[0]));
    for (std::size_t i = 0; i + 1 < n; ++i) out.push_back(edgePlane(ring[i], ring[i + 1]));
}

// The edge planes of every polygon's outer ring, shrunk by kOutlineShrink.
void appendShrunkOutlines(const math::MultiPolygon<>& polygons, std::vector<math::Plane<float>>& out) {
    for (const math::Polygon<>& polygon : polygons) {
        math::Ring2<float> ring = polygon.outer;
        // Positive distances move a counter-clockwise ring inwards.
        math::offsetRing(ring, kOutlineShrink);
        appendEdgePlanes(ring, out);
    }
}

// A clip volume is separated from a box when one of its planes leaves all eight corners
// on its outer side (within the tolerance): a point is inside a volume only when no plane
// gives it a positive distance.
bool separatedFrom(const std::vector<math::Plane<float>>& planes, const math::AABB3<float>& box) {
    // The test errs on the side of keeping: true proves that the box is clear of the volume, while
    // false may also come back for a box that misses it diagonally near an edge. An empty plane
    // list gives false, as no plane can separate anything.
    for (const math::Plane<float>& plane : planes) {
        bool allOutside = true;
        for (int corner = 0; corner < 8 && allOutside; ++corner) {
            // The three low bits of the index choose min or max per axis: corner 5 is binary 101,
            // so it takes max x, min y and max z.
            const math::Vector3<float> p{(corner & 1) ? box.max.x : box.min.x,
                                         (corner & 2) ? box.max.y : box.min.y,
                                         (corner & 4) ? box.max.z : box.min.z};
            // A corner lying on the plane, or inside it by no more than the tolerance, still
            // counts as outside, so a box that merely touches a volume is separated from it.
            allOutside = plane.signedDistance(p) >= -math::kLengthTolerance;
        }
        if (allOutside) return true;
    }
    return false;
}

// The two scratch plane lists of the clip-volume computation, one pair per thread.
struct BooleanScratch {
    std::vector<math::Plane<float>> first;
    std::vector<math::Plane<float>> second;
    math::MultiPolygon<> polygons;
};

// Hands out the same lists on every call from a thread. Their content lasts until the next user
// clears them, so results have to be copied out, and a nested use on the same thread would
// overwrite the outer one.
BooleanScratch& booleanScratch() {
    thread_local BooleanScratch scratch;
    return scratch;
}

} // namespace

// ---- Screen ----

math::Ray<float> SceneManager::screenRay(const math::Vector2<float>& screenPoint) {
    const Screen screen = screenOf(mCameraManager.get());
    // Without a usable screen the result is a default ray, so callers that need a meaningful one
    // check the screen themselves, as the plane and floor queries do.
    if (!screen) return {};
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    // Screen y grows downwards, device y upwards.
    const float x = 2.0f * screenPoint.x / width - 1.0f;
    // Maps pixels to the range -1 to 1. On an 800 by 600 target the point (400, 150) gives x = 0
    // and y = 2 * 450 / 600 - 1 = 0.5, in the upper half.
    const float y = 2.0f * (height - screenPoint.y) / height - 1.0f;
    const engine3D::Frustum::Ray ray = screen.camera->getWorldRay(x, y);
    // The camera's ray and the math ray are separate types; here direction comes first and origin
    // second.
    return {ray.direction, ray.origin};
}

// Returns a usable point even when the ray misses the plane, so a caller that must tell a hit from
// a miss has to look at outDistance. With no screen it reports the largest float and returns the
// origin.
math::Vector3<float> SceneManager::screenPointOnPlane(const math::Vector2<float>& screenPoint,
                                                      const math::Plane<float>& plane, float* outDistance) {
    const Screen screen = screenOf(mCameraManager.get());
    if (!screen) {
        if (outDistance != nullptr) *outDistance = kLargest;
        return {0.0f, 0.0f, 0.0f};
    }
    const math::Ray<float> ray = screenRay(screenPoint);
    const float t = plane.rayDistance(ray);
    // Written before the miss test, so the caller receives the raw distance, including a negative
    // one for a plane behind the ray's origin.
    if (outDistance != nullptr) *outDistance = t;
    // On a miss the point is placed defaultRayDepth along the camera's own viewing direction, not
    // along the ray, so every missing screen point gives the same position for a given camera.
    if (t == kLargest || t < 0.0f) {
        const math::Vector3<float> direction = screen.camera->getDirection();
        return cameraPosition(*screen.camera) + direction * defaultRayDepth;
    }
    return ray.at(t);
}

// Projects both points and measures between them in the screen plane; depth plays no part. The
// result is 0 when there is no usable screen, which a caller can't tell from two coinciding
// points.
float SceneManager::screenDistance(const math::Vector3<float>& a, const math::Vector3<float>& b) {
    const Screen screen = screenOf(mCameraManager.get());
    if (!screen) return 0.0f;
    const math::Vector3<float> na = screen.camera->worldToScreen(a).ndc;
    const math::Vector3<float> nb = screen.camera->worldToScreen(b).ndc;
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    const float dx = (na.x - nb.x) * width;
    const float dy = (na.y - nb.y) * height;
    SkinManager* skin = SkinManager::getInstance();
    // Dividing by the skin's point scale takes the display's density out of the result. With no
    // skin manager the ratio is 1 and the length stays as it is.
    const double pixelRatio = skin != nullptr ? skin->getPointScale() : 1.0;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy) / pixelRatio);
}

// ---- Picking ----

SubEntity* SceneManager::pick(int x, int y, const std::function<bool(SubEntity*)>& skip,
                              math::Vector3<float>* outPoint) {
    EditorHost* host = EditorHost::getInstance();
    const Screen screen = screenOf(mCameraManager.get());
    // Just the size is tested here, since the host does the picking and the camera isn't used
    // directly.
    if (host == nullptr || screen.width <= 0 || screen.height <= 0) return nullptr;
    std::vector<std::unique_ptr<engine3D::WeightedPickResult>> results;
    host->pickSubEntity(x, y, {0, 0, screen.width, screen.height}, results);
    for (const std::unique_ptr<engine3D::WeightedPickResult>& result : results) {
        if (!result) continue;
        for (const engine3D::PickHit& hit : result->hits) {
            SubEntity* candidate =
                hit.renderable != nullptr ? hit.renderable->getOwner().as<SubEntity>() : nullptr;
            // The predicate is also called with null, for a hit whose renderable is absent or
            // whose owner is not a SubEntity, so it must cope with that. Accepting a null ends the
            // search with a null result.
            if (skip(candidate)) continue;
            // Takes the position of the whole pick result, not of the single hit. It is written
            // just for an accepted candidate; when the search runs out, the caller's value is left
            // untouched.
            if (outPoint != nullptr) *outPoint = result->position;
            return candidate;
        }
    }
    return nullptr;
}

// Skips nothing, so the very first hit decides: if it doesn't belong to a SubEntity, the answer is
// null even when other hits follow.
SubEntity* SceneManager::pickSubEntity(int x, int y, math::Vector3<float>* outPoint) {
    return pick(
        x, y, [](SubEntity*) { return false; }, outPoint);
}

// ---- Projection planes ----

namespace {

// The record at `used` of `out`, reset, its shape's storage kept: the touch that asks for
// the planes of thousands of wall sides on every finger movement then allocates nothing
// once its list has grown.
SceneManager::ProjectionPlane& nextRecord(std::vector<SceneManager::ProjectionPlane>& out,
                                          std::size_t& used) {
    // Grows the list by one record when the used ones fill it. That may move the storage, so a
    // reference returned by an earlier call must not be used after the next one.
    if (used == out.size()) out.emplace_back();
    SceneManager::ProjectionPlane& record = out[used++];
    // Each field is put back to its default because a reused record still holds the surface of an
    // earlier fill; a leftover wall pointer, for instance, would make a room's record be tested
    // against that wall's outline.
    record.plane = {{0.0f, 0.0f, 0.0f}, 0.0f};
    record.wall = nullptr;
    record.room = nullptr;
    record.object = nullptr;
    record.side = 6;
    record.unbounded = false;
    record.segmentStart = {0.0f, 0.0f};
    record.segmentEnd = {0.0f, 0.0f};
    record.isTop = false;
    record.shape.clear();
    record.altitude = 0.0f;
    record.height = 0.0f;
    return record;
}

// The polygon's copy into `shape` as its one polygon, reusing its storage.
void setShape(math::MultiPolygon<>& shape, const math::Polygon<>& polygon) {
    shape.resize(1);
    shape[0] = polygon;
}

} // namespace

void SceneManager::projectionPlanes(std::vector<ProjectionPlane>& out, bool includeWalls, bool allWallSides,
                                    bool withShapes) {
    out.reserve(1000);
    // Starting at the list's current size keeps the records the caller already has and adds the
    // new ones behind them.
    out.resize(fillProjectionPlanes(out, out.size(), includeWalls, allWallSides, withShapes));
}

// Writes records from index used onwards and returns the new count without shrinking the list.
// Records past that count may be leftovers of an earlier fill, so callers either resize to it or
// loop up to it. The ground comes first, then the rooms of each level, then the walls.
std::size_t SceneManager::fillProjectionPlanes(std::vector<ProjectionPlane>& out, std::size_t used,
                                               bool includeWalls, bool allWallSides, bool withShapes) {
    const Screen screen = screenOf(mCameraManager.get());
    const math::Vector3<float> eye =
        screen.camera != nullptr ? cameraPosition(*screen.camera) : math::Vector3<float>{0.0f, 0.0f, 0.0f};
    ArchitectureSite* site = currentSite();
    const float current = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    const bool plan = isPlanView(editionMode());

    // The ground.
    ProjectionPlane& ground = nextRecord(out, used);
    // In plan view the ground lifts to the current storey, so points land on the level being
    // edited; in 3D it stays at zero.
    const float groundAltitude = plan ? current : 0.0f;
    // A horizontal plane stores its altitude negated: at 2.5 the distance is -2.5, and a point
    // with z = 2.5 gets a signed distance of 0.
    ground.plane = {{0.0f, 0.0f, 1.0f}, -groundAltitude};
    ground.unbounded = true;
    ground.altitude = groundAltitude;
    if (withShapes) {
        static const math::Polygon<> square{{{-kPlanHalfSide, -kPlanHalfSide},
                                             {kPlanHalfSide, -kPlanHalfSide},
                                             {kPlanHalfSide, kPlanHalfSide},
                                             {-kPlanHalfSide, kPlanHalfSide}},
                                            {}};
        setShape(ground.shape, square);
    }
    // The ground exists without a site, so the list has at least that one record.
    if (site == nullptr) return used;

    // The room floors and slab tops of the levels up to the current one, the highest first.
    const auto levelPlane = [&](arch::Room* room, float altitude, bool isTop) {
        ProjectionPlane& record = nextRecord(out, used);
        record.plane = {{0.0f, 0.0f, 1.0f}, -altitude};
        record.room = room;
        record.isTop = isTop;
        record.altitude = altitude;
        if (withShapes) record.shape = room->geometry();
    };
    const std::vector<arch::StoreyDesc*>& levels = site->architecture()->storeyDescs();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        arch::StoreyDesc* level = *it;
        const float altitude = level->altitude;
        // The tolerance keeps the current level itself in, even when its altitude differs from the
        // site's by a rounding error.
        if (altitude > current + math::kLengthTolerance) continue;
        // These rooms contribute the top of their slab, at this level's altitude, and just when
        // that top is visible. A list without a room, or a room without an entity, is passed over.
        for (arch::NodeList* list : level->nodeListsFromBelow.get()) {
            arch::Room* room = list->room();
            RoomEntity* entity = room != nullptr ? site->roomEntityOf(room) : nullptr;
            if (entity != nullptr && entity->isTopSlabTopVisible.get()) levelPlane(room, altitude, true);
        }
        for (arch::NodeList* list : level->nodeListsAtAltitude.get()) {
            arch::Room* room = list->room();
            if (room == nullptr) continue;
            RoomEntity* entity = site->roomEntityOf(room);
            // A room's floor is left out when its own slab top is visible and the current storey's
            // altitude does not cut through it: the slab then hides the floor. A room without an
            // entity counts as uncovered and keeps its floor.
            const bool covered =
                entity != nullptr && entity->isTopSlabTopVisible.get() &&
                entity->visibilityByCurrentStoreyAltitude.get() != StructureEntity::eAltitudeCuts;
            if (!covered) levelPlane(room, altitude, false);
        }
    }
    if (!includeWalls) return used;

    // The sides of the shown walls.
    thread_local std::vector<WallEntity*> walls;
    // The list is kept per thread to reuse its storage, so it has to be emptied before each query.
    walls.clear();
    site->currentStoreyWallEntities(walls);
    for (WallEntity* entity : walls) {
        if (entity->visibility.get() != WallEntity::eShown) continue;
        arch::Wall* wall = entity->wall();
        if (wall == nullptr) continue;
        const math::Ring2<float>& outline = wall->geometry().outer;
        const std::size_t count = outline.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Edges 1 and 4 of the outline are the wall's two long faces, right and left. The
            // other edges are recorded just when all sides are asked for, and they skip the
            // covered-room test because no room is looked up for them.
            const bool longSide = k == 1 || k == 4;
            if (!allWallSides && !longSide) continue;
            if (longSide) {
                // A face under the visible slab top of a room of another level is covered.
                arch::Room* room = wall->roomOnSide(k == 1 ? arch::eWallSideRight : arch::eWallSideLeft);
                RoomEntity* roomEntity = room != nullptr ? site->roomEntityOf(room) : nullptr;
                if (roomEntity != nullptr && roomEntity->isTopSlabTopVisible.get() &&
                    roomEntity->visibilityByCurrentStoreyAltitude.get() != StructureEntity::eAltitudeCuts)
                    continue;
            }
            const math::Vector2<float>& a = outline[k];
            // The modulo closes the ring: in a six-point outline, edge 5 runs from point 5 back to
            // point 0.
            const math::Vector2<float>& b = outline[(k + 1) % count];
            const math::Plane<float> plane = edgePlane(a, b);
            if (!plan) {
                // Only the sides facing the camera.
                const math::Vector3<float> nearest = plane.normal * -plane.distance;
                math::Vector3<float> towards = nearest - eye;
                const float length = towards.length();
                towards = length > kEpsilon ? towards / length : math::Vector3<float>{0.0f, 0.0f, 0.0f};
                // A negative product means the eye is on the outer side of the face. An eye lying
                // in the plane gives 0, as does a degenerate edge with its zero normal, and both
                // are dropped.
                if (!(towards.dot(plane.normal) < 0.0f)) continue;
            }
            ProjectionPlane& record = nextRecord(out, used);
            record.wall = wall;
            record.plane = plane;
            if (withShapes) setShape(record.shape, wall->geometry());
            // Altitude and height bound the face vertically, since its plane is infinite; the
            // segment gives its horizontal ends.
            record.altitude = wall->altitude();
            record.height = wall->height();
            record.segmentStart = a;
            record.segmentEnd = b;
        }
    }
    return used;
}

// Finds the surface nearest to the eye under a screen point and returns the hit's x and y at that
// surface's altitude. A hit on a wall therefore drops to the wall's base. With no usable screen
// the result is the origin.
math::Vector3<float> SceneManager::screenPointOnFloor(const math::Vector2<float>& screenPoint) {
    const bool threeD = !isPlanView(editionMode());
    // Kept per thread and filled again on every touch. The shapes are read from the walls
    // and rooms themselves rather than copied into the records.
    thread_local std::vector<ProjectionPlane> planes;
    // In 3D the walls take part with all their sides, in plan view none do. Filling restarts at 0
    // over the previous touch's records, so just the first count of them belong to this call.
    const std::size_t count = fillProjectionPlanes(planes, 0, threeD, threeD, false);
    const Screen screen = screenOf(mCameraManager.get());
    const math::Vector3<float> eye =
        screen.camera != nullptr ? cameraPosition(*screen.camera) : math::Vector3<float>{0.0f, 0.0f, 0.0f};
    float best = kLargest;
    math::Vector3<float> result{0.0f, 0.0f, 0.0f};
    if (!screen) return result;
    // screenPointOnPlane for each record, the ray and the point of a miss computed once.
    const math::Ray<float> ray = screenRay(screenPoint);
    const math::Vector3<float> missed = eye + screen.camera->getDirection() * defaultRayDepth;
    for (std::size_t i = 0; i < count; ++i) {
        const ProjectionPlane& record = planes[i];
        const float t = record.plane.rayDistance(ray);
        const math::Vector3<float> q = t == kLargest || t < 0.0f ? missed : ray.at(t);
        const math::Vector3<float> d = q - eye;
        // Squared lengths order the hits just as real ones would and save a square root per
        // record.
        const float squared = d.dot(d);
        // Strict, so of two surfaces at the same distance the earlier record stays. The negated
        // form also rejects a distance that is not a number.
        if (!(squared < best)) continue;
        // The ground needs no outline test and accepts even the missed point, which makes it the
        // fallback when nothing bounded is closer.
        if (record.unbounded) {
            result = {q.x, q.y, record.altitude};
            best = squared;
            continue;
        }
        // Room records have a height of 0, so for them this admits just points at their altitude
        // within the tolerance; for walls it spans the face from base to top.
        if (q.z < record.altitude - math::kLengthTolerance ||
            q.z > record.altitude + record.height + math::kLengthTolerance)
            continue;
        // Just inside the surface, so that a point on a wall's face falls in its outline.
        const math::Vector3<float> under = q - record.plane.normal * math::kLengthTolerance;
        const math::Vector2<float> flat{under.x, under.y};
        bool inside = false;
        if (record.wall != nullptr) {
            inside = record.wall->geometry().contains(flat);
        } else if (record.room != nullptr) {
            const math::MultiPolygon<>& shape = record.room->geometry();
            inside = std::any_of(shape.begin(), shape.end(),
                                 [&flat](const math::Polygon<>& polygon) { return polygon.contains(flat); });
        }
        if (inside) {
            result = {q.x, q.y, record.altitude};
            best = squared;
        }
    }
    return result;
}

// ---- Snapping ----

float SceneManager::snapTolerance(const math::Vector3<float>& point) {
    // A zero tolerance switches the axis snapping off, because its comparisons are strict and no
    // distance is below 0.
    if (!mCameraManager) return 0.0f;
    const float factor = isPlanView(editionMode()) ? 0.01f : 0.015f;
    // Scaling with the grip scale at the point ties the reach to the view. The factors come to 40
    // in plan and 60 in 3D: at a grip scale of 0.005 the tolerance is 0.2 and 0.3.
    return factor * 4000.0f * mCameraManager->computeGripScale(point, 1.0f);
}

// Aligns x and y separately, so the result may take its x from one control point and its y from
// another. An axis with no match keeps the input coordinate and its aligned flag is not set.
SceneManager::AxisSnap
SceneManager::snapToControlPointAxes(arch::Storey* storey, const std::vector<arch::ControlPoint*>& candidates,
                                     const std::vector<arch::ControlPoint*>& excluded,
                                     const math::Vector3<float>& point, float tolerance) {
    AxisSnap snap;
    snap.x = point.x;
    snap.y = point.y;
    std::vector<arch::ControlPoint*> points = candidates;
    // The given candidates take part even when snapping is off; the setting governs just the
    // search of the storey. That search covers two strips, one along each axis, because a point
    // far away in x can still share the same y.
    if (storey != nullptr && snappingOn()) {
        storey->queryControlPoints(
            {{-kPlanHalfSide, point.y - tolerance}, {kPlanHalfSide, point.y + tolerance}}, points);
        storey->queryControlPoints(
            {{point.x - tolerance, -kPlanHalfSide}, {point.x + tolerance, kPlanHalfSide}}, points);
    }
    const auto isExcluded = [&excluded](arch::ControlPoint* c) {
        return std::find(excluded.begin(), excluded.end(), c) != excluded.end();
    };
    // Each axis has its own reach, which shrinks to the best distance so far. With a tolerance of
    // 0.2, distances of 0.15, 0.05 and 0.1 in turn accept the first two and refuse the third. A
    // point listed twice changes nothing, as its second distance is not smaller.
    float toleranceX = tolerance;
    float toleranceY = tolerance;
    std::vector<arch::Room*> rooms;
    for (arch::ControlPoint* c : points) {
        if (c == nullptr) continue;
        const math::Vector3<float> position = c->position();
        // The point's vertical extent reaches up to the top of the rooms it carries.
        float top = position.z + c->height();
        // One list serves all points, so the previous point's rooms have to go first or they would
        // raise this one's top.
        rooms.clear();
        c->appendRooms(rooms);
        for (arch::Room* room : rooms) {
            arch::NodeList* contour = room->contour();
            if (contour != nullptr)
                top = std::max(top, contour->altitude() + room->height() + room->topSlabThickness());
        }
        // Points on other levels are ignored: the input's z must fall between the control point's
        // base and that top, widened by the tolerance at both ends.
        if (!(point.z + math::kLengthTolerance > position.z && point.z - math::kLengthTolerance < top))
            continue;
        const float dy = std::fabs(position.y - point.y);
        // An excluded point neither snaps nor narrows the reach, so it can't mask a valid one
        // lying farther away.
        if (dy < toleranceY && !isExcluded(c)) {
            snap.y = position.y;
            snap.alignedY = true;
            toleranceY = dy;
        }
        const float dx = std::fabs(position.x - point.x);
        if (dx < toleranceX && !isExcluded(c)) {
            snap.x = position.x;
            snap.alignedX = true;
            toleranceX = dx;
        }
    }
    return snap;
}

// Works on the point in place and leaves it alone when snapping is off or there is no current
// storey.
void SceneManager::snapToWireEnds(arch::Wire* wire, math::Vector3<float>& point, float tolerance) {
    if (!snappingOn()) return;
    ArchitectureSite* site = currentSite();
    arch::Storey* storey = site != nullptr ? site->architecture()->currentStorey() : nullptr;
    if (storey != nullptr) storey->snapToWireEnd(wire, point, tolerance);
}

// ---- Object clip volumes ----

void SceneManager::appendObjectBooleans(arch::Element* element, const math::AABB3<float>& volume,
                                        bool flatBase, bool includeLowObjects, bool mirrorToSecondary,
                                        std::vector<math::ConvexVolume>& clipVolumes,
                                        std::vector<math::ConvexVolume>& secondaryClipVolumes) {
    arch::Object* object = element != nullptr ? element->asObject() : nullptr;
    if (object == nullptr) return;
    const math::AABB3<float> box = object->aabb();
    if (!box.intersects(volume)) return;
    // Unless the base is flat or low objects are wanted, an object must start above the volume's
    // bottom by more than the tolerance; one standing on the same level is passed over.
    if (!flatBase && !includeLowObjects && !(box.min.z > volume.min.z + math::kLengthTolerance)) return;
    ArchitectureSite* site = currentSite();
    ObjectEntity* entity = site != nullptr ? site->objectEntityOf(object) : nullptr;
    if (entity == nullptr) return;
    // The entity as placed in the scene.
    engine3D::SceneNode* node = entity->sceneNode.get();
    // The node's world transform wins when there is one; the entity's own transform is the
    // fallback.
    const math::Transform3<float> placement =
        node != nullptr ? node->worldTransform.get() : entity->transform();

    BooleanScratch& s = booleanScratch();
    for (const Boolean3D& boolean : entity->modelBooleans()) {
        if (boolean.type() != eBooleanTypeRoof) continue;
        // The scratch lists still hold the previous boolean's planes, which would otherwise be
        // mixed into this volume and narrow it.
        s.first.clear();
        s.second.clear();
        s.polygons.clear();
        boolean.appendPolygons2D(placement, math::Quaternion<float>::identity(), s.polygons);
        const math::Plane<float> plane = boolean.transformedPlane(placement);
        if (flatBase) {
            // Above the floor, whatever the pan.
            s.first.push_back({{0.0f, 0.0f, -1.0f}, -0.0f});
            // The second volume, under the pan and within its outline, is needed just when the
            // object reaches down to the bottom of the tested volume or below it, within the
            // tolerance.
            if (box.min.z - math::kLengthTolerance < volume.min.z) {
                s.second.push_back(plane);
                appendShrunkOutlines(s.polygons, s.second);
            }
        } else {
            // Above the pan, within its outline.
            s.first.push_back({-plane.normal, -plane.distance});
            // The pan's plane with its sign kept bounds the opposite side from the negated one in
            // the first list, so the two volumes split the same outline into a part above the pan
            // and a part below.
            if (mirrorToSecondary) s.second.push_back(plane);
            // Marks where the outline planes begin, so they can be copied without the negated pan
            // plane ahead of them. With a single four-sided outline, first holds 5 planes and
            // second receives its own pan plane plus the last 4.
            const std::size_t firstOutline = s.first.size();
            appendShrunkOutlines(s.polygons, s.first);
            if (mirrorToSecondary)
                s.second.insert(s.second.end(), s.first.begin() + firstOutline, s.first.end());
        }
        if (!s.first.empty()) clipVolumes.push_back(s.first);
        // An empty plane list must not get out: with no plane to exclude a point, it would read as
        // a volume containing everything.
        if (!s.second.empty()) secondaryClipVolumes.push_back(s.second);
    }
    // The entity's ready-made roof volumes are added just when neither mode that fills the second
    // list above is on. Those clear of the tested box are left out.
    if (flatBase || mirrorToSecondary) return;
    for (const ObjectEntity::RoofClipVolume& clip : entity->roofClipVolumesBinding.get())
        if (!separatedFrom(clip.planes, volume)) secondaryClipVolumes.push_back(clip.planes);
}

void SceneManager::computeObjectBooleans(const std::vector<arch::Element*>& objects,
                                         const math::AABB3<float>& volume, bool flatBase,
                                         bool includeLowObjects, bool mirrorToSecondary,
                                         std::vector<math::ConvexVolume>& clipVolumes,
                                         std::vector<math::ConvexVolume>& secondaryClipVolumes) {
    for (arch::Element* element : objects)
        appendObjectBooleans(element, volume, flatBase, includeLowObjects, mirrorToSecondary, clipVolumes,
                             secondaryClipVolumes);
}

// Same work for a list of objects under other argument names: gable stands for flatBase, freeWall
// for includeLowObjects, commandGroupOpen for mirrorToSecondary, cutting receives the clip volumes
// and keeping the secondary ones. Changing the order of either signature would break this
// positional match.
void SceneManager::computeObjectBooleans(const std::vector<arch::Object*>& objects,
                                         const math::AABB3<float>& box, bool gable, bool freeWall,
                                         bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                                         std::vector<math::ConvexVolume>& keeping) {
    for (arch::Object* object : objects)
        appendObjectBooleans(object, box, gable, freeWall, commandGroupOpen, cutting, keeping);
}

// Gathers the objects itself, from the site's first storey node rather than from the current
// storey. A missing storey or an empty volume leaves both output lists as they were.
void SceneManager::computeObjectBooleansInVolume(const math::AABB3<float>& volume, bool flatBase,
                                                 bool includeLowObjects, bool mirrorToSecondary,
                                                 std::vector<math::ConvexVolume>& clipVolumes,
                                                 std::vector<math::ConvexVolume>& secondaryClipVolumes) {
    ArchitectureSite* site = currentSite();
    StoreyNode* node = site != nullptr ? site->firstStoreyNode() : nullptr;
    arch::Storey* storey = node != nullptr ? node->storey() : nullptr;
    if (storey == nullptr || volume.isEmpty()) return;
    // The box's corners run counter-clockwise seen from above, starting at the minimum.
    const math::Ring2<float> footprint{{volume.min.x, volume.min.y},
                                       {volume.max.x, volume.min.y},
                                       {volume.max.x, volume.max.y},
                                       {volume.min.x, volume.max.y}};
    std::vector<arch::Object*> objects;
    // The search takes a base and a height instead of two altitudes: a box from 2.5 to 5 is passed
    // as 2.5 and 2.5.
    storey->findObjects(footprint, volume.min.z, std::fabs(volume.max.z - volume.min.z), objects);
    computeObjectBooleans(objects, volume, flatBase, includeLowObjects, mirrorToSecondary, clipVolumes,
                          secondaryClipVolumes);
}

void SceneManager::computeObjectBooleans(const math::AABB3<float>& box, bool gable, bool freeWall,
                                         bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                                         std::vector<math::ConvexVolume>& keeping) {
    // Forwards by position, with the same pairing of names as the overload that takes a list of
    // objects.
    computeObjectBooleansInVolume(box, gable, freeWall, commandGroupOpen, cutting, keeping);
}

} // namespace core
