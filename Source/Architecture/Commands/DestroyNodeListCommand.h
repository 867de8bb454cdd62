#pragma once
// The undo command that destroys a node list, keeping its snapshot (taken at
// construction) to recreate it, empty, under the same id on undo; its nodes come back
// through their own commands. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class NodeList;
class Storey;

class DestroyNodeListCommand : public utilities::UndoCommandGroup {
public:
    DestroyNodeListCommand(NodeList* nodeList, Storey* storey);

    void redo() override;
    void undo() override;

private:
    NodeListSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
