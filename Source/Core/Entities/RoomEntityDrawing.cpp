// The room entity's drawing state in its first form: the counters and values the
// per-frame update reads, which the plan drawing fills in. Until it does, the room draws
// nothing in the plan.

#include "Architecture/Rooms/Room.h"
#include "Core/Entities/RoomEntity.h"

namespace core {

std::uint32_t RoomEntity::textDirtyBinding() {
    return textDirty.nextCount();
}

std::uint32_t RoomEntity::fillSubEntityDirtyBinding() {
    return fillSubEntityDirty.nextCount();
}

std::uint32_t RoomEntity::renderingStateDirtyBinding() {
    return renderingStateDirty.nextCount();
}

bool RoomEntity::isTerrainBinding() {
    arch::Room* bound = room();
    return bound != nullptr && bound->isTerrain();
}

} // namespace core
