#pragma once
// A wall path: a chain of nodes at one altitude. An open list is a free run of walls, a
// closed list (a ring) the contour of a room. The list owns none of its nodes (the
// storey owns every element); it records the first and last node, the node count,
// whether it is closed, its altitude and the room whose contour it is, and it links the
// nodes' anchors as it inserts, removes, closes and opens.
//
// Every walk of the chain starts at the first node, follows next links until a node has
// none or the first node comes round again, and visits at most `nodeCount` nodes, so a
// chain corrupted in a file cannot loop forever.
//
// Created and deleted by its storey; the destructor unlinks every node. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeListConstraint.h"
#include "Math/AABB2.h"
#include "Math/LineString2.h"
#include "Math/Ring2.h"
#include "Math/Vector2.h"
#include "Utilities/Property.h"

namespace proto::arch {
class NodeList;
}

namespace arch {

class NodeList : public Element {
public:
    NodeList(Storey* storey, Id id);
    ~NodeList() override;

    const NodeList* asNodeList() const override { return this; }
    NodeList* asNodeList() override { return this; }

    // ---- Values (reads record the dependency) ----
    Node* firstNode() { return firstNode_.get(); }
    // Equal to firstNode in a closed list.
    Node* lastNode() { return lastNode_.get(); }
    std::uint64_t nodeCount() { return nodeCount_.get(); }
    bool isClosed() { return closed_.get(); }
    // The room standing on this list (its contour or a further list of it), or null.
    Room* room() { return room_.get(); }
    // Set and cleared by the room.
    void setRoom(Room* room) { room_.set(room); }
    // The room whose contour this list is, or null.
    Room* contourRoom();
    float altitude() { return altitude_.get(); }
    // The closed list this one stands on or inside: the innermost closed list with a
    // room that contains it, at its level or reached through the lists it stands on.
    NodeListConstraint constraint() { return constraint_.get(); }
    // Whether the constraint is being computed further up the current evaluation.
    bool isConstraintEvaluating() const { return constraint_.isEvaluating(); }

    // ---- Edits without command (commands, loading, destructor) ----
    // Inserts `node` after `previous`, or at the front when `previous` is null (or the
    // node itself).
    void addNodeAfterWithoutCommand(Node* node, Node* previous);
    void removeNodeWithoutCommand(Node* node);
    void closeWithoutCommand();
    // Opens a closed list between `node` and its next node. On a list that is not
    // closed it does nothing but warn: opening an open chain would corrupt it.
    void openAfterWithoutCommand(Node* node);
    // Makes `node`, one of a closed list's nodes, the list's first; the ring is unchanged.
    void rotateToWithoutCommand(Node* node);
    void setAltitudeWithoutCommand(float altitude) { altitude_.set(altitude); }

    // ---- Undoable edits ----
    void addNode(Node* node) { addNodeAfter(node, lastNode()); }
    // Inserts `node` after `previous` (at the front for none); the objects whose surface
    // entry on `previous` lies beyond `node` along the wall then hang from `node`, in
    // place (their first such entry only).
    void addNodeAfter(Node* node, Node* previous);
    // Records the objects resting on `node` as detached on the storey, with the surface
    // each rests on, their entries on `node` dropped; then removes it from the chain.
    void removeNode(Node* node);
    void close();
    // Destroys the list's room (undoably), then pushes an OpenAfterNodeListCommand.
    void openAfter(Node* node);
    // Nothing for the current altitude.
    void setAltitude(float altitude);
    // For an open list: moves every node after `node` into a new list (created through
    // the storey's undoable creation) and returns it. The objects against the segments
    // that move name the new list.
    NodeList* splitAfter(Node* node);

    // ---- Around a drag of the plan editor (NodeListMerging.cpp; the edits are undoable) ----
    // Called before `node` moves to `position`: the objects hung on a segment of the node
    // that this move shrinks below 0.01 take the wall attachment detected where they
    // stand, or are destroyed when they sit in the wall (in-wall constraint types).
    void nodePositionAboutToBeChanged(Node* node, const math::Vector2<float>& position);
    // Merges consecutive nodes that ended on one control point, and dissolves the list
    // once it has fewer than two nodes: its objects look for another wall, its last node
    // goes (with its control point when no other node uses it, that point appended to
    // `controlPoints` either way, to compare only) and the list is destroyed. True when
    // dissolved: the list is then deleted.
    bool simplify(std::vector<ControlPoint*>& controlPoints);
    // Joins this list and the lists not in `moving` where a node or control point of one
    // lies on a segment of the other: the segment gets a node on that control point,
    // appended to `created`.
    void attachCrossings(const std::vector<NodeList*>& moving, std::vector<Node*>& created);
    // The snap candidates of the same meetings, in both directions, changing nothing.
    void appendSnapCandidates(const std::vector<NodeList*>& moving, std::vector<MergeCandidate>& out);
    // The altitude less the bottom slab of the list's room, when it has one.
    float bottomAltitude();

