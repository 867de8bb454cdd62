#pragma once
// The core's owner of the day-time simulation and of the three post effects that the
// user's graphics options switch (light scattering, screen-space ambient occlusion, cel
// shading). It offers the time of day and the season as factors in [0, 1], a simulation
// speed in four steps and a running flag; advances the simulation once per frame from a
// steady clock and asks for a repaint every frame while it runs; follows the graphics
// options; and keeps its state in the project (proto::core::DayTimeManager).
//
// The default is day 183 at noon, paused, seen from Paris (48.85197° N, 2.4259379° E, set
// again after every load). Speed steps (simulated seconds per real second; one simulated
// day takes 6 minutes, 90, 30 and 15 seconds): 1 → 240.00002, 2 → 960.00006, 3 → 2880,
// 4 → 5760; any other step runs as step 1 but is kept as given.
//
// Created by the scene manager, which then gives it its architecture scene with setScene
// and, before destroying it, setScene(nullptr); the effects stay in that scene's list, so
// the scene draws no frame after the manager is gone. Made with the GL context current (the
// sky dome and the effects need it). Registers itself as the settings' listener while it lives
// and as instance(). Reads the application's edition-mode state through
// engine3D::EngineHost and asks for repaints, trophies and the light manager through
// DayTimeHost. Main thread only.

#include <memory>

#include "Core/SettingsListener.h"
#include "Core/SettingsSubscription.h"
#include "Engine3D/Animation/Timer.h"
#include "Math/Vector3.h"

namespace proto::core {
class DayTimeManager;
} // namespace proto::core

namespace engine3D {
class ArchitectureScene;
class DayTimeSimulation;
class PostEffectCELShading;
class PostEffectLightScattering;
class PostEffectSAO;
class SkyDome;
} // namespace engine3D

namespace core {

class SettingsSource;

class DayTimeManager : public SettingsListener {
public:
    static constexpr float kLatitude = 48.85197f;
    static constexpr float kLongitude = 2.4259379f;

    DayTimeManager();
    ~DayTimeManager() override;
    DayTimeManager(const DayTimeManager&) = delete;
    DayTimeManager& operator=(const DayTimeManager&) = delete;

    // The live manager, or null.
    static DayTimeManager* instance();
    // The simulated seconds per real second of a speed step.
    static float speedOfStep(int step);

    // Hands the scene to the simulation and, when not null, appends the effects to it in
    // the order light scattering, cel shading, ambient occlusion.
    void setScene(engine3D::ArchitectureScene* scene);
    // On: each effect follows its option (cel shading when its level is not 0); off: all
    // three off. The render engine's cel-shading feature follows the cel-shading effect,
    // the light manager follows `on`, and the light registry takes the option's number of
    // shadow maps. Without registered settings the options read as off and the registry
    // keeps its count.
    void setEnabled(bool on);
    bool isEnabled() const { return mEnabled; }

    // Once per frame: advances the simulation by the real time since the last frame, and
    // asks for a repaint while it runs.
    void update();

    // Starting restarts the frame clock, so that the first step skips the paused time.
    void setTimeSimulationRunning(bool run);
    bool isTimeSimulationRunning() const;
    void setTimeSimulationSpeed(int step);
    int getTimeSimulationSpeed() const { return mTimeSimulationSpeed; }
    // Moves the sun to the time f × 24 h and asks for a repaint; nothing when the stored
    // time is already there.
    void setDayTimeFactor(float f);
    // The time the sun is shown at, ÷ 24 h (0.5 while the application fixes it at noon).
    float getDayTimeFactor() const;
    // Moves to the day f × 365.25 (rounded half up); counts the season trophy when asked.
    // Nothing when the day is already there.
    void setYearTimeFactor(bool countTrophy, float f);
    void setPlanOrientation(float degrees);
    float getCompassPlanOrientation() const;
    // The point the sun light aims at: the centre of the architecture.
    void setSceneCenter(const math::Vector3<float>& center);
    engine3D::SkyDome* getSkyDome() const;

    void save(proto::core::DayTimeManager& message) const;
    // Plan orientation, running flag, speed (step 1 when absent), time of day (noon when
    // absent), day of year (day 183 when absent; no trophy), then the location.
    void load(const proto::core::DayTimeManager& message);

    // ---- SettingsListener ----
    // Ignored in the plan view (edition-mode state 0), where no effect is drawn.
    void celShadingChanged(SettingsSource* settings, int level) override;
    void lightScatteringChanged(SettingsSource* settings, bool on) override;
    void ssaoChanged(SettingsSource* settings, bool on) override;

    engine3D::DayTimeSimulation& getSimulation() const { return *mSimulation; }
    engine3D::PostEffectLightScattering& getLightScattering() const { return *mLightScattering; }
    engine3D::PostEffectSAO& getSAO() const { return *mSAO; }
    engine3D::PostEffectCELShading& getCELShading() const { return *mCELShading; }

private:
    // Writes the cel-shading effect's state into the render engine's feature flags.
    void applyCelShadingFeature();

    std::unique_ptr<engine3D::DayTimeSimulation> mSimulation;
    std::unique_ptr<engine3D::PostEffectLightScattering> mLightScattering;
    std::unique_ptr<engine3D::PostEffectSAO> mSAO;
    std::unique_ptr<engine3D::PostEffectCELShading> mCELShading;
    // The settings it listens to while it lives.
    SettingsSource* mSettings = nullptr;
    SettingsSubscription mSettingsSubscription;
    bool mEnabled = false;
    engine3D::Timer mTimer;
    int mTimeSimulationSpeed = 1;
};

} // namespace core
