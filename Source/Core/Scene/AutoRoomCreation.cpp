// Automatic room creation's new room: its contour built over the chosen cycle with the sides
// of the free walls it replaces, the objects moved onto it, and the walls it consumes.
#include "Core/Scene/AutoRoomCreation.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/AutoRoomCreationShared.h"
#include "Core/Scene/MergeSolver.h"
#include "Math/Polygon.h"
#include "Math/Units.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

using AutoRoomCreation::Context;
using namespace auto_room_creation;

// Appends matches to `out` without clearing it. The list searched is the contour that `node` came
// from, so the result holds at least `node` itself. A corner where two wall lists meet gives two
// nodes, and a corner inside one list gives one.
void nodesAtPosition(const std::vector<arch::Node*>& list, arch::Node* node, std::vector<arch::Node*>& out) {
    for (arch::Node* other : list)
        if (samePosition(other->position(), node->position())) out.push_back(other);
}

// Nodes of different lists that meet at a corner count as one position, and the first one met
// represents it. Four separate walls forming a square give eight contour nodes but four unique
// ones.
bool isNewPosition(const std::vector<arch::Node*>& unique, arch::Node* node) {
    for (arch::Node* other : unique)
        if (other == node || samePosition(other->position(), node->position())) return false;
    return true;
}

// One side of one anchor of a new contour node.
struct Slot {
    // These defaults reach the new node wherever inheritSlots finds no wall side to copy, so such
    // a segment becomes 0.1 thick, 2.7 high and visible, with an empty material.
    float thickness = 0.1f;
    float height = 2.7f;
    std::string material;
    bool visible = true;
    bool forTerrain = false;
};
using Slots = Slot[2][2]; // [anchor][side]

// A missing node or side leaves the slot as it was, so defaults or values copied earlier survive.
void copyAnchorSide(Slot& slot, arch::Node* node, arch::ENodeAnchor anchor, arch::ENodeAnchorSide side) {
    if (node == nullptr) return;
    arch::NodeAnchorSide* from = node->anchorSide(anchor, side);
    if (from == nullptr) return;
    slot.thickness = from->thickness();
    slot.height = from->height();
    slot.material = from->material();
    slot.visible = from->isVisible();
    slot.forTerrain = from->forTerrain();
}

// These constants index Slots directly, so the anchor and side enumerators must have the values 0
// and 1.
constexpr arch::ENodeAnchor kPrev = arch::eNodeAnchorPrevious;
constexpr arch::ENodeAnchor kNext = arch::eNodeAnchorNext;
constexpr arch::ENodeAnchorSide kLeft = arch::eNodeAnchorSideLeft;
constexpr arch::ENodeAnchorSide kRight = arch::eNodeAnchorSideRight;

// Null counts as no match, so the open end of a wall list, which has no next or previous node,
// needs no separate test in inheritSlots.
bool lies(arch::Node* node, arch::Node* at) {
    return node != nullptr && at != nullptr && samePosition(node->position(), at->position());
}

