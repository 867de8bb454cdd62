// The room entity's drawing state in its first form: the counters and values the
// per-frame update reads, which the plan drawing and the lighting fill in. Until they do,
// the room draws nothing in the plan and no surface is lit by the room's light.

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

engine3D::Light* RoomEntity::assignedLightBinding() {
    return nullptr;
}

} // namespace core
