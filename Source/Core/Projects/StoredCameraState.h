#pragma once
// The reading rules of the stored camera state of a scene (message CameraManager): the
// mode, the clamps of zoom, pitch and distance, the yaw wrap and the conversion of
// scenes written in the older camera convention. The camera manager applies them when
// it loads a scene. Pure functions; any thread. Angles in radians, lengths in metres.

#include <cstdint>

#include "Math/Units.h"
#include "Math/Vector3.h"

namespace core {

class StoredCameraState {
public:
    static constexpr int kAerial = 1;
    static constexpr int kVisit = 2;
    // The transient mode that is stored as aerial.
    static constexpr int kTransitionToAerial = 3;

    static constexpr float kMinOrthoZoom = 5.0f;
    static constexpr float kMaxOrthoZoom = 100.0f;
    static constexpr float kMinOrbitDistance = 2.0f;
    static constexpr float kMaxOrbitDistance = 25.0f;
    static constexpr float kPitchLimit = 1.5207964f;
    static constexpr float kMaxAerialPitch = math::degreesToRadians(-30.0f);
    static constexpr float kTurn = 6.2831855f;
    static constexpr float kQuarterTurn = math::degreesToRadians(90.0f);

    // The mode to store for `mode`: the transition state 3 is stored as aerial.
    static int modeToStore(int mode);
    // A stored mode other than aerial or visit reads as aerial.
    static int readMode(int stored);

    static float readOrthoZoom(float stored);
    static float readOrbitDistance(float stored);
    // The aerial pitch lies in [-1.5207964, -0.5235988]; with the developer's free
    // camera its upper bound is +1.5207964.
    static float clampOrbitPitch(float pitch, bool freeCamera);
    static float readFpsPitch(float stored);

    // yaw - 2π·trunc(yaw / 2π): the result stays within (-2π, 2π) with the sign of yaw.
    static float wrapYaw(float yaw);
    // The stored yaw, a quarter turn further for scenes of the older convention, wrapped.
    static float readYaw(float stored, std::uint32_t protoVersion);
    // The stored position; scenes of the older convention stored it as (y, z, x).
    static math::Vector3<float> readPosition(const math::Vector3<float>& stored, std::uint32_t protoVersion);
};

} // namespace core
