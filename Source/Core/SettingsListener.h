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
    // Graphics options changed (the new value is already stored): the cel-shading level
    // (0 off), light scattering and screen-space ambient occlusion.
    virtual void celShadingChanged(int /*level*/) {}
    virtual void lightScatteringChanged(bool /*on*/) {}
    virtual void ssaoChanged(bool /*on*/) {}
    // The flag that shows the dimension lines of every wall run changed.
    virtual void wallCotationsDisplayedChanged() {}
};

} // namespace core
