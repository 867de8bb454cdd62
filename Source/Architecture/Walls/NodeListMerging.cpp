// What a node list does around a drag of the plan editor: before a node moves, the
// objects of a segment about to collapse find another wall; after the move, nodes that
// ended on one control point are merged and a list left with fewer than two nodes is
// dissolved; and the lists being dragged meet the walls of the others, as snap
// candidates or as new junction nodes. Every change is an undoable command of the
// building's current group.

#include <algorithm>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

namespace {

// A segment shorter than this after a move holds no object.
constexpr float kCollapsedSegment = 0.01f;

bool contains(const std::vector<NodeList*>& lists, NodeList* list) {
    return std::find(lists.begin(), lists.end(), list) != lists.end();
}

bool sitsInWall(Object* object) {
    const int type = object->constraintType();
    return type == eObjectConstraintTypeInWall || type == eObjectConstraintTypeInWallOrTopSlab;
}

std::int32_t otherSide(std::int32_t side) {
    return side == eNodeAnchorSideLeft ? eNodeAnchorSideRight : eNodeAnchorSideLeft;
}

// The top of the walls along the segment that starts at `start`, as the span of a
// search from `bottom` measures it.
float spanAbove(NodeList* list, Node* start, float bottom) {
    return list->altitude() + start->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->height() - bottom;
}

// A ring of two nodes F → L → F becomes the one segment F → L. The objects hung on the
// closing segment L → F stand on the same wall seen from its other end: their offset
// from the middle changes sign and the side of the path they face swaps.
void openTwoNodeRing(NodeList* list, const std::vector<Object*>& hung) {
    Node* first = list->firstNode();
    Node* closing = first->previousNode();
    if (closing == nullptr) return;
    for (Object* object : hung) {
        ObjectConstraint turned = object->constraint();
        if (turned.prevNode == closing) {
            turned.prevNode = first;
            turned.positionFromCenter.x = -turned.positionFromCenter.x;
            turned.nodeAnchorSide = otherSide(turned.nodeAnchorSide);
        } else if (turned.secondaryPrevNode == closing) {
            turned.secondaryPrevNode = first;
            turned.secondaryNodeAnchorSide = otherSide(turned.secondaryNodeAnchorSide);
        }
        object->setConstraint(turned);
    }
    list->openAfter(closing);
}

// Merges `a` into `p`, the node before it on the same control point: the segment from
// p takes a's place, and what hung on a or rested on its faces follows p, which stands
// at the same place.
void mergeIntoPrevious(NodeList* list, Storey* home, Node* p, Node* a) {
    for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
        p->anchorSide(eNodeAnchorNext, side)->copyFrom(*a->anchorSide(eNodeAnchorPrevious, side));
    const std::vector<Object*> hung = list->objects();
    for (Object* object : hung) {
        ObjectConstraint moved = object->constraint();
        if (moved.prevNode != a && moved.secondaryPrevNode != a) continue;
        // Both, so that no attachment is left naming the node about to go.
        if (moved.prevNode == a) moved.prevNode = p;
        if (moved.secondaryPrevNode == a) moved.secondaryPrevNode = p;
        object->setConstraint(moved);
    }
    const std::vector<Object*> resting = a->objects();
    for (Object* object : resting) {
        std::vector<ObjectConstraint2> entries = object->constraints2();
        for (ObjectConstraint2& entry : entries)
            if (entry.element == a) entry.element = p;
        object->setConstraints2(entries);
    }
    home->destroyNode(a);
    if (list->nodeCount() == 2 && list->isClosed()) openTwoNodeRing(list, hung);
}

void mergeNodesOnOneControlPoint(NodeList* list, Storey* home) {
    Node* p = list->firstNode();
    if (p == nullptr) return;
    Node* a = p->nextNode();
    if (a == nullptr || a == p) return;
    // Each step merges a node or advances, so twice the count bounds a sound chain; the
    // bound stops a chain corrupted in a file.
    for (std::uint64_t steps = 2 * list->nodeCount() + 2; p != a && steps > 0; --steps) {
        ControlPoint* point = p->controlPoint();
        if (point != nullptr && point == a->controlPoint()) {
            mergeIntoPrevious(list, home, p, a);
            a = p->nextNode();
        } else {
            p = p->nextNode();
            if (p == nullptr || p == list->firstNode()) return;
            a = p->nextNode();
        }
        if (a == nullptr) return;
    }
}

} // namespace

