/*
 * Fits stored camera values to their allowed ranges, and converts yaw and position when the
 * scene's version calls for it. Each result depends on the arguments alone, so the calls need no
 * order.
 */
#include "Core/Projects/StoredCameraState.h"

#include <algorithm>
#include <cmath>

#include "Core/Projects/SceneVersion.h"

namespace core {

int StoredCameraState::modeToStore(int mode) {
    return mode == kTransitionToAerial ? kAerial : mode;
}

int StoredCameraState::readMode(int stored) {
    return stored == kAerial || stored == kVisit ? stored : kAerial;
}

float StoredCameraState::readOrthoZoom(float stored) {
    return std::clamp(stored, kMinOrthoZoom, kMaxOrthoZoom);
}

float StoredCameraState::readOrbitDistance(float stored) {
    return std::clamp(stored, kMinOrbitDistance, kMaxOrbitDistance);
}

// A level pitch of 0 becomes about -0.524 without the free camera and stays 0 with it.
float StoredCameraState::clampOrbitPitch(float pitch, bool freeCamera) {
    return std::clamp(pitch, -kPitchLimit, freeCamera ? kPitchLimit : kMaxAerialPitch);
}

float StoredCameraState::readFpsPitch(float stored) {
    return std::clamp(stored, -kPitchLimit, kPitchLimit);
}

// Truncation goes toward zero, so 7.0 gives about 0.717 and -7.0 about -0.717.
float StoredCameraState::wrapYaw(float yaw) {
    return yaw - kTurn * std::trunc(yaw / kTurn);
}

// Wrapping comes after the quarter turn, which can pass a full turn: 6.0 at version 3 becomes
// 7.571, then about 1.288.
float StoredCameraState::readYaw(float stored, std::uint32_t protoVersion) {
    return wrapYaw(SceneVersion::usesOldCameraConvention(protoVersion) ? stored + kQuarterTurn : stored);
}

math::Vector3<float> StoredCameraState::readPosition(const math::Vector3<float>& stored,
                                                     std::uint32_t protoVersion) {
    // At version 3, (1, 2, 3) reads as (3, 1, 2).
    if (!SceneVersion::usesOldCameraConvention(protoVersion)) return stored;
    return {stored.z, stored.x, stored.y};
}

} // namespace core
