#pragma once
// The undo command that takes a node out of its node list. Redo remembers the id of the
// node's previous node (none at the head of an open list) and removes it; undo puts it
// back after that node, or at the front. Owned by the group it is pushed into. Main
// thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class RemoveNodeCommand : public utilities::UndoCommandGroup {
public:
    RemoveNodeCommand(Id nodeListId, Id nodeId, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id nodeListId_;
    Id nodeId_;
    Id previousId_;
    bool wasFirst_ = false;
};

} // namespace arch
