// The import of projects converted from the previous generation of the application and
// of scan projects. Their storeys are ordinary messages but their geometry is raw:
// duplicated nodes, control points left without nodes, free walls and room contours
// never merged with their neighbours, openings without wall surfaces and, for scans, no
// rooms. The passes below bring such a model to the state an edited project would have,
// each re-reading the storey's lists, since earlier passes change them. The merges and
// the room creation belong to the plan editor (PlanEditor); each of its calls runs in a
// command group of its own that leaves no history.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/PlanEditor.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// Nodes this close on both axes are one point drawn twice.
constexpr float kDuplicateNodeDistance = 0.01f;

int traceId(const Element* element) {
    return static_cast<int>(element->id().value());
}

bool isDuplicateOf(Node* earlier, Node* later) {
    const math::Vector2<float>& a = earlier->position();
    const math::Vector2<float>& b = later->position();
    return a.x - kDuplicateNodeDistance <= b.x && b.x <= a.x + kDuplicateNodeDistance &&
           a.y - kDuplicateNodeDistance <= b.y && b.y <= a.y + kDuplicateNodeDistance;
}

} // namespace

void Storey::loadV2OrVMRAScanProject() {
    removeDuplicateNodes();
    removeControlPointsWithoutNodes();
    mergeFreeWalls();
    mergeRoomContours();
    fastenOpeningsToWalls();
    if (architecture_->vmrascanProject()) createScanRooms();
}

void Storey::removeDuplicateNodes() {
    // Sweeps until one removes nothing. Within a sweep a list loses at most one node; once
    // a node is gone, the rest of the sweep only looks at the lists' first nodes.
    bool removedInSweep = true;
    while (removedInSweep) {
        removedInSweep = false;
        const std::vector<NodeList*> lists = nodeLists();
        for (NodeList* list : lists) {
            std::vector<Node*> path;
            list->appendNodes(path);
            const std::size_t examined = removedInSweep ? std::min<std::size_t>(1, path.size()) : path.size();
            for (std::size_t i = 0; i < examined; ++i) {
                auto later = std::find_if(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, path.end(),
                                          [&path, i](Node* node) { return isDuplicateOf(path[i], node); });
                if (later == path.end()) continue;
                const math::Vector2<float>& at = path[i]->position();
                char position[96];
                std::snprintf(position, sizeof position, "Point[{%.9f,%.9f}]", static_cast<double>(at.x),
                              static_cast<double>(at.y));
                // Kept as written: tests and logs rely on it.
                VMR_LOG_INFO(
                    "Error import v2 : different nodes ( %d and %d ) from same nodelist ( %d ) at same "
                    "position ( %s )",
                    traceId(path[i]), traceId(*later), traceId(list), position);
                destroyNodeWithoutCommand(*later);
                removedInSweep = true;
                break;
            }
        }
    }
}

void Storey::removeControlPointsWithoutNodes() {
    for (;;) {
        const std::map<Id, ControlPoint*> points = controlPoints();
        auto bare =
            std::find_if(points.begin(), points.end(), [](const std::pair<const Id, ControlPoint*>& entry) {
                return entry.second->nodeCount() == 0;
            });
        if (bare == points.end()) return;
        ControlPoint* point = bare->second;
        // Kept as written: tests and logs rely on it.
        VMR_LOG_INFO("Error import v2 : control point ( %d ) without a node", traceId(point));
        std::vector<Room*> rooms;
        const std::vector<Wall*> pieces = point->walls();
        for (Wall* wall : pieces)
            for (Room* room : wall->rooms())
                if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
        for (Room* room : rooms) destroyRoomWithoutCommand(room);
        destroyControlPointWithoutCommand(point);
    }
}