    // ---- Queries ----
    void appendNodes(std::vector<Node*>& out);
    // Skips control points already in `out`.
    void appendControlPoints(std::vector<ControlPoint*>& out);
    // The wall pieces along the segments whose span overlaps the list's walls (with
    // slabs: from the floor slab's bottom to the top slab's top).
    void appendWalls(std::vector<Wall*>& out, bool withSlabs);
    float maximumHeight();
    // The first node within `tolerance` of `position` on each axis, or null.
    Node* findNodeAt(const math::Vector2<float>& position, float tolerance);
    // A closed list's node positions in list order; empty for an open list or a
    // degenerate ring.
    const math::Ring2<float>& unorderedPolygon() { return unorderedPolygon_.get(); }

    // ---- Relations to other lists ----
    // The lists whose boxes meet this one's, this one included, in index order.
    const std::vector<NodeList*>& rtreeIntersectedNodeLists() { return rtreeIntersectedNodeLists_.get(); }
    // The lists whose constraint is this one.
    const std::vector<NodeList*>& constrainedNodeLists() { return constrainedNodeLists_.get(); }
    // Inserts the whole tree of lists constrained to this one at the front of `out`,
    // the deepest first.
    void appendAllConstrainedNodeLists(std::vector<NodeList*>& out);
    // The altitude down to which this list may follow a lowered room: no lower than
    // altitude - maxDrop, nor than the top of another room (not in `excluded`) that
    // still supports it.
    float supportAltitude(const std::vector<NodeList*>& excluded, float maxDrop);
    // The straight stretches of the path, each as its first and last node, in the order
    // they were started: consecutive segments going the same way within 0.001 radians.
    using CotationRun = std::pair<Node*, Node*>;
    const std::vector<CotationRun>& cotationRuns() { return cotationRuns_.get(); }

    // ---- Outlines of a closed list (empty for an open one), counter-clockwise ----
    // The unordered polygon turned counter-clockwise.
    const math::Ring2<float>& polygon() { return polygon_.get(); }
    // The polygon moved inwards by 0.001.
    const math::Ring2<float>& polygonSmaller() { return polygonSmaller_.get(); }
    // The floor between the walls: the polygon less the footprints of the visible walls
    // standing at the list's altitude.
    const math::Ring2<float>& floorPolygon() { return floorPolygon_.get(); }
    // The polygon less the footprints of the visible walls starting at the room's
    // ceiling; empty without a room.
    const math::Ring2<float>& ceilingPolygon() { return ceilingPolygon_.get(); }
    // The polygon with the footprints of the walls whose anchors are visible; empty for
    // a degenerate or self-crossing contour.
    const math::Ring2<float>& externalPolygon() { return externalPolygon_.get(); }
    const math::AABB2<float>& externalPolygonAABB() { return externalPolygonAABB_.get(); }
    // The polygon with the top-slab outlines of the chunks that reach the top of the
    // room's top slab; empty without a room.
    const math::Ring2<float>& topSlabPolygon() { return topSlabPolygon_.get(); }
    // The ring along the outer faces of the chunks at the bottom of the room's bottom
    // slab; empty without a room.
    const math::Ring2<float>& bottomSlabPolygon() { return bottomSlabPolygon_.get(); }
    // An open list's node positions in list order; empty for a closed list.
    const math::LineString2<float>& lineString() { return lineString_.get(); }

    // How many times this thread ran a relation or outline binding of any list: what
    // benchmarks and tests read to see that the values stay lazy.
    static std::uint64_t bindingRuns() { return bindingRunCount(); }
    // How many times this thread cut the walls out of a floor or ceiling outline (ran the
    // boolean operations: a cut whose inputs are those of the last one is reused).
    static std::uint64_t lessWallsCuts() { return lessWallsCutCount(); }

