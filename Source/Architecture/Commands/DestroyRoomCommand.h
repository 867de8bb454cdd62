#pragma once
// The undo command that destroys a room, keeping its snapshot (taken at construction) to
// re-create it under the same id, on the same contour and with the recorded name. Type
// code 2; owned by the group it is pushed into. Main thread only.

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Room;
class Storey;

class DestroyRoomCommand : public utilities::UndoCommandGroup {
public:
    static constexpr int32_t kTypeCode = 2;

    DestroyRoomCommand(Room* room, Storey* storey);
    void redo() override;
    void undo() override;

private:
    RoomSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch
