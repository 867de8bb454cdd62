#pragma once
// A point of the plan where wall paths meet. Nodes of several node lists sit on it; it
// takes its position from them, its height from the highest wall top among them, and
// cuts the walls that meet here into altitude bands (slices): ordinary wall, floor or
// ceiling slab, gable above every room. From these it derives, lazily, the wall pieces
// that join it to each neighbouring control point, one per band, reusing the pieces it
// already has so that whatever shows them is not rebuilt.
//
// Created and deleted by its storey, which indexes it by position and rebuilds its
// walls on demand; the destructor destroys its walls. Main thread only.
//
// Implemented in ControlPoint.cpp (nodes, position, height, slices, saving),
// ControlPointWalls.cpp (the wall rebuild) and ControlPointEdits.cpp (merging, snap
// candidates, splitting off and removing a straight point).

#include <cstdint>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/WallType.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/DirtySlotProperty.h"
#include "Utilities/Property.h"

namespace proto::arch {
class ControlPoint;
}

namespace arch {

class ControlPoint : public Element {
public:
    // One altitude band of the walls that meet here.
    struct Slice {
        float altitude = 0.0f;
        float height = 0.0f;
        EWallType type = eWallTypeChunk;

        // All three fields: a recomputation that changes only a band's kind must reach
        // the wall rebuild.
        bool operator==(const Slice&) const = default;
    };

    ControlPoint(Storey* storey, Id id);
    // Detaches and destroys its walls one by one.
    ~ControlPoint() override;

    const ControlPoint* asControlPoint() const override { return this; }
    ControlPoint* asControlPoint() override { return this; }

    // ---- Readers (each records the dependency) ----
    const math::Vector3<float>& position() { return position_.get(); }
    float height() { return height_.get(); }
    const std::vector<Slice>& slices() { return slices_.get(); }
    std::size_t sliceCount() { return slices().size(); }
    // The first slice's altitude, or the position's z without slices.
    float bottomAltitude();
    float topAltitude();
    // The wall pieces ending here by ascending altitude, rebuilt first when stale.
    const std::vector<Wall*>& walls();
    std::size_t wallCount() { return walls().size(); }
    void appendWalls(std::vector<Wall*>& out);
    // The attached walls within 0.001 of `altitude`, without a rebuild.
    std::vector<Wall*> wallsAtAltitude(float altitude);
    // How many rebuilds of the walls made or deleted a piece (0 after the first build); a
    // rebuild that kept every piece leaves it as it was.
    std::uint32_t wallsGeneration() { return wallsDirty_.get(); }

    const std::vector<Node*>& nodes() { return nodes_.get(); }
    std::size_t nodeCount() { return nodes().size(); }
    Node* node(std::size_t index) { return nodes()[index]; }
    void appendNodes(std::vector<Node*>& out);
    // One entry per node, duplicates included.
    void appendNodeLists(std::vector<NodeList*>& out);
    // The rooms whose contour passes here, each once.
    void appendRooms(std::vector<Room*>& out);

    // The position under which the storey's index holds this point.
    const math::Vector3<float>& lastPosition() const { return lastPosition_; }
    bool isEvaluatingPosition() const { return position_.isEvaluating(); }

    // Set by the plan editor's merge solver; no operation here changes them.
    bool snapX() { return snapX_.get(); }
    void setSnapX(bool value) { snapX_.set(value); }
    bool snapY() { return snapY_.get(); }
    void setSnapY(bool value) { snapY_.set(value); }

    // ---- Attachments, without command ----
    void addNode(Node* node);
    // A node not attached leaves the nodes unchanged.
    void removeNode(Node* node);
    // Attaches the node at `index` of the node list (at the end past it).
    void insertNode(Node* node, std::size_t index);

