/*
 * Derives the footprint, top altitudes and snap surfaces of the wall segment that runs from one
 * path point to the next, and splits such segments where another control point meets them. The
 * derived values are computed lazily through properties: the binding functions read positions,
 * anchor sides, the list, rooms and walls, and a changed footprint is passed on to the storey's
 * index. Edits to position and flags go through undoable commands, whose setters do the actual
 * write. A split checks the footprint, may move the control point onto the segment, inserts a node
 * after the segment's start, and only then reassigns attached objects and looks for further lists
 * to split. Two thread-local scratch buffers for surfaces and one for footprints are shared by all
 * nodes, so results are copied out of them.
 */
#include "Architecture/Walls/Node.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Math/PolygonPredicates.h"

namespace arch {

namespace {

// Below this length a direction is taken as the zero vector.
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();
// How far the segment is shortened at each end before looking for walls standing on it.
constexpr float kSegmentShortening = 0.201f;
// Height of the altitude range searched for walls standing on a segment.
constexpr float kStackedRange = 50.0f;

// The zero result for tiny input spares callers a division by zero, but it also has zero cross and
// dot products, so a degenerate segment counts as parallel to anything in segmentsOverlap.
math::Vector2<float> unit(const math::Vector2<float>& v) {
    const float length = v.length();
    return length > kTinyLength ? v / length : math::Vector2<float>{};
}

// The footprint of every node is computed into this one ring, then copied out.
math::Ring2<float>& scratchRing() {
    thread_local math::Ring2<float> ring(6);
    return ring;
}

// Projects p onto the axis a→b, clamped to its ends; a zero-length axis gives a.
math::Vector2<float> projectOntoAxis(const math::Vector2<float>& p, const math::Segment2<float>& axis) {
    const math::Vector2<float> d = axis.end - axis.start;
    const float length = d.length();
    if (length <= 0.0f) return axis.start;
    const math::Vector2<float> u = d / length;
    // t is a length, not a fraction, because u has length one. On the axis (0,0) to (4,0), the
    // point (5,2) gives t = 5, clamped to 4, so the result is the end (4,0).
    const float t = std::clamp((p - axis.start).dot(u), 0.0f, length);
    return axis.start + u * t;
}

// Whether `end` lies on `other` in the collinear sense of segmentsOverlap.
bool endLiesOn(const math::Vector2<float>& end, const math::Segment2<float>& other, float x) {
    const math::Vector2<float> d = other.end - other.start;
    const float length = d.length();
    const math::Vector2<float> fromStart = end - other.start;
    const float distance = fromStart.length();
    // A point exactly on the start would divide by zero below. segmentsOverlap has already
    // accepted that case through endsMeet.
    if (distance <= 0.0f) return false;
    const float t = fromStart.dot(unit(d));
    // t / distance is the cosine of the angle between the segment and the line from its start to
    // the point, so the sideways allowance grows with distance. With x = 0.001 the angle may reach
    // about 2.6 degrees, roughly 0.45 sideways at 10 units from the start.
    return x <= t && t <= length && t / distance > 1.0f - x;
}

// Compares each axis on its own, so the accepted area is a square of half-width x, borders
// included, not a circle.
bool endsMeet(const math::Vector2<float>& a, const math::Vector2<float>& b, float x) {
    return std::fabs(a.x - b.x) <= x && std::fabs(a.y - b.y) <= x;
}

// Even-odd point in ring; points on an edge follow the crossing rule.
bool insideEvenOdd(const math::Ring2<float>& ring, const math::Vector2<float>& p) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the ring. For an empty ring the
    // subtraction wraps, but the loop body never runs and the answer is false.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const math::Vector2<float>& a = ring[i];
        const math::Vector2<float>& b = ring[j];
        // The first test lets through only edges whose ends lie on different sides of p.y. It
        // thereby skips horizontal edges and keeps the divisor b.y - a.y from being zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The foot of p on the segment a→b. False when the segment is shorter than the
// tolerance or the foot falls outside (-0.001, 1.001) of its length.
bool projectOntoSegment(const math::Vector2<float>& a, const math::Vector2<float>& b,
                        const math::Vector2<float>& p, math::Vector2<float>& foot) {
    const math::Vector2<float> o = b - a;
    const math::Vector2<float> v = unit(o);
    // w is the negated length of the segment, and the minus sign in t cancels it. For a = (0,0), b
    // = (4,0), p = (1,0.5): w = -4, t = -1 / -4 = 0.25, and the foot is (1,0).
    const float w = -o.dot(v);
    if (std::fabs(w) <= kLengthTolerance) return false;
    const float t = -v.dot(p - a) / w;
    // Written as a negation so that a NaN t is rejected too. The accepted t is not clamped, so the
    // foot can lie slightly beyond an end, unlike in projectOntoAxis.
    if (!(t > -kLengthTolerance && t < 1.0f + kLengthTolerance)) return false;
    foot = a + o * t;
    return true;
}

} // namespace

bool isLeftSurfaceName(const std::string& name) {
    return name.find("Left") != std::string::npos;
}

bool segmentsOverlap(const math::Segment2<float>& s, const math::Segment2<float>& t, float x) {
    // The cross product of two unit vectors is the sine of the angle between them. Its absolute
    // value is used, so segments running in opposite directions still count as parallel.
    if (std::fabs(unit(s.end - s.start).cross(unit(t.end - t.start))) > x) return false;
    // Parallel segments that merely touch end to end count as overlapping. Callers that don't want
    // this must shorten one of them first, as the gable top does.
    for (const math::Vector2<float>& a : {s.start, s.end})
        for (const math::Vector2<float>& b : {t.start, t.end})
            if (endsMeet(a, b, x)) return true;
    // All four ends are tested because, when one segment contains the other, only the inner one's
    // ends lie on the outer one: for 0..10 and 2..5 it is the start of the second that matches.
    return endLiesOn(s.start, t, x) || endLiesOn(s.end, t, x) || endLiesOn(t.start, s, x) ||
           endLiesOn(t.end, s, x);
}

// Both anchors are created here and not replaced in this code, which is why anchor() results are
// used without null checks.
Node::Node(Storey* storey, Id id, const math::Vector2<float>& position)
    : Element(storey, id), position_(this, position) {
    setType(eElementTypeNode);
    addToTypeMask(eElementTypeNode);
    anchors_[eNodeAnchorPrevious] = std::make_unique<NodeAnchor>(this, eNodeAnchorPrevious);
    anchors_[eNodeAnchorNext] = std::make_unique<NodeAnchor>(this, eNodeAnchorNext);
    scratchRing().resize(6);
}

Node::~Node() = default;

void Node::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {
    surfaces = constraintSurfaces_.get();
}

void Node::setPosition(const math::Vector2<float>& position) {
    // An exact comparison: even a tiny difference goes on to record a command.
    if (position == position_.get()) return;
    // The list is told while position_ still holds the old value, so it can compare the old and
    // new places.
    if (NodeList* list = nodeList()) list->nodePositionAboutToBeChanged(this, position);
    Architecture* building = architecture();
    if (building == nullptr) return;
    // position_ is not written here. The command gets the node's id, the unrecorded setter, and
    // the old value before the new one.
    building->pushCommand(std::make_unique<SetPropertyCommand<Node, const math::Vector2<float>&>>(
        id(), &Node::setPositionWithoutCommand, position_.get(), position, building));
}

void Node::setPositionWithoutCommand(const math::Vector2<float>& position) {
    Architecture* building = architecture();
    if (building == nullptr) {
        position_.set(position);
        return;
    }
    // The scope holds the one edit; inside a command's scope it only nests.
    const Architecture::IndexSettleScope settle(building);
    // The scope must be opened before this write and stay alive past it. As a named local it ends
    // when the function returns; an unnamed temporary would end before the write.
    position_.set(position);
}

void Node::setFlags(NodeFlags flags) {
    if (flags == flags_) return;
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Node, NodeFlags>>(
        id(), &Node::setFlagsWithoutCommand, flags_, flags, building));
}

