#pragma once
// The undo command that creates a room from its snapshot: redo makes it under the
// snapshot's id, undo finds it by id and destroys it. Owned by the group it is pushed
// into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateRoomCommand : public utilities::UndoCommandGroup {
public:
    CreateRoomCommand(const RoomSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    RoomSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
