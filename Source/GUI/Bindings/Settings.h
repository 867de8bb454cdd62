#pragma once
// The user's settings as the screens read and change them (the core's core::Settings,
// which saves its file and tells its listeners when a value changes). Application owns
// the one wrapper and hands it out. Main thread.

#include <cstdint>
#include <string>

namespace core {
class Settings;
}

namespace bindings {

class Settings {
public:
    explicit Settings(core::Settings& settings) : mSettings(&settings) {}
    virtual ~Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    virtual std::string getSkin();
    virtual void setSkin(const std::string& skin);
    virtual bool getInMeters();
    virtual void setInMeters(bool inMeters);
    virtual bool getRoomNameDisplayed();
    virtual void setRoomNameDisplayed(bool displayed);
    // 1 high, 0 low, computed by the core from the rendering settings.
    virtual std::int32_t getGraphicalQuality();
    // The preset: 1 allows as many shadows as there are shadow maps and 4 samples, any
    // other value no shadow and 2 samples; counts the trophy of the preset.
    virtual void setGraphicalQuality(std::int32_t quality);
    virtual std::int32_t getCELShading();
    virtual void setCELShading(std::int32_t level);
    // "Arrow" or "Stick".
    virtual std::string getCameraControl();
    virtual void setCameraControl(const std::string& control);
    // In memory only, never saved.
    virtual bool isFirstLaunch();
    virtual void setIsFirstLaunch(bool firstLaunch);

protected:
    // For test doubles: no core object behind.
    Settings() = default;

private:
    friend struct CoreAccess;
    core::Settings* mSettings = nullptr;
};

} // namespace bindings
