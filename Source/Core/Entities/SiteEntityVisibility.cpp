/*
 * Answers visibility questions about model elements by looking up their entities in the context's
 * current site. The site is fetched anew for every question, and a missing site or entity gives
 * false.
 */
#include "Core/Entities/SiteEntityVisibility.h"

#include "Architecture/Services/ModelServices.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/WallEntity.h"

namespace core {

SiteEntityVisibility::~SiteEntityVisibility() {
    // Clears the registration only if it is still this object, so that another one registered
    // since stays in place.
    if (arch::ModelServices::entityVisibility() == this) arch::ModelServices::setEntityVisibility(nullptr);
}

ArchitectureSite* SiteEntityVisibility::currentSite() const {
    return mContext.site();
}

bool SiteEntityVisibility::isEntityVisible(arch::Element* element) {
    ArchitectureSite* site = currentSite();
    ElementEntity* entity = site != nullptr ? site->elementEntityOf(element) : nullptr;
    return entity != nullptr && entity->isVisible();
}

bool SiteEntityVisibility::isWallShown(arch::Wall* wall) {
    ArchitectureSite* site = currentSite();
    WallEntity* entity = site != nullptr ? site->wallEntityOf(wall) : nullptr;
    // Stricter than a plain visibility test: any state other than eShown counts as not shown.
    return entity != nullptr && entity->visibility.get() == WallEntity::eShown;
}

// Shared by the two room questions, which need just one null check for both a missing site and a
// missing entity.
RoomEntity* SiteEntityVisibility::roomEntityOf(arch::Room* room) const {
    ArchitectureSite* site = currentSite();
    return site != nullptr ? site->roomEntityOf(room) : nullptr;
}

bool SiteEntityVisibility::isRoomCeilingVisible(arch::Room* room) {
    RoomEntity* entity = roomEntityOf(room);
    return entity != nullptr && entity->isCeilingVisible.get();
}

bool SiteEntityVisibility::isRoomTopSlabTopVisible(arch::Room* room) {
    RoomEntity* entity = roomEntityOf(room);
    return entity != nullptr && entity->isTopSlabTopVisible.get();
}

} // namespace core
