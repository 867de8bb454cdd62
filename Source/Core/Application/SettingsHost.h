#pragma once
// What the settings ask of the application around them: whether the start-up has finished
// (nothing is written before), a repaint after each write, which cel-shading levels the
// renderer can draw, and the two trophies the graphics options count. The application's
// settings relay implements it; tests pass a small fake. Not owned by the settings. Main
// thread.

#include <cstdint>
#include <string>

namespace core {

class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // True once the application's start-up is over.
    virtual bool isInitialized() = 0;
    virtual void requestRepaint() = 0;
    virtual bool isCelShadingLevelAccepted(int level) = 0;
    // Sets a trophy's count.
    virtual void setTrophyValue(const std::string& trophy, std::int32_t value) = 0;
    // Adds one to a trophy's count when trophies are enabled.
    virtual void incrementTrophyIfEnabled(const std::string& trophy) = 0;
};

} // namespace core
