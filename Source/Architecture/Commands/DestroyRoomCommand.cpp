#include "Architecture/Commands/DestroyRoomCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"

namespace arch {

DestroyRoomCommand::DestroyRoomCommand(Room* room, Storey* storey)
    : UndoCommandGroup(kTypeCode),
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
