// The meshes of roofs, chimneys and dormers cut where other objects cross them.
#include "Core/Entities/ObjectEntity.h"

namespace core {

std::uint32_t ObjectEntity::meshesDirtyBindingFunction() {
    return meshesDirtyBinding.nextCount();
}

void ObjectEntity::destroyOpeningSubEntities() {}

} // namespace core
