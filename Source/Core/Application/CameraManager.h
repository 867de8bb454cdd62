#pragma once
// The one camera through which the scene is drawn, and where it stands: a top-down
// orthographic camera for the plan, an orbiting aerial camera and a first-person visit
// camera for the 3D view, a fixed pose for project thumbnails, and the one-second
// animations between them. It follows the application's edition mode, moves the camera in
// its per-frame update, stores its state in the project, and tells its listeners whenever
// the camera moves or changes mode.
//
// Conventions: metres, z up, radians. The yaw is the heading shared by the aerial and the
// visit camera; the plan is looked at from above with +y up on the screen. `orthoSize` is
// the width of the visible plan; the plan frustum's orthographic size is the visible
// height, orthoSize / aspect.
//
// The scene manager makes it through the factory registered by registerFactory(), owns it
// and calls its update every frame and its save and load with the project. While it lives
// it is getInstance() and the registered EditorCamera. Time comes from engine3D::Timer,
// whose clock tests replace. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Application/CameraManagerListener.h"
#include "Core/Application/CameraState.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Services/EEditionModeState.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSubscription.h"
#include "Engine3D/Animation/EasingCurve.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/Render/ViewportListener.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Math/Transform3.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class Camera;
class SceneNode;
} // namespace engine3D

