/*
 * Creates a wire from a stored snapshot and destroys it on undo. If the wire cannot be found by
 * the snapshot's id, its destruction is logged and skipped, but the group's own undo still runs.
 */
#include "Architecture/Commands/CreateWireCommand.h"

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"

namespace arch {

CreateWireCommand::CreateWireCommand(const WireSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateWire), snapshot_(snapshot), storey_(storey) {}

void CreateWireCommand::redo() {
    UndoCommandGroup::redo();
    storey_->createWireWithoutCommand(snapshot_);
}

void CreateWireCommand::undo() {
    const Id id = snapshot_.element.id;
    if (Wire* wire = foundOrSkipped(storey_->findWire(id), "CreateWireCommand::undo", id))
        storey_->destroyWireWithoutCommand(wire);
    UndoCommandGroup::undo();
}

} // namespace arch
