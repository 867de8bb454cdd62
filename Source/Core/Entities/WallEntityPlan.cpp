// The wall entity's plan drawings: the fill, its stroke, the dashed axis of an invisible
// piece and the thick outline drawn while a thumbnail is captured.

#include "Core/Entities/WallEntity.h"

namespace core {

std::uint32_t WallEntity::fillEntityDirtyBinding() {
    return fillEntityDirty.nextCount();
}

std::uint32_t WallEntity::strokeEntityDirtyBinding() {
    return strokeEntityDirty.nextCount();
}

std::uint32_t WallEntity::invisibleStrokeEntityDirtyBinding() {
    return invisibleStrokeEntityDirty.nextCount();
}

std::uint32_t WallEntity::thumbnailStrokeEntityDirtyBinding() {
    return thumbnailStrokeEntityDirty.nextCount();
}

} // namespace core