// ---- Links ----

Node* Node::neighbourNode(ENodeAnchor index) {
    NodeAnchor* linked = anchors_[index]->linkedAnchor();
    return linked != nullptr ? linked->node() : nullptr;
}

void Node::linkAnchor(ENodeAnchor index, Node* other) {
    // The link leads to the facing anchor: next to previous, and previous to next. To join A
    // before B, a caller needs both A.linkNext(B) and B.linkPrevious(A).
    const ENodeAnchor opposite = index == eNodeAnchorNext ? eNodeAnchorPrevious : eNodeAnchorNext;
    anchors_[index]->setLinkedAnchor(other != nullptr ? other->anchor(opposite) : nullptr);
}

// ---- Footprint ----

void Node::computeVirtualGeometryToNextNode(Node* next, math::Ring2<float>& ring) {
    const math::Vector2<float> p = position();
    math::Vector2<float> q = next->position();
    // Coincident points have no direction to build the sides from. When they are closer than about
    // 0.001, q is replaced by a point slightly off p on the diagonal, so the ring still has some
    // extent.
    if ((q - p).lengthSquared() < 1.0000001e-6f)
        q = p + math::Vector2<float>{kLengthTolerance, kLengthTolerance};
    const math::Vector2<float> u = unit(q - p);
    // n points to the right of the walking direction with y up: u = (1,0) gives n = (0,-1).
    // Swapping the sign would exchange the left and right thicknesses.
    const math::Vector2<float> n{u.y, -u.x};
    NodeAnchor* out = anchor(eNodeAnchorNext);
    NodeAnchor* in = next->anchor(eNodeAnchorPrevious);
    // The start takes its thicknesses from this node's next anchor and the end from the next
    // node's previous anchor, so the footprint can be wider at one end than at the other.
    const float rightStart = out->side(eNodeAnchorSideRight)->thickness();
    const float leftStart = out->side(eNodeAnchorSideLeft)->thickness();
    const float rightEnd = in->side(eNodeAnchorSideRight)->thickness();
    const float leftEnd = in->side(eNodeAnchorSideLeft)->thickness();
    ring.resize(6);
    // The ring runs from p along the right side to q, then back along the left. For p = (0,0), q =
    // (4,0), right thickness 0.1 and left 0.2 it is (0,0), (0,-0.1), (4,-0.1), (4,0), (4,0.2),
    // (0,0.2).
    ring[0] = p;
    ring[1] = p + n * rightStart;
    ring[2] = q + n * rightEnd;
    ring[3] = q;
    ring[4] = q - n * leftEnd;
    ring[5] = p - n * leftStart;
}

