// The merge solver's validity marks: what a move left crossing, folded, off the plan, nested
// or out of the tutorial's sizes.
#include "Core/Scene/MergeSolver.h"
#include "Math/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorProjects.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/Segment2.h"
#include "Math/SegmentRelations.h"
#include "Utilities/Profiler.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
// The plan the tools work in.
constexpr float kPlanLimit = 60.0f;

template <typename T> bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T> void appendOnce(std::vector<T>& list, const T& value) {
    if (!contains(list, value)) list.push_back(value);
}

void invalidate(arch::Element* element) {
    if (element != nullptr) element->setValidity(arch::eInvalidUnknown);
}

// The plan edges of two wall footprints cross; an empty footprint counts as crossing.
bool footprintsCross(arch::Wall& a, arch::Wall& b) {
    const math::Ring2<float>& ra = a.geometry().outer;
    const math::Ring2<float>& rb = b.geometry().outer;
    if (ra.empty() || rb.empty()) return true;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        const math::Segment2<float> ea{ra[i], ra[(i + 1) % ra.size()]};
        for (std::size_t j = 0; j < rb.size(); ++j) {
            const math::Segment2<float> eb{rb[j], rb[(j + 1) % rb.size()]};
            if (math::segmentsCross(ea, eb, kEpsilon)) return true;
        }
    }
    return false;
}

bool heightsOverlap(float bottomA, float topA, float bottomB, float topB) {
    return std::min(topA, topB) - std::max(bottomA, bottomB) > 0.0f;
}

// Every vertex moved by d along the sum of the left unit normals of its two edges.
math::Ring2<float> offsetContour(const math::Ring2<float>& ring, float d) {
    const std::size_t n = ring.size();
    math::Ring2<float> out = ring;
    const auto leftNormal = [](const math::Vector2<float>& a, const math::Vector2<float>& b) {
        const math::Vector2<float> e = b - a;
        const float length = e.length();
        return length > kEpsilon ? math::Vector2<float>{-e.y / length, e.x / length}
                                 : math::Vector2<float>{0, 0};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const math::Vector2<float>& previous = ring[(i + n - 1) % n];
        const math::Vector2<float>& next = ring[(i + 1) % n];
        out[i] = ring[i] + (leftNormal(previous, ring[i]) + leftNormal(ring[i], next)) * d;
    }
    return out;
}

// An open list's line: finite, at least two distinct points, and no point where it turns
// straight back.
bool isAcceptableLine(const math::LineString2<float>& line) {
    for (const math::Vector2<float>& p : line)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    std::vector<math::Vector2<float>> distinct;
    for (const math::Vector2<float>& p : line)
        if (distinct.empty() || distinct.back() != p) distinct.push_back(p);
    if (distinct.size() < 2) return false;
    for (std::size_t i = 1; i + 1 < distinct.size(); ++i) {
        const math::Vector2<float> a = (distinct[i] - distinct[i - 1]).normalized();
        const math::Vector2<float> b = (distinct[i + 1] - distinct[i]).normalized();
        if (a.dot(b) <= -1.0f + 1e-6f) return false;
    }
    return true;
}

bool isAcceptableRing(const math::Ring2<float>& ring) {
    return std::fabs(ring.signedArea()) > 1e-6f && !math::isSelfIntersecting(ring, math::kLengthTolerance) &&
           math::hasNoDuplicatePoints(ring) && math::isValid(ring);
}

// The plan box of a ring; false when a coordinate is not finite (the box would then not
// bound the ring).
bool finiteBoxOf(const math::Ring2<float>& ring, math::AABB2<float>& box) {
    box = math::AABB2<float>::empty();
    for (const math::Vector2<float>& p : ring) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        box.extend(p);
    }
    return !ring.empty();
}