// Fills the sides of the new node at U, whose contour neighbours are P and N. The old walls may
// run against the contour; walking a segment the other way exchanges its left and right, so every
// copy from a reversed wall swaps the sides.
void inheritSlots(Slots& slots, const std::vector<arch::Node*>& atU, arch::Node* P, arch::Node* N) {
    if (atU.size() == 1) {
        arch::Node* W = atU.front();
        // One old node covers the corner and its list runs the same way as the contour, so anchors
        // and sides carry over unchanged. One matching neighbour is enough to settle the
        // direction.
        if (lies(W->nextNode(), N) || lies(W->previousNode(), P)) {
            copyAnchorSide(slots[kPrev][kLeft], W, kPrev, kLeft);
            copyAnchorSide(slots[kPrev][kRight], W, kPrev, kRight);
            copyAnchorSide(slots[kNext][kLeft], W, kNext, kLeft);
            copyAnchorSide(slots[kNext][kRight], W, kNext, kRight);
        } else if (lies(W->previousNode(), N) || lies(W->nextNode(), P)) {
            // The list runs backwards here, so previous and next swap along with left and right.
            // With a list A, B, C and a contour C, B, A, the new node at B has C before it and
            // takes its previous left side from the old next right side.
            copyAnchorSide(slots[kPrev][kLeft], W, kNext, kRight);
            copyAnchorSide(slots[kPrev][kRight], W, kNext, kLeft);
            copyAnchorSide(slots[kNext][kLeft], W, kPrev, kRight);
            copyAnchorSide(slots[kNext][kRight], W, kPrev, kLeft);
        }
        return;
    }
    // With two entries at the corner, each normally supplies the one segment that leads to P or N.
    // The values are read from the far end of that segment: the previous anchor of a next node, or
    // the next anchor of a previous node.
    for (arch::Node* W : atU) {
        if (arch::Node* X = W->nextNode()) {
            // The old wall leaves U towards P while the contour arrives from P, so the sides swap.
            // Towards N, in the branch below, both directions agree and they do not.
            if (lies(X, P)) {
                copyAnchorSide(slots[kPrev][kLeft], X, kPrev, kRight);
                copyAnchorSide(slots[kPrev][kRight], X, kPrev, kLeft);
            } else if (lies(X, N)) {
                copyAnchorSide(slots[kNext][kLeft], X, kPrev, kLeft);
                copyAnchorSide(slots[kNext][kRight], X, kPrev, kRight);
            }
        }
        if (arch::Node* Y = W->previousNode()) {
            if (lies(Y, P)) {
                copyAnchorSide(slots[kPrev][kLeft], Y, kNext, kLeft);
                copyAnchorSide(slots[kPrev][kRight], Y, kNext, kRight);
            } else if (lies(Y, N)) {
                copyAnchorSide(slots[kNext][kLeft], Y, kNext, kRight);
                copyAnchorSide(slots[kNext][kRight], Y, kNext, kLeft);
            }
        }
    }
}

// Height, material and the terrain flag are set per side, while thickness and visibility are set
// on the anchor for both sides at once, left first. The node must already have both anchors with
// both their sides.
void applySlots(arch::Node* node, const Slots& slots) {
    for (arch::ENodeAnchor anchor : {kPrev, kNext}) {
        for (arch::ENodeAnchorSide side : {kLeft, kRight}) {
            arch::NodeAnchorSide* target = node->anchorSide(anchor, side);
            target->setHeight(slots[anchor][side].height);
            target->setMaterial(slots[anchor][side].material);
            target->setForTerrain(slots[anchor][side].forTerrain);
        }
        arch::NodeAnchor* a = node->anchor(anchor);
        a->setThickness(slots[anchor][kLeft].thickness, slots[anchor][kRight].thickness);
        a->setVisible(slots[anchor][kLeft].visible, slots[anchor][kRight].visible);
    }
}

// Moves one wall attachment (primary or secondary) of an object from the consumed node Q
// onto the new contour; false when the segment has no counterpart there.
bool moveAttachment(arch::NodeList* contour, arch::Node* Q, arch::NodeList*& list, arch::Node*& prev,
                    std::int32_t& side, float* positionX) {
    // The segment is identified by its two end positions, because the new contour has its own
    // nodes. Nothing is written to the caller's variables until both ends are found, so a false
    // result leaves them untouched.
    arch::Node* V = contour->findNodeAt(Q->position(), math::kLengthTolerance);
    arch::Node* next = Q->nextNode();
    arch::Node* W = next != nullptr ? contour->findNodeAt(next->position(), math::kLengthTolerance) : nullptr;
    if (V == nullptr || W == nullptr) return false;
    list = contour;
    if (V->nextNode() == W) {
        prev = V;
    } else {
        // The contour runs against the old segment, so the object now follows the other end, on
        // the opposite side, with its offset mirrored. An object on side 0 at 0.4 becomes side 1
        // at -0.4. The secondary attachment passes no offset.
        prev = W;
        side = side == 0 ? 1 : 0;
        if (positionX != nullptr) *positionX = -*positionX;
    }
    return true;
}

