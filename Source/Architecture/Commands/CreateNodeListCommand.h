#pragma once
// The undo command that creates a node list from its snapshot under the snapshot's id;
// undo destroys it again. It caches the created list only until its next undo. Owned by
// the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class NodeList;
class Storey;

class CreateNodeListCommand : public utilities::UndoCommandGroup {
public:
    CreateNodeListCommand(const NodeListSnapshot& snapshot, Storey* storey);

    void redo() override;
    void undo() override;

private:
    NodeList* nodeList_ = nullptr;
    NodeListSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
