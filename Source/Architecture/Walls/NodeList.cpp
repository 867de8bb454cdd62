/*
 * Keeps a wall path as a doubly linked chain of nodes with a first node, a last node, a count and
 * a closed flag. An open path ends in null links; in a closed one the links form a ring and first
 * and last are the same node, which the edits use to tell the two apart. The plain edits change
 * the links, while the undoable ones push commands and also look after objects attached to the
 * nodes. Queries walk the chain to derive walls, heights, the polygon and the box.
 */
#include "Architecture/Walls/NodeList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <limits>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/AddNodeAfterCommand.h"
#include "Architecture/Commands/CloseNodeListCommand.h"
#include "Architecture/Commands/OpenAfterNodeListCommand.h"
#include "Architecture/Commands/RemoveNodeCommand.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

int traceId(Id id) {
    return static_cast<int>(id.value());
}

// Below this length a direction has no unit vector.
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();

// Conjugate over squared norm; the zero quaternion stays zero.
math::Quaternion<float> inverseOrZero(const math::Quaternion<float>& q) {
    const float n = q.normSquared();
    if (n == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {q.w / n, -q.x / n, -q.y / n, -q.z / n};
}

// A node just inserted after `previous` splits the segment that `previous` started: each
// object whose first surface entry on `previous` lies farther along the wall than the new
// node now hangs from the new node. The entry's placement is kept in the frame of a wall
// face, whose reference point is the node starting the segment, so it loses the offset
// from `previous` to the new node, turned into that frame; the object stays where it is.
void reanchorSurfaceConstraints(Node* inserted, Node* previous) {
    const math::Vector2<float> d = inserted->position() - previous->position();
    const float length = d.length();
    const math::Vector2<float> u = length > kTinyLength ? d / length : math::Vector2<float>{};
    const std::vector<Object*> attached = previous->objects();
    for (Object* object : attached) {
        std::vector<ObjectConstraint2> constraints = object->constraints2();
        // At most one entry per object moves: the first that is on `previous` and beyond the new
        // node. With the new node 2 away, an entry at x = 3 or -3 moves, while one at 1.5 or
        // exactly 2 stays.
        auto entry = std::find_if(constraints.begin(), constraints.end(), [&](const ObjectConstraint2& c) {
            return c.element == previous && std::fabs(c.transform.position.x) > length;
        });
        if (entry == constraints.end()) continue;
        entry->element = inserted;
        // The left normal is the path direction turned a quarter turn counterclockwise, the right
        // one its opposite. For d = (2, 0), u is (1, 0) and the normals are (0, 1) and (0, -1).
        const math::Vector3<float> normal = isLeftSurfaceName(entry->surfaceId)
                                                ? math::Vector3<float>{-u.y, u.x, 0.0f}
                                                : math::Vector3<float>{u.y, -u.x, 0.0f};
        const ConstraintSurface face(nullptr, std::string(), normal, 0.0f, {}, {});
        entry->transform.position -= inverseOrZero(face.rotation()).rotate({d.x, d.y, 0.0f});
        object->setConstraints2(constraints);
    }
}

} // namespace

NodeList::NodeList(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeNodeList);
    addToTypeMask(eElementTypeNodeList);
}

// Opens the ring first and then takes nodes off the end, so that they stop pointing to this list.
// The nodes themselves are not deleted here.
NodeList::~NodeList() {
    Room* owner = room_.mutableValue();
    if (owner != nullptr && owner->contour() != this) setRoom(nullptr);
    if (firstNode_.mutableValue() != nullptr) {
        if (closed_.mutableValue()) openAfterWithoutCommand(firstNode_.mutableValue());
        // Bounded by the count, so a corrupt chain cannot keep the loop going.
        for (std::uint64_t left = nodeCount_.mutableValue() + 1;
             firstNode_.mutableValue() != nullptr && left > 0; --left) {
            Node* last = lastNode_.mutableValue();
            // The last node can be null while a first one remains: openAfterWithoutCommand leaves
            // it so for a node without a successor.
            if (last == nullptr) break;
            removeNodeWithoutCommand(last);
        }
    }
}

Room* NodeList::contourRoom() {
    Room* owner = room();
    return owner != nullptr && owner->contour() == this ? owner : nullptr;
}

void NodeList::trace(const char* format, ...) const {
    Architecture* building = architecture();
    if (building == nullptr) return;
    va_list args;
    va_start(args, format);
    building->debugTraceV(format, args);
    va_end(args);
}

// ---- Edits without command ----

