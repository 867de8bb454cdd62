#pragma once
// The undo command that destroys a room, keeping its snapshot (taken at construction) to
// re-create it under the same id, on the same contour and with the recorded name. Owned
// by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Room;
class Storey;

class DestroyRoomCommand : public utilities::UndoCommandGroup {
public:
    DestroyRoomCommand(Room* room, Storey* storey);
    void redo() override;
    void undo() override;

private:
    RoomSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
