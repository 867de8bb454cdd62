#pragma once
// The AR session of a machine without an AR camera: a world made of one horizontal floor
// with a fixed cloud of feature points on it, seen by a camera that the user steers (or a
// test's script moves), drawn by the engine in place of a camera picture.
//
// After each run, tracking is limited (initializing) for a second, then normal. Once the
// floor has been seen for `planeDelay` of normal tracking (with horizontal plane detection
// on), a plane anchor appears under the view's centre and grows, one update per frame,
// until it covers the floor. Frames come at 60 Hz from a timer on the main-thread queue,
// their time read from the queue's clock; session time runs only while the session runs.
//
// Settings: the environment variable VELMORA_AR set to "off" says that the machine has no
// AR (the facade's isARSupported and ArSession::isSupported answer false).
//
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ArSession.h"
#include "Platform/Clock.h"
#include "Platform/Linux/SimulatedArScript.h"
#include "Platform/MainThreadQueue.h"

namespace platform {

class SimulatedArSession : public ArSession {
public:
    struct Settings {
        float floorY = -1.4f;              // the floor's height below where the camera started
        float floorSize = 10.0f;           // the floor is a square of this side, centred under the origin
        int pointCount = 2000;             // feature points in the cloud
        unsigned seed = 1;                 // of the cloud
        int featurePointCap = 500;         // at most this many feature points per frame
        float featureRange = 8.0f;         // no feature point further away is seen
        double initializingDuration = 1.0; // seconds of limited tracking after a run
        double planeDelay = 2.0;           // seconds of the floor in view before its plane is found
        float initialExtent = 0.5f;        // side of a new plane anchor
        float planeGrowthRate = 1.0f;      // metres of extent per second
        float verticalFieldOfView = 1.0471976f;
        float aspect = 16.0f / 9.0f; // width / height of the camera's view
    };

    // The camera's steered pose: at the origin, pitched 45° down, so the floor is in view.
    struct Pose {
        math::Vector3<float> position;
        float yaw = 0;
        float pitch = -0.78539816f;
    };

    static constexpr double kFrameRate = 60.0;
    // The period of the frame timer.
    static Clock::Duration framePeriod();

    SimulatedArSession(MainThreadQueue& queue, const Clock& clock);
    SimulatedArSession(MainThreadQueue& queue, const Clock& clock, Settings settings,
                       SimulatedArScript script = {});
    ~SimulatedArSession() override;
    SimulatedArSession(const SimulatedArSession&) = delete;
    SimulatedArSession& operator=(const SimulatedArSession&) = delete;

    void run(const ArConfiguration& configuration, const ArRunOptions& options) override;
    void pause() override;
    std::shared_ptr<const ArFrame> currentFrame() const override { return frame_; }
    std::vector<ArHitResult>
    hitTestExistingPlanesUsingExtent(const math::Vector3<float>& origin,
                                     const math::Vector3<float>& direction) const override;

    // Steering, when the script has no path: the pose is set, or moved by a translation in
    // the camera's heading (x right, y up, −z ahead) and turned; the pitch stays within
    // ±90°. Seen from the next frame on.
    void setCameraPose(const Pose& pose);
    void moveCamera(const math::Vector3<float>& translation, float yawDelta, float pitchDelta);
    Pose cameraPose() const;

    bool isRunning() const { return running_; }
    const Settings& settings() const { return settings_; }
    // The whole point cloud, in the world.
    const std::vector<math::Vector3<float>>& pointCloud() const { return cloud_; }

    // Whether the environment leaves AR on (VELMORA_AR is not "off").
    static bool isEnabledByEnvironment();

private:
    void scheduleTick();
    void tick();
    // Runs one frame's events; false when a listener paused or ran the session again.
    bool deliver(uint64_t generation, double step);
    ArTrackingState trackingStateAt(double time) const;
    Pose poseAt(double time) const;
    std::optional<math::Vector3<float>> floorUnderCentre(const ArCamera& camera) const;
    std::vector<math::Vector3<float>> visibleFeatures(const ArCamera& camera) const;
    void updatePlane(const ArCamera& camera, double step, std::vector<ArPlaneAnchor>& added,
                     std::vector<ArPlaneAnchor>& updated);
    bool stillCurrent(uint64_t generation) const { return generation == generation_; }

    MainThreadQueue& queue_;
    const Clock& clock_;
    Settings settings_;
    SimulatedArScript script_;
    std::vector<math::Vector3<float>> cloud_;

    ArConfiguration configuration_;
    bool running_ = false;
    // Changes at every run and pause, so a frame under way learns that a listener did one.
    uint64_t generation_ = 0;
    MainThreadQueue::TimerId timer_ = 0;
    Clock::TimePoint lastTick_{};
    double time_ = 0;      // session time
    double runStart_ = 0;  // session time of the latest run
    double lastTime_ = -1; // session time of the previous tick
    Pose steered_;
    bool interrupted_ = false;
    bool stopped_ = false; // by a failure of the session's own, until the next run
    std::optional<ArTrackingState> toldState_;

    // The floor's plane, once found.
    std::optional<ArPlaneAnchor> plane_;
    bool sawFloor_ = false; // in the previous frame, with normal tracking
    double floorSeen_ = 0;  // seconds, summed over frames that saw it
    uint64_t lastAnchorId_ = 0;

    std::shared_ptr<const ArFrame> frame_;
    // Posted work checks it, so nothing runs for a session that has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace platform