// Must run while the consumed nodes still exist, since their positions and next nodes locate the
// matching segments. An object whose segment has no counterpart loses its whole constraint, even
// if only the secondary attachment failed.
void reattachObjects(Context& context, arch::NodeList* contour) {
    for (arch::Id id : context.consumedNodeIds) {
        arch::Node* Q = context.storey->findNode(id);
        if (Q == nullptr) continue;
        arch::NodeList* L = Q->nodeList();
        if (L != nullptr) {
            // Iterates over a copy, so changing an object's constraint cannot disturb the loop.
            // The same holds for the resting objects below.
            const std::vector<arch::Object*> objects = L->objects();
            for (arch::Object* object : objects) {
                arch::ObjectConstraint c = object->constraint();
                if (c.prevNode == Q) {
                    if (moveAttachment(contour, Q, c.nodeList, c.prevNode, c.nodeAnchorSide,
                                       &c.positionFromCenter.x))
                        object->setConstraint(c);
                    else
                        object->setConstraint(arch::ObjectConstraint());
                } else if (c.secondaryPrevNode == Q) {
                    if (moveAttachment(contour, Q, c.secondaryNodeList, c.secondaryPrevNode,
                                       c.secondaryNodeAnchorSide, nullptr))
                        object->setConstraint(c);
                    else
                        object->setConstraint(arch::ObjectConstraint());
                }
            }
        }
        const std::vector<arch::Object*> resting = Q->objects();
        for (arch::Object* object : resting) object->releaseAndResnap(L);
    }
}

} // namespace