void NodeList::linkClosingSegment() {
    Node* first = firstNode_.mutableValue();
    if (first == nullptr) return;
    Node* last = lastNode_.mutableValue();
    // Equal ends with several nodes mean the ring is already closed. A single node has equal ends
    // too but still needs the links: it becomes its own previous and next node.
    if (last == first && nodeCount_.mutableValue() != 1) return;
    first->linkPrevious(last);
    last->linkNext(first);
    // Equal ends now mark the path as closed. For A-B-C, A and C have been linked to each other
    // and the last node changes from C to A.
    lastNode_.set(first);
}

// A null `previous`, or the node itself, means insertion at the front. Adding B after A in A-C
// links A-B and B-C and keeps C last; a node added after C has no follower and becomes the last.
// The count goes up first because linkClosingSegment tests it.
void NodeList::addNodeAfterWithoutCommand(Node* node, Node* previous) {
    nodeCount_.set(nodeCount_.mutableValue() + 1);
    if (node->nodeList() != this) node->setNodeList(this);
    if (previous == node) previous = nullptr;
    Node* following = nullptr;
    if (previous != nullptr) {
        // Read before linkNext overwrites it, or the rest of the chain would be lost.
        following = previous->nextNode();
        previous->linkNext(node);
    } else {
        following = firstNode_.mutableValue();
        firstNode_.set(node);
    }
    node->linkNext(following);
    node->linkPrevious(previous);
    if (following != nullptr)
        following->linkPrevious(node);
    else
        lastNode_.set(node);
    // Needed for the first node of a list closed while empty, which must be linked to itself.
    // After an insert behind a ring node the ends are still equal and this does nothing.
    if (closed_.mutableValue()) linkClosingSegment();
    if (previous != nullptr)
        trace("addNodeAfterWithoutCommand newNode = %d prevNode = %d", traceId(node->id()),
              traceId(previous->id()));
    else
        trace("addNodeAfterWithoutCommand newNode = %d", traceId(node->id()));
}

void NodeList::removeNodeWithoutCommand(Node* node) {
    if (nodeCount_.mutableValue() == 1) {
        lastNode_.set(nullptr);
        firstNode_.set(nullptr);
    } else {
        // Both neighbours are read before the links change. In a ring of A and B, removing A finds
        // B on both sides, so B ends up linked to itself.
        Node* previous = node->previousNode();
        Node* next = node->nextNode();
        if (previous != nullptr) previous->linkNext(next);
        node->linkNext(nullptr);
        if (next != nullptr) next->linkPrevious(previous);
        node->linkPrevious(nullptr);
        Node* first = firstNode_.mutableValue();
        Node* last = lastNode_.mutableValue();
        // Different ends mean an open path, where at most one end moves. Equal ends mean a ring,
        // whose shared end moves to the next node only if it is the one removed.
        if (first != last) {
            if (node == first && next != node)
                firstNode_.set(next);
            else if (node == last && previous != last)
                lastNode_.set(previous);
        } else if (node == first && next != node) {
            firstNode_.set(next);
            lastNode_.set(next);
        }
    }
    nodeCount_.set(nodeCount_.mutableValue() - 1);
    node->setNodeList(nullptr);
    trace("removeNodeWithoutCommand node = %d nodeList = %d", traceId(node->id()), traceId(id()));
}

void NodeList::rotateToWithoutCommand(Node* node) {
    if (!closed_.mutableValue() || node == nullptr || node->nodeList() != this) return;
    firstNode_.set(node);
    lastNode_.set(node);
}

void NodeList::closeWithoutCommand() {
    Node* first = firstNode_.mutableValue();
    // Stops for a path that is already closed or has a single node. An empty list passes and only
    // gets the flag.
    if (first != nullptr && first == lastNode_.mutableValue()) return;
    linkClosingSegment();
    closed_.set(true);
    trace("closeWithoutCommand nodeList = %d", traceId(id()));
}

void NodeList::openAfterWithoutCommand(Node* node) {
    if (!closed_.mutableValue()) {
        VMR_LOG_WARNING("openAfterWithoutCommand: node list %d is not closed, nothing to open",
                        traceId(id()));
        return;
    }
    if (nodeCount_.mutableValue() != 0 && (node == nullptr || node->nodeList() != this)) {
        VMR_LOG_WARNING("openAfterWithoutCommand: the node is not in node list %d, nothing to open",
                        traceId(id()));
        return;
    }
    if (Room* owner = room_.mutableValue()) {
        if (Storey* home = storey()) home->destroyRoomWithoutCommand(owner);
    }
    if (nodeCount_.mutableValue() != 0) {
        // The given node becomes the last and its successor the first: opening the ring A-B-C
        // after A gives B-C-A. The successor is read before the link to it is cleared.
        firstNode_.set(node->nextNode());
        lastNode_.set(node);
        if (Node* first = firstNode_.mutableValue()) first->linkPrevious(nullptr);
        node->linkNext(nullptr);
        // A node without a successor leaves no first node, so it takes that place itself and the
        // last node becomes null.
        if (firstNode_.mutableValue() == nullptr) {
            firstNode_.set(lastNode_.mutableValue());
            lastNode_.set(nullptr);
        }
    }
    closed_.set(false);
    trace("openAfterWithoutCommand node = %d nodeList = %d", traceId(node != nullptr ? node->id() : Id()),
          traceId(id()));
}

