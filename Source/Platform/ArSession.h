#pragma once
// The augmented-reality session the AR screens run: it tracks the camera, finds horizontal
// planes and hands out frames, and tells its listener what happened, always on the main
// thread and in a fixed order within a frame (tracking state, anchors added, anchors
// updated, the frame). On Linux the session is simulated (SimulatedArSession); tests hand
// over exactly the frames and events they need (FakeArSession).
//
// Main thread only.

#include <memory>
#include <vector>

#include "Platform/ArTypes.h"

namespace platform {

class Clock;
class MainThreadQueue;

// What a session tells. Every operation does nothing unless overridden.
class ArSessionListener {
public:
    virtual ~ArSessionListener() = default;

    virtual void trackingStateChanged(const ArCamera& /*camera*/) {}
    virtual void failed(const ArError& /*error*/) {}
    virtual void interrupted() {}
    virtual void interruptionEnded() {}
    virtual void anchorsAdded(const std::vector<ArPlaneAnchor>& /*anchors*/) {}
    virtual void anchorsUpdated(const std::vector<ArPlaneAnchor>& /*anchors*/) {}
    virtual void anchorsRemoved(const std::vector<ArPlaneAnchor>& /*anchors*/) {}
    virtual void frameUpdated(const std::shared_ptr<const ArFrame>& /*frame*/) {}
};

class ArSession {
public:
    virtual ~ArSession() = default;

    // Starts or resumes the session with a configuration.
    virtual void run(const ArConfiguration& configuration, const ArRunOptions& options) = 0;
    // Stops the frames until the next run.
    virtual void pause() = 0;
    // The latest frame; null before the first.
    virtual std::shared_ptr<const ArFrame> currentFrame() const = 0;
    // Where a ray meets the planes found, each only inside its anchor's extent; nearest
    // first.
    virtual std::vector<ArHitResult>
    hitTestExistingPlanesUsingExtent(const math::Vector3<float>& origin,
                                     const math::Vector3<float>& direction) const = 0;
    // Not owned; the owner clears it (null) before it goes.
    void setListener(ArSessionListener* listener) { listener_ = listener; }
    ArSessionListener* listener() const { return listener_; }

    // Whether this machine runs AR sessions: the platform facade's answer when there is a
    // facade, else the environment's (VELMORA_AR=off turns them off).
    static bool isSupported();
    // The platform's session on the facade's main-thread queue; null when AR is not
    // supported or there is no facade.
    static std::unique_ptr<ArSession> create();
    // The platform's session on a given queue, its frames timed by `clock` (the queue's);
    // null when AR is not supported.
    static std::unique_ptr<ArSession> create(MainThreadQueue& queue, const Clock& clock);

protected:
    ArSessionListener* listener_ = nullptr;
};

} // namespace platform
