// The per-frame update of the camera manager: the movement requests, the plan animation,
// the switches between the plan and the 3D view, and the moves of the 3D cameras.

#include <algorithm>
#include <cmath>

#include "Core/Application/CameraManager.h"
#include "Core/Application/DeveloperModule.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

using Quaternion = math::Quaternion<float>;
using Vector3 = math::Vector3<float>;

constexpr double kNanosecondsPerSecond = 1e9;

// `t` isn't limited: a value above 1 goes past `to`. The callers therefore set the exact target
// themselves or clamp first.
Vector3 lerp(const Vector3& from, const Vector3& to, float t) {
    return from + (to - from) * t;
}

// The heading rotation applied to the screen's axes: +Y forward, +X to the right.
Vector3 headingOf(float yaw, const Vector3& axis) {
    // The turn is about the vertical axis, so a level axis stays level whatever the camera's
    // pitch. A heading of 90 degrees turns +Y into -X.
    return Quaternion::fromAxisAngle({0, 0, 1}, yaw).rotate(axis);
}

} // namespace

// Seconds since the transition's start. The division is done in double and narrowed last, as a
// float holds only about seven digits.
float CameraManager::transitionElapsed() const {
    return static_cast<float>(static_cast<double>(engine3D::Timer::now() - transitionTimer.getCount()) /
                              kNanosecondsPerSecond);
}

float CameraManager::eased(float elapsed) const {
    // A transition without a duration counts as finished, which also avoids the division by zero.
    if (transitionDuration <= 0.0f) return 1.0f;
    const double fraction = static_cast<double>(elapsed) / static_cast<double>(transitionDuration);
    // Without a curve the progress is linear: 0.25 s of 0.5 s gives 0.5. Past the end the fraction
    // exceeds 1.
    return easing != nullptr ? static_cast<float>(easing(fraction)) : static_cast<float>(fraction);
}

// The caller's time step is ignored; the step comes from motionTimer.
void CameraManager::update(float /*elapsed*/) {
    update();
}

void CameraManager::update() {
    editionModeState.get();
    // Restarted in each update, also in states that don't use the step, so the time of an
    // animation isn't added to the first movement after it.
    const float dt = static_cast<float>(static_cast<double>(motionTimer.elapsedNanosecondsAndRestart()) /
                                        kNanosecondsPerSecond);
    const bool inTransition = isInTransition();
    // Asks for the next frame, so the animation goes on without any input.
    if (inTransition) requestRepaint();
    Vector3 move = directionInput + autoPanInput;
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). Shorter inputs stay as
    // they are, so a pad pushed halfway moves at half speed.
    if (move.length() > 1.0f) move = move.normalized();
    // Only the animations read the clock of the transition.
    const float elapsed = inTransition ? transitionElapsed() : 0.0f;
    const float e = inTransition ? eased(elapsed) : 0.0f;

    switch (cameraState.get()) {
    case CameraState::Plan:
        updatePlan(move, dt);
        break;
    case CameraState::PlanAnimation:
        updatePlanAnimation(elapsed, e);
        break;
    case CameraState::PerspectiveToPlan:
        updatePerspectiveToPlan(elapsed, e);
        break;
    case CameraState::PlanToPerspective:
        updatePlanToPerspective(elapsed, e);
        break;
    case CameraState::Perspective:
        updatePerspective(move, dt, elapsed, e);
        break;
    }
}

void CameraManager::updatePlan(const Vector3& move, float dt) {
    // Scales with the zoom, so the pan crosses the same share of the view per second: a size of 10
    // moves twice as fast as a size of 5.
    const float step = orthoSize.get() / 5.0f * dt;
    Vector3 next = position + Vector3{0, 1, 0} * (move.y * step * planPanSpeed.y) +
                   Vector3{1, 0, 0} * (move.x * step * planPanSpeed.x);
    next.z = kPlanHeight;
    setPosition(next);
    planPose.position = {position.x, position.y, kPlanHeight};
    setCameraTransform(planPose);
}

void CameraManager::updatePlanAnimation(float elapsed, float e) {
    // The last frame uses the target itself, since the eased value may not be exactly 1 by then.
    if (elapsed >= transitionDuration) {
        setPosition(animationTarget);
        cameraState.set(CameraState::Plan);
    } else {
        setPosition(lerp(animationStart, animationTarget, e));
    }
    planPose.position = {position.x, position.y, kPlanHeight};
    setCameraTransform(planPose);
}

void CameraManager::updatePerspectiveToPlan(float elapsed, float e) {
    // The one allocation of a running switch: the blend of the two projections.
    engine3D::Frustum blend;
    blend.interpolate(perspectiveFrustum, orthoFrustum, e);
    useFrustum(blend);
    setCameraTransform(interpolatePose(poseOf(poseIndex), planPose, e));
    // The final blend is applied before the state changes; the opposite switch below changes the
    // state first and leaves the drawing to the next update.
    if (elapsed >= transitionDuration) {
        cameraState.set(CameraState::Plan);
        setApplicationMode(arch::eEditionModePlan);
    }
}

