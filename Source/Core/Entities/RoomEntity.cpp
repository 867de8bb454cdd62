#include "Core/Entities/RoomEntity.h"

#include "Architecture/Rooms/Room.h"

namespace core {

RoomEntity::RoomEntity(arch::Room* bound, StoreyNode* storeyNode) : StructureEntity(bound, storeyNode) {
    setSelectable(isEditable());
}

arch::Room* RoomEntity::room() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asRoom() : nullptr;
}

} // namespace core
