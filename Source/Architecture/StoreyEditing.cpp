// The storey's undoable removal of nodes, control points, node lists and rooms, and the
// creation of rooms: each prepares the element through undoable commands, then pushes
// one create or destroy command.

#include <algorithm>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/CreateRoomCommand.h"
#include "Architecture/Commands/DestroyControlPointCommand.h"
#include "Architecture/Commands/DestroyNodeCommand.h"
#include "Architecture/Commands/DestroyNodeListCommand.h"
#include "Architecture/Commands/DestroyRoomCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

bool contains(const std::vector<Node*>& nodes, const Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// Erases the first occurrence of each of `gone` from `nodes`.
void eraseFirstOccurrences(std::vector<Node*>& nodes, const std::vector<Node*>& gone) {
    for (Node* node : gone) {
        auto it = std::find(nodes.begin(), nodes.end(), node);
        if (it != nodes.end()) nodes.erase(it);
    }
}

} // namespace

// ---- Nodes and control points ----

void Storey::destroyNode(Node* node) {
    if (NodeList* list = node->nodeList()) list->removeNode(node);
    if (ControlPoint* point = node->controlPoint()) point->unregisterNode(node);
    // Only a side that holds a terrain flag or a material is cleared: a command setting
    // the value the side already has would change nothing when done or undone, and the
    // nodes removed in passing (straight junctions) mostly hold neither.
    for (ENodeAnchor anchor : {eNodeAnchorPrevious, eNodeAnchorNext}) {
        for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
            NodeAnchorSide* dressed = node->anchorSide(anchor, side);
            if (dressed->forTerrain()) dressed->setForTerrain(false);
            if (!dressed->material().empty()) dressed->setMaterial(std::string());
        }
    }
    architecture_->pushCommand(std::make_unique<DestroyNodeCommand>(node, this));
}

void Storey::destroyControlPoint(ControlPoint* point) {
    // Each unregistration runs at once, so the loop ends; a point whose node would not
    // leave (no command group to run it) is not looped on forever.
    for (std::size_t left = point->nodeCount(); left > 0 && point->nodeCount() > 0; --left)
        point->unregisterNode(point->node(0));
    architecture_->pushCommand(std::make_unique<DestroyControlPointCommand>(point, this));
}

// ---- Node lists ----

void Storey::destroyNodeList(NodeList* list, std::vector<Node*> keep) {
    destroyNodeListKeeping(list, keep);
}

void Storey::destroyNodeListKeeping(NodeList* list, std::vector<Node*>& keep) {
    // The lists standing inside or on this one go first, each with its own inner lists
    // before it, so that none is left constrained to a list that is gone.
    const std::vector<NodeList*> constrained = list->constrainedNodeLists();
    for (NodeList* inner : constrained) destroyNodeListKeeping(inner, keep);
    if (Room* room = list->contourRoom()) destroyRoom(room);
    if (list->isClosed() && list->firstNode() != nullptr) list->openAfter(list->firstNode());
    list->setAltitude(0.0f);
    std::vector<Node*> nodes;
    list->appendNodes(nodes);
    // The caller's nodes come first in `keep`; a straight point removed on the way appends
    // the nodes it destroyed after them. Those may be further nodes of this list (a path
    // passing twice through one point), already deleted: they are skipped unread.
    const std::size_t kept = keep.size();
    for (Node* node : nodes) {
        if (std::find(keep.begin() + static_cast<std::ptrdiff_t>(kept), keep.end(), node) != keep.end())
            continue;
        if (contains(keep, node)) {
            // A kept node that is still in the list leaves it undoably, so that undo
            // puts it back; the list's deletion would otherwise unlink it for good.
            if (node->nodeList() == list) list->removeNode(node);
            continue;
        }
        ControlPoint* point = node->controlPoint();
        destroyNode(node);
        if (point != nullptr) point->removeIfStraight(&keep);
    }
    architecture_->pushCommand(std::make_unique<DestroyNodeListCommand>(list, this));
}

void Storey::destroyNodes(std::vector<Node*> nodes) {
    while (!nodes.empty()) {
        Node* node = nodes.back();
        nodes.pop_back();
        NodeList* list = node->nodeList();
        if (list == nullptr) continue;
        std::vector<Node*> destroyed;
        if (list->isClosed()) {
            list->openAfter(node);
        } else if (node == list->lastNode()) {
            // No segment starts at the last node of an open list: nothing to remove.
            continue;
        } else if (node == list->firstNode()) {
            ControlPoint* point = node->controlPoint();
            list->removeNode(node);
            destroyNode(node);
            destroyed.push_back(node);
            if (point != nullptr) point->removeIfStraight(&destroyed);
        } else if (node->nextNode() == list->lastNode()) {
            Node* last = list->lastNode();
            ControlPoint* point = last->controlPoint();
            list->removeNode(last);
            destroyNode(last);
            destroyed.push_back(last);
            if (point != nullptr) point->removeIfStraight(&destroyed);
        } else {
            list->splitAfter(node);
        }
        if (list->nodeCount() < 2) {
            // The nodes the list still holds die with it; none of them may be visited again.
            std::vector<Node*> remaining;
            list->appendNodes(remaining);
            // The straight points this removes may take nodes of the input with them:
            // they are added to `destroyed` too.
            destroyNodeListKeeping(list, destroyed);
            destroyed.insert(destroyed.end(), remaining.begin(), remaining.end());
        }
        eraseFirstOccurrences(nodes, destroyed);
    }
}

// ---- Rooms ----

Room* Storey::createRoom(RoomSnapshot snapshot) {
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreateRoomCommand>(snapshot, this));
    return findRoom(snapshot.element.id);
}

Room* Storey::createRoomWithoutCommand(const RoomSnapshot& snapshot) {
    NodeList* contour = findNodeList(snapshot.contourId);
    if (contour == nullptr) {
        VMR_LOG_ERROR("createRoomWithoutCommand: no node list %d for the contour of room %d",
                      static_cast<int>(snapshot.contourId.value()),
                      static_cast<int>(snapshot.element.id.value()));
        return nullptr;
    }
    rememberIdIfNew(snapshot.element.id);
    auto* room = new Room(contour, this, snapshot.element.id);
    for (Id listId : snapshot.nodeListIds)
        if (NodeList* list = findNodeList(listId)) room->attachNodeList(list);
    room->setNameWithoutCommand(snapshot.name);
    registerElement(room);
    rooms_.append(room);
    notifyListeners([room](StoreyListener* listener) { listener->roomCreated(room); });
    return room;
}

void Storey::destroyRoom(Room* room) {
    const std::vector<Object*> attached = room->objects();
    for (Object* object : attached) rememberDetachedObject(object, object->constraintWithout(room));
    room->resetMetaData();
    architecture_->pushCommand(std::make_unique<DestroyRoomCommand>(room, this));
}

} // namespace arch
