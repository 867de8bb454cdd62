/*
 * Passes calls in two directions: the settings' questions go to the application, and changed
 * options go out to the scenes and the light registry. No value is kept here, so each notification
 * has to carry the one to apply. A replay runs the same four handlers with the current values,
 * which brings a late receiver to the state of the others.
 */
#include "Core/Application/SettingsRelay.h"

#include "Core/Application/Application.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/SceneGraph/Scene.h"

namespace core {

bool SettingsRelay::isInitialized() {
    return mApplication.isInitialized();
}

void SettingsRelay::requestRepaint() {
    mApplication.requestRepaint();
}

bool SettingsRelay::isCelShadingLevelAccepted(int level) {
    return mApplication.isCelShadingLevelAccepted(level);
}

void SettingsRelay::setTrophyValue(const std::string& trophy, std::int32_t value) {
    mApplication.setTrophyValue(trophy, value);
}

void SettingsRelay::incrementTrophyIfEnabled(const std::string& trophy) {
    // The trophy host may not exist, and the increment is then dropped, not held for later.
    if (DayTimeHost* trophies = DayTimeHost::getInstance()) trophies->incrementTrophyIfEnabled(trophy);
}

bool SettingsRelay::isMultisamplingAvailable() {
    return mApplication.isMultisamplingAvailable();
}

void SettingsRelay::lightScatteringChanged(SettingsSource* /*settings*/, bool on) {
    // The receiver list may hold null entries, which this handler and the next two skip.
    for (engine3D::Scene* receiver : mApplication.renderSettingsReceivers())
        if (receiver != nullptr) receiver->setLightScatteringEnabled(on);
}

void SettingsRelay::ssaoChanged(SettingsSource* /*settings*/, bool on) {
    for (engine3D::Scene* receiver : mApplication.renderSettingsReceivers())
        if (receiver != nullptr) receiver->setSSAOEnabled(on);
}

void SettingsRelay::msaaSamplesChanged(SettingsSource* /*settings*/, int samples) {
    for (engine3D::Scene* receiver : mApplication.renderSettingsReceivers())
        if (receiver != nullptr) receiver->setMSAASamples(samples);
}

// The usable count stays bounded by the shadow maps the start made (none on a driver
// without shadow support).
void SettingsRelay::maxShadowsChanged(SettingsSource* /*settings*/, int count) {
    engine3D::LightRegistry::getInstance().setShadowMapCount(count);
}

void SettingsRelay::replay(SettingsSource& settings) {
    // These are direct calls to this object's own handlers, so the settings' other listeners are
    // not told again.
    lightScatteringChanged(&settings, settings.getLightScattering());
    ssaoChanged(&settings, settings.getSSAO());
    msaaSamplesChanged(&settings, settings.getMsaaSamples());
    maxShadowsChanged(&settings, settings.getMaxShadows());
}

} // namespace core
