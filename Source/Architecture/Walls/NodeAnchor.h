#pragma once
// One end of a node towards a neighbour: the previous anchor faces the previous node,
// the next anchor the next node. An anchor records the anchor of the neighbour it is
// linked to (null at the ends of an open path) and owns its left and right sides.
// Owned by its node, created and deleted with it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Architecture/Walls/NodeAnchorSide.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace proto::arch {
class NodeAnchor;
}

namespace arch {

class Node;
class Wall;

enum ENodeAnchor : std::int32_t {
    eNodeAnchorPrevious = 0,
    eNodeAnchorNext = 1,
};

class NodeAnchor : public utilities::PropertyOwner {
public:
    NodeAnchor(Node* node, ENodeAnchor index);
    ~NodeAnchor();
    NodeAnchor(const NodeAnchor&) = delete;
    NodeAnchor& operator=(const NodeAnchor&) = delete;

    ENodeAnchor index() const { return index_; }
    // Reads with dependency recording.
    Node* node() { return node_.get(); }
    NodeAnchor* linkedAnchor() { return linkedAnchor_.get(); }
    // Stores the link; notifies only on a change. Links are one-way records: the node
    // list sets both ends of a segment.
    void setLinkedAnchor(NodeAnchor* anchor) { linkedAnchor_.set(anchor); }

    NodeAnchorSide* side(ENodeAnchorSide side) { return sides_[side].get(); }

    // The left side's height and visibility.
    float height();
    bool isVisible();

    // Undoable: each side gets half of the total.
    void setThickness(float total);
    void setThickness(float left, float right);
    // Both sides get the full value, without command (to thin walls temporarily).
    void setThicknessWithoutCommand(float value);
    void setVisible(bool visible);
    void setVisible(bool left, bool right);
    // Undoable, side by side.
    void copyFrom(NodeAnchor& other);

    // The wall pieces along the segment this anchor faces, altitude filtered.
    std::vector<Wall*> walls();

    void save(proto::arch::NodeAnchor* message);
    void load(const proto::arch::NodeAnchor& message);

private:
    const ENodeAnchor index_;
    utilities::BasicProperty<Node*, NodeAnchor, &NodeAnchor::emptySlot> node_;
    utilities::BasicProperty<NodeAnchor*, NodeAnchor, &NodeAnchor::emptySlot> linkedAnchor_{this, nullptr};
    std::unique_ptr<NodeAnchorSide> sides_[2];
};

} // namespace arch