namespace AutoRoomCreation {

// Returns null when the search finds no cycle, when a corner is ambiguous or when the storey
// creates no room. `outControlPoints` may already be filled in the last two cases, so use it only
// with a non-null result.
arch::Room* createRoomIfPossible(Context& context, arch::Node* start, bool requireOnPath,
                                 std::vector<arch::ControlPoint*>& outControlPoints,
                                 const std::string& floorMaterial, const std::string& ceilingMaterial,
                                 bool isTerrain, bool isCeilingVisible) {
    Section section("AutoRoomCreation::createRoomIfPossible");
    std::vector<arch::Node*> contour;
    if (!generateNodeGraphAndFindBestPath(context, start, contour, requireOnPath)) return nullptr;

    Section creating("AutoRoomCreation::createRoom");
    arch::Storey* storey = context.storey;
    std::vector<arch::Node*> unique;
    for (arch::Node* node : contour) {
        if (isNewPosition(unique, node)) unique.push_back(node);
        // Taken from every contour node, not just the unique ones, so a control point shared by
        // two wall ends is listed twice.
        if (node->controlPoint() != nullptr) outControlPoints.push_back(node->controlPoint());
    }
    arch::NodeList* list = storey->createNodeList();
    list->setAltitude(start->nodeList()->altitude());
    float h = 0.0f;
    const std::size_t n = unique.size();
    for (std::size_t i = 0; i < n; ++i) {
        arch::Node* U = unique[i];
        // Neighbours wrap around the loop: with four corners, corner 0 has corner 3 before it and
        // corner 3 has corner 0 after it.
        arch::Node* P = unique[i == 0 ? n - 1 : i - 1];
        arch::Node* N = unique[i + 1 == n ? 0 : i + 1];
        std::vector<arch::Node*> atU;
        nodesAtPosition(contour, U, atU);
        // A corner joins two contour segments, so more than two nodes leave no clear source for
        // its sides. Giving up here, before reattachObjects, means no object has been moved yet.
        if (atU.size() > 2) {
            storey->destroyNodeList(list);
            return nullptr;
        }
        arch::NodeSnapshot snapshot;
        snapshot.position = U->position();
        arch::Node* made = storey->createNode(snapshot);
        Slots slots;
        inheritSlots(slots, atU, P, N);
        applySlots(made, slots);
        made->setFlags(1);
        list->addNode(made);
        // The room takes the greatest left-side height along the contour. A segment that kept its
        // defaults counts as 2.7.
        h = std::max({h, slots[kPrev][kLeft].height, slots[kNext][kLeft].height});
    }
    // Closing must come before reattachObjects: moveAttachment compares nextNode to tell
    // direction, and without the link from last to first node the closing segment would be taken
    // for a reversed one.
    list->close();
    reattachObjects(context, list);

    arch::RoomSnapshot snapshot;
    snapshot.contourId = list->id();
    snapshot.name = RoomEntity::defaultName(context.site, isTerrain);
    arch::Room* room = storey->createRoom(snapshot);
    if (room == nullptr) return nullptr;
    if (!isTerrain) room->setHeight(h);
    room->setTerrain(isTerrain);
    room->setCeilingVisible(isCeilingVisible);
    room->setFloorMaterial(floorMaterial);
    room->setCeilingMaterial(ceilingMaterial);
    if (!isTerrain) {
        if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
            platform->analyticsLogEvent("Create_new_room_from_free_walls", false);
    }
    return room;
}

// `controlPointIds` is both input and output: it grows only when a room is made. The given ids are
// copied into the context for the search to test cycles against, and that copy is cleared again on
// the way out.
void run(const EditorContext& editor, Context& context, std::vector<arch::Id>& controlPointIds,
         bool requireOnPath, const std::string& floorMaterial, const std::string& ceilingMaterial,
         bool isTerrain, bool isCeilingVisible) {
    context.consumedNodeIds.clear();
    if (controlPointIds.empty()) return;
    if (context.storey == nullptr) {
        context.site = editor.site();
        context.storey = editor.storey();
    }
    arch::Storey* storey = context.storey;
    if (storey == nullptr) return;
    context.givenControlPointIds = controlPointIds;
    std::vector<arch::Node*> candidates;
    for (arch::Id id : controlPointIds) {
        arch::ControlPoint* point = storey->findControlPoint(id);
        if (point == nullptr) continue;
        std::vector<arch::Node*> nodes;
        point->appendNodes(nodes);
        for (arch::Node* node : nodes)
            if (!containsItem(candidates, node)) candidates.push_back(node);
    }
    if (candidates.empty()) {
        context.givenControlPointIds.clear();
        return;
    }
    std::vector<arch::ControlPoint*> points;
    // Only the first candidate starts the search, so the order of the ids matters: that node sets
    // the altitude and the root, and with `requireOnPath` it must itself be among the nodes of the
    // cycle.
    arch::Room* room = createRoomIfPossible(context, candidates.front(), requireOnPath, points, floorMaterial,
                                            ceilingMaterial, isTerrain, isCeilingVisible);
    if (room != nullptr) {
        // Appended before the merge so that it also covers the control points around the new
        // contour. Ids may repeat.
        for (arch::ControlPoint* point : points) controlPointIds.push_back(point->id());
        MergeSolver::mergeAfterMove(editor, false, controlPointIds, {}, false);
        const std::vector<arch::Object*> objects = storey->objects();
        for (arch::Object* object : objects) {
            // Only objects without any entry here are placed anew, and only if their plan position
            // falls inside the room's fill. The break keeps an object from being replaced once per
            // polygon.
            if (!object->constraints2().empty()) continue;
            const auto& t = object->transform().position;
            const Vec2 p{t.x, t.y};
            for (const auto& polygon : room->fillGeometry())
                if (polygon.contains(p)) {
                    object->replaceOn(arch::ConstraintSurface(), nullptr);
                    break;
                }
        }
        std::vector<arch::Node*> consumed;
        // Ids are looked up again rather than kept as pointers, so nodes that no longer exist
        // after the merge are skipped.
        for (arch::Id id : context.consumedNodeIds)
            if (arch::Node* node = storey->findNode(id)) consumed.push_back(node);
        // The old nodes go last, once their objects have been moved to the new contour.
        if (!consumed.empty()) storey->destroyNodes(consumed);
    }
    context.givenControlPointIds.clear();
}

} // namespace AutoRoomCreation

void autoCreateRooms(const EditorContext& editor, std::vector<arch::Id>& controlPointIds, bool requireOnPath,
                     const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
                     bool isCeilingVisible) {
    // A fresh context has no storey, so run takes site and storey from the editor, and its default
    // mode keeps the search under the step limit.
    AutoRoomCreation::Context context;
    AutoRoomCreation::run(editor, context, controlPointIds, requireOnPath, floorMaterial, ceilingMaterial,
                          isTerrain, isCeilingVisible);
}

} // namespace core
