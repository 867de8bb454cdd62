#pragma once
// A camera: a movable object that owns a frustum and keeps it in step with its world
// transform. The camera looks along its local −z. Its viewing direction, world position and
// view matrix (and the frustum's view) are recomputed lazily by `transformDirty` whenever the
// transform or a projection parameter changed; every getter reads it first.
//
// The scene passes, picking, post effects, the preview, lights and lens flare read it; the
// viewport sets its aspect. Owned by whoever creates it (the camera manager). Main thread.

#include <cstdint>

#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/MovableObject.h"
#include "Math/Matrix4.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace engine3D {

class Camera : public MovableObject {
public:
    // A world point projected for placing things on screen.
    struct ScreenPoint {
        // Normalised device coordinates (x, y in −1 .. 1 across the view, z the depth),
        // after the division by w. Not meaningful for a point behind the camera.
        math::Vector3<float> ndc;
        // True when the point lies on or behind the camera's plane (view-space z >= 0).
        bool behindCamera = false;
    };

    // Perspective, 70 degrees vertical field of view, aspect 4/3, near 0.1, far 150.
    Camera();
    ~Camera() override;

    Frustum& getFrustum();
    const math::Matrix4<float>& getViewMatrix();
    // The world viewing direction (unit).
    const math::Vector3<float>& getDirection();

    void setAspect(float aspect) { mFrustum.setAspect(aspect); }
    void setNear(float near) { mFrustum.setNear(near); }
    void setFar(float far) { mFrustum.setFar(far); }
    void setFovY(float fovY) { mFrustum.setFovY(fovY); }
    float getAspect();
    float getFar();
    float getFovY();
    // Takes the projection of `frustum` (type, parameters, projection matrix) into the
    // camera's own; the view stays the camera's, from its placement, whatever view
    // `frustum` carries.
    void setFrustum(const Frustum& frustum);

    // The ray through (x, y) in normalised device coordinates, in world space when the
    // camera is attached to a node (in view space otherwise).
    Frustum::Ray getWorldRay(float x, float y);
    // x and y of viewProjection · (p, 1), without the division by w: normalised device
    // coordinates for an orthographic view only.
    math::Vector2<float> worldToClip(const math::Vector3<float>& p);
    // The same point divided by w, with a flag for points behind the camera: what callers
    // that place things on screen in perspective views need.
    ScreenPoint worldToScreen(const math::Vector3<float>& p);

private:
    std::uint32_t transformDirtyBinding();
    void onTransformDirtyChanged() {}

public:
    // The world position of the camera.
    utilities::BasicProperty<math::Vector3<float>, Camera, &Camera::emptySlot> position{this, {0, 0, 0}};

private:
    Frustum mFrustum{math::degreesToRadians(70.0f), 1.3333334f};
    math::Vector3<float> mDirection{0, 0, 0};
    math::Matrix4<float> mViewMatrix;

public:
    // Changes on every re-evaluation; reading it brings direction, position, view matrix and
    // the frustum's view up to date.
    utilities::Property<std::uint32_t, Camera, &Camera::transformDirtyBinding,
                        &Camera::onTransformDirtyChanged>
        transformDirty{this};
};

} // namespace engine3D
