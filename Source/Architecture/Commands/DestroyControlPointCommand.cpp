/*
 * Removes a control point from its storey and makes it again under the same id; redo looks it up
 * afresh each time, because undo creates a new object.
 */
#include "Architecture/Commands/DestroyControlPointCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"

namespace arch {

DestroyControlPointCommand::DestroyControlPointCommand(ControlPoint* controlPoint, Storey* storey)
    : UndoCommand(eCommandTypeDestroyControlPoint), storey_(storey), id_(controlPoint->id()),
      snapshot_(controlPoint->id(), eElementTypeControlPoint, storey) {}

void DestroyControlPointCommand::redo() {
    if (ControlPoint* point =
            foundOrSkipped(storey_->findControlPoint(id_), "DestroyControlPointCommand::redo", id_))
        storey_->destroyControlPointWithoutCommand(point);
}

void DestroyControlPointCommand::undo() {
    // Only the id is taken from the snapshot, so the point comes back without nodes.
    storey_->createControlPointWithoutCommand(snapshot_.id);
}

} // namespace arch