// ---- Undoable edits ----

void NodeList::addNodeAfter(Node* node, Node* previous) {
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<AddNodeAfterCommand>(
        id(), node->id(), previous != nullptr ? previous->id() : Id(), storey()));
    if (previous != nullptr) reanchorSurfaceConstraints(node, previous);
}

void NodeList::removeNode(Node* node) {
    Architecture* building = architecture();
    Storey* home = storey();
    if (building == nullptr || home == nullptr) return;
    // The objects are collected, and handed to the storey with their remaining constraint, before
    // the command takes the node out.
    const std::vector<Object*> attached = node->objects();
    for (Object* object : attached) home->rememberDetachedObject(object, object->constraintWithout(node));
    building->pushCommand(std::make_unique<RemoveNodeCommand>(id(), node->id(), home));
}

void NodeList::close() {
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<CloseNodeListCommand>(this, storey()));
}

void NodeList::openAfter(Node* node) {
    Architecture* building = architecture();
    Storey* home = storey();
    if (building == nullptr || home == nullptr) return;
    // The room goes first, through its own undoable destruction, so that undo brings it
    // back after the list is closed again.
    if (Room* owner = room()) home->destroyRoom(owner);
    building->pushCommand(std::make_unique<OpenAfterNodeListCommand>(this, node, home));
}

void NodeList::onAltitudeChanged() {
    if (Storey* home = storey()) home->nodeListAltitudeChanged(this);
}

void NodeList::setAltitude(float altitude) {
    if (altitude == altitude_.get()) return;
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<NodeList, float>>(
        id(), &NodeList::setAltitudeWithoutCommand, altitude_.get(), altitude, building));
}

// Moves the nodes after `node` to a new list at the same altitude, in the same order: splitting
// the open path A-B-C-D after B leaves A-B and returns C-D. Returns null without a storey or when
// no list could be created.
NodeList* NodeList::splitAfter(Node* node) {
    Storey* home = storey();
    if (home == nullptr) return nullptr;
    NodeList* split = home->createNodeList();
    if (split == nullptr) return nullptr;
    split->setAltitude(altitude());
    Node* r = node->nextNode();
    // The count is read once, before nodes leave, and bounds the loop. The next node is read
    // before removeNode, which cuts the links of r.
    for (std::uint64_t left = nodeCount(); r != nullptr && left > 0; --left) {
        Node* next = r->nextNode();
        // The objects against the segments that move go with them to the new list.
        const std::vector<Object*> attached = objects();
        for (Object* object : attached) {
            if (object->constraint().prevNode == r) {
                ObjectConstraint moved = object->constraint();
                moved.nodeList = split;
                object->setConstraint(moved);
            }
            // The constraint is read again so that the change just made is kept when an object
            // refers to r in both roles.
            if (object->constraint().secondaryPrevNode == r) {
                ObjectConstraint moved = object->constraint();
                moved.secondaryNodeList = split;
                object->setConstraint(moved);
            }
        }
        removeNode(r);
        split->addNodeAfter(r, split->lastNode());
        r = next;
    }
    return split;
}

// ---- Queries ----

void NodeList::appendNodes(std::vector<Node*>& out) {
    walk([&out](Node* node) {
        out.push_back(node);
        return true;
    });
}

void NodeList::appendControlPoints(std::vector<ControlPoint*>& out) {
    walk([&out](Node* node) {
        ControlPoint* point = node->controlPoint();
        // Nodes can share a control point, so duplicates are dropped, including those `out` held
        // before the call.
        if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
        return true;
    });
}

void NodeList::appendWalls(std::vector<Wall*>& out, bool withSlabs) {
    if (firstNode() == nullptr) return;
    Room* owner = room();
    float base = altitude();
    if (withSlabs && owner != nullptr) base -= owner->floorThickness();
    out.reserve(out.size() + nodeCount());
    walk([&](Node* a) {
        Node* b = a->nextNode();
        if (b == nullptr) return true;
        ControlPoint* ca = a->controlPoint();
        ControlPoint* cb = b->controlPoint();
        if (ca == nullptr) return true;
        float top = base + a->anchor(eNodeAnchorNext)->height();
        if (withSlabs && owner != nullptr) top += owner->topSlabThickness();
        for (Wall* wall : ca->walls()) {
            ControlPoint* start = wall->controlPoint(0);
            ControlPoint* end = wall->controlPoint(1);
            // The wall may run in either direction, but both its ends must be among the segment's
            // two control points.
            if ((start != ca && start != cb) || (end != ca && end != cb)) continue;
            // Shrinking the wall by the tolerance drops walls that merely touch the segment's
            // height range. For a range from 3 to 5.5, a wall from 0 to 3 has no overlap left,
            // while one from 2 to 4 overlaps by about 1 and is taken.
            const float lo = wall->altitude() + kLengthTolerance;
            const float hi = wall->altitude() + wall->height() - kLengthTolerance;
            if (std::min(top, hi) - std::max(lo, base) > 0.0f &&
                std::find(out.begin(), out.end(), wall) == out.end())
                out.push_back(wall);
        }
        return true;
    });
}

