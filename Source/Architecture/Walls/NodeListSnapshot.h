#pragma once
// The saved state of a node list: its element part and whether it is closed. A list is
// recreated empty (closed at once when the flag says so); its nodes come back through
// their own commands.

#include "Architecture/ElementSnapshot.h"

namespace arch {

struct NodeListSnapshot {
    NodeListSnapshot() : element(Id(), eElementTypeNodeList, nullptr) {}
    NodeListSnapshot(const ElementSnapshot& element_, bool closed_) : element(element_), closed(closed_) {}

    ElementSnapshot element;
    bool closed = false;
};

} // namespace arch