math::Ring2<float> Node::virtualGeometryToNextNodeBinding() {
    Node* next = nextNode();
    // The last node of an open path has no segment. insideEvenOdd is false for its empty ring, so
    // attachTo and addProjectionCandidate reject it as well.
    if (next == nullptr) return {};
    math::Ring2<float>& ring = scratchRing();
    computeVirtualGeometryToNextNode(next, ring);
    return ring;
}

void Node::onVirtualGeometryToNextNodeChanged() {
    // The index is updated before lastVirtualGeometry_ is overwritten, so during the call
    // lastVirtualGeometry() still gives the ring of the earlier indexing. Reversing the two lines
    // would lose it.
    if (Storey* owner = storey()) owner->updateNodeIndex(this);
    lastVirtualGeometry_ = virtualGeometryToNextNode_.cachedValue();
}

void Node::onVirtualGeometryToNextNodeDirtyChanged() {
    if (Storey* owner = storey()) owner->markNodeDirty(this);
}

// ---- Top altitudes ----

float Node::altitudeOfList() {
    NodeList* list = nodeList();
    return list != nullptr ? list->altitude() : 0.0f;
}

float Node::topAltitudeWithSlabToNextNodeBinding() {
    const float a = altitudeOfList();
    NodeList* list = nodeList();
    Room* room = list != nullptr ? list->contourRoom() : nullptr;
    // With list altitude 3, room height 2.5 and slab 0.3 the top is 5.8. Without a contour room,
    // or with its ceiling hidden, the next anchor's height is used instead of room and slab.
    if (room != nullptr && room->isCeilingVisible()) return a + room->height() + room->topSlabThickness();
    return a + anchor(eNodeAnchorNext)->height();
}

