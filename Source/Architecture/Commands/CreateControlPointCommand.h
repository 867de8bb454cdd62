#pragma once
// The undo command that creates an empty control point under the snapshot's id; undo
// destroys it again. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Walls/ControlPointSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateControlPointCommand : public utilities::UndoCommandGroup {
public:
    CreateControlPointCommand(const ControlPointSnapshot& snapshot, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    ControlPointSnapshot snapshot_;
};

} // namespace arch
