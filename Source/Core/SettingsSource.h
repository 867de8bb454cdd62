#pragma once
// The few settings that the localisation and the skin manager read: the metric-units
// flag, the skin name, and the listeners told about a new skin. The application's
// settings implement it and register themselves with setInstance() at start-up, before
// the localisation and the skin manager are used; tests register a small fake. The
// source is not owned by the registry. Main thread.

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
    // Appends a listener, told about every later skin change; removing one that is not
    // there does nothing.
    virtual void addListener(SettingsListener* listener) = 0;
    virtual void removeListener(SettingsListener* listener) = 0;
};

} // namespace core
