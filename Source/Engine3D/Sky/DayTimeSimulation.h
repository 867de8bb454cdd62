#pragma once
// The outdoor look of the architecture scene at a time of day, on a day of the year, at a
// place on Earth and for a plan turned by some angle: it finds the sun (SolarPosition.h),
// turns the sky dome's sun dome, sun disk and stars, gives the sky shaders the sun's depth,
// picks the ground colour and the scene's ambient colour from two colour strips, and places
// and tunes the scene's sun light. While it runs, its clock advances the time of day.
//
// Conventions: z up; the plan's north is +x and east −y before the plan orientation turns
// it; angles of the interface in degrees, of the sun in radians; times in seconds after
// midnight.
//
// The sun's depth b is 0 with the sun at the zenith, 0.5 on the horizon and 1 at the
// nadir; it indexes the clear-sky picture and both colour strips ("3D/clear_sky_base.webp"
// for the ground, "3D/sun_ambient_colors.webp" for the ambient light), each by its own
// length (ColourStrip.h).
//
// Owns the sky dome and two nodes: the dome node, which carries the dome and goes under
// the scene's root node, and below it the sun node, which carries the scene's sun light.
// Shows nothing until setScene gives it a scene; setScene(nullptr) must come before that
// scene is destroyed (the root node would otherwise delete the dome node). Owned by the
// day-time manager; made with a current GL context (the sky dome needs one). Main thread.

#include <memory>

#include "Engine3D/Sky/ColourStrip.h"
#include "Engine3D/Sky/SolarPosition.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {

class ArchitectureScene;
class SceneNode;
class SkyDome;

class DayTimeSimulation : public utilities::PropertyOwner {
public:
    static constexpr float kSecondsPerDay = 86400.0f;
    static constexpr float kNoon = 43200.0f;

    // What the sun light gets for a sun whose light falls with vertical component −k.
    struct SunLighting {
        float intensity = 0.0f;
        float colour = 0.0f;
        float shadowIntensity = 0.0f;
    };

    // The sky dome, both nodes and the two colour strips (read from the data folder).
    DayTimeSimulation();
    // Leaves its scene first when it still has one.
    virtual ~DayTimeSimulation();
    DayTimeSimulation(const DayTimeSimulation&) = delete;
    DayTimeSimulation& operator=(const DayTimeSimulation&) = delete;

    // Leaves the current scene, then joins `scene` (null: none) and gives it the dome's parts.
    void setScene(ArchitectureScene* scene);
    ArchitectureScene* getScene() const { return mScene; }
    // Hangs the dome and the sun light under the scene's root node, then recomputes.
    virtual void addToScene(ArchitectureScene* scene);
    // Takes them out again (the dome's parts stay registered until setScene).
    virtual void removeFromScene(ArchitectureScene* scene);

    // Advances the clock by `dt` real seconds unless paused.
    virtual void update(float dt);
    // Moves the time of day on by speed × dt; passing midnight forwards starts the next day
    // (day 366 becomes day 0) and going back past midnight wraps the time only. Tells the
    // application the new time, then recomputes.
    void advance(float dt);

    // The time the sun is computed for: noon while the application's edition-mode state is
    // 2, else the stored time of day.
    float getTimeOfDay();
    // Time of day = f × 86400.
    void setTimeOfDayFactor(float f);
    // Day of year = f × 365.25 rounded half up.
    void setYearFactor(float f);
    void setPaused(bool paused);
    bool isPaused() { return paused.get(); }
    // Degrees about the vertical axis.
    void setPlanOrientation(float degrees);
    float getPlanOrientation() { return planOrientation.get(); }
    // Each recomputes.
    void setLatitude(float degrees);
    void setLongitude(float degrees);
    float getLatitude() const { return mLatitude; }
    float getLongitude() const { return mLongitude; }
    // Simulated seconds per real second; read by the next advance.
    void setSpeed(float speed) { mSpeed = speed; }
    float getSpeed() const { return mSpeed; }
    // The point the sun light looks at; recomputes.
    void setCenter(const math::Vector3<float>& center);
    const math::Vector3<float>& getCenter() const { return mCenter; }

    // The sun for the current day, time (getTimeOfDay) and place.
    solar::SunAngles sunPosition();
    // Brings the dome, the ground, the ambient colour and the sun light up to the current
    // state; nothing without a scene or while the scene is in impostor mode.
    void recompute();

    SkyDome* getSkyDome() const { return mSkyDome.get(); }
    SceneNode* getDomeNode() const { return mDomeNode.get(); }
    SceneNode* getSunNode() const { return mSunNode.get(); }
    const ColourStrip& getGroundColours() const { return mGroundColours; }
    const ColourStrip& getAmbientColours() const { return mAmbientColours; }

    // ---- The rules of recompute, each on its own ----
    // b from the sun's altitude (radians).
    static float sunDepth(float altitude);
    // The uniform scale of the sun disk: 1 at the zenith, growing towards the horizon.
    static float sunDiskScale(float depth);
    // The season's dimming of the ambient and sun light: 0.72 in midwinter to 0.9 in midsummer.
    static float seasonFactor(int dayOfYear);
    // An ambient colour made usable: a mean below 0.1 is raised to 0.1 on every channel,
    // then a colour shorter than 0.4 is lengthened to 0.4 (a zero one becomes grey 0.4).
    static math::Vector3<float> usableAmbient(math::Vector3<float> colour);
    // Intensity k clamped to [0, 1] (NaN gives 0), a grey colour of at least 0.15, and a
    // shadow that fades in between k = 0.15 and 0.2 up to 0.15.
    static SunLighting sunLighting(float k, float season);

    // Seconds after midnight, 0 ≤ t < 86400.
    utilities::BasicProperty<float, DayTimeSimulation, &DayTimeSimulation::emptySlot> timeOfDay{this, kNoon};
    // 0 (1 January) to 365.
    utilities::BasicProperty<int, DayTimeSimulation, &DayTimeSimulation::emptySlot> dayOfYear{this, 91};
    utilities::BasicProperty<bool, DayTimeSimulation, &DayTimeSimulation::emptySlot> paused{this, false};
    utilities::BasicProperty<float, DayTimeSimulation, &DayTimeSimulation::emptySlot> planOrientation{this,
                                                                                                      0.0f};

private:
    void placeSkyParts(float depth, const solar::SunAngles& sun);
    void colourScene(float depth);
    void placeSunLight();

    ArchitectureScene* mScene = nullptr;
    std::unique_ptr<SkyDome> mSkyDome;
    // The dome node before the sun node: members go in reverse order, so the child leaves
    // its parent before the parent goes.
    std::unique_ptr<SceneNode> mDomeNode;
    std::unique_ptr<SceneNode> mSunNode;
    math::Vector3<float> mCenter{0.0f, 0.0f, 0.0f};
    float mSunDistance = 1000.0f;
    float mSpeed = 900.0f;
    float mLatitude = 45.0f;
    float mLongitude = 0.0f;
    // Where recompute put the sun disk: 10 units from the dome's centre towards the sun.
    math::Vector3<float> mSunDiskPosition{0.0f, 0.0f, 0.0f};
    ColourStrip mGroundColours;
    ColourStrip mAmbientColours;
};

} // namespace engine3D
