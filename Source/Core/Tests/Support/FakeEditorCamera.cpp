/*
 * Answers camera questions for tests out of a real engine camera, reading scales and view sizes
 * from its frustum. A grip scale builds on the other answers: the distance from the camera's
 * position serves as a depth, the depth gives a pixel size, and the pixel size gives the scale.
 * Saving and loading exchange stored values with the message and leave the engine camera alone.
 */
#include "Core/Tests/Support/FakeEditorCamera.h"

#include <cmath>

#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace velmora_test {

FakeEditorCamera::FakeEditorCamera(engine3D::Camera& observed, int width, int height)
    : camera(observed), targetWidth(this, width), targetHeight(this, height) {
    core::EditorCamera::setInstance(this);
}

math::Transform3<float> FakeEditorCamera::getCameraTransform() {
    engine3D::SceneNode* node = camera.sceneNode.get();
    return node != nullptr ? node->transform.get() : math::Transform3<float>{};
}

math::Vector3<float> FakeEditorCamera::getScreenScaleAtDistance(float depth) {
    depthsAsked.push_back(depth);
    engine3D::Frustum& frustum = camera.getFrustum();
    // Read so that whoever asks follows a zoom, a change of projection or of field.
    frustum.getType();
    frustum.getOrthoSize();
    frustum.getFovY();
    frustum.getAspect();
    return frustum.worldUnitsPerPixel(targetWidth.get(), targetHeight.get(), depth);
}

math::Vector2<float> FakeEditorCamera::getOrthoFrustumSize() {
    engine3D::Frustum& frustum = camera.getFrustum();
    const float size = frustum.getOrthoSize();
    return {size * frustum.getAspect(), size};
}

float FakeEditorCamera::getOrthoSize() {
    return camera.getFrustum().getOrthoSize();
}

float FakeEditorCamera::computeGripScale(const math::Vector3<float>& position, float attenuation) {
    // A fixed scale returns before anything is read, so no depth is added to depthsAsked.
    if (fixedGripScale) return *fixedGripScale;
    const float distance = (position - getCameraTransform().position).length();
    const float c = getScreenScaleAtDistance(distance).x * density.get();
    // For a positive c, an attenuation of 0 or 1 gives c itself. In between, the factor falls as c
    // grows: with 0.5, c = 0.001353 gives 0.5 + 0.5 = 1, and c = 0.002706 gives 0.5 + 0.25 = 0.75.
    return c * (1.0f - attenuation + std::pow(attenuation, c / 0.001353f));
}

} // namespace velmora_test

namespace velmora_test {

void FakeEditorCamera::save(proto::core::CameraManager& message) {
    message.set_perspective_camera_state(perspectiveCameraState.mutableValue());
    message.set_ortho_zoom(storedOrthoZoom);
    // The remaining required fields, so that the scene state is a whole message.
    message.set_perspective_yaw(0.0f);
    message.set_orbit_pitch(0.0f);
    message.set_orbit_distance(0.0f);
    message.set_fps_pitch(0.0f);
}

void FakeEditorCamera::load(const proto::core::CameraManager& message) {
    // The perspective state that save writes is not taken back here.
    storedOrthoZoom = message.ortho_zoom();
    ++loads;
}

} // namespace velmora_test
