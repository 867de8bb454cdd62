// The application's picking, which the scene manager and the tools ask for: what lies under
// a screen point in the architecture scene, measured at the density of the platform's
// screen.
#include <algorithm>

#include "Core/Application/Application.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// A desktop screen's density, while no platform facade is registered.
constexpr double kFallbackDpi = 96.0;

// The platform's screen, asked afresh at every pick; the picking tolerances follow its
// density.
class PlatformScreen : public engine3D::ScreenMetrics {
public:
    double getDpi() const override {
        platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
        return platform != nullptr ? platform->getDpi() : kFallbackDpi;
    }
    double getScreenScale() const override {
        platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
        return platform != nullptr ? platform->getScreenScale() : 1.0;
    }
    std::int32_t getDeviceType() const override {
        platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
        return platform != nullptr ? platform->getDeviceType() : kDeviceDesktop;
    }
    float centimetersToPixels(float centimeters) const override {
        return static_cast<float>(centimeters * getDpi() * getScreenScale() / 2.54);
    }
};

// The scene, measuring with the platform's screen; null without a scene.
engine3D::ArchitectureScene* measured(engine3D::ArchitectureScene* scene) {
    static const PlatformScreen screen;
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
