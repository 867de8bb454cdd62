/*
 * Fans the operations on one end of a node out to its two sides, which hold the values. Setters go
 * to both sides, and the undoable ones leave making the commands to each side. walls() goes the
 * other way, back to the owning node, and picks the direction from the anchor's index.
 */
#include "Architecture/Walls/NodeAnchor.h"

#include "Architecture/Walls/Node.h"
#include "Architecture/architecture.pb.h"

namespace arch {

// Both sides are made here and not replaced later, so the other methods use sides_ without a null
// check. The enum values 0 and 1 are the array indices.
NodeAnchor::NodeAnchor(Node* node, ENodeAnchor index) : index_(index), node_(this, node) {
    sides_[eNodeAnchorSideLeft] = std::make_unique<NodeAnchorSide>(this, eNodeAnchorSideLeft);
    sides_[eNodeAnchorSideRight] = std::make_unique<NodeAnchorSide>(this, eNodeAnchorSideRight);
}

NodeAnchor::~NodeAnchor() = default;

float NodeAnchor::height() {
    return sides_[eNodeAnchorSideLeft]->height();
}

bool NodeAnchor::isVisible() {
    return sides_[eNodeAnchorSideLeft]->isVisible();
}

void NodeAnchor::setThickness(float total) {
    // A total of 0.3 gives 0.15 to each side; setThicknessWithoutCommand does no such halving.
    setThickness(total / 2.0f, total / 2.0f);
}

void NodeAnchor::setThickness(float left, float right) {
    sides_[eNodeAnchorSideLeft]->setThickness(left);
    sides_[eNodeAnchorSideRight]->setThickness(right);
}

void NodeAnchor::setThicknessWithoutCommand(float value) {
    sides_[eNodeAnchorSideLeft]->setThicknessWithoutCommand(value);
    sides_[eNodeAnchorSideRight]->setThicknessWithoutCommand(value);
}

void NodeAnchor::setVisible(bool visible) {
    setVisible(visible, visible);
}

void NodeAnchor::setVisible(bool left, bool right) {
    sides_[eNodeAnchorSideLeft]->setVisible(left);
    sides_[eNodeAnchorSideRight]->setVisible(right);
}

void NodeAnchor::copyFrom(NodeAnchor& other) {
    sides_[eNodeAnchorSideLeft]->copyFrom(*other.side(eNodeAnchorSideLeft));
    sides_[eNodeAnchorSideRight]->copyFrom(*other.side(eNodeAnchorSideRight));
}

std::vector<Wall*> NodeAnchor::walls() {
    std::vector<Wall*> out;
    if (index_ == eNodeAnchorNext)
        node()->wallsToNextNode(out, false);
    else
        node()->wallsToPreviousNode(out, false);
    return out;
}

void NodeAnchor::save(proto::arch::NodeAnchor* message) {
    sides_[eNodeAnchorSideLeft]->save(message->mutable_left_side());
    sides_[eNodeAnchorSideRight]->save(message->mutable_right_side());
}

void NodeAnchor::load(const proto::arch::NodeAnchor& message) {
    sides_[eNodeAnchorSideLeft]->load(message.left_side());
    sides_[eNodeAnchorSideRight]->load(message.right_side());
}

} // namespace arch
