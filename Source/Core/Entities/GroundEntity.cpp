#include "Core/Entities/GroundEntity.h"

namespace core {

GroundEntity::GroundEntity(ArchitectureSite* site) : Entity(eTypeGround), mSite(site) {}

} // namespace core
