#pragma once
// Told by the application's settings after one of them changed, with the settings (as the
// core sees them) and the new value, already stored. Every operation does nothing by
// default, so a listener overrides only what it mirrors. The settings keep their listeners
// without owning them; a listener removes itself (SettingsSource::removeListener) before
// it is destroyed. Main thread.

#include <string>

namespace core {

class SettingsSource;

class SettingsListener {
public:
    virtual ~SettingsListener() = default;

    // The camera control style ("Arrow" or "Stick").
    virtual void cameraControlChanged(SettingsSource* /*settings*/, const std::string& /*control*/) {}
    // A new skin was chosen; the skin manager's image path cache is already empty.
    virtual void skinChanged(SettingsSource* /*settings*/, const std::string& /*skin*/) {}
    virtual void inMetersChanged(SettingsSource* /*settings*/, bool /*inMeters*/) {}
    virtual void roomNameDisplayedChanged(SettingsSource* /*settings*/, bool /*displayed*/) {}
    // The flag that shows the dimension lines of every wall run.
    virtual void wallCotationsDisplayedChanged(SettingsSource* /*settings*/, bool /*displayed*/) {}
    virtual void snapChanged(SettingsSource* /*settings*/, bool /*snap*/) {}
    // Sent on every request, also when the flag keeps its value (the selection was cleared).
    virtual void multiSelectionChanged(SettingsSource* /*settings*/, bool /*multiSelection*/) {}
    // The computed graphical quality (0 low, 1 high).
    virtual void graphicalQualityChanged(SettingsSource* /*settings*/, int /*quality*/) {}
    // The cel-shading level as it was set (0 off), before any lowering.
    virtual void celShadingChanged(SettingsSource* /*settings*/, int /*level*/) {}
    // Light scattering (light shafts around the sun).
    virtual void lightScatteringChanged(SettingsSource* /*settings*/, bool /*on*/) {}
    // Screen-space ambient occlusion.
    virtual void ssaoChanged(SettingsSource* /*settings*/, bool /*on*/) {}
    // The number of shadow-casting lights.
    virtual void maxShadowsChanged(SettingsSource* /*settings*/, int /*count*/) {}
    // The field of view, in degrees.
    virtual void fovChanged(SettingsSource* /*settings*/, float /*degrees*/) {}
    // The number of multisampling samples per pixel.
    virtual void msaaSamplesChanged(SettingsSource* /*settings*/, int /*samples*/) {}
    virtual void galleryUserLoggedChanged(SettingsSource* /*settings*/, int /*logged*/) {}
};

} // namespace core
