/*
 * Creates a room from a stored snapshot and destroys it on undo. The same snapshot serves every
 * redo, so a room made again after an undo starts from the same data and id.
 */
#include "Architecture/Commands/CreateRoomCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"

namespace arch {

CreateRoomCommand::CreateRoomCommand(const RoomSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateRoom), snapshot_(snapshot), storey_(storey) {}

void CreateRoomCommand::redo() {
    UndoCommandGroup::redo();
    storey_->createRoomWithoutCommand(snapshot_);
}

void CreateRoomCommand::undo() {
    const Id id = snapshot_.element.id;
    if (Room* room = foundOrSkipped(storey_->findRoom(id), "CreateRoomCommand::undo", id))
        storey_->destroyRoomWithoutCommand(room);
    UndoCommandGroup::undo();
}

} // namespace arch
