/*
 * Destroys the storey's plan and makes it again from a snapshot.
 */
#include "Architecture/Commands/DestroyPlanCommand.h"

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Storey.h"

namespace arch {

DestroyPlanCommand::DestroyPlanCommand(Plan* plan, Storey* storey)
    : UndoCommand(eCommandTypeDestroyPlan), snapshot_(*plan), storey_(storey) {}

void DestroyPlanCommand::redo() {
    // The storey's current plan is taken without comparing ids; when there is none, redo does
    // nothing.
    if (Plan* plan = storey_->plan()) storey_->destroyPlanWithoutCommand(plan);
}

void DestroyPlanCommand::undo() {
    storey_->createPlanWithoutCommand(snapshot_);
}

} // namespace arch
