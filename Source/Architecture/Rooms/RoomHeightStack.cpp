// What rests on a room's top slab (free wall paths standing on it, rooms drawn on the
// floor above) and the height and altitude changes that carry it along, so that raising
// or lowering a room keeps the storeys drawn on it standing on it. Every change goes
// through undoable setters into the open command group: one undo restores the stack.
//
// A room's stack is found afresh before anything moves; a stack whose rooms have no
// height at all could lead back to a room already being searched or moved, and such a
// room is passed over instead of entered again.

#include <algorithm>
#include <cfloat>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/Ring2.h"

namespace arch {

namespace {

template <typename T> bool holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether one of the path's segments meets the ring.
bool pathMeets(NodeList* path, const math::Ring2<float>& ring) {
    std::vector<Node*> nodes;
    path->appendNodes(nodes);
    for (Node* node : nodes) {
        Node* next = node->nextNode();
        if (next == nullptr) continue;
        if (math::ringIntersectsSegment(ring, node->position(), next->position(), FLT_EPSILON)) return true;
    }
    return false;
}

} // namespace

void Room::appendNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin) {
    Storey* home = storey();
    if (contour_ == nullptr || home == nullptr) return;
    const math::Ring2<float> ring = contour_->polygon();
    const float top = contour_->altitude() + height() + topSlabThickness();

    math::AABB2<float> box;
    for (const math::Vector2<float>& point : ring) box.extend(point);
    std::vector<NodeList*> lists;
    home->queryNodeLists(box, lists);
    out.reserve(out.size() + lists.size());

    for (NodeList* list : lists) {
        if (list == contour_) continue;
        const float c = list->altitude();
        if (!(top - kLengthTolerance < c && c < top + margin + kLengthTolerance)) continue;
        const bool rests =
            list->room() == nullptr ? pathMeets(list, ring) : math::interiorsIntersect(list->polygon(), ring);
        if (rests) out.push_back(list);
    }
}

void Room::appendAllNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin) {
    std::vector<Room*> walking{this};
    appendAllNodeListsOnTopSlab(out, margin, walking);
}

void Room::appendAllNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin,
                                       std::vector<Room*>& walking) {
    std::vector<NodeList*> local;
    appendNodeListsOnTopSlab(local, margin);
    for (NodeList* list : local) {
        Room* above = list->room();
        if (above == nullptr || holds(walking, above)) continue;
        walking.push_back(above);
        above->appendAllNodeListsOnTopSlab(out, margin, walking);
        walking.pop_back();
    }
    out.insert(out.begin(), local.begin(), local.end());
}

void Room::directNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin) {
    std::vector<NodeList*> local;
    appendNodeListsOnTopSlab(local, margin);
    out = local;
    // A list that a room resting here carries too moves with that room, not on its own.
    for (NodeList* list : local) {
        Room* above = list->room();
        if (above == nullptr || above == this) continue;
        std::vector<NodeList*> carried;
        std::vector<Room*> walking{this, above};
        above->appendAllNodeListsOnTopSlab(carried, margin, walking);
        for (NodeList* other : carried) {
            auto it = std::find(out.begin(), out.end(), other);
            if (it != out.end()) out.erase(it);
        }
    }
}

void Room::setHeightMovingStack(float newHeight) {
    if (contour_ == nullptr) return;
    const float a = contour_->altitude();
    const float t = topSlabThickness();
    const float h = height();
    const float margin = std::max(0.0f, newHeight - h);
    const float drop = std::max(0.0f, h - newHeight);

    std::vector<NodeList*> direct;
    directNodeListsOnTopSlab(direct, margin);
    moveStack(direct, {contour_}, drop, a + newHeight + t);
    setHeight(newHeight);
}

void Room::setAltitudeMovingStack(float newAltitude, const std::vector<NodeList*>& excluded) {
    if (contour_ == nullptr) return;
    const float h = height();
    const float t = topSlabThickness();
    const float a = contour_->altitude();
    const float margin = std::max(0.0f, newAltitude - a);
    const float drop = std::max(0.0f, a - newAltitude);

    std::vector<NodeList*> direct;
    directNodeListsOnTopSlab(direct, margin);
    std::vector<NodeList*> moving = excluded;
    moving.push_back(contour_);
    moveStack(direct, moving, drop, newAltitude + h + t);
    contour_->setAltitude(newAltitude);
}

void Room::moveStack(const std::vector<NodeList*>& direct, const std::vector<NodeList*>& excluded, float drop,
                     float newTop) {
    for (NodeList* list : direct) {
        Room* above = list->room();
        // A room already on the move further down is not moved again from up here.
        if (above != nullptr && holds(excluded, above->contour())) continue;
        const float target = std::max(list->supportAltitude(excluded, drop), newTop);
        if (above == nullptr)
            list->setAltitude(target);
        else
            above->setAltitudeMovingStack(target, excluded);
    }
}

} // namespace arch
