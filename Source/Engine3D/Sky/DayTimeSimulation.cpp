#include "Engine3D/Sky/DayTimeSimulation.h"

#include <algorithm>
#include <cmath>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Math/Units.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;
using Quaternionf = math::Quaternion<float>;
using Transform = math::Transform3<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kDaysPerYear = 365.25f;
// Days are numbered 0 to 365; the day after the last starts the year again.
constexpr int kDaysInYear = 366;
constexpr float kSunDiskDistance = 10.0f;
// The x axis as the sun light's up vector: the light looks down its −z, almost never
// along x, whereas it often looks straight down z.
constexpr Vector3f kSunLightUp{1.0f, 0.0f, 0.0f};

// The parts whose placement the simulation sets itself; the sky and the ground stay put.
constexpr SkyDome::Part kPlacedParts[] = {SkyDome::eStars, SkyDome::eSunDome, SkyDome::eSunDisk};
// The parts whose shaders read the sun's depth, in the order they are given it.
constexpr SkyDome::Part kDepthParts[] = {SkyDome::eSky, SkyDome::eSunDome, SkyDome::eSunDisk,
                                         SkyDome::eStars};

Material* materialOf(const SkyDome& dome, SkyDome::Part part) {
    Renderable* renderable = dome.getPart(part);
    return renderable ? renderable->getMaterial().get() : nullptr;
}

// Sets the part's placement and brings its model matrix up to date, which the sky pass
// reads as it is.
void place(const SkyDome& dome, SkyDome::Part part, const Transform& transform) {
    Renderable* renderable = dome.getPart(part);
    if (!renderable) return;
    renderable->transform.set(transform);
    renderable->updateTransform();
}

} // namespace

DayTimeSimulation::DayTimeSimulation()
    : mSkyDome(std::make_unique<SkyDome>()), mDomeNode(std::make_unique<SceneNode>()),
      mSunNode(std::make_unique<SceneNode>()), mGroundColours(ColourStrip::load("3D/clear_sky_base.webp")),
      mAmbientColours(ColourStrip::load("3D/sun_ambient_colors.webp")) {
    // The parts are not on nodes of their own: without this their world placement would
    // stay the identity, and the sun and stars would never move.
    for (SkyDome::Part part : kPlacedParts)
        if (Renderable* renderable = mSkyDome->getPart(part)) renderable->inheritTransform.set(false);
}

DayTimeSimulation::~DayTimeSimulation() {
    if (mScene) removeFromScene(mScene);
}

void DayTimeSimulation::setScene(ArchitectureScene* scene) {
    if (mScene) removeFromScene(mScene);
    mScene = scene;
    if (scene) addToScene(scene);
    mSkyDome->setScene(scene);
}

void DayTimeSimulation::addToScene(ArchitectureScene* scene) {
    if (mSkyDome->sceneNode.mutableValue() != mDomeNode.get()) mDomeNode->attachMovableObject(mSkyDome.get());
    mSunNode->setParent(mDomeNode.get());
    mDomeNode->setParent(scene->getRootNode());
    Light* sun = scene->getSunLight();
    if (sun->sceneNode.mutableValue() != mSunNode.get()) mSunNode->attachMovableObject(sun);
    recompute();
}

void DayTimeSimulation::removeFromScene(ArchitectureScene* scene) {
    Light* sun = scene->getSunLight();
    if (sun->sceneNode.mutableValue() == mSunNode.get()) mSunNode->detachMovableObject(sun);
    mSunNode->setParent(nullptr);
    mDomeNode->setParent(nullptr);
    if (mSkyDome->sceneNode.mutableValue() == mDomeNode.get()) mDomeNode->detachMovableObject(mSkyDome.get());
}

void DayTimeSimulation::update(float dt) {
    if (!paused.get()) advance(dt);
}

void DayTimeSimulation::advance(float dt) {
    float t = timeOfDay.get() + mSpeed * dt;
    if (t >= kSecondsPerDay) {
        t -= kSecondsPerDay;
        dayOfYear.set(dayOfYear.get() + 1);
    } else if (t < 0.0f) {
        t += kSecondsPerDay;
    }
    timeOfDay.set(t);
    if (dayOfYear.get() >= kDaysInYear) dayOfYear.set(0);
    if (EngineHost* host = EngineHost::getInstance()) host->notifyDayTimeSimulationFactorChanged(t);
    recompute();
}

float DayTimeSimulation::getTimeOfDay() {
    const EngineHost* host = EngineHost::getInstance();
    if (host && host->getEditionModeState() == 2) return kNoon;
    return timeOfDay.get();
}

void DayTimeSimulation::setTimeOfDayFactor(float f) {
    timeOfDay.set(f * 3600.0f * 24.0f);
    recompute();
}

void DayTimeSimulation::setYearFactor(float f) {
    // Kept within the year before the conversion to a day: a factor read from a damaged
    // project may be far out of range (or NaN), and such a float has no int value.
    const float days = std::clamp(f * kDaysPerYear, 0.0f, kDaysPerYear);
    const int whole = std::isnan(days) ? 0 : static_cast<int>(days);
    dayOfYear.set(whole);
    if (days - static_cast<float>(whole) >= 0.5f) dayOfYear.set(whole + 1);
    recompute();
}

void DayTimeSimulation::setPaused(bool value) {
    paused.set(value);
    recompute();
}

