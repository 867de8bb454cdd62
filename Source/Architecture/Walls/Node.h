#pragma once
// One point of a wall path. A node belongs to at most one node list, stands on one
// control point, and links to its neighbours through its two anchors (previous, next),
// whose sides carry the wall's height, thickness, visibility and material at this end
// of each segment.
//
// It derives, lazily, the geometry of the segment that leaves it towards the next node:
// the six-point footprint ring under which the storey indexes the segment, the planar
// surfaces that objects snap to, and two top altitudes used by the wall and roof logic.
//
// Created and deleted by its storey; the node list sets its list and links, the control
// point sets its control point. Main thread only.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"
#include "Math/Vector2.h"
#include "Utilities/Property.h"

namespace proto::arch {
class Node;
}

namespace arch {

// Bit 0: the wall segments at this node were customised (or a room uses it), so its
// control point is never removed as a straight point. No other bit is used.
enum ENodeFlag : std::uint32_t {
    eNodeFlagKeepControlPoint = 1,
};
// A set of ENodeFlag bits.
using NodeFlags = std::uint32_t;

// True when the surface name contains "Left" anywhere.
bool isLeftSurfaceName(const std::string& name);

// Whether two segments are collinear within `tolerance` and share a stretch or an end.
bool segmentsOverlap(const math::Segment2<float>& s, const math::Segment2<float>& t, float tolerance);

class Node : public Element {
public:
    using AnchorSideKey = std::pair<ENodeAnchor, ENodeAnchorSide>;

    Node(Storey* storey, Id id, const math::Vector2<float>& position = {});
    ~Node() override;

    const Node* asNode() const override { return this; }
    Node* asNode() override { return this; }
    // Replaces the caller's vector with the node's surfaces.
    void constraintSurfaces(std::vector<ConstraintSurface>& surfaces) override;

    // ---- Values (reads record the dependency) ----
    const math::Vector2<float>& position() { return position_.get(); }
    // Undoable; nothing for the current position.
    void setPosition(const math::Vector2<float>& position);
    // Unrecorded in the history. The node-list index settles when the move is done, as at
    // the end of a command: the move marks the index readers around the lists it moves,
    // not every reader of the storey.
    void setPositionWithoutCommand(const math::Vector2<float>& position);
    NodeFlags flags() const { return flags_; }
    // Undoable; nothing for the current flags.
    void setFlags(NodeFlags flags);
    // Plain store, no notification.
    void setFlagsWithoutCommand(NodeFlags flags) { flags_ = flags; }
    NodeList* nodeList() { return nodeList_.get(); }
    // Set by the node list only.
    void setNodeList(NodeList* nodeList) { nodeList_.set(nodeList); }
    ControlPoint* controlPoint() { return controlPoint_.get(); }
    // Set by the control point only.
    void setControlPoint(ControlPoint* controlPoint) { controlPoint_.set(controlPoint); }

    NodeAnchor* anchor(ENodeAnchor index) { return anchors_[index].get(); }
    NodeAnchorSide* anchorSide(ENodeAnchor index, ENodeAnchorSide side) {
        return anchors_[index]->side(side);
    }
    // The form the side commands use.
    NodeAnchorSide* anchorSide(const AnchorSideKey& key) { return anchorSide(key.first, key.second); }

    // ---- Links ----
    // The node at the other end of the anchor's link, or null.
    Node* neighbourNode(ENodeAnchor index);
    Node* previousNode() { return neighbourNode(eNodeAnchorPrevious); }
    Node* nextNode() { return neighbourNode(eNodeAnchorNext); }
    // One-way: anchor `index` of this node links to anchor 1 - index of `other` (or to
    // nothing); notifies only on a change.
    void linkAnchor(ENodeAnchor index, Node* other);
    void linkPrevious(Node* other) { linkAnchor(eNodeAnchorPrevious, other); }
    void linkNext(Node* other) { linkAnchor(eNodeAnchorNext, other); }

    // ---- Derived geometry ----
    // The six-point footprint of the segment to the next node; empty without one.
    const math::Ring2<float>& virtualGeometryToNextNode() { return virtualGeometryToNextNode_.get(); }
    // The ring the storey last indexed the segment under.
    const math::Ring2<float>& lastVirtualGeometry() const { return lastVirtualGeometry_; }
    // Computes the footprint towards `next` into `ring` (six points).
    void computeVirtualGeometryToNextNode(Node* next, math::Ring2<float>& ring);
    float topAltitudeWithSlabToNextNode() { return topAltitudeWithSlabToNextNode_.get(); }
    float topAltitudeWithSlabAndGableToNextNode() { return topAltitudeWithSlabAndGableToNextNode_.get(); }
    const std::vector<ConstraintSurface>& constraintSurfaces() { return constraintSurfaces_.get(); }
    // The box of those surfaces' polygons (empty for none).
    const math::AABB3<float>& constraintSurfacesBox() { return constraintSurfacesBox_.get(); }
    bool isEvaluatingVirtualGeometry() const { return virtualGeometryToNextNode_.isEvaluating(); }

