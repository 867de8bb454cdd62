// The application's picking, which the scene manager and the tools ask for: what lies under
// a screen point in the architecture scene, measured on the platform's screen.
#include <algorithm>

#include "Core/Application/Application.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/PlatformScreenMetrics.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/WeightedPickResult.h"

namespace core {

namespace {

// The scene, measuring with the platform's screen (asked afresh at every pick, so the
// picking tolerances follow its density); null without a scene.
engine3D::ArchitectureScene* measured(engine3D::ArchitectureScene* scene) {
    static const PlatformScreenMetrics screen;
    if (scene != nullptr) scene->setScreenMetrics(&screen);
    return scene;
}

SubEntity* subEntityOf(engine3D::Renderable* renderable) {
    return renderable != nullptr ? renderable->getOwner().as<SubEntity>() : nullptr;
}

} // namespace

void Application::pickSubEntity(int x, int y, const math::Rect<int>& area,
                                std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) {
    engine3D::ArchitectureScene* scene = measured(architectureScene);
    if (scene == nullptr) return;
    scene->pickRenderables(
        x, y, area, {}, {}, [](engine3D::Renderable* renderable) -> void* { return subEntityOf(renderable); },
        results);
}

void Application::pickEntity(int x, int y, const math::Rect<int>& area, const std::vector<Entity*>& excluded,
                             const std::function<bool(engine3D::Renderable*)>& filter,
                             std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) {
    engine3D::ArchitectureScene* scene = measured(architectureScene);
    if (scene == nullptr) return;
    std::vector<engine3D::Renderable*> renderables;
    for (Entity* entity : excluded) {
        if (entity == nullptr) continue;
        for (const auto& [name, part] : entity->subEntities())
            renderables.insert(renderables.end(), part->renderables().begin(), part->renderables().end());
    }
    // A batched part is drawn through renderables its sub-entity does not list: whose
    // renderable it is decides as well.
    auto leftOut = [&excluded, &filter](engine3D::Renderable* renderable) {
        SubEntity* part = subEntityOf(renderable);
        if (part != nullptr && std::find(excluded.begin(), excluded.end(), part->owner()) != excluded.end())
            return true;
        return filter && filter(renderable);
    };
    scene->pickRenderables(
        x, y, area, renderables, leftOut,
        [](engine3D::Renderable* renderable) -> void* {
            SubEntity* part = subEntityOf(renderable);
            return part != nullptr ? part->owner() : nullptr;
        },
        results);
}

} // namespace core
