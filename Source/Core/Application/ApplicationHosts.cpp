// The operations the application answers for the layers below it that the core does not
// provide yet: each does the least its callers can rely on (nothing, or a refusal).
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Trophies.h"

namespace core {

// ---- ProjectHost ----

void Application::setTrophyValue(const std::string& id, std::int32_t value) {
    if (Trophies* trophies = Trophies::getInstance()) trophies->setTrophyValue(id, value);
}

void Application::incrementTrophy(const std::string& id, std::int32_t amount) {
    if (Trophies* trophies = Trophies::getInstance()) trophies->incrementTrophy(id, amount);
}

// ---- DayTimeHost ----

void Application::incrementTrophyIfEnabled(const std::string& trophy) {
    if (Trophies* trophies = Trophies::getInstance()) trophies->incrementTrophyIfEnabled(trophy);
}

int Application::trophyValue(const std::string& trophy) {
    const Trophies* trophies = Trophies::getInstance();
    return trophies != nullptr ? trophies->getTrophyCount(trophy) : 0;
}

void Application::resetBrowser() {
    switchCurrentBrowser(0);
}

void Application::setProjectIndexToLoadAtStart(int index) {
    if (Settings* settings = getSettings()) settings->setProjectIndexToLoadAtStart(index);
}

void Application::saveSettings() {
    if (Settings* settings = getSettings()) settings->save();
}

// ---- The engine's face ----

engine3D::SceneNode* Application::EngineHost::getCameraRigNode() const {
    if (CameraManager* cameras = CameraManager::getInstance()) return cameras->getCameraNode();
    return nullptr;
}

void Application::EngineHost::notifyDayTimeSimulationFactorChanged(float seconds) {
    mApplication.notifyDayTimeSimulationFactorChanged(seconds);
}

} // namespace core
