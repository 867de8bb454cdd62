#include "Engine3D/SceneGraph/Camera.h"

#include "Engine3D/SceneGraph/SceneNode.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;
using Vector4f = math::Vector4<float>;
using Matrix4f = math::Matrix4<float>;

} // namespace

Camera::Camera() = default;

Camera::~Camera() = default;

Frustum& Camera::getFrustum() {
    transformDirty.get();
    return mFrustum;
}

const Matrix4f& Camera::getViewMatrix() {
    transformDirty.get();
    return mViewMatrix;
}

const Vector3f& Camera::getDirection() {
    transformDirty.get();
    return mDirection;
}

float Camera::getAspect() {
    transformDirty.get();
    return mFrustum.getAspect();
}

float Camera::getFar() {
    transformDirty.get();
    return mFrustum.getFar();
}

float Camera::getFovY() {
    transformDirty.get();
    return mFrustum.getFovY();
}

void Camera::setFrustum(const Frustum& frustum) {
    // A frustum made elsewhere carries its own view (none at all for a new one). The camera
    // sets its view only when its placement or a projection parameter changes: a frustum with
    // the parameters the camera has already leaves `transformDirty` clean, and its view would
    // stay in place of the camera's until the camera next moved.
    const Matrix4f view = mFrustum.getView();
    mFrustum.assign(frustum);
    mFrustum.setView(view);
}

std::uint32_t Camera::transformDirtyBinding() {
    // Reading the projection parameters makes a change of any of them re-run this binding.
    mFrustum.getType();
    mFrustum.getFovY();
    mFrustum.getFar();
    mFrustum.getNear();
    mFrustum.getAspect();
    mFrustum.getOrthoSize();

    const Transform world = worldTransform.get();
    const Matrix4f r = Matrix4f::makeTransform({}, {1, 1, 1}, world.orientation);
    const Vector3f axisX{r[0], r[1], r[2]};
    const Vector3f axisY{r[4], r[5], r[6]};
    const Vector3f axisZ{r[8], r[9], r[10]};
    const Vector3f& p = world.position;
    mDirection = -axisZ;
    position.set(p);

    // [Rᵀ | −Rᵀ·p]: world to view space.
    Matrix4f view;
    view.at(0, 0) = axisX.x, view.at(0, 1) = axisX.y, view.at(0, 2) = axisX.z;
    view.at(1, 0) = axisY.x, view.at(1, 1) = axisY.y, view.at(1, 2) = axisY.z;
    view.at(2, 0) = axisZ.x, view.at(2, 1) = axisZ.y, view.at(2, 2) = axisZ.z;
    view.at(0, 3) = -axisX.dot(p);
    view.at(1, 3) = -axisY.dot(p);
    view.at(2, 3) = -axisZ.dot(p);
    view.at(3, 3) = 1;
    mViewMatrix = view;
    mFrustum.setView(view);
    return transformDirty.nextCount();
}

Frustum::Ray Camera::getWorldRay(float x, float y) {
    const Frustum::Ray local = mFrustum.viewRay(x, y);
    SceneNode* node = sceneNode.mutableValue();
    if (node == nullptr) return local;
    const Transform& world = node->worldTransform.get();
    return {world.orientation.rotate(local.direction).normalized(),
            world.orientation.rotate(local.origin) + world.position};
}

math::Vector2<float> Camera::worldToClip(const Vector3f& p) {
    const Vector4f clip = getFrustum().getViewProjection() * Vector4f{p, 1};
    return {clip.x, clip.y};
}

Camera::ScreenPoint Camera::worldToScreen(const Vector3f& p) {
    const Vector4f clip = getFrustum().getViewProjection() * Vector4f{p, 1};
    const float viewZ = (mViewMatrix * Vector4f{p, 1}).z;
    ScreenPoint result;
    result.behindCamera = viewZ >= 0;
    result.ndc = clip.w != 0 ? clip.xyz() / clip.w : clip.xyz();
    return result;
}

} // namespace engine3D
