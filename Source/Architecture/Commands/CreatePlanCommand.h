#pragma once
// The undo command that creates the background plan image from its snapshot: redo makes
// it, undo destroys the plan the storey holds at that point (there is at most one). Owned
// by the group it is pushed into. Main thread only.

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreatePlanCommand : public utilities::UndoCommand {
public:
    CreatePlanCommand(const PlanSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    PlanSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