void CameraManager::updatePlanToPerspective(float elapsed, float e) {
    if (elapsed >= transitionDuration) {
        cameraState.set(CameraState::Perspective);
        setApplicationMode(arch::eEditionMode3D);
        return;
    }
    engine3D::Frustum blend;
    blend.interpolate(orthoFrustum, perspectiveFrustum, e);
    useFrustum(blend);
    setCameraTransform(interpolatePose(planPose, poseOf(poseIndex), e));
}

void CameraManager::updatePerspective(const Vector3& move, float dt, float elapsed, float e) {
    const Vector3 forward = headingOf(yaw, {0, 1, 0});
    const Vector3 right = headingOf(yaw, {1, 0, 0});
    switch (perspectiveCameraState.get()) {
    case PerspectiveCameraState::Aerial: {
        // Farther cameras move faster, so the ground seems to pass at about the same pace.
        const float f = (orbitDistance - 2.0f) * 0.2f + 1.0f;
        // The factor is 1 at distance 2, 3 at distance 12 and 5.6 at distance 25.
        const float step = f * dt;
        const Vector3 next = position + forward * (move.y * step * perspectiveMoveSpeed.y) +
                             right * (move.x * step * perspectiveMoveSpeed.x);
        setPosition({next.x, next.y, kEyeHeight});
        // The pose is derived from the position, so it has to be computed after the move.
        computePose(kAerialPose);
        setCameraTransform(aerialPose);
        break;
    }
    case PerspectiveCameraState::Visit: {
        if (freeCamera()) {
            // The developer's free camera flies along its whole view direction.
            const Vector3 look = visitPose.orientation.rotate({0, 0, -1});
            // Taken from the full orientation, pitch included, so this camera can change height;
            // the walk below uses the level heading and stays at eye height.
            const Vector3 side = visitPose.orientation.rotate({1, 0, 0});
            setPosition(position + look * (move.y * dt * perspectiveMoveSpeed.y) +
                        side * (move.x * dt * perspectiveMoveSpeed.x));
        } else {
            const Vector3 from = getViewTarget();
            const Vector3 next = from + forward * (move.y * dt * perspectiveMoveSpeed.y) +
                                 right * (move.x * dt * perspectiveMoveSpeed.x);
            setPosition({next.x, next.y, kEyeHeight});
        }
        computePose(kVisitPose);
        setCameraTransform(visitPose);
        break;
    }
    case PerspectiveCameraState::Thumbnail:
        computePose(kThumbnailPose);
        setCameraTransform(thumbnailPose);
        break;
    case PerspectiveCameraState::VisitToAerial:
        if (elapsed >= transitionDuration)
            perspectiveCameraState.set(PerspectiveCameraState::Aerial);
        else
            setCameraTransform(interpolatePose(poseOf(poseIndex), aerialPose, e));
        break;
    case PerspectiveCameraState::AerialToVisit:
        if (elapsed >= transitionDuration)
            perspectiveCameraState.set(PerspectiveCameraState::Visit);
        else
            setCameraTransform(interpolatePose(poseOf(poseIndex), visitPose, e));
        break;
    case PerspectiveCameraState::AerialFlyTo:
        if (elapsed >= transitionDuration) {
            setPosition(animationTarget);
            perspectiveCameraState.set(PerspectiveCameraState::Aerial);
            // Refreshes the pose for the final position; the next update, now in the aerial state,
            // applies it.
            computePose(poseIndex);
        } else {
            setPosition(lerp(animationStart, animationTarget, e));
            computePose(poseIndex);
            setCameraTransform(poseOf(poseIndex));
        }
        break;
    case PerspectiveCameraState::VisitWalkTo:
        updateWalkTo(e);
        break;
    }
}

void CameraManager::updateWalkTo(float e) {
    e = std::clamp(e, 0.0f, 1.0f);
    // The walk ends by its eased progress, not by the clock. The rest still runs, so the final
    // pose is applied in this frame.
    if (e >= 1.0f) perspectiveCameraState.set(PerspectiveCameraState::Visit);
    // Starts from the current position, so each frame covers the share `e` of what is left: with 4
    // units to go, 0.5 leaves 2 and a following 0.75 leaves 0.5. At 1 it lands exactly on the
    // target.
    setPosition(lerp(position, animationTarget, e));
    fpsPitch = std::clamp(fpsPitch + (targetPitch - fpsPitch) * e, -kPitchLimit, kPitchLimit);
    // The heading turns the shorter way round.
    const double turn = static_cast<double>(kTurn);
    // Gives a difference between minus and plus half a turn. From 170 to -170 degrees: -340 + 540
    // = 200, less 180 is 20, so the view turns 20 degrees on instead of 340 back. Adding one and a
    // half turns keeps the outer fmod's input positive.
    const double delta =
        std::fmod(std::fmod(static_cast<double>(targetYaw) - static_cast<double>(yaw), turn) + 3.0 * kPi,
                  turn) -
        static_cast<double>(kPi);
    const float next = yaw + static_cast<float>(delta) * e;
    yaw = next - kTurn * std::trunc(next / kTurn);
    computePose(kVisitPose);
    setCameraTransform(visitPose);
}

} // namespace core