namespace core {

class CameraManager : public ApplicationListener,
                      public engine3D::ViewportListener,
                      public SettingsListener,
                      public EditorCamera,
                      public utilities::PropertyOwner {
public:
    using Pose = math::Transform3<float>;
    using Vector3 = math::Vector3<float>;

    // The camera-control values of the settings; the application's default is kArrow.
    static constexpr const char* kCameraControlArrow = "Arrow";
    static constexpr const char* kCameraControlStick = "Stick";

    static constexpr float kPi = 3.1415927f;
    static constexpr float kTurn = 6.2831855f;
    static constexpr float kPitchLimit = 1.5207964f;
    static constexpr float kMaxOrbitPitch = math::degreesToRadians(-30.0f);
    static constexpr float kMinOrthoSize = 5.0f;
    static constexpr float kMaxOrthoSize = 100.0f;
    static constexpr float kPositionLimit = 50.0f;
    static constexpr float kEyeHeight = 1.7f;
    static constexpr float kPlanHeight = 100.0f;
    // The pose kinds of computePose (and the values of poseIndex).
    static constexpr int kAerialPose = 1;
    static constexpr int kVisitPose = 2;
    static constexpr int kThumbnailPose = 4;

    // Makes the camera and its node, registers with the settings (when there are some) and
    // becomes getInstance() and the registered EditorCamera.
    CameraManager();
    ~CameraManager() override;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    static CameraManager* getInstance() { return sInstance; }
    // Makes the scene manager build a CameraManager.
    static void registerFactory();

    // ---- Listeners ----
    // Appends (no duplicate test); listeners are told in insertion order.
    void addListener(CameraManagerListener* listener);
    // A listener removed during a notification is not called by the rest of that walk.
    void removeListener(CameraManagerListener* listener);
    const std::vector<CameraManagerListener*>& getListeners() const { return listeners; }
    // The entities' transform listeners.
    void addListener(EditorCameraListener* listener) override;
    void removeListener(EditorCameraListener* listener) override;

    // ---- State ----
    std::int32_t getCameraState() override { return static_cast<std::int32_t>(cameraState.get()); }
    std::int32_t getPerspectiveCameraState() override {
        return static_cast<std::int32_t>(perspectiveCameraState.get());
    }
    void setPerspectiveCameraState(std::int32_t state);
    // cameraState is PlanAnimation, PerspectiveToPlan or PlanToPerspective, or the
    // perspective state one of its animations.
    bool isInTransition();
    bool isMoving() { return moving.get(); }
    bool isCameraGestureActive() override { return isMoving(); }

    // ---- Poses ----
    Pose getCameraTransform() override;
    Vector3 getPosition() const { return position; }
    float getYaw() override { return yaw; }
    // The aerial target and the visit eye: the position at eye height above the current
    // storey; the position itself without an architecture site.
    Vector3 getViewTarget();
    // Recomputes the aerial (1), visit (2) or thumbnail (4) pose from the manager's values.
    void computePose(int kind);
    // Position and scale linearly, rotation by normalised linear interpolation along the
    // shorter arc.
    static Pose interpolatePose(const Pose& from, const Pose& to, float t);
    // When the node's transform differs: stored, listeners told, a repaint requested.
    void setCameraTransform(const Pose& transform);
    // Stores the position when it differs, then clamps it.
    void setPosition(const Vector3& value);
    void clampPosition(Vector3& value);
    void setOrbitPitch(float pitch);
    void setThumbnailView(const Vector3& eye, const Vector3& target);
    Pose& poseOf(int kind);

    // ---- Plan zoom ----
    void setOrthoSize(float size);
    void setOrthoSizeClamped(float size);
    void setOrthoZoom(float zoom) override { setOrthoSizeClamped(zoom); }
    // The visible height of the plan.
    float getOrthoSize() override;
    // (visible width, visible height) of the plan.
    math::Vector2<float> getOrthoExtents();
    math::Vector2<float> getOrthoFrustumSize() override { return getOrthoExtents(); }

    // ---- Scale on screen ----
    // The size of a pixel of the render target at that view depth (x, y, and x again).
    Vector3 getScreenScaleAtDistance(float depth) override;
    float computeGripScale(const Vector3& point, float attenuation) override;

    // ---- Frame and project ----
    void update();
    void update(float elapsed) override;
    void save(proto::core::CameraManager& message) override;
    void load(const proto::core::CameraManager& message) override;

    engine3D::Camera* getCamera() override { return camera.get(); }
    engine3D::SceneNode* getCameraNode() override { return cameraNode; }

    // ---- Viewport and settings ----
    void resized(std::uint32_t width, std::uint32_t height) override;
    void cameraChanged(engine3D::Camera* camera) override;
    void fovChanged(SettingsSource* settings, float degrees) override;

    using ApplicationListener::update;

private:
    EEditionModeState editionModeStateBinding();
    void onEditionModeStateChanged();
    void onCameraStateChanged();
    void onPerspectiveCameraStateChanged();

    void requestRepaint();
    void setApplicationMode(EEditionModeState mode);
    void enterVisit(bool abandonGesture);
    void logEvent(const char* name);
    bool freeCamera() const;
    void useFrustum(engine3D::Frustum& frustum);
    // Seconds since the transition timer started.
    float transitionElapsed() const;
    float eased(float elapsed) const;

    void updatePlan(const Vector3& move, float dt);
    void updatePlanAnimation(float elapsed, float e);
    void updatePerspectiveToPlan(float elapsed, float e);
    void updatePlanToPerspective(float elapsed, float e);
    void updatePerspective(const Vector3& move, float dt, float elapsed, float e);
    void updateWalkTo(float e);

    void notifyTransform(const Pose& transform);
    void notifyTransition();
    void notifyPerspectiveState();
    template <typename Call> void notify(Call call);

    static inline CameraManager* sInstance = nullptr;

    std::vector<CameraManagerListener*> listeners;
    std::vector<EditorCameraListener*> transformListeners;
    std::unique_ptr<engine3D::Camera> ownCamera;
    // The surface size last told by the viewport (0 before).
    std::uint32_t viewportWidth = 0;
    std::uint32_t viewportHeight = 0;
    // The application's mode as the binding last read it.
    EEditionModeState lastMode = arch::eEditionModePlan;
    // The settings this manager listens to while it lives, null when there were none.
    SettingsSource* settingsSource = nullptr;
    SettingsSubscription settingsSubscription;

public:
    utilities::Property<EEditionModeState, CameraManager, &CameraManager::editionModeStateBinding,
                        &CameraManager::onEditionModeStateChanged>
        editionModeState{this};
    utilities::BasicProperty<CameraState, CameraManager, &CameraManager::onCameraStateChanged> cameraState{
        this, CameraState::Plan};
    int poseIndex = kAerialPose;
    utilities::BasicProperty<PerspectiveCameraState, CameraManager,
                             &CameraManager::onPerspectiveCameraStateChanged>
        perspectiveCameraState{this, PerspectiveCameraState::Aerial};
    engine3D::Frustum perspectiveFrustum;
    engine3D::Frustum orthoFrustum;
    float transitionDuration = 0.0f;
    Pose planPose;
    Pose aerialPose;
    Pose visitPose;
    Pose thumbnailPose;
    float perspectiveToPlanDuration = 1.0f;
    float planToPerspectiveDuration = 1.0f;
    utilities::BasicProperty<engine3D::Camera*, CameraManager, &CameraManager::emptySlot> camera{this,
                                                                                                 nullptr};
    // Owned; the scene manager hangs it under its root node while the scene lives.
    engine3D::SceneNode* cameraNode = nullptr;
    Vector3 directionInput{0, 0, 0};
    Vector3 autoPanInput{0, 0, 0};
    engine3D::Timer motionTimer;
    math::Vector2<float> planPanSpeed{1.25f, 1.25f};
    math::Vector2<float> perspectiveMoveSpeed{2.5f, 2.5f};
    Vector3 position{0, 0, 0};
    utilities::BasicProperty<float, CameraManager, &CameraManager::emptySlot> orthoSize{this, 5.0f};
    float yaw = math::degreesToRadians(-45.0f);
    float orbitPitch = math::degreesToRadians(-30.0f);
    float orbitDistance = 20.0f;
    float fpsPitch = 0.0f;
    std::array<std::int32_t, 2> autoPanDirection{0, 0};
    // The editor camera's flag: a drag or trace start sets it, the first pointer inside the
    // borders clears it.
    bool& autoPanSuppressed = autoPanSuspended;
    bool autoPanUsed = false;
    Vector3 animationStart{0, 0, 0};
    Vector3 animationTarget{0, 0, 0};
    float targetPitch = 0.0f;
    float targetYaw = 0.0f;
    engine3D::Timer transitionTimer;
    Vector3 thumbnailEye{0, 0, 0};
    Vector3 thumbnailTarget{0, 0, 0};
    engine3D::EasingFunction easing = nullptr;
    float pinchStartDistance = 0.0f;
    float pinchStartOrthoSize = 0.0f;
    std::array<float, 4> autoPanBorders{0, 0, 0, 0};
    std::array<bool, 4> keysHeld{false, false, false, false};
    utilities::BasicProperty<bool, CameraManager, &CameraManager::emptySlot> moving{this, false};

    // ---- Input (CameraManagerInput.cpp) ----
    // Gestures the tools left to the camera change the camera at once; keys, the direction
    // pad and the border auto-pan set a movement request that the update turns into motion.
    // Events the camera uses are marked handled where they have the flag (keys).
    using Direction = std::array<std::int32_t, 2>;
    // The keys of the movement flags of keysHeld.
    enum HeldKey { kHeldLeft = 0, kHeldRight = 1, kHeldDown = 2, kHeldUp = 3 };

    void panBegan(engine3D::GUIGestureEvent* event) override;
    void panMoved(engine3D::GUIGestureEvent* event);
    void panEnded(engine3D::GUIGestureEvent* event) override;
    void pinchBegan(engine3D::GUIGestureEvent* event) override;
    void pinchMoved(engine3D::GUIGestureEvent* event);
    void pinchEnded(engine3D::GUIGestureEvent* event) override;
    void doubleTapped(engine3D::GUIGestureEvent* event) override;
    // The event's amount is the wheel delta.
    void zoomByWheel(engine3D::GUIEvent* event);
    // The event's amount is the rotation.
    void turnByRotation(engine3D::GUIEvent* event);
    void keyPressed(engine3D::GUIKeyEvent* event) override;
    void keyReleased(engine3D::GUIKeyEvent* event) override;
    void directionalPadPressed();
    void directionalPadMovedTo(float x, float y);
    void directionalPadReleased();
    void setDirectionInput(const Vector3& value);
    // The border direction of a render-target point; clears the suppression inside the
    // borders and marks the auto-pan used when it answers a direction.
    Direction autoPanDirectionAt(const math::Vector2<float>& point, bool invert);
    math::Vector2<float> updateAutoPan(const math::Vector2<float>& point, bool invert,
                                       bool anyState) override;
    void stopAutoPan(const math::Vector2<float>& point, bool settle) override;
    void setAutoPanLeftBorderSize(float size) { autoPanBorders[0] = size; }
    void setAutoPanRightBorderSize(float size) { autoPanBorders[1] = size; }
    void setAutoPanTopBorderSize(float size) { autoPanBorders[2] = size; }
    void setAutoPanBottomBorderSize(float size) { autoPanBorders[3] = size; }

    // The editor camera's names for them.
    void wheel(engine3D::GUIEvent* event) override { zoomByWheel(event); }
    void gestureRotate(engine3D::GUIEvent* event) override { turnByRotation(event); }
    void panUpdated(engine3D::GUIGestureEvent* event) override { panMoved(event); }
    void pinchUpdated(engine3D::GUIGestureEvent* event) override { pinchMoved(event); }

private:
    // The size of the view the events' points are given in; (0, 0) without one.
    math::Vector2<float> viewSize();
    // The screen rotation rates of the aerial and the visit view.
    float aerialRate();
    float visitRate();
    // The ground plane's point under a screen point; the nearest surface's point, false when
    // nothing is there.
    Vector3 groundPointAt(const math::Vector2<float>& point);
    bool surfacePointAt(const math::Vector2<float>& point, Vector3& out);
    void translateByDrag(float dx, float dy, float factor);
    void setMoving(bool value);

    // The movement keys held down, by code: keysHeld tells the directions, this which keys
    // give them, so that a repeated press adds nothing and each release takes back its own.
    std::vector<std::int32_t> heldKeyCodes;
};

} // namespace core
