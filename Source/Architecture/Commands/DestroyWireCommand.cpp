/*
 * Destroys a wire after its child commands have run and makes it again from a snapshot on undo.
 */
#include "Architecture/Commands/DestroyWireCommand.h"

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"

namespace arch {

DestroyWireCommand::DestroyWireCommand(Wire* wire, Storey* storey)
    : UndoCommandGroup(eCommandTypeDestroyWire), snapshot_(*wire), storey_(storey) {}

void DestroyWireCommand::redo() {
    UndoCommandGroup::redo();
    // The snapshot's id is the only link to the wire, since each undo makes a new object under it.
    const Id id = snapshot_.element.id;
    if (Wire* wire = foundOrSkipped(storey_->findWire(id), "DestroyWireCommand::redo", id))
        storey_->destroyWireWithoutCommand(wire);
}

void DestroyWireCommand::undo() {
    UndoCommandGroup::undo();
    storey_->createWireWithoutCommand(snapshot_);
}

} // namespace arch
