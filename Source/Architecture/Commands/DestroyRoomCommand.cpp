/*
 * Destroys a room after its child commands have run and re-creates it from the snapshot before
 * they are undone.
 */
#include "Architecture/Commands/DestroyRoomCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

// A room without a contour is recorded with a default Id. The contour is kept by id, not by
// pointer, so the snapshot stays usable if that list is destroyed and made again.
DestroyRoomCommand::DestroyRoomCommand(Room* room, Storey* storey)
    : UndoCommandGroup(eCommandTypeDestroyRoom),
      snapshot_(ElementSnapshot(*room), room->contour() != nullptr ? room->contour()->id() : Id(),
                room->name()),
      storey_(storey) {}

void DestroyRoomCommand::redo() {
    UndoCommandGroup::redo();
    const Id id = snapshot_.element.id;
    if (Room* room = foundOrSkipped(storey_->findRoom(id), "DestroyRoomCommand::redo", id))
        storey_->destroyRoomWithoutCommand(room);
}

void DestroyRoomCommand::undo() {
    storey_->createRoomWithoutCommand(snapshot_);
    UndoCommandGroup::undo();
}

} // namespace arch
