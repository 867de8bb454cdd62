// The operations the application answers for the layers below it that the core does not
// provide yet: each does the least its callers can rely on (nothing, or a refusal).
#include "Core/Application/Application.h"

namespace core {

// ---- ProjectHost ----

void Application::setTrophyValue(const std::string& /*id*/, std::int32_t /*value*/) {}

void Application::resetBrowser() {}

bool Application::loadProject(Project& /*project*/) {
    return false;
}

void Application::closeProject() {}

void Application::setProjectIndexToLoadAtStart(int /*index*/) {}

void Application::saveSettings() {}

// ---- Property reactions ----

void Application::onEditionModeStateChanged() {}

void Application::onIsInVisitorModeChanged() {}

// ---- The engine's face ----

engine3D::SceneNode* Application::EngineHost::getCameraRigNode() const {
    return nullptr;
}

void Application::EngineHost::notifyDayTimeSimulationFactorChanged(float /*seconds*/) {}

} // namespace core
