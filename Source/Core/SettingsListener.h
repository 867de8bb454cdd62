#pragma once
// Told by the application's settings when a setting that other objects mirror has
// changed. The settings keep their listeners without owning them; a listener removes
// itself (SettingsSource::removeListener) before it is destroyed. Main thread.

namespace core {

class SettingsListener {
public:
    virtual ~SettingsListener() = default;

    // A new skin was chosen; the skin manager's image path cache is already empty.
    virtual void skinChanged() {}
};

} // namespace core