float Node::topAltitudeWithSlabAndGableToNextNodeBinding() {
    float r = topAltitudeWithSlabToNextNode();
    Node* next = nextNode();
    Storey* owner = storey();
    if (next == nullptr || owner == nullptr) return r;
    // Only a roof object raises the top (a wall standing on the segment only keeps one from
    // doing so). Without any, the segment's shape and place are not read: a drag that moves
    // it then leaves this top alone, and with it the slices and walls of its points.
    if (owner->roofObjects().empty()) return r;
    const math::Ring2<float>& footprint = virtualGeometryToNextNode();

    // A wall standing on this segment: its top is the top of this one.
    const math::Vector2<float> p = position();
    // Both ends are drawn in because segmentsOverlap accepts touching ends, and a collinear
    // neighbour on the same path would otherwise pass as a wall standing here. A segment of length
    // 4 is tested from 0.201 to 3.799.
    const math::Vector2<float> q = next->position();
    const math::Vector2<float> start = p + unit(q - p) * kSegmentShortening;
    const math::Segment2<float> shortened{start, q - unit(q - start) * kSegmentShortening};
    std::vector<Node*> stacked;
    owner->queryNodesCrossingRing(footprint, stacked, r, kStackedRange);
    for (Node* other : stacked) {
        if (other == this) continue;
        Node* otherNext = other->nextNode();
        if (otherNext == nullptr) continue;
        if (segmentsOverlap(shortened, {other->position(), otherNext->position()}, kLengthTolerance))
            return r;
    }

    // Otherwise a roof object, which carries slabs and gables, that spans r raises it to
    // its top.
    for (Object* object : owner->roofObjects()) {
        // Each object is compared with r as raised so far, so the order of the roof objects
        // matters. With r = 3, a roof spanning 3 to 5 raises it to 5, and a later one spanning 5
        // to 6 raises it to 6; in the reverse order the second is skipped at r = 3 and the result
        // is 5.
        const math::AABB3<float>& box = object->aabb();
        if (!(box.min.z < r + kLengthTolerance && box.max.z > r - kLengthTolerance)) continue;
        if (math::intersects(object->planOutline(), footprint))
            r = object->bottomAltitude() + object->height();
    }
    return r;
}

// ---- Walls ----

void Node::wallsTowards(ENodeAnchor index, std::vector<Wall*>& out, bool all) {
    Node* neighbour = neighbourNode(index);
    ControlPoint* here = controlPoint();
    if (neighbour == nullptr || here == nullptr) return;
    ControlPoint* there = neighbour->controlPoint();
    // If both nodes stand on one control point, hasControlPoint(there) would hold for walls that
    // lead elsewhere, so nothing is reported.
    if (there == here) return;
    const std::vector<Wall*>& walls = here->walls();
    // Results are appended, so a caller that reuses a vector must clear it first.
    out.reserve(out.size() + walls.size());
    if (all) {
        // Every piece between the two points: the list's altitude and the anchor's height
        // are not read, so that a caller is not made to depend on them.
        for (Wall* wall : walls)
            if (wall->hasControlPoint(there)) out.push_back(wall);
        return;
    }
    const float a = altitudeOfList();
    const float h = anchor(index)->height();
    for (Wall* wall : walls) {
        if (!wall->hasControlPoint(there)) continue;
        const float w = wall->altitude();
        // The overlap is the lower top minus the higher bottom, and touching is not enough. For a
        // segment from 0 to 2.5, a wall from 2.5 to 3 gives 0 and is left out, while one from 2 to
        // 3 gives 0.5 and is kept.
        if (std::min(a + h, w + wall->height()) - std::max(w, a) > 0.0f) out.push_back(wall);
    }
}

void Node::wallsToNextNode(std::vector<Wall*>& out, bool all) {
    wallsTowards(eNodeAnchorNext, out, all);
}

std::vector<Wall*> Node::wallsToNextNode(bool all) {
    std::vector<Wall*> out;
    wallsToNextNode(out, all);
    return out;
}

