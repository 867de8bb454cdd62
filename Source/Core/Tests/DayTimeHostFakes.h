#pragma once
// Fakes of what the day-time manager asks of the application around it: the host that
// records repaint requests and trophy counts, and settings
// whose graphics options the test sets and whose changes it announces to the registered
// listeners as the application's settings do. Each registers itself while it lives.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/Services/DayTimeHost.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"

namespace core::testing {

class FakeDayTimeHost : public DayTimeHost {
public:
    FakeDayTimeHost() { DayTimeHost::setInstance(this); }
    ~FakeDayTimeHost() override { DayTimeHost::setInstance(nullptr); }

    void requestRepaint() override { ++repaints; }
    void incrementTrophyIfEnabled(const std::string& trophy) override { trophies.push_back(trophy); }

    int repaints = 0;
    std::vector<std::string> trophies;

    // Trophy counts a test sets; incrementTrophy adds to them and records each call.
    int trophyValue(const std::string& trophy) override {
        const auto found = trophyValues.find(trophy);
        return found != trophyValues.end() ? found->second : 0;
    }
    void incrementTrophy(const std::string& trophy, int amount) override {
        trophyValues[trophy] += amount;
        increments.push_back({trophy, amount});
    }
    std::map<std::string, int> trophyValues;
    std::vector<std::pair<std::string, int>> increments;
};

class FakeGraphicsSettings : public SettingsSource {
public:
    FakeGraphicsSettings() { SettingsSource::setInstance(this); }

    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    bool getLightScattering() override { return lightScattering; }
    bool getSSAO() override { return ssao; }
    int getMaxShadows() override { return maxShadows; }
    int getCELShading() override { return celShading; }
    void addListener(SettingsListener* listener) override { listeners.push_back(listener); }
    void removeListener(SettingsListener* listener) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }

    // Store the option, then tell every listener, as the settings do.
    void changeCELShading(int level) {
        celShading = level;
        for (SettingsListener* listener : listeners) listener->celShadingChanged(this, level);
    }
    void changeLightScattering(bool on) {
        lightScattering = on;
        for (SettingsListener* listener : listeners) listener->lightScatteringChanged(this, on);
    }
    void changeSSAO(bool on) {
        ssao = on;
        for (SettingsListener* listener : listeners) listener->ssaoChanged(this, on);
    }

    bool lightScattering = false;
    bool ssao = false;
    int maxShadows = 0;
    int celShading = 0;
    std::vector<SettingsListener*> listeners;
};

} // namespace core::testing