float NodeList::maximumHeight() {
    float result = 0.0f;
    walk([&result](Node* node) {
        for (ENodeAnchor index : {eNodeAnchorPrevious, eNodeAnchorNext}) {
            NodeAnchor* anchor = node->anchor(index);
            // An unlinked anchor, as at the ends of an open path, faces no segment, so its heights
            // do not count.
            if (anchor->linkedAnchor() == nullptr) continue;
            for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
                NodeAnchorSide* face = anchor->side(side);
                if (face->isVisible()) result = std::max(result, face->height());
            }
        }
        return true;
    });
    return result;
}

// The tolerance applies to x and y separately: with 0.1, a node off by 0.09 in both is found
// although it is about 0.127 away. The first match in path order wins, since returning false stops
// the walk.
Node* NodeList::findNodeAt(const math::Vector2<float>& position, float tolerance) {
    Node* found = nullptr;
    walk([&](Node* node) {
        const math::Vector2<float>& p = node->position();
        if (std::fabs(p.x - position.x) <= tolerance && std::fabs(p.y - position.y) <= tolerance)
            found = node;
        return found == nullptr;
    });
    return found;
}

// The ring keeps the path's own direction, so its signed area may be negative. An open, empty or
// nearly flat path gives an empty ring.
math::Ring2<float> NodeList::unorderedPolygonBinding() {
    if (!isClosed() || firstNode() == nullptr) return {};
    math::Ring2<float> ring;
    ring.reserve(nodeCount());
    walk([&ring](Node* node) {
        ring.push_back(node->position());
        return true;
    });
    const float area = ring.signedArea();
    if (area >= -kLengthTolerance && area <= kLengthTolerance) return {};
    return ring;
}

// ---- Box and index ----

math::AABB3<float> NodeList::computeAABB() {
    // A path without a segment gives the default box. Points are added at the list's altitude
    // only, so wall heights do not enter the box.
    math::AABB3<float> box;
    Node* first = firstNode();
    if (first == nullptr || first->nextNode() == nullptr) return box;
    const float z = altitude();
    math::Ring2<float> ring;
    walk([&](Node* a) {
        Node* b = a->nextNode();
        if (b == nullptr) return true;
        a->computeVirtualGeometryToNextNode(b, ring);
        // These indices need at least six points in the segment's ring.
        for (int corner : {1, 2, 4, 5}) box.extend({ring[corner].x, ring[corner].y, z});
        return true;
    });
    return box;
}

void NodeList::onAABBChanged() {
    if (Storey* home = storey()) home->updateNodeListIndex(this);
    Element::onAABBChanged();
}

void NodeList::onAABBDirtyChanged() {
    if (Storey* home = storey()) home->markNodeListDirty(this);
}

// ---- Persistence ----

void NodeList::save(proto::arch::NodeList* message) {
    Element::save(message->mutable_super());
    walk([message](Node* node) {
        // Only ids are written, in path order, and load relies on that order to rebuild the chain.
        node->id().save(message->add_node_ids());
        return true;
    });
    message->set_closed(isClosed());
    message->set_altitude(altitude());
}

// Uses the plain edits, so loading pushes no commands. The nodes must already be in the storey,
// because an id that findNode does not resolve is skipped.
void NodeList::load(const proto::arch::NodeList& message) {
    Element::load(message.super());
    Storey* home = storey();
    auto append = [this, home](Id id) {
        Node* node = home != nullptr ? home->findNode(id) : nullptr;
        if (node != nullptr) addNodeAfterWithoutCommand(node, lastNode_.mutableValue());
    };
    for (std::uint32_t value : message.deprecated_node_ids()) append(Id(value));
    for (const proto::arch::Id& entry : message.node_ids()) append(Id(entry));
    // Closing waits until the nodes are appended, since it links the final last node to the first.
    // With fewer than two resolved nodes the path is not closed here.
    if (message.closed() && !closed_.mutableValue() && nodeCount_.mutableValue() > 1) closeWithoutCommand();
    if (message.has_altitude()) setAltitudeWithoutCommand(message.altitude());
}

} // namespace arch
