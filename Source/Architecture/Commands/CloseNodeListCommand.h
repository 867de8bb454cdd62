#pragma once
// The undo command that closes a node list. Redo remembers the id of the list's last node
// and closes it; undo opens it again after that node. Owned by the group it is pushed
// into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class NodeList;
class Storey;

class CloseNodeListCommand : public utilities::UndoCommandGroup {
public:
    CloseNodeListCommand(NodeList* nodeList, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id nodeListId_;
    Id lastNodeId_;
};

} // namespace arch
