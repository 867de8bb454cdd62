/*
 * Drives the simulated sun time and season, and switches three post effects and the light
 * manager's room lights along with it. The clock state lives in the simulation object; the setters
 * here pass values on to it, most of them returning early when nothing changes. Each frame
 * update() feeds it the elapsed real time and, while it runs, asks for the next repaint, which
 * keeps the frames coming. Effect switches come from the user's options, read in bulk by
 * setEnabled() and one by one through the settings callbacks. save() and load() carry the state as
 * fractions of a day and of a year.
 */
#include "Core/Scene/DayTimeManager.h"

#include <algorithm>

#include "Core/Scene/LightManager.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/SettingsSource.h"
#include "Core/core.pb.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/PostEffectLightScattering.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/Sky/DayTimeSimulation.h"

namespace core {

namespace {

// Set by the constructor and cleared only by the manager it points to, so destroying an older
// manager leaves a newer one registered.
DayTimeManager* gInstance = nullptr;

constexpr float kSecondsPerDay = engine3D::DayTimeSimulation::kSecondsPerDay;
// Turns a year factor into a day and back: 0.5 × 365.25 = 182.625, which rounds to day 183, and
// day 183 reads back as about 0.50103.
constexpr float kDaysPerYear = 365.25f;
constexpr const char* kSeasonTrophy = "quatre_saisons";

void requestRepaint() {
    if (DayTimeHost* host = DayTimeHost::getInstance()) host->requestRepaint();
}

} // namespace

DayTimeManager* DayTimeManager::instance() {
    return gInstance;
}

// Every int has a speed, so a step read from a project needs no range check before it gets here.
float DayTimeManager::speedOfStep(int step) {
    switch (step) {
    case 2:
        return 960.00006f;
    case 3:
        return 2880.0f;
    case 4:
        return 5760.0f;
    default:
        // The float just above 240: a simulated day lasts 6 minutes.
        return 240.00002f;
    }
}

DayTimeManager::DayTimeManager() {
    mTimer.reset();
    mSettings = SettingsSource::getInstance();
    mSettingsSubscription = SettingsSubscription(mSettings, this);
    gInstance = this;

    mSimulation = std::make_unique<engine3D::DayTimeSimulation>();
    mSimulation->advance(0.0f);
    mLightScattering = std::make_unique<engine3D::PostEffectLightScattering>();
    // The effect holds a bare pointer to the simulation, so the simulation has to be made first.
    mLightScattering->mSimulation = mSimulation.get();
    mCELShading = std::make_unique<engine3D::PostEffectCELShading>();
    mSAO = std::make_unique<engine3D::PostEffectSAO>();
    // Needs all three effects to exist, since it writes their flags without a null test.
    setEnabled(false);

    mSimulation->setLatitude(kLatitude);
    mSimulation->setLongitude(kLongitude);
    setTimeSimulationRunning(false);
    // Written directly: step 1 is already the stored step, which setTimeSimulationSpeed
    // would leave alone.
    mSimulation->setSpeed(speedOfStep(1));
    mSimulation->recompute();
    setDayTimeFactor(0.5f);
    // False keeps this start-up move from counting the trophy.
    setYearTimeFactor(false, 0.5f);
}

DayTimeManager::~DayTimeManager() {
    if (gInstance == this) gInstance = nullptr;
    mSimulation.reset();
    mLightScattering.reset();
    mCELShading.reset();
    mSAO.reset();
}

void DayTimeManager::setScene(engine3D::ArchitectureScene* scene) {
    mSimulation->setScene(scene);
    if (!scene) return;
    // A scene given twice keeps one copy of each effect, each applied once per frame.
    for (engine3D::PostEffect* effect : {static_cast<engine3D::PostEffect*>(mLightScattering.get()),
                                         static_cast<engine3D::PostEffect*>(mCELShading.get()),
                                         static_cast<engine3D::PostEffect*>(mSAO.get())}) {
        const std::vector<engine3D::PostEffect*>& effects = scene->getPostEffects();
        if (std::find(effects.begin(), effects.end(), effect) == effects.end()) scene->addPostEffect(effect);
    }
}

// Also the way to read all the options again: calling it with the current state refreshes the
// effects and the shadow map count.
void DayTimeManager::setEnabled(bool on) {
    SettingsSource* settings = SettingsSource::getInstance();
    mLightScattering->mEnabled = on && settings && settings->getLightScattering();
    mSAO->mEnabled = on && settings && settings->getSSAO();
    mCELShading->mEnabled = on && settings && settings->getCELShading() != 0;
    // Must follow the cel-shading assignment above, whose result it reads.
    applyCelShadingFeature();
    if (LightManager* lights = LightManager::instance()) lights->setRoomLightsEnabled(on);
    if (settings) engine3D::LightRegistry::getInstance().setShadowMapCount(settings->getMaxShadows());
    mEnabled = on;
}

// Sets or clears only the cel-shading bits and keeps the other features as they are. Without a
// render engine it does nothing.
void DayTimeManager::applyCelShadingFeature() {
    engine3D::RenderEngine* engine = engine3D::RenderEngine::getInstance();
    if (!engine) return;
    const int32_t flags = engine->getFeatureFlags();
    const int32_t wanted = mCELShading->mEnabled ? flags | engine3D::RenderEngine::eFeatureCelShading
                                                 : flags & ~engine3D::RenderEngine::eFeatureCelShading;
    // Changing the flags sends every material back to choosing its program.
    if (wanted != flags) engine->setFeatureFlags(wanted);
}

// The timer gives milliseconds and the simulation takes seconds: a 16 ms frame is 0.016 s, or
// about 3.84 simulated seconds at step 1.
void DayTimeManager::update() {
    const float dt = static_cast<float>(mTimer.elapsedMillisecondsAndRestart()) / 1000.0f;
    mSimulation->update(dt);
    if (!mSimulation->isPaused()) requestRepaint();
}

void DayTimeManager::setTimeSimulationRunning(bool run) {
    // A repeated start must not restart the timer, or the time since the last frame would be lost.
    if (isTimeSimulationRunning() == run) return;
    if (run) mTimer.restart();
    mSimulation->setPaused(!run);
}

bool DayTimeManager::isTimeSimulationRunning() const {
    return !mSimulation->isPaused();
}

void DayTimeManager::setTimeSimulationSpeed(int step) {
    if (step == mTimeSimulationSpeed) return;
    mTimeSimulationSpeed = step;
    mSimulation->setSpeed(speedOfStep(step));
    mSimulation->recompute();
}

void DayTimeManager::setDayTimeFactor(float f) {
    // The stored time, not the one shown: while the application holds the sun at noon a new
    // time must still be kept.
    if (mSimulation->timeOfDay.get() / kSecondsPerDay == f) return;
    requestRepaint();
    mSimulation->setTimeOfDayFactor(f);
}

float DayTimeManager::getDayTimeFactor() const {
    return mSimulation->getTimeOfDay() / kSecondsPerDay;
}

// The comparison is exact, but save() writes the same quotient, so loading the factor of the
// current day changes nothing. The trophy is counted only after that test has passed.
void DayTimeManager::setYearTimeFactor(bool countTrophy, float f) {
    if (static_cast<float>(mSimulation->dayOfYear.get()) / kDaysPerYear == f) return;
    mSimulation->setYearFactor(f);
    if (!countTrophy) return;
    if (DayTimeHost* host = DayTimeHost::getInstance()) host->incrementTrophyIfEnabled(kSeasonTrophy);
}

void DayTimeManager::setPlanOrientation(float degrees) {
    mSimulation->setPlanOrientation(degrees);
}

float DayTimeManager::getCompassPlanOrientation() const {
    return mSimulation->getPlanOrientation();
}

void DayTimeManager::setSceneCenter(const math::Vector3<float>& center) {
    mSimulation->setCenter(center);
}

engine3D::SkyDome* DayTimeManager::getSkyDome() const {
    return mSimulation->getSkyDome();
}

void DayTimeManager::save(proto::core::DayTimeManager& message) const {
    message.set_plan_orientation(mSimulation->getPlanOrientation());
    message.set_is_time_simulation_running(isTimeSimulationRunning());
    message.set_time_simulation_speed(mTimeSimulationSpeed);
    // The stored time rather than getDayTimeFactor(), so a project saved while the sun is held at
    // noon keeps its own time.
    message.set_day_time_factor(mSimulation->timeOfDay.get() / kSecondsPerDay);
    message.set_year_time_factor(static_cast<float>(mSimulation->dayOfYear.get()) / kDaysPerYear);
}

// Goes through the setters, so values that already match are skipped. A missing running flag means
// paused.
void DayTimeManager::load(const proto::core::DayTimeManager& message) {
    setPlanOrientation(message.plan_orientation());
    setTimeSimulationRunning(message.has_is_time_simulation_running() &&
                             message.is_time_simulation_running());
    setTimeSimulationSpeed(message.has_time_simulation_speed() ? message.time_simulation_speed() : 1);
    setDayTimeFactor(message.has_day_time_factor() ? message.day_time_factor() : 0.5f);
    setYearTimeFactor(false, message.has_year_time_factor() ? message.year_time_factor() : 0.5f);
    // save() writes no location, so it is set from the constants.
    mSimulation->setLatitude(kLatitude);
    mSimulation->setLongitude(kLongitude);
}

// A level skipped here is not lost, because the next setEnabled(true) reads the option again.
void DayTimeManager::celShadingChanged(SettingsSource* /*settings*/, int level) {
    const engine3D::EngineHost* host = engine3D::EngineHost::getInstance();
    if (!host || host->getEditionModeState() == 0) return;
    mCELShading->mEnabled = level != 0;
    applyCelShadingFeature();
}

void DayTimeManager::lightScatteringChanged(SettingsSource* /*settings*/, bool on) {
    mLightScattering->mEnabled = on;
}

void DayTimeManager::ssaoChanged(SettingsSource* /*settings*/, bool on) {
    mSAO->mEnabled = on;
}

} // namespace core
