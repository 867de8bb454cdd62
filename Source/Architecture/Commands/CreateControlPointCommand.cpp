/*
 * Makes a control point on redo and destroys it on undo, finding it by the snapshot's id. Nothing
 * but that id is passed to the storey.
 */
#include "Architecture/Commands/CreateControlPointCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"

namespace arch {

CreateControlPointCommand::CreateControlPointCommand(const ControlPointSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateControlPoint), storey_(storey), snapshot_(snapshot) {}

void CreateControlPointCommand::redo() {
    UndoCommandGroup::redo();
    storey_->createControlPointWithoutCommand(snapshot_.element.id);
}

void CreateControlPointCommand::undo() {
    ControlPoint* point = foundOrSkipped(storey_->findControlPoint(snapshot_.element.id),
                                         "CreateControlPointCommand::undo", snapshot_.element.id);
    // A missing point skips only the destruction; the group's own undo below still runs, so the
    // rest of the step is reversed.
    if (point != nullptr) storey_->destroyControlPointWithoutCommand(point);
    UndoCommandGroup::undo();
}

} // namespace arch