void Node::wallsToPreviousNode(std::vector<Wall*>& out, bool all) {
    wallsTowards(eNodeAnchorPrevious, out, all);
}

Wall* Node::bottomSlabWallToNextNode() {
    // Asks for all pieces, since a slab piece may lie outside the altitude span of the segment's
    // own walls.
    for (Wall* wall : wallsToNextNode(true))
        if (wall->isBottomWallSlab()) return wall;
    return nullptr;
}

// ---- Constraint surfaces ----

std::vector<ConstraintSurface> Node::constraintSurfacesBinding() {
    // Reused between calls to save allocations and returned by copy. Nothing called from here may
    // evaluate the surfaces of another node on this thread, as that would clear both vectors
    // midway.
    thread_local std::vector<Wall*> walls;
    thread_local std::vector<ConstraintSurface> surfaces;
    walls.clear();
    surfaces.clear();
    wallsToNextNode(walls, true);
    for (Wall* wall : walls) appendWallSurfaces(wall, surfaces);
    return surfaces;
}

math::AABB3<float> Node::constraintSurfacesBoxBinding() {
    math::AABB3<float> box;
    for (const ConstraintSurface& surface : constraintSurfaces_.get()) {
        const math::AABB3<float> own = surface.aabb();
        // The corners of an empty box are not points of a surface, and extending by them would
        // distort the result.
        if (own.isEmpty()) continue;
        box.extend(own.min);
        box.extend(own.max);
    }
    return box;
}

void Node::appendWallSurfaces(Wall* wall, std::vector<ConstraintSurface>& out) {
    static constexpr const char* kPassSuffix[3] = {"_center", "_side", "_roof_edge"};
    enum { kCentre = 0, kSide = 1, kRoofEdge = 2 };
    NodeList* list = nodeList();
    // A wall yields up to six surfaces: for each pass the left side, then the right, less those
    // skipped below.
    for (int pass = kCentre; pass <= kRoofEdge; ++pass) {
        for (EWallSide side : {eWallSideLeft, eWallSideRight}) {
            if (wall->isSlabSideAgainstRoom(side)) continue;
            // The roof edge surface exists only on a side with no room next to it.
            if (pass == kRoofEdge && wall->roomOnSideWithoutContaining(side) != nullptr) continue;
            math::Segment2<float> edge = wall->geometrySegment(side);
            math::Vector2<float> a = edge.start;
            math::Vector2<float> b = edge.end;
            // Swapping the ends reverses the direction d below, so the roof edge surface faces
            // opposite to the side surface on the same line.
            if (pass == kRoofEdge) std::swap(a, b);
            if (pass == kCentre) {
                // Dropping the side edge's ends onto the wall's axis puts the left and right
                // centre surfaces on the centre line, within the axis's ends.
                const math::Segment2<float> axis = wall->segment();
                a = projectOntoAxis(a, axis);
                b = projectOntoAxis(b, axis);
            }
            std::string name = nodeAnchorSideName(wall->nodeAnchorSideOf(this, side));
            name += kPassSuffix[pass];
            if (wall->isGable()) name += "_gable";

            float referenceZ = list != nullptr ? list->altitude() : 0.0f;
            if (wall->isGable()) {
                // The break below leaves only the loop over the sides, but the room is missing in
                // the later passes too, so such a gable adds no surface at all.
                Room* room = list != nullptr ? list->room() : nullptr;
                // A gable has no surface without the room whose roof it closes.
                if (room == nullptr) break;
                referenceZ += room->height() + room->topSlabThickness();
            }
            const math::Vector2<float> d = unit(b - a);
            // The normal lies to the right of a→b, and a point v on the plane satisfies normal · v
            // + distance = 0. For a = (0,2), b = (4,2) the normal is (0,-1,0) and the distance is
            // 2.
            const math::Vector3<float> normal{d.y, -d.x, 0.0f};
            const float distance = -(normal.x * a.x + normal.y * a.y);
            const float z0 = wall->altitude();
            const float h = wall->height();
            math::Polygon<math::Ring3<float>> polygon;
            polygon.outer = {{b.x, b.y, z0}, {a.x, a.y, z0}, {a.x, a.y, z0 + h}, {b.x, b.y, z0 + h}};
            ConstraintSurface::Shape shape;
            shape.push_back(std::move(polygon));
            const math::Vector2<float> p = position();
            out.emplace_back(this, std::move(name), normal, distance, std::move(shape),
                             math::Vector3<float>{p.x, p.y, referenceZ});
        }
    }
}

