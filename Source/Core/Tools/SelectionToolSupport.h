#pragma once
// The look-ups the selection tool's files share: an entity as an element or an object
// entity, the entity of a picked renderable, grips, the editing modes and buttons a gesture
// is refused in, the scene's current site, storey and camera, and the analytics events.
// Internal to the selection tool.

#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Math/Vector2.h"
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

// The kinds a pan or tap treats as grips: wall and wire translation grips, control points,
// the room move grip, and a spare bit no entity bears yet.
constexpr std::uint32_t kGripKinds = 0x2E00;

inline bool isGrip(const Entity* entity) {
    return (entity->kind & kGripKinds) != 0;
}

inline SubEntity* subEntityOf(engine3D::Renderable* renderable) {
    return renderable != nullptr ? renderable->getOwner().as<SubEntity>() : nullptr;
}

inline Entity* entityOf(engine3D::Renderable* renderable) {
    SubEntity* part = subEntityOf(renderable);
    return part != nullptr ? part->owner() : nullptr;
}

inline SubEntity* subEntityOf(const engine3D::WeightedPickResult& result) {
    for (const engine3D::PickHit& hit : result.hits)
        if (SubEntity* part = subEntityOf(hit.renderable)) return part;
    return nullptr;
}

inline bool modeAllowsEditing() {
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr) return false;
    const EEditionModeState mode = host->editionMode();
    return mode == arch::eEditionModePlan || mode == arch::eEditionMode3D;
}

inline bool otherButton(engine3D::GUILocatedEvent* event) {
    const std::uint32_t buttons = engine3D::GUILocatedEvent::getButtons(event);
    return buttons != 0 && (buttons & 1u) == 0;
}

inline math::Vector2<float> screenOf(const math::Vector2<int>& pixel) {
    return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

inline EditorCamera* camera() {
    SceneManager* scene = SceneManager::instance();
    return scene != nullptr ? scene->cameraManager() : nullptr;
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
