#pragma once
// What a node list stands on or inside: the closed node list it is constrained to, or
// null. A value compared by the pointer.

namespace arch {

class NodeList;

struct NodeListConstraint {
    NodeList* nodeList = nullptr;

    bool operator==(const NodeListConstraint&) const = default;
};

} // namespace arch