// Whether `inner` lies within `outer`: the cheap necessary condition before the exact
// test.
bool boxWithin(const math::AABB2<float>& inner, const math::AABB2<float>& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Whether the boxes share an area, not only an edge or a corner: rings whose boxes share
// none have no interior in common.
bool boxesOverlap(const math::AABB2<float>& a, const math::AABB2<float>& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool isTutorialProject() {
    EditorProjects* projects = EditorProjects::getInstance();
    return projects != nullptr && projects->isTutorialProject();
}

// A point holding the node of a list left with that one node is invalid. Found from the
// lists, whose node counts sit in the lists themselves: walking every point's nodes touches
// a few cache lines per point of the storey on every step of a drag.
void markLoneNodePoints(arch::Storey& storey) {
    std::vector<arch::Node*> single;
    for (arch::NodeList* list : storey.nodeLists()) {
        if (list == nullptr || list->nodeCount() > 1) continue;
        single.clear();
        list->appendNodes(single);
        for (arch::Node* node : single)
            if (arch::ControlPoint* point = node->controlPoint()) point->setValidity(arch::eInvalidUnknown);
    }
}

// The judging of the walls a move touched, one after the other, with the scratch lists it
// reuses from wall to wall.
class WallPass {
public:
    WallPass(arch::Storey& storey, bool tutorial) : mStorey(storey), mTutorial(tutorial) {}

    // The wall's length (in the tutorial), its ends against the plan, then the walls it
    // crosses or folds onto.
    void judge(arch::Wall& wall) {
        arch::ControlPoint* start = wall.controlPoint(0);
        arch::ControlPoint* end = wall.controlPoint(1);
        if (mTutorial && start != nullptr && end != nullptr) markLength(wall, *start, *end);
        for (arch::ControlPoint* point : {start, end})
            if (point != nullptr) markIfOffThePlan(*point);
        markConflicts(wall, start, end);
    }

private:
    static void markLength(arch::Wall& wall, arch::ControlPoint& start, arch::ControlPoint& end) {
        const math::Vector3<float> d = end.position() - start.position();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length < 4.0f) wall.setValidity(arch::eWallTooShort);
        if (length > 15.0f) wall.setValidity(arch::eWallTooLong);
    }

    static void markIfOffThePlan(arch::ControlPoint& point) {
        const math::Vector3<float>& p = point.position();
        if (p.x < -kPlanLimit || p.x > kPlanLimit || p.y < -kPlanLimit || p.y > kPlanLimit ||
            p.z > kPlanLimit || p.z < -math::kLengthTolerance)
            point.setValidity(arch::eInvalidUnknown);
    }

    // The other walls near the wall's footprint, overlapping it in height, that cross it
    // (not joined at an end) or fold onto it at a shared point without doubling it: both
    // walls and the rooms of both are invalid.
    void markConflicts(arch::Wall& wall, arch::ControlPoint* start, arch::ControlPoint* end) {
        // The wall's rooms are only needed when it turns out invalid: read then, once.
        bool roomsRead = false;
        mAligned.clear();
        wall.alignedNodes(mAligned);
        if (mAligned.empty()) return;
        const math::Ring2<float>& ring = mAligned.front()->virtualGeometryToNextNode();
        math::AABB2<float> box = math::AABB2<float>::empty();
        for (const math::Vector2<float>& p : ring) box.extend(p);
        mNear.clear();
        mStorey.queryNodes(box, mNear);
        mAtStart.clear();
        mAtEnd.clear();
        if (start != nullptr) mAtStart = start->walls();
        if (end != nullptr) mAtEnd = end->walls();
        const float bottom = wall.altitude();
        const float top = bottom + wall.height();
        for (arch::Node* node : mNear) {
            for (arch::Wall* other : piecesOf(node)) {
                if (other == &wall) continue;
                if (wall.validity() != arch::eValid && other->validity() != arch::eValid) continue;
                const float otherBottom = other->altitude();
                if (!heightsOverlap(bottom, top, otherBottom, otherBottom + other->height())) continue;
                const bool crossing =
                    !contains(mAtStart, other) && !contains(mAtEnd, other) && footprintsCross(wall, *other);
                arch::ControlPoint* o0 = other->controlPoint(0);
                arch::ControlPoint* o1 = other->controlPoint(1);
                const bool shares = o0 == start || o0 == end || o1 == start || o1 == end;
                const bool folded = shares && std::fabs(wall.signedAngleTo(other)) <= math::kAngleTolerance;
                const bool duplicate = (o0 == start && o1 == end) || (o0 == end && o1 == start);
                if (crossing || (folded && !duplicate)) {
                    invalidate(&wall);
                    invalidate(other);
                    if (!roomsRead) {
                        mWallRooms.clear();
                        wall.appendRooms(mWallRooms);
                        roomsRead = true;
                    }
                    for (arch::Room* room : mWallRooms) invalidate(room);
                    for (arch::Room* room : other->rooms()) invalidate(room);
                }
            }
        }
    }

    // The pieces along a node, looked up once per pass: the walls around a junction all
    // meet the same nodes, and a node's pieces are picked out of every piece at its point.
    // Marking validities rebuilds no piece, so they hold for the pass.
    const std::vector<arch::Wall*>& piecesOf(arch::Node* node) {
        const auto [entry, added] = mPiecesAlong.try_emplace(node);
        if (added) node->wallsToNextNode(entry->second, true);
        return entry->second;
    }

    arch::Storey& mStorey;
    const bool mTutorial;
    std::vector<arch::Room*> mWallRooms;
    std::vector<arch::Node*> mAligned;
    std::vector<arch::Node*> mNear;
    std::vector<arch::Wall*> mAtStart;
    std::vector<arch::Wall*> mAtEnd;
    std::unordered_map<arch::Node*, std::vector<arch::Wall*>> mPiecesAlong;
};

// A contour that crosses or runs over itself; in the tutorial, an area out of its sizes.
void markRoomShape(arch::Room& room, bool tutorial) {
    const math::Ring2<float>& unordered = room.contour()->unorderedPolygon();
    if (math::isSelfIntersecting(unordered, kEpsilon) || math::hasOverlappingEdges(unordered, kEpsilon))
        invalidate(&room);
    if (tutorial) {
        const float area = room.indoorAreaSize();
        if (area < 20.0f) room.setValidity(arch::eRoomTooSmall);
        if (area > 100.0f) room.setValidity(arch::eRoomTooBig);
    }
}

// A room's floor as the overlap tests read it: its polygon, the polygon grown by half a
// millimetre, and the boxes of both when every coordinate is finite. The boxes rule out most
// neighbours before the exact tests: the rooms around a moved one share its walls, so their
// boxes meet it but none holds the other.
struct Floor {
    explicit Floor(arch::NodeList& contour)
        : polygon(contour.polygon()), offset(offsetContour(polygon, 0.0005f)),
          boxed(finiteBoxOf(polygon, polygonBox) && finiteBoxOf(offset, offsetBox)) {}

    const math::Ring2<float>& polygon;
    const math::Ring2<float> offset;
    math::AABB2<float> polygonBox;
    math::AABB2<float> offsetBox;
    const bool boxed;
};

// Whether the other room's floor overlaps the floor, holds it or lies in it (unless the
// inner one is constrained to another list), or equals it: both rooms are then invalid.
void markIfFloorsOverlap(arch::Room& room, const Floor& floor, arch::Room& other) {
    const math::Ring2<float>& polygon = floor.polygon;
    const math::Ring2<float>& otherPolygon = other.contour()->polygon();
    math::AABB2<float> otherBox;
    const bool bothBoxed = floor.boxed && finiteBoxOf(otherPolygon, otherBox);
    bool related = false;
    if (bothBoxed && !boxWithin(otherBox, floor.polygonBox) && !boxWithin(floor.polygonBox, otherBox) &&
        !boxesOverlap(otherBox, floor.offsetBox))
        return;
    if ((!bothBoxed || boxWithin(otherBox, floor.polygonBox)) && math::contains(polygon, otherPolygon)) {
        related = true;
        if (other.contour()->constraint().nodeList == nullptr) {
            invalidate(&room);
            invalidate(&other);
        }
    } else if ((!bothBoxed || boxWithin(floor.polygonBox, otherBox)) &&
               math::contains(otherPolygon, polygon)) {
        related = true;
        if (room.contour()->constraint().nodeList == nullptr) {
            invalidate(&room);
            invalidate(&other);
        }
    } else if (math::interiorsIntersect(otherPolygon, floor.offset)) {
        related = true;
        invalidate(&room);
        invalidate(&other);
    }
    if (related && math::equals(otherPolygon, polygon)) {
        invalidate(&room);
        invalidate(&other);
    }
}

// The rooms near the room that overlap it in height, judged while one of the two is still
// valid. `lists` is scratch.
void markRoomOverlaps(arch::Storey& storey, arch::Room& room, std::vector<arch::NodeList*>& lists) {
    arch::NodeList* contour = room.contour();
    const Floor floor(*contour);
    math::AABB2<float> box = math::AABB2<float>::empty();
    for (const math::Vector2<float>& p : floor.polygon) box.extend(p);
    lists.clear();
    storey.queryNodeLists(box, lists);
    const float bottom = contour->altitude();
    const float top = bottom + room.height();
    for (arch::NodeList* list : lists) {
        arch::Room* other = list->room();
        if (other == nullptr || other == &room || other->contour() == nullptr) continue;
        if (room.validity() != arch::eValid && other->validity() != arch::eValid) continue;
        const float otherBottom = other->contour()->altitude();
        if (!heightsOverlap(bottom, top, otherBottom, otherBottom + other->height())) continue;
        markIfFloorsOverlap(room, floor, *other);
    }
}

// A moved list whose shape is not acceptable: its room and its walls are invalid.
void markUnacceptableLists(const std::vector<arch::NodeList*>& movedLists) {
    std::vector<arch::Wall*> along;
    for (arch::NodeList* list : movedLists) {
        if (list == nullptr) continue;
        const bool acceptable =
            list->isClosed() ? isAcceptableRing(list->polygon()) : isAcceptableLine(list->lineString());
        if (acceptable) continue;
        invalidate(list->room());
        along.clear();
        list->appendWalls(along, false);
        for (arch::Wall* wall : along) invalidate(wall);
    }
}

} // namespace