void NodeList::nodePositionAboutToBeChanged(Node* node, const math::Vector2<float>& position) {
    Storey* home = storey();
    if (home == nullptr) return;
    const std::vector<Object*> hung = objects();
    for (Object* object : hung) {
        Node* start = object->constraint().prevNode;
        if (start == nullptr) continue;
        // The other end of the segment the object hangs on, when the node ends it.
        math::Vector2<float> other;
        if (start == node) {
            Node* next = node->nextNode();
            if (next == nullptr) continue;
            other = next->position();
        } else if (start->nextNode() == node) {
            other = start->position();
        } else {
            continue;
        }
        if ((position - other).length() >= kCollapsedSegment) continue;
        if (sitsInWall(object)) {
            home->destroyObject(object);
            continue;
        }
        // Where the object stood last, not re-derived mid-move.
        object->setConstraint(object->detectBestWallObjectConstraint(object->cachedTransform(), false, {}));
    }
}

bool NodeList::simplify(std::vector<ControlPoint*>& controlPoints) {
    Storey* home = storey();
    if (home == nullptr) return false;
    mergeNodesOnOneControlPoint(this, home);
    if (nodeCount() >= 2) return false;

    const std::vector<Object*> hung = objects();
    for (Object* object : hung) {
        const ObjectConstraint& attachment = object->constraint();
        if (attachment.nodeList == this || attachment.secondaryNodeList == this)
            object->setConstraint(object->detectBestWallObjectConstraint(object->transform(), false, {}));
    }
    if (nodeCount() == 1) {
        Node* last = firstNode();
        const std::vector<Object*> resting = last->objects();
        for (Object* object : resting) object->releaseAndResnap(last);
        if (ControlPoint* point = last->controlPoint()) {
            controlPoints.push_back(point);
            if (point->nodeCount() == 1) home->destroyControlPoint(point);
        }
        home->destroyNode(last);
    }
    // Deletes this list.
    home->destroyNodeList(this);
    return true;
}

void NodeList::attachCrossings(const std::vector<NodeList*>& moving, std::vector<Node*>& created) {
    Storey* home = storey();
    if (home == nullptr) return;
    std::vector<Node*> own;
    appendNodes(own);
    for (Node* node : own) node->attachToCrossingNodeLists(moving, created);

    // The control points of other lists standing on this list's segments. A node found
    // is inserted after the segment's start, so the walk goes on from it to reach the
    // points further along; the count is read afresh as it grows.
    const float bottom = bottomAltitude();
    std::vector<ControlPoint*> found;
    std::vector<Node*> standing;
    Node* first = firstNode();
    Node* n = first;
    for (std::uint64_t visited = 0; n != nullptr && visited < nodeCount(); ++visited) {
        Node* m = n->nextNode();
        if (m == nullptr) break;
        found.clear();
        home->queryControlPointsInPrism(n->virtualGeometryToNextNode(), found, bottom,
                                        spanAbove(this, n, bottom));
        for (ControlPoint* point : found) {
            if (point == n->controlPoint() || point == m->controlPoint()) continue;
            standing.clear();
            point->appendNodes(standing);
            for (Node* other : standing)
                if (!contains(moving, other->nodeList())) other->attachTo(n, false, created);
        }
        n = n->nextNode();
        if (n == first) break;
    }
}

void NodeList::appendSnapCandidates(const std::vector<NodeList*>& moving, std::vector<MergeCandidate>& out) {
    Storey* home = storey();
    if (home == nullptr) return;
    // This list's nodes lying on the segments of the others.
    thread_local std::vector<Node*> found;
    walk([&](Node* r) {
        ControlPoint* point = r->controlPoint();
        if (point == nullptr) return true;
        const math::Vector2<float> at = r->position();
        found.clear();
        home->queryNodesInVolume({{at.x, at.y, point->bottomAltitude()}, {at.x, at.y, point->topAltitude()}},
                                 found);
        for (Node* start : found) {
            if (contains(moving, start->nodeList()) || start->controlPoint() == point) continue;
            Node* end = start->nextNode();
            if (end != nullptr && end->controlPoint() == point) continue;
            r->addProjectionCandidate(start, true, out);
        }
        return true;
    });

    // The control points of the others lying on this list's segments.
    thread_local std::vector<ControlPoint*> points;
    const float bottom = bottomAltitude();
    walk([&](Node* n) {
        Node* m = n->nextNode();
        if (m == nullptr) return true;
        points.clear();
        home->queryControlPointsInPrism(n->virtualGeometryToNextNode(), points, bottom,
                                        spanAbove(this, n, bottom));
        for (ControlPoint* point : points) {
            if (point == n->controlPoint() || point == m->controlPoint()) continue;
            for (Node* other : point->nodes())
                if (!contains(moving, other->nodeList())) other->addProjectionCandidate(n, false, out);
        }
        return true;
    });
}

float NodeList::bottomAltitude() {
    Room* owner = room();
    return owner != nullptr ? altitude() - owner->bottomSlabThickness() : altitude();
}

} // namespace arch
