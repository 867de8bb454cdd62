/*
 * Destroys an object looked up by id and makes it again from a snapshot; it has no child commands
 * to run around either step.
 */
#include "Architecture/Commands/DestroyObjectCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"

namespace arch {

DestroyObjectCommand::DestroyObjectCommand(Object* object, Storey* storey)
    : UndoCommand(eCommandTypeDestroyObject), objectId_(object->id()), snapshot_(*object), storey_(storey) {}

void DestroyObjectCommand::redo() {
    // After an undo the object is a new one, so a pointer kept from construction would be stale
    // here.
    if (Object* object =
            foundOrSkipped(storey_->findObject(objectId_), "DestroyObjectCommand::redo", objectId_))
        storey_->destroyObjectWithoutCommand(object, true);
}

void DestroyObjectCommand::undo() {
    storey_->createObjectWithoutCommand(snapshot_);
}

} // namespace arch
