/*
 * Creates an object from a snapshot and destroys it on undo, carrying the id of the created object
 * from redo to undo.
 */
#include "Architecture/Commands/CreateObjectCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"

namespace arch {

CreateObjectCommand::CreateObjectCommand(const ObjectSnapshot& snapshot, Storey* storey)
    : UndoCommand(eCommandTypeCreateObject), snapshot_(snapshot), storey_(storey) {}

void CreateObjectCommand::redo() {
    Object* object = storey_->createObjectWithoutCommand(snapshot_);
    // The id comes from the object actually returned; a null result clears it, so undo cannot look
    // up an id left from an earlier redo.
    objectId_ = object != nullptr ? object->id() : Id();
}

void CreateObjectCommand::undo() {
    if (Object* object =
            foundOrSkipped(storey_->findObject(objectId_), "CreateObjectCommand::undo", objectId_))
        storey_->destroyObjectWithoutCommand(object, true);
    objectId_ = Id();
}

} // namespace arch
