#pragma once
// The entity of one room or terrain. For now it is the bare structure entity: bound to its
// room, hanging under the site's node, selectable when made on the active storey node; it
// shows nothing yet.
//
// Made and deleted by the storey node. Main thread only.

#include "Core/Entities/StructureEntity.h"

namespace arch {
class Room;
}

namespace core {

class RoomEntity : public StructureEntity {
public:
    RoomEntity(arch::Room* room, StoreyNode* storeyNode);

    RoomEntity* asRoomEntity() override { return this; }
    const RoomEntity* asRoomEntity() const override { return this; }

    // The bound room, null when none (read with dependency recording).
    arch::Room* room();
};

} // namespace core
