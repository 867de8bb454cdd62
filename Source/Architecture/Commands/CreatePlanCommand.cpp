/*
 * Creates the storey's plan from a snapshot and destroys it on undo. Undo takes whichever plan the
 * storey holds, and does nothing if there is none.
 */
#include "Architecture/Commands/CreatePlanCommand.h"

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Storey.h"

namespace arch {

CreatePlanCommand::CreatePlanCommand(const PlanSnapshot& snapshot, Storey* storey)
    : UndoCommand(eCommandTypeCreatePlan), snapshot_(snapshot), storey_(storey) {}

void CreatePlanCommand::redo() {
    storey_->createPlanWithoutCommand(snapshot_);
}

void CreatePlanCommand::undo() {
    if (Plan* plan = storey_->plan()) storey_->destroyPlanWithoutCommand(plan);
}

} // namespace arch