void Storey::mergeFreeWalls() {
    PlanEditor* editor = ModelServices::planEditor();
    if (editor == nullptr) return;
    // The first aligned node of every free wall, remembered by id: the merges below may
    // delete the nodes of later walls.
    std::vector<Id> starts;
    {
        const std::vector<Wall*> pieces = walls();
        for (Wall* wall : pieces) {
            if (!wall->isFreeWall()) continue;
            std::vector<Node*> aligned;
            wall->alignedNodes(aligned);
            if (!aligned.empty()) starts.push_back(aligned.front()->id());
        }
    }
    for (Id start : starts) {
        // The walls merged from this node so far; a merge may change the node's walls, so
        // they are read again after each one. Only compared, never dereferenced.
        std::vector<const Wall*> processed;
        for (;;) {
            walls();
            Node* node = findNode(start);
            if (node == nullptr) break;
            std::vector<Wall*> between;
            node->wallsToNextNode(between, false);
            auto next = std::find_if(between.begin(), between.end(), [&processed](const Wall* wall) {
                return std::find(processed.begin(), processed.end(), wall) == processed.end();
            });
            if (next == between.end()) break;
            Wall* wall = *next;
            std::vector<Id> pointIds;
            for (int end : {0, 1})
                if (ControlPoint* point = wall->controlPoint(end)) pointIds.push_back(point->id());
            std::vector<NodeList*> lists;
            wall->appendNodeLists(lists);
            std::vector<Id> listIds;
            for (NodeList* list : lists) listIds.push_back(list->id());
            processed.push_back(wall);
            runWithoutHistory("Storey::loadV2OrVMRAScanProject mergeSolve freewalls",
                              [&] { editor->mergeAfterMove(false, pointIds, listIds, false); });
        }
    }
}

void Storey::mergeRoomContours() {
    PlanEditor* editor = ModelServices::planEditor();
    if (editor == nullptr) return;
    std::vector<Id> roomIds;
    for (Room* room : rooms()) roomIds.push_back(room->id());
    for (Id id : roomIds) {
        Room* room = findRoom(id);
        if (room == nullptr || room->contour() == nullptr) continue;
        std::vector<ControlPoint*> points;
        room->appendControlPoints(points);
        std::vector<Id> pointIds;
        // A contour node that no control point holds has none to merge.
        for (ControlPoint* point : points)
            if (point != nullptr) pointIds.push_back(point->id());
        const std::vector<Id> listIds{room->contour()->id()};
        runWithoutHistory("Storey::loadV2OrVMRAScanProject mergeSolve rooms",
                          [&] { editor->mergeAfterMove(false, pointIds, listIds, false); });
    }
}

void Storey::fastenOpeningsToWalls() {
    // By index: the list is read again at each step.
    for (std::size_t i = 0; i < objects().size(); ++i) {
        Object* object = objects()[i];
        if (object->constraintType() != eObjectConstraintTypeInWall) continue;
        runWithoutHistory("Storey::loadV2OrVMRAScanProject detectAndAssignConstraints", [object] {
            // The surfaces the opening rests on where it stands; where the snap would move
            // it is not used.
            const math::Transform3<float> here = object->transform();
            Object::SnapOptions options;
            options.distance = 1.0f;
            options.overlap = true;
            options.anchorToBottom = true;
            std::vector<ConstraintSurface> surfaces;
            std::vector<ObjectConstraint2> found;
            object->snap(here, here, ConstraintSurface(), {}, options, surfaces, found);
            // The opening stands on the axis of its first surface.
            if (!found.empty()) found.front().transform.position.y = 0.0f;
            object->setConstraints2(found);
        });
    }
}

void Storey::createScanRooms() {
    PlanEditor* editor = ModelServices::planEditor();
    if (editor == nullptr) return;
    std::vector<Id> listIds;
    for (NodeList* list : nodeLists()) listIds.push_back(list->id());
    for (Id id : listIds) {
        NodeList* list = findNodeList(id);
        if (list == nullptr) continue;
        std::vector<Node*> path;
        list->appendNodes(path);
        std::vector<Id> pointIds;
        for (Node* node : path)
            if (ControlPoint* point = node->controlPoint()) pointIds.push_back(point->id());
        runWithoutHistory("Storey::loadV2OrVMRAScanProject create rooms",
                          [&] { editor->autoCreateRooms(pointIds, true, "", "", false, true); });
    }
}

} // namespace arch
