#pragma once
// What the camera manager tells the objects that follow its camera (the application, the
// GUI interaction component, the bridge). Every operation has an empty default, so a
// listener overrides only what it needs. Listeners are not owned; one removes itself from
// the manager before it goes. Called on the main thread, inside the operation that caused
// the change.

#include "Core/Application/CameraState.h"
#include "Math/Transform3.h"

namespace core {

class CameraManager;

class CameraManagerListener {
public:
    // The plan zoom changed; the argument is always 1.0 (the receiver reads the zoom back).
    virtual void orthoScaleChanged(float /*scale*/) {}
    // The camera moved, or the viewport was resized or given another camera.
    virtual void cameraTransformChanged(const math::Transform3<float>& /*transform*/) {}
    // The camera state or the perspective state changed; `inTransition` is whether an
    // animation now runs.
    virtual void cameraTransitionChanged(CameraManager* /*manager*/, bool /*inTransition*/) {}
    // The perspective state changed, or the 3D view was entered with this state.
    virtual void perspectiveCameraStateChanged(CameraManager* /*manager*/, PerspectiveCameraState /*state*/) {
    }

protected:
    ~CameraManagerListener() = default;
};

} // namespace core
