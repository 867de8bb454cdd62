#pragma once
// The look-ups the selection tool's files share: an entity as an element or an object
// entity, the scene's current site and storey, and the analytics events. Internal to the
// selection tool.

#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/SceneManager.h"
#include "Platform/PlatformSpecifications.h"

namespace core::selection_tool {

inline ElementEntity* asElement(Entity* entity) {
    return entity != nullptr && (entity->kind & Entity::eTypeElement) != 0
               ? dynamic_cast<ElementEntity*>(entity)
               : nullptr;
}

inline ObjectEntity* asObject(Entity* entity) {
    ElementEntity* element = asElement(entity);
    return element != nullptr ? element->asObjectEntity() : nullptr;
}

inline ArchitectureSite* currentSite() {
    SceneManager* scene = SceneManager::instance();
    return scene != nullptr ? scene->currentSite() : nullptr;
}

inline arch::Storey* currentStorey() {
    ArchitectureSite* site = currentSite();
    StoreyNode* node = site != nullptr ? site->currentStoreyNode() : nullptr;
    return node != nullptr ? node->storey() : nullptr;
}

inline void logEvent(const char* name) {
    if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
        platform->analyticsLogEvent(name, false);
}

} // namespace core::selection_tool
