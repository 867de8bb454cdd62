// The wall entity's share of the dimension lines of the wall runs: which lines it makes and
// when they show.

#include "Core/Entities/WallEntity.h"

namespace core {

std::uint32_t WallEntity::dimensionEntitiesDirtyBinding() {
    return dimensionEntitiesDirty.nextCount();
}

std::uint32_t WallEntity::dimensionsVisibleDirtyBinding() {
    return dimensionsVisibleDirty.nextCount();
}

} // namespace core
