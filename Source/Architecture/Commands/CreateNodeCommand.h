#pragma once
// The undo command that creates a node from its snapshot: redo makes it under the
// snapshot's id (not yet on a control point), undo finds it by id and destroys it. Owned
// by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateNodeCommand : public utilities::UndoCommandGroup {
public:
    CreateNodeCommand(const NodeSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    NodeSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
