#pragma once
// The undo command that destroys the storey's background plan image, keeping its snapshot
// (taken at construction) to re-create it under the same id. Owned by the group it is
// pushed into. Main thread only.

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Plan;
class Storey;

class DestroyPlanCommand : public utilities::UndoCommand {
public:
    DestroyPlanCommand(Plan* plan, Storey* storey);
    void redo() override;
    void undo() override;

private:
    PlanSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
