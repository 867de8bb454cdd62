#pragma once
// The undo command that takes a node off a control point: redo removes it, noting the
// place it held in the point's node list; undo puts it back at that place, so the point's
// node order (which is saved) comes back as it was. Both are found by id at every step.
// Owned by the group it is pushed into. Main thread only.

#include <cstddef>

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class ControlPoint;
class Node;
class Storey;

class UnregisterNodeCommand : public utilities::UndoCommandGroup {
public:
    UnregisterNodeCommand(ControlPoint* controlPoint, Node* node, Storey* storey);
    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id controlPointId_;
    Id nodeId_;
    // The node's place in the point's node list when the last redo ran.
    std::size_t index_ = 0;
};

} // namespace arch
