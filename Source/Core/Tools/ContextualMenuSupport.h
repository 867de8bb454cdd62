#pragma once
// The look-ups the contextual menu's files share: an element entity's wall, room or
// object, null when the entity is missing or of another kind; an object type's catalogue
// record; and the editor's repaint request. Internal to the menu.

#include <string>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorHost.h"

namespace core::contextual_menu {

inline arch::Wall* wallOf(ElementEntity* entity) {
    WallEntity* wall = entity != nullptr ? entity->asWallEntity() : nullptr;
    return wall != nullptr ? wall->wall() : nullptr;
}

inline arch::Room* roomOf(ElementEntity* entity) {
    RoomEntity* room = entity != nullptr ? entity->asRoomEntity() : nullptr;
    return room != nullptr ? room->room() : nullptr;
}

inline arch::Object* objectOf(ElementEntity* entity) {
    ObjectEntity* object = entity != nullptr ? entity->asObjectEntity() : nullptr;
    return object != nullptr ? object->object() : nullptr;
}

inline const ObjectInformation* catalogueRecord(const std::string& id) {
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    return catalogue != nullptr ? catalogue->getObjectInformation(id) : nullptr;
}

inline void requestRepaint() {
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

} // namespace core::contextual_menu