    // ---- Walls of the segments ----
    // The wall pieces joining this node's control point to the next node's; with `all`
    // false only those whose altitude span overlaps this segment's.
    void wallsToNextNode(std::vector<Wall*>& out, bool all);
    std::vector<Wall*> wallsToNextNode(bool all);
    void wallsToPreviousNode(std::vector<Wall*>& out, bool all);
    // The first bottom slab piece along the segment to the next node, or null.
    Wall* bottomSlabWallToNextNode();

    // ---- Splitting segments at control points ----
    // Splits the segment that starts at `start` where this node's control point lies on
    // it (moving the control point onto the segment when `move` is set) and appends the
    // node created there; see the .cpp for the steps. Returns that node, or the node of
    // the list already standing within 0.001 of this one (nothing created), or null when
    // the segment is not split.
    Node* attachTo(Node* start, bool move, std::vector<Node*>& created);
    // Splits every other node list whose segment crosses this node's control point.
    void attachToCrossingNodeLists(const std::vector<NodeList*>& excluded, std::vector<Node*>& created);
    // The objects attached to the segment just split at this node (their attachment's
    // previous node is this node's previous node) move onto the half they stand on, with
    // their offset measured from that half's middle (undoable).
    void updateObjectConstraintsAfterInsertion();
    // When this node lies inside the footprint of the segment from `start` to its next
    // node and projects onto that segment, appends the candidate that moves this node's
    // control point onto the projection (`towardsSegment`) or the segment's point onto
    // the control point (otherwise).
    void addProjectionCandidate(Node* start, bool towardsSegment, std::vector<MergeCandidate>& out);

    void save(proto::arch::Node* message);
    void load(const proto::arch::Node& message);

protected:
    math::AABB3<float> computeAABB() override { return {}; }

private:
    math::Ring2<float> virtualGeometryToNextNodeBinding();
    void onVirtualGeometryToNextNodeChanged();
    void onVirtualGeometryToNextNodeDirtyChanged();
    std::vector<ConstraintSurface> constraintSurfacesBinding();
    math::AABB3<float> constraintSurfacesBoxBinding();
    float topAltitudeWithSlabToNextNodeBinding();
    float topAltitudeWithSlabAndGableToNextNodeBinding();
    float altitudeOfList();
    // The wall pieces joining this node's control point to that of the neighbour on
    // anchor `index`; with `all` false only those whose altitude span overlaps the span
    // of this node's walls on that side (the list's altitude, the anchor's height).
    void wallsTowards(ENodeAnchor index, std::vector<Wall*>& out, bool all);
    void appendWallSurfaces(Wall* wall, std::vector<ConstraintSurface>& out);

    utilities::BasicProperty<math::Vector2<float>, Node, &Node::emptySlot> position_;
    utilities::BasicProperty<NodeList*, Node, &Node::emptySlot> nodeList_{this, nullptr};
    utilities::BasicProperty<ControlPoint*, Node, &Node::emptySlot> controlPoint_{this, nullptr};
    std::unique_ptr<NodeAnchor> anchors_[2];
    NodeFlags flags_ = 0;
    utilities::Property<std::vector<ConstraintSurface>, Node, &Node::constraintSurfacesBinding,
                        &Node::emptySlot>
        constraintSurfaces_{this};
    utilities::Property<math::AABB3<float>, Node, &Node::constraintSurfacesBoxBinding, &Node::emptySlot>
        constraintSurfacesBox_{this};
    math::Ring2<float> lastVirtualGeometry_;
    utilities::DirtySlotProperty<math::Ring2<float>, Node, &Node::virtualGeometryToNextNodeBinding,
                                 &Node::onVirtualGeometryToNextNodeChanged,
                                 &Node::onVirtualGeometryToNextNodeDirtyChanged>
        virtualGeometryToNextNode_{this};
    utilities::Property<float, Node, &Node::topAltitudeWithSlabToNextNodeBinding, &Node::emptySlot>
        topAltitudeWithSlabToNextNode_{this};
    utilities::Property<float, Node, &Node::topAltitudeWithSlabAndGableToNextNodeBinding, &Node::emptySlot>
        topAltitudeWithSlabAndGableToNextNode_{this};
};

} // namespace arch
