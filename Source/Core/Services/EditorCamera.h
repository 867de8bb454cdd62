#pragma once
// What the scene entities ask of the camera manager above them: where the camera is, how
// long a length given in screen units is in the scene at a given view depth, and how much
// to scale a grip or marker at a given place. Labels and dimension figures use the second,
// grips the third, to keep their size on screen while the view is zoomed or moved.
//
// All answers are read with dependency recording: a binding that asks runs again when the
// camera moves, its frustum changes or the render target is resized.
//
// The camera manager implements it and registers it with setInstance when it is made,
// clearing it when it goes; tests register a fake. Not owned here. While none is
// registered the entities skip the calls (labels then keep their own size). Main thread
// only.

#include <algorithm>
#include <cstdint>

#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {
class Camera;
class GUIEvent;
class GUIGestureEvent;
class GUIKeyEvent;
class SceneNode;
} // namespace engine3D

namespace proto::core {
class CameraManager;
}

namespace core {

// Which camera drives the view (`getCameraState`): the plan camera or a perspective one.
enum ECameraState : std::int32_t { eCameraPlan = 0 };

// The states of the perspective camera (`getPerspectiveCameraState`). The camera manager
// enters no other value; some entities also test for values of earlier versions.
enum EPerspectiveCameraState : std::int32_t {
    ePerspectiveAerial = 1,
    ePerspectiveVisit = 2,
    ePerspectiveThumbnail = 4,
    ePerspectiveVisitToAerial = 5,
    ePerspectiveAerialToVisit = 6,
    ePerspectiveAerialFlyTo = 8,
    ePerspectiveVisitWalkTo = 9,
};

// Hears of every change of the camera's transform.
class EditorCameraListener {
public:
    virtual void cameraTransformChanged() {}

protected:
    ~EditorCameraListener() = default;
};

class EditorCamera {
public:
    EditorCamera() = default;
    // Unregisters the camera when it is the registered one.
    virtual ~EditorCamera() {
        if (sInstance == this) sInstance = nullptr;
    }
    EditorCamera(const EditorCamera&) = delete;
    EditorCamera& operator=(const EditorCamera&) = delete;

    // The local transform of the camera's scene node; its position is the camera position.
    virtual math::Transform3<float> getCameraTransform() = 0;
    // The factors that turn a length in screen units into a length in the scene at view
    // depth `depth` (metres from the camera): x for x, y for y, z equal to x.
    virtual math::Vector3<float> getScreenScaleAtDistance(float depth) = 0;
    // The uniform scale for a mark of fixed size on screen at world `position`: c = the x
    // factor of getScreenScaleAtDistance at the position's distance from the camera, times
    // the skin's point scale and the screen's scale; the result is
    // c × (1 − a + a^(c / 0.001353)) for the attenuation a. With a = 1 the mark keeps its
    // size on screen exactly; below 1 it shrinks on screen as the view zooms out, so that a
    // far view is not covered by grips.
    virtual float computeGripScale(const math::Vector3<float>& position, float attenuation) = 0;

    // The camera in use and the plan camera's view, which the grid and the plan background
    // follow; each read with dependency recording too.
    // Which camera drives the view: 0 the plan camera, another value a perspective one.
    virtual std::int32_t getCameraState() = 0;
    // The state of the perspective camera (EPerspectiveCameraState).
    virtual std::int32_t getPerspectiveCameraState() = 0;
    // The size of the plan camera's view in metres: (ortho size × aspect ratio, ortho size).
    virtual math::Vector2<float> getOrthoFrustumSize() = 0;
    // The plan camera's zoom: its ortho size, the height of its view in metres.
    virtual float getOrthoSize() = 0;
    // The longer side of the plan camera's view.
    float getOrthoExtent() {
        const math::Vector2<float> size = getOrthoFrustumSize();
        return std::max(size.x, size.y);
    }

    // What the scene manager drives of the camera manager it creates: the camera in use and
    // the scene node carrying it (null when there is none), the plan zoom (clamped to
    // [5, 100]), the per-frame update (transitions, auto-pan) and the camera part of the
    // scene state. Defaults: no camera, nothing stored.
    virtual engine3D::Camera* getCamera() { return nullptr; }
    virtual engine3D::SceneNode* getCameraNode() { return nullptr; }
    virtual void setOrthoZoom(float /*zoom*/) {}
    virtual void update(float /*elapsed*/) {}
    virtual void save(proto::core::CameraManager& /*message*/) {}
    virtual void load(const proto::core::CameraManager& /*message*/) {}

    // The listeners told when the camera's transform changes (not owned; a listener removes
    // itself before it goes).
    virtual void addListener(EditorCameraListener* /*listener*/) {}
    virtual void removeListener(EditorCameraListener* /*listener*/) {}
    // The user's input the tools leave to the camera: wheel steps, device rotation, pans,
    // pinches and double taps from the gesture recognizer, and keys, the event marked
    // handled when the camera uses it. Defaults: nothing used.
    virtual void wheel(engine3D::GUIEvent* /*event*/) {}
    virtual void gestureRotate(engine3D::GUIEvent* /*event*/) {}
    virtual void panBegan(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void panUpdated(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void panEnded(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void pinchBegan(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void pinchUpdated(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void pinchEnded(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void doubleTapped(engine3D::GUIGestureEvent* /*event*/) {}
    virtual void keyPressed(engine3D::GUIKeyEvent* /*event*/) {}
    virtual void keyReleased(engine3D::GUIKeyEvent* /*event*/) {}
    // True while a camera gesture (a pan, pinch or rotation of the view) runs; read with
    // dependency recording. Default: none.
    virtual bool isCameraGestureActive() { return false; }

    static EditorCamera* getInstance() { return sInstance; }
    // The registered camera's perspective state, read with dependency recording; `none`
    // while no camera is registered.
    static std::int32_t currentPerspectiveState(std::int32_t none = 0) {
        return sInstance != nullptr ? sInstance->getPerspectiveCameraState() : none;
    }
    // Null unregisters.
    static void setInstance(EditorCamera* camera) { sInstance = camera; }

private:
    static inline EditorCamera* sInstance = nullptr;

public:
    // Border auto-pan of the drags that trace or move things: while the finger stays in a
    // border zone of the view, updateAutoPan moves the camera towards that border and
    // answers the direction; stopAutoPan ends the movement when the finger lifts (with
    // `settle`, after an auto-pan, the camera state is settled too). A drag sets
    // autoPanSuspended when it begins, so that a drag begun in a border zone does not pan at
    // once; the camera clears it when the finger is first outside every border zone.
    // Defaults: no movement.
    bool autoPanSuspended = false;
    virtual math::Vector2<float> updateAutoPan(const math::Vector2<float>& /*position*/, bool /*invert*/,
                                               bool /*anyState*/) {
        return {0.0f, 0.0f};
    }
    virtual void stopAutoPan(const math::Vector2<float>& /*position*/, bool /*settle*/) {}
    // The camera's heading about the vertical axis, in radians; 0 by default.
    virtual float getYaw() { return 0.0f; }
};

} // namespace core