// ---- Splitting segments ----

Node* Node::attachTo(Node* start, bool move, std::vector<Node*>& created) {
    Node* end = start->nextNode();
    ControlPoint* point = controlPoint();
    NodeList* list = start->nodeList();
    Storey* owner = storey();
    if (end == nullptr || point == nullptr || list == nullptr || owner == nullptr) return nullptr;
    // The position must lie within the wall's thickness, not merely near its axis. This is tested
    // before anything is moved, so a rejected split leaves the control point alone.
    if (!insideEvenOdd(start->virtualGeometryToNextNode(), position())) return nullptr;
    Architecture* building = architecture();
    if (move) {
        if (building != nullptr)
            building->debugTrace("attach control point %d on nodeList %d",
                                 static_cast<int>(point->id().value()), static_cast<int>(list->id().value()));
        math::Vector2<float> target;
        if (!projectOntoSegment(start->position(), end->position(), position(), target)) return nullptr;
        // Only the plan position changes; z is kept.
        point->setPosition({target.x, target.y, point->position().z});
    } else if (building != nullptr) {
        building->debugTrace("attach nodeList %d on control point %d", static_cast<int>(list->id().value()),
                             static_cast<int>(point->id().value()));
    }
    // Looked up after the move, so the position is read afresh. A node already there is reused
    // instead of inserting a duplicate, but a move made above stays in effect.
    if (Node* existing = list->findNodeAt(position(), kLengthTolerance)) return existing;

    NodeSnapshot snapshot;
    snapshot.position = position();
    for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
        // Each half keeps the values of its outer end: the new node's next sides copy the end
        // node, its previous sides the start node. With thickness 0.1 at the start and 0.2 at the
        // end, the halves become evenly 0.1 and 0.2, with a step at the new node.
        snapshot.nextSides[side] = end->anchorSide(eNodeAnchorPrevious, side)->snapshot();
        snapshot.previousSides[side] = start->anchorSide(eNodeAnchorNext, side)->snapshot();
    }
    snapshot.controlPointId = point->id();
    Node* inserted = owner->createNode(snapshot);
    if (inserted == nullptr) return nullptr;
    // Linking must come first: updateObjectConstraintsAfterInsertion finds the split segment
    // through the new node's neighbours and returns at once when either is null.
    list->addNodeAfter(inserted, start);
    inserted->updateObjectConstraintsAfterInsertion();
    inserted->attachToCrossingNodeLists({}, created);
    // Added after the nested search, so nodes created deeper in the recursion precede this one in
    // the vector.
    created.push_back(inserted);
    return inserted;
}

void Node::attachToCrossingNodeLists(const std::vector<NodeList*>& excluded, std::vector<Node*>& created) {
    ControlPoint* point = controlPoint();
    Storey* owner = storey();
    if (point == nullptr || owner == nullptr) return;
    // A copy, because attachTo may move the point while the loop runs. The search box has no
    // width: it is the vertical line through the point from its bottom to its top altitude.
    const math::Vector3<float> p = point->position();
    std::vector<Node*> found;
    owner->findNodesInBox({{p.x, p.y, point->bottomAltitude()}, {p.x, p.y, point->topAltitude()}}, found);
    for (Node* node : found) {
        NodeList* list = node->nodeList();
        if (list == nullptr || std::find(excluded.begin(), excluded.end(), list) != excluded.end()) continue;
        Node* next = node->nextNode();
        // Segments that start or end at this control point have nothing to split. This check also
        // keeps the nested calls from splitting again at a node just inserted on the same point.
        if (node->controlPoint() == point || (next != nullptr && next->controlPoint() == point)) continue;
        attachTo(node, true, created);
    }
}

