#pragma once
// The undo command that inserts a node into a node list after another node (or at the
// front): ids only, resolved in the storey at every step. Redo inserts, undo takes the
// node out again. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class AddNodeAfterCommand : public utilities::UndoCommandGroup {
public:
    // `previousId` is no id for an insertion at the front.
    AddNodeAfterCommand(Id nodeListId, Id nodeId, Id previousId, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id nodeListId_;
    Id nodeId_;
    Id previousId_;
};

} // namespace arch
