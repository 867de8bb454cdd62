#pragma once
// The few settings that the core's subsystems read: the metric-units flag and the skin
// name (the localisation and the skin manager), the graphics options that switch the post
// effects and shadows (the day-time manager), and the listeners told when a skin or a
// graphics option changes. The application's settings implement it and register
// themselves with setInstance() at start-up, before the localisation and the skin manager
// are used; tests register a small fake. The source is not owned by the registry. Main
// thread.

#include <memory>
#include <string>

namespace core {

class SettingsListener;

class SettingsSource {
public:
    SettingsSource() = default;
    // Unregisters the source when it is the registered one.
    virtual ~SettingsSource();
    SettingsSource(const SettingsSource&) = delete;
    SettingsSource& operator=(const SettingsSource&) = delete;

    // The registered source, or null when none is.
    static SettingsSource* getInstance();
    // Registers `source`; null unregisters.
    static void setInstance(SettingsSource* source);

    // True when lengths and areas are shown in metres. Kept as a stored property, so a
    // computed property that reads it through here recomputes when it changes.
    virtual bool getInMeters() = 0;
    // The name of the current skin (a folder under "GUI/").
    virtual std::string getSkin() = 0;
    // True when dragged objects snap to the plan (a stored property, like getInMeters). A
    // source that offers no snapping reads it as off.
    virtual bool getSnap() { return false; }

    // Graphics options. A source that offers none reads all of them as off.
    // Light scattering (light shafts around the sun) on.
    virtual bool getLightScattering() { return false; }
    // Screen-space ambient occlusion on.
    virtual bool getSSAO() { return false; }
    // The number of shadow maps, 0 to 2.
    virtual int getMaxShadows() { return 0; }
    // The cel-shading level, 0 for off, already lowered to what the application accepts.
    virtual int getCELShading() { return 0; }

    // Appends a listener, told about every later skin or graphics change; removing one
    // that is not there does nothing. Listeners join through a SettingsSubscription, which
    // takes them out again when they go.
    virtual void addListener(SettingsListener* listener) = 0;
    virtual void removeListener(SettingsListener* listener) = 0;
    // Expires when this source is destroyed: a listener's subscription leaves the source
    // only while it lives.
    std::weak_ptr<const void> lifetime() const { return mAlive; }
    // True when the dimension lines of every wall run show in the plan, not only those
    // of the selection. A source that offers no such setting reads it as off.
    virtual bool getWallCotationsDisplayed() { return false; }

    // True when the plan shows every room's name, false when only the selected rooms'
    // (a stored property, like getInMeters). A source that offers no choice shows them.
    virtual bool getRoomNameDisplayed() { return true; }

    // Stores the snap flag, tells the listeners and saves the settings. A source that
    // offers no snapping ignores it.
    virtual void setSnap(bool /*on*/) {}
    // True when the window fills the screen.
    virtual bool isWindowFullscreen() { return false; }

    // The two camera control styles: "Arrow" drives the camera with on-screen arrows,
    // "Stick" with a virtual joystick.
    static constexpr const char* kCameraControlArrow = "Arrow";
    static constexpr const char* kCameraControlStick = "Stick";
    // The camera control style, one of the two above. A source that offers no choice
    // answers the arrows.
    virtual std::string getCameraControl() { return kCameraControlArrow; }
    // The field of view of the 3D camera, in degrees.
    virtual float getFov() { return 60.0f; }
    // Multisampling samples per pixel, 1 for none.
    virtual int getMsaaSamples() { return 1; }

private:
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};

} // namespace core