void Node::updateObjectConstraintsAfterInsertion() {
    Node* a = previousNode();
    Node* b = nextNode();
    NodeList* list = nodeList();
    if (a == nullptr || b == nullptr || list == nullptr) return;
    const float length = (b->position() - a->position()).length();
    const float toThis = (position() - a->position()).length();
    const float thisToB = (b->position() - position()).length();
    // Offsets are measured from the middle of a segment: an object past this node now
    // stands on this → B, the others stay on A → this, each measured from its new middle.
    const std::vector<Object*> attached = list->objects();
    for (Object* object : attached) {
        ObjectConstraint moved = object->constraint();
        // Before the split, objects on this segment were attached to its start node a, so those
        // with another previous node belong to other segments and are left as they are.
        if (moved.prevNode != a) continue;
        float& x = moved.positionFromCenter.x;
        // With A at 0, this node at 4 and B at 10, an object at offset 2 stands at 7, so it moves
        // to this → B and its offset becomes 2 - (10 - 6) / 2 = 0. One at offset -3 stands at 2,
        // stays, and becomes -3 + (10 - 4) / 2 = 0. An object exactly at the node stays on the
        // first half.
        if (x + length * 0.5f > toThis) {
            moved.prevNode = this;
            x -= (length - thisToB) * 0.5f;
        } else {
            x += (length - toThis) * 0.5f;
        }
        object->setConstraint(moved);
    }
}

void Node::addProjectionCandidate(Node* start, bool towardsSegment, std::vector<MergeCandidate>& out) {
    Node* end = start->nextNode();
    ControlPoint* point = controlPoint();
    if (end == nullptr || point == nullptr) return;
    const math::Vector2<float> p = position();
    if (!insideEvenOdd(start->virtualGeometryToNextNode(), p)) return;
    math::Vector2<float> projected;
    if (!projectOntoSegment(start->position(), end->position(), p, projected)) return;
    const math::Vector3<float>& c = point->position();
    const math::Vector2<float> controlPosition{c.x, c.y};
    MergeCandidate candidate;
    candidate.kind = MergeCandidate::kNodeOntoSegment;
    candidate.node = this;
    candidate.segmentStart = start;
    // The offset is taken from the control point's position, since that is what gets moved, not
    // from the node's. With the control point at (1,0.5) and the projection at (1,0) it is
    // (0,-0.5) towards the segment and (0,0.5) the other way. Nothing is moved here.
    candidate.offset = towardsSegment ? projected - controlPosition : controlPosition - projected;
    out.push_back(candidate);
}

// ---- Persistence ----

void Node::save(proto::arch::Node* message) {
    Element::save(message->mutable_super());
    math::toProto(position(), message->mutable_position());
    anchor(eNodeAnchorNext)->save(message->mutable_next_anchor());
    anchor(eNodeAnchorPrevious)->save(message->mutable_prev_anchor());
    message->set_flags(static_cast<std::int32_t>(flags_));
}

void Node::load(const proto::arch::Node& message) {
    Element::load(message.super());
    anchor(eNodeAnchorPrevious)->load(message.prev_anchor());
    anchor(eNodeAnchorNext)->load(message.next_anchor());
    // Uses the unrecorded setter, so loading adds no step to the undo history.
    setPositionWithoutCommand(math::fromProto(message.position()));
    flags_ = static_cast<NodeFlags>(message.flags());
}

// ---- Snapshot ----

NodeSnapshot::NodeSnapshot(Node& node) : element(node), position(node.position()), flags(node.flags()) {
    // Sides are copied anchor to like anchor here, whereas attachTo fills a snapshot from the two
    // neighbours of the future node.
    for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight}) {
        nextSides[side] = node.anchorSide(eNodeAnchorNext, side)->snapshot();
        previousSides[side] = node.anchorSide(eNodeAnchorPrevious, side)->snapshot();
    }
    // A node without a control point leaves controlPointId at its default.
    if (ControlPoint* point = node.controlPoint()) controlPointId = point->id();
}

} // namespace arch
