#pragma once
// The application's side of the settings: it answers the settings' questions
// (SettingsHost) from the application, and, registered as their first listener, relays
// the rendering options to the application's render-settings receivers (light
// scattering, ambient occlusion, multisampling) and the shadow count to the light
// registry. Owned by the application for as long as its settings live. Main thread.

#include <cstdint>
#include <string>

#include "Core/Application/SettingsHost.h"
#include "Core/SettingsListener.h"

namespace core {

class Application;

class SettingsRelay : public SettingsHost, public SettingsListener {
public:
    explicit SettingsRelay(Application& application) : mApplication(application) {}

    // ---- SettingsHost ----
    bool isInitialized() override;
    void requestRepaint() override;
    bool isCelShadingLevelAccepted(int level) override;
    void setTrophyValue(const std::string& trophy, std::int32_t value) override;
    void incrementTrophyIfEnabled(const std::string& trophy) override;

    // ---- SettingsListener ----
    void lightScatteringChanged(SettingsSource* settings, bool on) override;
    void ssaoChanged(SettingsSource* settings, bool on) override;
    void msaaSamplesChanged(SettingsSource* settings, int samples) override;
    void maxShadowsChanged(SettingsSource* settings, int count) override;

    // Sends the four current values as if each had just changed (a receiver was added).
    void replay(SettingsSource& settings);

private:
    Application& mApplication;
};

} // namespace core