    // ---- Attachments, undoable ----
    // Push a RegisterNodeCommand / UnregisterNodeCommand into the building's group.
    void registerNode(Node* node);
    void unregisterNode(Node* node);
    // Removes this point and its nodes when each node lies on a straight line with its
    // two neighbours (running on or turning back), so that each path becomes one segment
    // there; the objects along the two segments keep their places on the joined one.
    // False, with nothing pushed, when a node is flagged eNodeFlagKeepControlPoint, ends
    // an open path or bends. The destroyed nodes are appended to `destroyed` when given.
    // A point without nodes is removed. After true the point is deleted.
    bool removeIfStraight(std::vector<Node*>* destroyed = nullptr);
    // Called by walls as their ends change: kept by ascending altitude, equal altitudes
    // in the order of addition.
    void addWall(Wall* wall);
    void removeWall(Wall* wall);

    // Moves every node of the point (undoable).
    void setPosition(const math::Vector3<float>& position);

    // ---- Edits after a drag (undoable, into the building's current group) ----
    // The other points found here: closer than 0.2 in the plan, their span from position
    // z to top altitude overlapping this point's span from bottom to top altitude.
    // Merges each of them into this one, in the order found: this point moves onto it,
    // takes its nodes, and it is destroyed and appended to `merged`. With several, this
    // point ends on the last.
    void mergeCloseControlPoints(std::vector<ControlPoint*>& merged);
    // Appends a kControlPointOntoControlPoint candidate for each point found here (see
    // mergeCloseControlPoints), without changing anything.
    void appendSnapCandidates(std::vector<MergeCandidate>& out);
    // Moves the nodes of every node list not in `kept` onto a new point at the same
    // place, and returns it; null, with nothing pushed, when no node is left to move.
    ControlPoint* splitOff(const std::vector<NodeList*>& kept);

    void save(proto::arch::ControlPoint* message);
    void load(const proto::arch::ControlPoint& message);

protected:
    math::AABB3<float> computeAABB() override { return {}; }

private:
    std::uint32_t wallsDirtyBinding();
    void onWallsDirty();
    math::Vector3<float> positionBinding();
    void onPositionChanged();
    void onPositionDirtyChanged();
    float heightBinding();
    std::vector<Slice> slicesBinding();
    // The points found here, this one left out (see mergeCloseControlPoints).
    std::vector<ControlPoint*> closeControlPoints();
    // Rebuilds the pieces along the edge from `node` to `neighbour` whose walls span
    // [bottom, top], moving those it keeps from `oldWalls` to `newWalls` (see
    // ControlPointWalls.cpp for its four steps).
    void rebuildEdge(Node* node, Node* neighbour, float bottom, float top, std::vector<Wall*>& oldWalls,
                     std::vector<Wall*>& newWalls);

    utilities::BasicVectorProperty<Wall*, ControlPoint> walls_{this};
    utilities::DirtySlotProperty<std::uint32_t, ControlPoint, &ControlPoint::wallsDirtyBinding,
                                 &ControlPoint::emptySlot, &ControlPoint::onWallsDirty>
        wallsDirty_{this};
    utilities::BasicVectorProperty<Node*, ControlPoint> nodes_{this};
    utilities::DirtySlotProperty<math::Vector3<float>, ControlPoint, &ControlPoint::positionBinding,
                                 &ControlPoint::onPositionChanged, &ControlPoint::onPositionDirtyChanged>
        position_{this};
    utilities::Property<float, ControlPoint, &ControlPoint::heightBinding, &ControlPoint::emptySlot> height_{
        this};
    utilities::Property<std::vector<Slice>, ControlPoint, &ControlPoint::slicesBinding,
                        &ControlPoint::emptySlot>
        slices_{this};
    math::Vector3<float> lastPosition_;
    utilities::BasicProperty<bool, ControlPoint, &ControlPoint::emptySlot> snapX_{this, false};
    utilities::BasicProperty<bool, ControlPoint, &ControlPoint::emptySlot> snapY_{this, false};
};

} // namespace arch
