#pragma once
// The undo command that destroys a node, keeping its snapshot (taken at construction) to
// re-create it under the same id. The first redo removes the node it was given; later
// redos find the node by id. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Node;
class Storey;

class DestroyNodeCommand : public utilities::UndoCommandGroup {
public:
    DestroyNodeCommand(Node* node, Storey* storey);
    void redo() override;
    void undo() override;

private:
    NodeSnapshot snapshot_;
    Storey* storey_;
    // Held only until the first redo.
    Node* node_;
};

} // namespace arch
