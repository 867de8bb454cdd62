#pragma once
// What a simulated AR session does over time, for tests: the camera's path and the spells
// of limited tracking, the interruptions and the failures, all at session times in
// seconds. The application runs the steered session without a script.

#include <vector>

#include "Math/Vector3.h"
#include "Platform/ArTypes.h"

namespace platform {

struct SimulatedArScript {
    // A pose of the camera at a time; between two keyframes the pose is interpolated
    // linearly, before the first and after the last it stays.
    struct Keyframe {
        double time = 0;
        math::Vector3<float> position;
        float yaw = 0;
        float pitch = 0;
    };
    // Tracking is limited for this reason from `start` until `end`.
    struct LimitedSpell {
        double start = 0;
        double end = 0;
        ArTrackingState::Reason reason = ArTrackingState::Reason::excessiveMotion;
    };
    // No frames from `start` until `end`.
    struct Interruption {
        double start = 0;
        double end = 0;
    };
    // The session reports `error` at `time`; its own AR errors stop it until the next run.
    struct Failure {
        double time = 0;
        ArError error;
    };

    // Empty: the camera is steered.
    std::vector<Keyframe> path;
    std::vector<LimitedSpell> limitedTracking;
    std::vector<Interruption> interruptions;
    std::vector<Failure> failures;
};

} // namespace platform
