// What ties a derived wall piece to the paths, rooms and node lists along it: its
// aligned nodes (the starts of the path segments that run along the piece at a height
// that meets it), the rooms of their lists, the room on each face, the room the piece
// stands inside, and whether it is a free wall.

#include <algorithm>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"

namespace arch {

namespace {

float listAltitude(Node* node) {
    NodeList* list = node->nodeList();
    return list != nullptr ? list->altitude() : 0.0f;
}

template <typename T> bool holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The nodes at end `end` whose path segment towards `neighbour(node)` reaches the other
// control point and whose band, from the list's altitude to `segmentTop(node, bottom)`,
// overlaps the piece's.
template <typename Neighbour, typename SegmentTop>
void collectAlignedNodes(Wall& wall, int end, std::vector<Node*>& out, Neighbour neighbour,
                         SegmentTop segmentTop) {
    ControlPoint* here = wall.controlPoint(end);
    ControlPoint* other = wall.controlPoint(1 - end);
    const float bottom = wall.altitude();
    const float top = bottom + wall.height();
    if (here == nullptr || other == nullptr) return;
    const std::vector<Node*>& nodes = here->nodes();
    out.reserve(out.size() + nodes.size());
    for (Node* node : nodes) {
        Node* towards = neighbour(node);
        if (towards == nullptr || towards->controlPoint() != other) continue;
        const float b = listAltitude(node);
        if (std::min(segmentTop(node, b), top) - std::max(bottom, b) > 0.0f) out.push_back(node);
    }
}

} // namespace

// ---- Aligned nodes ----

void Wall::alignedNodesAtEnd(int end, std::vector<Node*>& out) {
    collectAlignedNodes(
        *this, end, out, [](Node* node) { return node->nextNode(); },
        [](Node* node, float) { return node->topAltitudeWithSlabAndGableToNextNode(); });
}

void Wall::alignedNodes(std::vector<Node*>& out) {
    alignedNodesAtEnd(0, out);
    alignedNodesAtEnd(1, out);
}

void Wall::previousAlignedNodesAtEnd(int end, std::vector<Node*>& out) {
    collectAlignedNodes(
        *this, end, out, [](Node* node) { return node->previousNode(); },
        [](Node* node, float bottom) {
            return bottom + node->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideLeft)->height();
        });
}

void Wall::appendNodeLists(std::vector<NodeList*>& out) {
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    for (Node* node : *aligned) {
        NodeList* list = node->nodeList();
        if (list != nullptr && !holds(out, list)) out.push_back(list);
    }
}

bool Wall::liesOnNodeList(NodeList* list) {
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    return std::any_of(aligned->begin(), aligned->end(),
                       [list](Node* node) { return node->nodeList() == list; });
}

bool Wall::liesOnOrInsideNodeList(NodeList* list) {
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    for (Node* node : *aligned) {
        NodeList* own = node->nodeList();
        if (own == list) return true;
        if (own != nullptr && own->constraint().nodeList == list) return true;
    }
    return false;
}

// ---- Rooms ----

std::vector<Room*> Wall::roomsBinding() {
    ++bindingRunCount();
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    std::vector<Room*> found;
    for (Node* node : *aligned) {
        NodeList* list = node->nodeList();
        Room* room = list != nullptr ? list->room() : nullptr;
        if (room != nullptr && !holds(found, room)) found.push_back(room);
    }
    return found;
}

void Wall::appendRooms(std::vector<Room*>& out) {
    const std::vector<Room*>& found = rooms();
    out.insert(out.end(), found.begin(), found.end());
}

Wall::RoomByWallSide Wall::roomByWallSideWithoutContainingBinding() {
    ++bindingRunCount();
    RoomByWallSide result;
    ControlPoint* end = controlPoint(1);
    // The paths dressing a face at the start, best first: the first whose list has its
    // interior on that face and a room gives the room of that face.
    for (EWallSide side : {eWallSideRight, eWallSideLeft}) {
        Room*& filled = side == eWallSideLeft ? result.left : result.right;
        for (const NodeAnchorSideResult& entry : nodeAnchorSides(false, side)) {
            Node* node = entry.nodeAnchorSide->anchor()->node();
            NodeList* list = node->nodeList();
            if (list == nullptr) continue;
            Node* next = node->nextNode();
            const bool sameDirection = next != nullptr && next->controlPoint() == end;
            const bool counterClockwise = list->unorderedPolygon().signedArea() > kLengthTolerance;
            const bool interiorOnLeft = sameDirection == counterClockwise;
            if (interiorOnLeft != (side == eWallSideLeft)) continue;
            if (Room* room = list->room()) {
                filled = room;
                break;
            }
        }
    }
    return result;
}

Wall::RoomByWallSide Wall::roomByWallSideBinding() {
    ++bindingRunCount();
    RoomByWallSide result = roomByWallSideWithoutContaining_.get();
    // A face that bounds no room looks into the room the piece stands inside, when that
    // room shows its ceiling and the piece is not one of its own walls.
    for (Room** side : {&result.left, &result.right}) {
        if (*side != nullptr) continue;
        Room* container = containingRoom();
        if (container != nullptr && !boundsRoom(container) && container->isCeilingVisible())
            *side = container;
    }
    return result;
}

Room* Wall::roomOnSide(EWallSide side) {
    const RoomByWallSide& rooms = roomByWallSide_.get();
    return side == eWallSideLeft ? rooms.left : rooms.right;
}

Room* Wall::roomOnSideWithoutContaining(EWallSide side) {
    const RoomByWallSide& rooms = roomByWallSideWithoutContaining_.get();
    return side == eWallSideLeft ? rooms.left : rooms.right;
}

Room* Wall::containingRoom() {
    WallScratch<NodeList*> lists;
    appendNodeLists(*lists);
    if (lists->empty()) return nullptr;
    NodeList* support = lists->front()->constraint().nodeList;
    return support != nullptr ? support->room() : nullptr;
}

bool Wall::boundsRoom(Room* room) {
    if (room == nullptr) return false;
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    return std::any_of(aligned->begin(), aligned->end(), [room](Node* node) {
        NodeList* list = node->nodeList();
        return list != nullptr && list->room() == room;
    });
}

bool Wall::isFreeWall() {
    if (type() == eWallTypeSlab) return false;
    WallScratch<NodeList*> lists;
    appendNodeLists(*lists);
    return std::none_of(lists->begin(), lists->end(), [](NodeList* list) { return list->room() != nullptr; });
}

// ---- Faces and rooms ----

EWallSide Wall::sideFacingRoom(Room* room) {
    const math::Ring2<float>& ring = geometry().outer;
    // The middle of the left face, from point 4 (end) to point 5 (start).
    const bool leftInside =
        room != nullptr && ring.size() >= 6 && room->containsPoint((ring[4] + ring[5]) * 0.5f);
    return leftInside ? eWallSideLeft : eWallSideRight;
}

EWallSide Wall::sideAwayFromRoom(Room* room) {
    return oppositeWallSide(sideFacingRoom(room));
}

Room* Wall::roomWithAwaySide(EWallSide side) {
    const std::vector<Room*> found = rooms();
    for (Room* room : found)
        if (sideAwayFromRoom(room) == side) return room;
    return nullptr;
}

bool Wall::sideFacesAwayFromRoom(EWallSide side) {
    if (rooms().empty()) return containingRoom() == nullptr;
    return roomWithAwaySide(side) != nullptr;
}

} // namespace arch
