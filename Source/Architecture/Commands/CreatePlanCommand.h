#pragma once
// The undo command that creates the background plan image from its snapshot: redo makes
// it, undo destroys the plan the storey holds at that point (there is at most one).
// Type code 11; owned by the group it is pushed into. Main thread only.

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreatePlanCommand : public utilities::UndoCommand {
public:
    static constexpr int32_t kTypeCode = 11;

    CreatePlanCommand(const PlanSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    PlanSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
