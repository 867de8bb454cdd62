#include "Core/Tools/TranslateStructureTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Structure.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/TranslateStructureToolShared.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/Ray.h"
#include "Math/SegmentQueries.h"
#include "Math/Transform3.h"

namespace core {

using namespace translate_structure;

namespace {

// Finger positions on a plane are kept within the plan's extent.
constexpr float kPlanExtent = 50.0f;

bool contains(const std::vector<arch::Id>& ids, arch::Id id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Shifts p by the displacement when it lies on one of the moved points' old positions.
Vec2 shiftedIfMoved(const Vec2& p, const std::vector<Vec3>& moved, const Vec2& displacement) {
    for (const Vec3& o : moved)
        if (std::abs(p.x - o.x) <= kMatch && std::abs(p.y - o.y) <= kMatch) return p + displacement;
    return p;
}

} // namespace

// ---- Construction and lookups ----

TranslateStructureTool::TranslateStructureTool(SelectionTool* tool,
                                               const std::vector<arch::ControlPoint*>& points,
                                               const std::vector<arch::Structure*>& structures)
    : selectionTool(tool), mContext(tool->context()), mergeSolver(std::make_unique<MergeSolver>(mContext)) {
    for (arch::ControlPoint* point : points)
        if (point != nullptr) controlPointIds.push_back(point->id());
    for (arch::Structure* structure : structures) {
        if (structure == nullptr) continue;
        std::vector<arch::NodeList*> lists;
        structure->appendNodeLists(lists);
        for (arch::NodeList* list : lists)
            if (list != nullptr) nodeListIds.push_back(list->id());
    }
}

TranslateStructureTool::~TranslateStructureTool() = default;

arch::Storey* TranslateStructureTool::storey() {
    return context().storey();
}

std::vector<arch::ControlPoint*> TranslateStructureTool::controlPoints() {
    std::vector<arch::ControlPoint*> out;
    arch::Storey* current = storey();
    if (current == nullptr) return out;
    for (arch::Id id : controlPointIds)
        if (arch::ControlPoint* point = current->findControlPoint(id)) out.push_back(point);
    return out;
}

std::vector<arch::NodeList*> TranslateStructureTool::nodeLists() {
    std::vector<arch::NodeList*> out;
    arch::Storey* current = storey();
    if (current == nullptr) return out;
    for (arch::Id id : nodeListIds)
        if (arch::NodeList* list = current->findNodeList(id)) out.push_back(list);
    return out;
}

// ---- The gesture ----

void TranslateStructureTool::cancel() {
    if (EditorHost* host = context().host()) host->cancelCommandGroup();
}

bool TranslateStructureTool::movesWholeStructures() {
    EditorHost* host = context().host();
    if (host == nullptr || host->editionMode() == arch::eEditionModePlan) return false;
    Entity* pressed = selectionTool != nullptr ? selectionTool->pressedEntity() : nullptr;
    if (pressed == nullptr) return false;
    if ((pressed->kind & Entity::eTypeRoomMoveGrip) != 0) return true;
    if ((pressed->kind & Entity::eTypeTranslateGripWall) == 0) return false;
    // A wall grip moves whole structures only when the points are exactly those of the
    // moved lists.
    std::vector<arch::ControlPoint*> ofLists;
    for (arch::NodeList* list : nodeLists()) {
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (arch::Node* node : nodes)
            if (arch::ControlPoint* point = node->controlPoint())
                if (std::find(ofLists.begin(), ofLists.end(), point) == ofLists.end())
                    ofLists.push_back(point);
    }
    std::vector<arch::ControlPoint*> moved = controlPoints();
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    std::sort(ofLists.begin(), ofLists.end());
    return moved == ofLists;
}

bool TranslateStructureTool::begin(const math::Vector3<float>& point, const math::Vector2<float>&) {
    if (EditorHost* host = context().host())
        commandGroup = host->beginCommandGroup("TranslateStructureTool::begin", true);
    startPoint = point;
    if (arch::Storey* current = storey()) current->beginValidityCheck();
    float lowest = point.z;
    for (arch::NodeList* list : nodeLists()) lowest = std::min(lowest, list->altitude());
    grabOffset = {0.0f, 0.0f, point.z - lowest};
    lastDisplacement = {0.0f, 0.0f, 0.0f};
    mergeSolver->beginMerge();
    return true;
}

namespace {

// What a plane offers the move: the horizontal displacement, the lift and the lists that
// found support on it.
struct PlaneChoice {
    Vec2 displacement{0.0f, 0.0f};
    float dz = 0.0f;
    std::vector<arch::NodeList*> chosen;
};

// Whether the top of candidate V, a list carrying a room with a visible ceiling and a shown
// entity, lies within the window around target.
bool supportsAt(ArchitectureSite* site, arch::NodeList* candidate, float target) {
    arch::Room* room = roomOf(candidate);
    if (room == nullptr || !room->isCeilingVisible()) return false;
    RoomEntity* entity = roomEntityOf(site, room);
    if (entity == nullptr || !entity->visibility.get()) return false;
    const float top = entity->isTopSlabTopVisible.get()
                          ? candidate->altitude() + room->height() + room->topSlabThickness()
                          : candidate->altitude();
    return top >= target - kMatch && top <= target + kMatch;
}

// Whether some list of the storey, not a moved one, holds the moved list at the lift dz.
bool findsSupport(ArchitectureSite* site, arch::Storey& storey, arch::NodeList* list,
                  const std::vector<arch::NodeList*>& moved, const std::vector<Vec3>& oldPositions,
                  const Vec2& displacement, float dz) {
    const float target = dz + list->altitude();
    const auto tryCandidates = [&](const math::AABB2<float>& box, const auto& meets) {
        std::vector<arch::NodeList*> candidates;
        storey.queryNodeLists(box, candidates);
        for (arch::NodeList* candidate : candidates) {
            if (std::find(moved.begin(), moved.end(), candidate) != moved.end()) continue;
            if (meets(candidate->polygon()) && supportsAt(site, candidate, target)) return true;
        }
        return false;
    };
    if (roomOf(list) != nullptr) {
        math::Ring2<float> outline = list->polygon();
        for (Vec2& p : outline) p = shiftedIfMoved(p, oldPositions, displacement);
        return tryCandidates(boxOf(outline), [&outline](const math::Ring2<float>& ring) {
            return math::findIntersections(ring, outline, nullptr, kEpsilon);
        });
    }
    std::vector<arch::Node*> nodes;
    list->appendNodes(nodes);
    for (arch::Node* node : nodes) {
        arch::Node* next = node->nextNode();
        if (next == nullptr) continue;
        const math::Segment2<float> segment{shiftedIfMoved(node->position(), oldPositions, displacement),
                                            shiftedIfMoved(next->position(), oldPositions, displacement)};
        math::AABB2<float> box;
        box.extend(segment.start);
        box.extend(segment.end);
        if (tryCandidates(box, [&segment](const math::Ring2<float>& ring) {
                return segmentIntersectsRing(ring, segment, kEpsilon);
            }))
            return true;
    }
    return false;
}

// Where things stood when the update started, before it moves them: the moved points, the
// objects on their nodes (by id) and the centroids of the moved lists' rooms (per list id,
// (0, 0) without a room).
struct Before {
    std::vector<Vec3> points;
    std::map<arch::Id, Vec3> objects;
    std::vector<Vec2> centroids;
};

Before recordBefore(arch::Storey& storey, const std::vector<arch::ControlPoint*>& points,
                    const std::vector<arch::Id>& nodeListIds) {
    Before before;
    for (arch::ControlPoint* point : points) {
        before.points.push_back(point->position());
        for (arch::Node* node : point->nodes())
            for (arch::Object* object : node->objects())
                before.objects[object->id()] = object->transform().position;
    }
    for (arch::Id id : nodeListIds) {
        arch::NodeList* list = storey.findNodeList(id);
        arch::Room* room = roomOf(list);
        before.centroids.push_back(room != nullptr ? room->contourCentroid() : Vec2{0.0f, 0.0f});
    }
    return before;
}

// The planes a move may take: those of the scene when whole structures move, otherwise the
// horizontal plane of the first moved list.
std::vector<SceneManager::ProjectionPlane> candidatePlanes(SceneManager& scene, bool whole,
                                                           const std::vector<arch::NodeList*>& lists) {
    std::vector<SceneManager::ProjectionPlane> planes;
    if (whole) {
        scene.projectionPlanes(planes, false, false, false);
    } else if (!lists.empty()) {
        SceneManager::ProjectionPlane plane;
        const float a = lists.front()->altitude();
        plane.plane = math::Plane<float>{{0.0f, 0.0f, 1.0f}, -a};
        plane.altitude = a;
        planes.push_back(plane);
    }
    return planes;
}

// The walls being moved, whose tops never hold them (only the scene's planes name walls).
std::vector<arch::Wall*> movedWallsOf(const std::vector<arch::NodeList*>& lists, bool whole) {
    std::vector<arch::Wall*> walls;
    if (whole)
        for (arch::NodeList* list : lists) list->appendWalls(walls, false);
    return walls;
}

// What the choice of a plane reads: the finger, the camera, the press and the moved lists.
struct PlaneQuery {
    SceneManager& scene;
    arch::Storey& storey;
    Vec2 screenPoint;
    Vec3 camera;
    Vec3 startPoint;
    Vec3 grabOffset;
    bool whole;
    const std::vector<arch::NodeList*>& lists;
    const std::vector<Vec3>& oldPositions;
};

bool facesUp(const Vec3& normal) {
    return std::abs(normal.x) <= kMatch && std::abs(normal.y) <= kMatch &&
           std::abs(normal.z - 1.0f) <= kMatch;
}

// The move a plane offers for the finger's point on it.
PlaneChoice offerOf(const PlaneQuery& query, const SceneManager::ProjectionPlane& candidate, const Vec3& hit,
                    const math::Ray<float>& viewRay) {
    // Back up the ray the finger casts, so that the pressed point stays under it: from the
    // camera in the 3D views, but straight down under the plan's orthographic camera, where
    // the line from the camera's position to the hit is not that ray.
    const Vec3 dir = viewRay.direction;
    const float c = -dir.dot(candidate.plane.normal);
    const float t = c != 0.0f ? query.grabOffset.length() / c : 0.0f;
    const Vec3 held = hit - dir * t;
    PlaneChoice offer;
    offer.displacement = horizontal(held) - horizontal(query.startPoint);
    offer.dz = candidate.altitude - (query.startPoint.z - query.grabOffset.z);
    return offer;
}

// Whether the plane at `altitude` holds the moved lists, on the ground or on a list found
// under one of them; `offer` receives the lists looked at, up to the one that found support.
bool holdsMovedLists(const PlaneQuery& query, float altitude, PlaneChoice& offer) {
    const bool onGround = std::abs(altitude) <= kMatch;
    bool supported = query.lists.empty() && onGround;
    for (arch::NodeList* list : query.lists) {
        offer.chosen.push_back(list);
        if (onGround || findsSupport(query.scene.currentSite(), query.storey, list, query.lists,
                                     query.oldPositions, offer.displacement, offer.dz)) {
            supported = true;
            break;
        }
    }
    return supported;
}

// The plane nearest the camera that may take the move (the later one on a tie); no move
// when none may.
PlaneChoice choosePlane(const PlaneQuery& query, const std::vector<SceneManager::ProjectionPlane>& planes,
                        const std::vector<arch::Wall*>& movedWalls) {
    const math::Ray<float> viewRay = query.scene.screenRay(query.screenPoint);
    float best = FLT_MAX;
    PlaneChoice choice;
    for (const SceneManager::ProjectionPlane& candidate : planes) {
        if (!facesUp(candidate.plane.normal)) continue;
        if (candidate.wall != nullptr &&
            std::find(movedWalls.begin(), movedWalls.end(), candidate.wall) != movedWalls.end())
            continue;
        Vec3 hit = query.scene.screenPointOnPlane(query.screenPoint, candidate.plane, nullptr);
        hit.x = std::clamp(hit.x, -kPlanExtent, kPlanExtent);
        hit.y = std::clamp(hit.y, -kPlanExtent, kPlanExtent);
        const float q = (hit - query.camera).lengthSquared();
        if (q > best) continue;
        PlaneChoice offer = offerOf(query, candidate, hit, viewRay);
        if (query.whole && !holdsMovedLists(query, candidate.altitude, offer)) continue;
        best = q;
        choice = std::move(offer);
    }
    return choice;
}

void shiftPoints(const std::vector<arch::ControlPoint*>& points, const Vec2& offset) {
    for (arch::ControlPoint* point : points) {
        const Vec3 at = point->position();
        point->setPosition({at.x + offset.x, at.y + offset.y, at.z});
    }
}

// The outlines of the moved rooms and the segments of the moved free walls, with the spans
// they occupy in height.
TranslateStructureTool::Shapes shapesOf(const std::vector<arch::NodeList*>& chosen) {
    TranslateStructureTool::Shapes shapes;
    for (arch::NodeList* list : chosen) {
        if (roomOf(list) != nullptr) {
            shapes.polygons.push_back({list->polygonSmaller(), list->altitude(), list->maximumHeight()});
            continue;
        }
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (arch::Node* node : nodes) {
            arch::Node* next = node->nextNode();
            if (next == nullptr) continue;
            const float height = std::max(node->anchor(arch::eNodeAnchorNext)->height(),
                                          next->anchor(arch::eNodeAnchorPrevious)->height());
            shapes.segments.push_back({{node->position(), next->position()}, list->altitude(), height});
        }
    }
    return shapes;
}

// The openings on the segment from `node` to `next` (whose point stays) keep their distance
// from `next` along the segment, measured where they stood before the move.
void keepOpeningsFrom(arch::Node* node, arch::Node* next, const std::map<arch::Id, Vec3>& before) {
    const Vec2 n = node->position();
    const Vec2 m = next->position();
    const Vec2 along = n - m;
    const float l = along.length();
    const Vec2 u = l > kEpsilon ? along * (1.0f / l) : Vec2{0.0f, 0.0f};
    const std::vector<arch::Object*> objects = node->objects();
    for (arch::Object* object : objects) {
        const auto remembered = before.find(object->id());
        if (remembered == before.end()) continue;
        std::vector<arch::ObjectConstraint2> constraints = object->constraints2();
        const auto own = std::find_if(constraints.begin(), constraints.end(),
                                      [node](const arch::ObjectConstraint2& c) { return c.element == node; });
        if (own == constraints.end()) continue;
        const float e = (horizontal(remembered->second) - m).length();
        math::Transform3<float> world = object->worldTransform(*own, object->modelBox());
        world.position.x = m.x + u.x * e;
        world.position.y = m.y + u.y * e;
        object->localTransform(*own, object->modelBox(), world);
        object->setConstraints2(constraints);
    }
}

// Openings keep their distance from the end of a wall that stays.
void keepOpeningsInPlace(const std::vector<arch::ControlPoint*>& points,
                         const std::vector<arch::Id>& movedIds, const std::map<arch::Id, Vec3>& before) {
    for (arch::ControlPoint* point : points) {
        for (arch::Node* node : point->nodes()) {
            arch::Node* next = node->nextNode();
            if (next == nullptr) continue;
            const Vec2 n = node->position();
            const Vec2 m = next->position();
            if (std::abs(n.x - m.x) <= kMatch && std::abs(n.y - m.y) <= kMatch) continue;
            arch::ControlPoint* far = next->controlPoint();
            if (far == nullptr || contains(movedIds, far->id())) continue;
            keepOpeningsFrom(node, next, before);
        }
    }
}

// The objects standing on the room move back by the shift of its centroid.
void shiftRoomObjectsBack(arch::Room* room, const Vec2& shift) {
    const std::vector<arch::Object*> objects = room->objects();
    for (arch::Object* object : objects) {
        std::vector<arch::ObjectConstraint2> constraints = object->constraints2();
        const auto onRoom =
            std::find_if(constraints.begin(), constraints.end(),
                         [room](const arch::ObjectConstraint2& c) { return c.element == room; });
        if (onRoom == constraints.end()) continue;
        onRoom->transform.position.x -= shift.x;
        onRoom->transform.position.y -= shift.y;
        object->setConstraints2(constraints);
    }
}

// Objects of rooms that change shape stay where they were. A list named by several
// structures (the contour of a room two moved walls bound) is handled once: each pass would
// move the objects back by the whole shift again.
void keepRoomObjectsInPlace(arch::Storey& storey, const std::vector<arch::Id>& nodeListIds,
                            const std::vector<arch::Id>& movedIds, const std::vector<Vec2>& centroidsBefore) {
    for (std::size_t i = 0; i < nodeListIds.size(); ++i) {
        if (std::find(nodeListIds.begin(), nodeListIds.begin() + static_cast<std::ptrdiff_t>(i),
                      nodeListIds[i]) != nodeListIds.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        arch::NodeList* list = storey.findNodeList(nodeListIds[i]);
        arch::Room* room = roomOf(list);
        if (room == nullptr) continue;
        std::vector<arch::ControlPoint*> own;
        list->appendControlPoints(own);
        const bool reshaped = std::any_of(own.begin(), own.end(), [&movedIds](arch::ControlPoint* point) {
            return point != nullptr && !contains(movedIds, point->id());
        });
        if (!reshaped) continue;
        shiftRoomObjectsBack(room, room->contourCentroid() - centroidsBefore[i]);
    }
}

} // namespace

bool TranslateStructureTool::update(const math::Vector3<float>&, const math::Vector2<float>& screenPoint) {
    arch::Storey* current = storey();
    SceneManager* scene = context().sceneManager();
    if (current == nullptr || scene == nullptr) return true;

    // 1. Back to the state begin saw, but for the unhooking of the moved lists, the same at
    // every step of the drag: the solver keeps it.
    mergeSolver->undoMoves();
    mergeSolver->beginFrame();
    mergeSolver->beginMove(controlPointIds, nodeListIds);

    // 2.-5. Where the points, their objects and the rooms stood before this step.
    const bool whole = movesWholeStructures();
    const std::vector<arch::ControlPoint*> points = controlPoints();
    const std::vector<arch::NodeList*> lists = nodeLists();
    const Before before = recordBefore(*current, points, nodeListIds);
    EditorCamera* cameraManager = scene->cameraManager();
    const Vec3 camera = cameraManager != nullptr ? cameraManager->getCameraTransform().position : Vec3{};

    // 6. The candidate planes.
    const std::vector<SceneManager::ProjectionPlane> planes = candidatePlanes(*scene, whole, lists);
    const std::vector<arch::Wall*> movedWalls = movedWallsOf(lists, whole);

    // 7. The plane nearest the camera that may take the move.
    const PlaneQuery query{*scene,     *current, screenPoint, camera,       startPoint,
                           grabOffset, whole,    lists,       before.points};
    const PlaneChoice choice = choosePlane(query, planes, movedWalls);

    // 8.-9. The points move on it, and whole lists rise or sink to it.
    shiftPoints(points, choice.displacement);
    if (whole)
        for (arch::NodeList* list : nodeLists()) list->setAltitude(list->altitude() + choice.dz);

    // 10. Aligned on the other points.
    const Vec2 snapped = mergeSolver->snap({}, false);

    // 11. Around the rooms in the way.
    if (whole) slideAroundRooms(choice.chosen, choice.displacement, snapped, choice.dz);

    // 12.-13. Openings and the objects of reshaped rooms stay where they were.
    keepOpeningsInPlace(controlPoints(), controlPointIds, before.objects);
    keepRoomObjectsInPlace(*current, nodeListIds, controlPointIds, before.centroids);

    // 14. Merged, and the validity marks set.
    mergeSolver->endMove(true);
    mergeSolver->updateValidity();
    return true;
}

void TranslateStructureTool::slideAroundRooms(const std::vector<arch::NodeList*>& chosen,
                                              const Vec2& displacement, const Vec2& snapped, float dz) {
    const Shapes shapes = shapesOf(chosen);
    const MovingListFilter filter(chosen);
    const Vec3 requested{displacement.x + snapped.x - lastDisplacement.x,
                         displacement.y + snapped.y - lastDisplacement.y, dz - lastDisplacement.z};
    const Vec2 correction = resolveCollisions(shapes, filter, requested);
    if (correction.x != 0.0f || correction.y != 0.0f) shiftPoints(controlPoints(), correction);
    lastDisplacement = {displacement.x + snapped.x + correction.x, displacement.y + snapped.y + correction.y,
                        dz};
}

bool TranslateStructureTool::end(const math::Vector3<float>&) {
    arch::Storey* current = storey();
    const bool invalidBefore = current != nullptr && current->hasNewInvalidElements();
    mergeSolver->endMerge();
    if (current != nullptr)
        for (arch::Object* object : current->objects()) object->setValidity(arch::eValid);

    bool allFree = true;
    bool allHidden = true;
    bool terrain = true;
    for (arch::NodeList* list : nodeLists()) {
        if (roomOf(list) != nullptr) allFree = false;
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (arch::Node* node : nodes) {
            const std::pair<arch::ENodeAnchor, arch::ENodeAnchorSide> order[] = {
                {arch::eNodeAnchorPrevious, arch::eNodeAnchorSideRight},
                {arch::eNodeAnchorNext, arch::eNodeAnchorSideRight},
                {arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft},
                {arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft}};
            for (const auto& key : order) {
                arch::NodeAnchorSide* side = node->anchorSide(key.first, key.second);
                if (side == nullptr) continue;
                if (node->anchor(key.first)->linkedAnchor() != nullptr && side->isVisible())
                    allHidden = false;
                terrain = side->forTerrain();
            }
        }
    }
    if (allFree)
        autoCreateRooms(mContext, controlPointIds, true, std::string(), std::string(), terrain, !allHidden);

    const bool invalid = invalidBefore || (current != nullptr && current->hasNewInvalidElements());
    if (EditorHost* host = context().host()) {
        if (invalid)
            host->cancelCommandGroup();
        else
            host->endCommandGroup();
    }
    if (current != nullptr) current->endValidityCheck();
    commandGroup = nullptr;
    return !invalid;
}

} // namespace core