// ---- Validity ----

void MergeSolver::updateValidity() {
    arch::Storey* storey = currentStorey();
    if (storey != nullptr) {
        storey->walls();
        std::vector<arch::NodeList*> moved;
        for (const arch::Id& id : mMovedNodeListIds) {
            arch::NodeList* list = storey->findNodeList(id);
            if (list == nullptr) continue;
            moved.push_back(list);
            list->appendWalls(mWallsToCheck, false);
            if (arch::Room* room = list->room()) mRoomsToCheck.push_back(room);
        }
        const std::vector<arch::Wall*> walls = mWallsToCheck;
        std::vector<arch::Wall*> connected;
        for (arch::Wall* wall : walls) {
            wall->appendRooms(mRoomsToCheck);
            for (int end = 0; end < 2; ++end) {
                wall->connectedWalls(end, connected);
                for (arch::Wall* other : connected) appendOnce(mWallsToCheck, other);
            }
        }
        utilities::Profiler::begin("MergeSolver::updateValidity");
        computeValidity(mWallsToCheck, mRoomsToCheck, moved);
        utilities::Profiler::end("MergeSolver::updateValidity");
    }
    arch::Architecture* building = currentArchitecture();
    if (building != nullptr && mFrameGroup != nullptr) building->setCommandGroup(mFrameGroup->parent());
    mWallsToCheck.clear();
    mRoomsToCheck.clear();
}

