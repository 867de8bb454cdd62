#pragma once
// What the engine reads of the application above it: whether the application's per-frame
// update is running (a frame asked for meanwhile is skipped), the edition-mode state (0 is
// the plan view), and the camera rig node, the scene node that carries the camera and, in
// impostor mode, the impostor sun light; and the one thing it tells the application: that
// the day-time simulation's clock moved.
//
// The application core implements it and registers it with setInstance at start-up (and
// clears it at shutdown); tests register a fake. Not owned here. Until one is registered,
// getInstance() is null and the engine behaves as if no update ran, in the plan view,
// without a rig node. Main thread only.

#include <cstdint>

namespace engine3D {

class SceneNode;

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // True while the application's per-frame update runs.
    virtual bool isUpdating() const = 0;
    // The edition-mode state as a number: 0 the plan view, 2 the 3D view in which the sun
    // stays at noon; the other states are the application's.
    virtual std::int32_t getEditionModeState() const = 0;
    // The node that carries the camera; null before the camera manager exists.
    virtual SceneNode* getCameraRigNode() const = 0;
    // The day-time simulation advanced its clock to `seconds` after midnight; the
    // application passes it on to its listeners (the time-of-day slider).
    virtual void notifyDayTimeSimulationFactorChanged(float seconds) = 0;

    static EngineHost* getInstance() { return sInstance; }
    static void setInstance(EngineHost* host) { sInstance = host; }

private:
    static inline EngineHost* sInstance = nullptr;
};

} // namespace engine3D
