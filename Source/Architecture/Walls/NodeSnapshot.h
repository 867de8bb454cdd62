#pragma once
// The saved state of a node, by value: what the node's create and destroy commands keep
// and what the storey rebuilds a node from under the same id. An empty snapshot has no
// id, the node kind, no storey, position (0, 0), default sides, flags 0 and no control
// point.

#include <cstdint>

#include "Architecture/ElementSnapshot.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Math/Vector2.h"

namespace arch {

class Node;

struct NodeSnapshot {
    NodeSnapshot() : element(Id(), eElementTypeNode, nullptr) {}
    // Copies every value of the node.
    // Defined in Node.cpp, beside the element's other members.
    explicit NodeSnapshot(Node& node);

    ElementSnapshot element;
    math::Vector2<float> position;
    // Left, then right.
    NodeAnchorSideSnapshot nextSides[2];
    NodeAnchorSideSnapshot previousSides[2];
    std::uint32_t flags = 0;
    Id controlPointId;
};

} // namespace arch