void MergeSolver::closeFrame() {
    // The pieces are rebuilt as updateValidity rebuilds them first, so that the storey's
    // elements are registered in the same order whether the frame was judged or not.
    if (arch::Storey* storey = currentStorey()) storey->walls();
    arch::Architecture* building = currentArchitecture();
    if (building != nullptr && mFrameGroup != nullptr) building->setCommandGroup(mFrameGroup->parent());
    mWallsToCheck.clear();
    mRoomsToCheck.clear();
}

void MergeSolver::computeValidity(const std::vector<arch::Wall*>& walls,
                                  const std::vector<arch::Room*>& rooms,
                                  const std::vector<arch::NodeList*>& movedLists) {
    arch::Storey* storey = currentStorey();
    if (storey == nullptr) return;
    resetValidity();
    markLoneNodePoints(*storey);
    const bool tutorial = isTutorialProject();
    WallPass wallPass(*storey, tutorial);
    for (arch::Wall* wall : walls)
        if (wall != nullptr) wallPass.judge(*wall);
    std::vector<arch::NodeList*> lists;
    for (arch::Room* room : rooms) {
        if (room == nullptr || room->contour() == nullptr) continue;
        markRoomShape(*room, tutorial);
        markRoomOverlaps(*storey, *room, lists);
    }
    markUnacceptableLists(movedLists);
}

} // namespace core