void DayTimeSimulation::setPlanOrientation(float degrees) {
    planOrientation.set(degrees);
    recompute();
}

void DayTimeSimulation::setLatitude(float degrees) {
    mLatitude = degrees;
    recompute();
}

void DayTimeSimulation::setLongitude(float degrees) {
    mLongitude = degrees;
    recompute();
}

void DayTimeSimulation::setCenter(const Vector3f& center) {
    mCenter = center;
    recompute();
}

solar::SunAngles DayTimeSimulation::sunPosition() {
    return solar::sunPosition(dayOfYear.get(), getTimeOfDay(), mLatitude, mLongitude);
}

float DayTimeSimulation::sunDepth(float altitude) {
    return 1.0f - (altitude + kPi / 2.0f) / kPi;
}

float DayTimeSimulation::sunDiskScale(float depth) {
    return 1.0f + 2.0f * depth * depth;
}

float DayTimeSimulation::seasonFactor(int day) {
    return (0.8f + 0.2f * std::sin(kPi * static_cast<float>(day) / kDaysPerYear)) * 0.9f;
}

Vector3f DayTimeSimulation::usableAmbient(Vector3f colour) {
    const float mean = (colour.x + colour.y + colour.z) / 3.0f;
    if (mean < 0.1f) colour += Vector3f{0.1f - mean, 0.1f - mean, 0.1f - mean};
    const float length = colour.length();
    if (length < 1e-5f) return {0.4f, 0.4f, 0.4f};
    if (length < 0.4f) return colour * (0.4f / length);
    return colour;
}

DayTimeSimulation::SunLighting DayTimeSimulation::sunLighting(float k, float season) {
    // NaN and negative values alike mean no sun.
    const float lit = k > 0.0f ? k : 0.0f;
    SunLighting lighting;
    lighting.intensity = std::min(lit, 1.0f);
    lighting.colour = std::max(season * lit, 0.15f);
    lighting.shadowIntensity = std::clamp((lit - 0.15f) * 20.000002f, 0.0f, 1.0f) * 0.15f;
    return lighting;
}

void DayTimeSimulation::recompute() {
    if (!mScene || mScene->isImpostorMode()) return;
    const solar::SunAngles sun = sunPosition();
    const float depth = sunDepth(sun.altitude);
    for (SkyDome::Part part : kDepthParts)
        if (Material* material = materialOf(*mSkyDome, part)) material->setCustomValue(0, depth);
    colourScene(depth);
    placeSkyParts(depth, sun);
    placeSunLight();
}

void DayTimeSimulation::colourScene(float depth) {
    if (Material* ground = materialOf(*mSkyDome, SkyDome::eGround))
        ground->setDiffuseColor(mGroundColours.sample(depth));
    const float season = seasonFactor(dayOfYear.get());
    mScene->setAmbientColor(usableAmbient(mAmbientColours.sample(depth) * (1.5f * season)));
}

void DayTimeSimulation::placeSkyParts(float depth, const solar::SunAngles& sun) {
    const Vector3f up{0.0f, 0.0f, 1.0f};
    const Quaternionf plan = Quaternionf::fromAxisAngle(up, -math::degreesToRadians(planOrientation.get()));

    // The star sphere turns about the celestial pole, tilted by the latitude.
    const float tilt = kPi / 2.0f - mLatitude * kPi / 180.0f;
    const float spin = kPi / 2.0f - 2.0f * kPi *
                                        (getTimeOfDay() / kSecondsPerDay + mLongitude / 180.0f +
                                         static_cast<float>(dayOfYear.get()) / kDaysPerYear);
    place(*mSkyDome, SkyDome::eStars,
          Transform({}, plan * Quaternionf::fromAxisAngle({-1.0f, 0.0f, 0.0f}, tilt) *
                            Quaternionf::fromAxisAngle(up, spin)));

    // The sun dome's +z, and the sun disk, point at the sun.
    const Quaternionf towardsSun = plan * Quaternionf::fromAxisAngle(up, kPi / 2.0f - sun.azimuth) *
                                   Quaternionf::fromAxisAngle({1.0f, 0.0f, 0.0f}, kPi / 2.0f - sun.altitude);
    place(*mSkyDome, SkyDome::eSunDome, Transform({}, towardsSun));
    const float scale = sunDiskScale(depth);
    const Transform disk = Transform({}, towardsSun) * Transform({0.0f, 0.0f, kSunDiskDistance}, {}) *
                           Transform({}, {}, {scale, scale, scale});
    place(*mSkyDome, SkyDome::eSunDisk, disk);
    mSunDiskPosition = disk.position;
}

void DayTimeSimulation::placeSunLight() {
    const Vector3f towardsSun = mSunDiskPosition.normalized();
    Transform t = mSunNode->transform.mutableValue();
    t.lookAt(mCenter + towardsSun * mSunDistance, mCenter, kSunLightUp);
    mSunNode->transform.set(t);

    // The light shines along the node's world −z; k is how steeply it comes down.
    const Vector3f direction = mSunNode->worldTransform.get().orientation.rotate({0.0f, 0.0f, -1.0f});
    const SunLighting lighting = sunLighting(-direction.z, seasonFactor(dayOfYear.get()));
    Light* light = mScene->getSunLight();
    light->intensity = lighting.intensity;
    light->color = {lighting.colour, lighting.colour, lighting.colour};
    light->setShadowIntensity(lighting.shadowIntensity);
}

} // namespace engine3D
