#include "Core/Entities/WallEntity.h"

#include "Architecture/Walls/Wall.h"

namespace core {

WallEntity::WallEntity(arch::Wall* bound, StoreyNode* storeyNode) : StructureEntity(bound, storeyNode) {
    setSelectable(isEditable());
}

void WallEntity::setWall(arch::Wall* bound) {
    setStructure(bound);
}

arch::Wall* WallEntity::wall() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asWall() : nullptr;
}

} // namespace core