    void save(proto::arch::NodeList* message);
    void load(const proto::arch::NodeList& message);

protected:
    math::AABB3<float> computeAABB() override;
    void onAABBChanged() override;
    void onAABBDirtyChanged() override;

private:
    // Calls visit(node) for each node of the walk; stops early when visit returns false.
    template <typename Visit> void walk(Visit&& visit);
    // Links the last node back to the first (a single node to itself).
    void linkClosingSegment();
    math::Ring2<float> unorderedPolygonBinding();
    static std::uint64_t& bindingRunCount();
    static std::uint64_t& lessWallsCutCount();
    std::vector<NodeList*> rtreeIntersectedNodeListsBinding();
    NodeListConstraint constraintBinding();
    std::vector<NodeList*> constrainedNodeListsBinding();
    std::vector<CotationRun> cotationRunsBinding();
    math::Ring2<float> polygonBinding();
    math::Ring2<float> polygonSmallerBinding();
    math::LineString2<float> lineStringBinding();
    math::Ring2<float> floorPolygonBinding();
    math::Ring2<float> ceilingPolygonBinding();
    math::Ring2<float> externalPolygonBinding();
    math::AABB2<float> externalPolygonAABBBinding();
    math::Ring2<float> topSlabPolygonBinding();
    math::Ring2<float> bottomSlabPolygonBinding();
    // The polygon less the footprints of the visible walls of the segments whose
    // altitude lies within 0.001 of `level`.
    math::Ring2<float> polygonLessWallsAt(float level);
    // The building's trace hook, with the arguments checked against the format.
    void trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Tells the storey, which keeps the highest altitude of its lists.
    void onAltitudeChanged();

    utilities::BasicProperty<Node*, NodeList, &NodeList::emptySlot> firstNode_{this, nullptr};
    utilities::BasicProperty<Node*, NodeList, &NodeList::emptySlot> lastNode_{this, nullptr};
    utilities::BasicProperty<Room*, NodeList, &NodeList::emptySlot> room_{this, nullptr};
    utilities::BasicProperty<std::uint64_t, NodeList, &NodeList::emptySlot> nodeCount_{this, 0};
    utilities::BasicProperty<bool, NodeList, &NodeList::emptySlot> closed_{this, false};
    utilities::BasicProperty<float, NodeList, &NodeList::onAltitudeChanged> altitude_{this, 0.0f};
    utilities::Property<math::Ring2<float>, NodeList, &NodeList::unorderedPolygonBinding,
                        &NodeList::emptySlot>
        unorderedPolygon_{this};
    template <typename T, T (NodeList::*binding)()>
    using Outline = utilities::Property<T, NodeList, binding, &NodeList::emptySlot>;
    Outline<std::vector<NodeList*>, &NodeList::rtreeIntersectedNodeListsBinding> rtreeIntersectedNodeLists_{
        this};
    Outline<NodeListConstraint, &NodeList::constraintBinding> constraint_{this};
    Outline<std::vector<NodeList*>, &NodeList::constrainedNodeListsBinding> constrainedNodeLists_{this};
    Outline<std::vector<CotationRun>, &NodeList::cotationRunsBinding> cotationRuns_{this};
    Outline<math::Ring2<float>, &NodeList::polygonBinding> polygon_{this};
    Outline<math::Ring2<float>, &NodeList::polygonSmallerBinding> polygonSmaller_{this};
    Outline<math::LineString2<float>, &NodeList::lineStringBinding> lineString_{this};
    Outline<math::Ring2<float>, &NodeList::floorPolygonBinding> floorPolygon_{this};
    Outline<math::Ring2<float>, &NodeList::ceilingPolygonBinding> ceilingPolygon_{this};
    Outline<math::Ring2<float>, &NodeList::externalPolygonBinding> externalPolygon_{this};
    Outline<math::AABB2<float>, &NodeList::externalPolygonAABBBinding> externalPolygonAABB_{this};
    Outline<math::Ring2<float>, &NodeList::topSlabPolygonBinding> topSlabPolygon_{this};
    Outline<math::Ring2<float>, &NodeList::bottomSlabPolygonBinding> bottomSlabPolygon_{this};
};

template <typename Visit> void NodeList::walk(Visit&& visit) {
    Node* first = firstNode();
    std::uint64_t remaining = nodeCount();
    for (Node* node = first; node != nullptr && remaining > 0; --remaining) {
        if (!visit(node)) return;
        node = node->nextNode();
        if (node == first) return;
    }
}

} // namespace arch
