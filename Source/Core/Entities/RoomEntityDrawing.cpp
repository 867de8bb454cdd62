// The room entity's drawing state in its first form: the counters and values the
// per-frame update reads, which the plan drawing and the 3D surfaces fill in. Until they
// do, the room draws nothing of its own: no mesh is built, no surface is lit by the room's
// light and no material is chosen.

#include "Architecture/Rooms/Room.h"
#include "Core/Entities/RoomEntity.h"

namespace core {

std::uint32_t RoomEntity::textDirtyBinding() {
    return textDirty.nextCount();
}

std::uint32_t RoomEntity::subEntititesVisibleDirtyBinding() {
    return subEntititesVisibleDirty.nextCount();
}

std::uint32_t RoomEntity::fillSubEntityDirtyBinding() {
    return fillSubEntityDirty.nextCount();
}

std::uint32_t RoomEntity::threeDSubEntitiesDirtyBinding() {
    return threeDSubEntitiesDirty.nextCount();
}

std::uint32_t RoomEntity::renderingStateDirtyBinding() {
    return renderingStateDirty.nextCount();
}

RoomEntity::MultiPolygon2D RoomEntity::floorObjectsBooleansBinding() {
    return {};
}

RoomEntity::MultiPolygon2D RoomEntity::ceilingObjectsBooleansBinding() {
    return {};
}

std::string RoomEntity::floorMaterialBinding() {
    return {};
}

std::string RoomEntity::ceilingMaterialBinding() {
    return {};
}

std::string RoomEntity::topSlabTopMaterialBinding() {
    return {};
}

std::string RoomEntity::bottomSlabBottomMaterialBinding() {
    return {};
}

std::string RoomEntity::topSlabOpeningsMaterialBinding() {
    return {};
}

std::string RoomEntity::bottomSlabOpeningsMaterialBinding() {
    return {};
}

bool RoomEntity::isCeilingVisibleBinding() {
    return false;
}

bool RoomEntity::isTopSlabTopVisibleBinding() {
    return false;
}

bool RoomEntity::isFloor3DVisibleBinding() {
    return false;
}

bool RoomEntity::isTerrainBinding() {
    arch::Room* bound = room();
    return bound != nullptr && bound->isTerrain();
}

engine3D::Light* RoomEntity::assignedLightBinding() {
    return nullptr;
}

} // namespace core
