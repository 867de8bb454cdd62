/*
 * Drives the editor's camera. The host's edition mode is translated into a camera state and a
 * second state selects the perspective view; their change handlers switch between the orthographic
 * and perspective frusta, start transition timers and tell the listeners. The poses are derived
 * from a shared position, yaw, pitches and orbit distance: the setters only store these,
 * computePose() turns them into a pose and setCameraTransform() moves the camera. Saving and
 * loading go through the same stored values.
 */
#include "Core/Application/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Application/Application.h"
#include "Core/Application/DeveloperModule.h"
#include "Core/Projects/StoredCameraState.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Units.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

using Quaternion = math::Quaternion<float>;

constexpr int kEaseInOutCubic = 8;
// Browser 4 stays open when the visit camera is entered; any other goes back to 0.
constexpr int kKeptBrowser = 4;
// Below this length a blended rotation is no rotation at all.
constexpr float kTinyQuaternion = std::numeric_limits<float>::epsilon();

// The world's vertical axis is z. The plan view cannot use it as its up vector, because it looks
// along that very axis.
const math::Vector3<float> kUpZ{0, 0, 1};

Quaternion rotationAbout(const math::Vector3<float>& axis, float angle) {
    return Quaternion::fromAxisAngle(axis, angle);
}

} // namespace

// Builds a camera that is usable at once, with frusta, starting poses and a scene node, and only
// then makes the manager reachable through its instances.
CameraManager::CameraManager()
    : orthoFrustum(engine3D::Frustum::orthographic(1.0f, 5.0f, 1.3333334f, 0.4f, 200.0f)) {
    ownCamera = std::make_unique<engine3D::Camera>();
    camera.set(ownCamera.get());
    // Starts from the camera's own frustum, so that only the field of view has to be replaced.
    perspectiveFrustum.assign(ownCamera->getFrustum());
    settingsSource = SettingsSource::getInstance();
    // 60 degrees stand in when no settings source exists; the settings work in degrees and the
    // frustum in radians.
    const float fov = settingsSource != nullptr ? settingsSource->getFov() : 60.0f;
    perspectiveFrustum.setFovY(math::degreesToRadians(fov));
    // Both frusta share one aspect ratio, so that switching between them does not distort the
    // picture.
    orthoFrustum.setAspect(perspectiveFrustum.getAspect());

    // Looks straight down from kPlanHeight. The up vector is y, which puts the plan's y axis
    // upwards on the screen.
    planPose.lookAt({0, 0, kPlanHeight}, {0, 0, 0}, {0, 1, 0});
    aerialPose.lookAt({-10, 10, 10}, {0, 0, 0}, kUpZ);
    visitPose.lookAt({-10, 10, 0}, {0, 0, 0}, kUpZ);
    thumbnailPose.lookAt({-10, 10, 0}, {0, 0, 0}, kUpZ);

    cameraNode = new engine3D::SceneNode("");
    // The camera has no pose of its own here: moving the node is what moves it.
    cameraNode->attachMovableObject(ownCamera.get());
    // The manager starts on the plan: its camera draws through the plan's projection.
    ownCamera->setFrustum(orthoFrustum);

    sInstance = this;
    EditorCamera::setInstance(this);
    motionTimer.start();
    easing = engine3D::EasingCurve(kEaseInOutCubic);
    // Subscribed last, when everything fovChanged() touches has been set up.
    settingsSubscription = SettingsSubscription(settingsSource, this);
}

// The node goes before the camera attached to it, and the camera property is cleared before the
// camera is freed, so neither is left pointing at a destroyed object.
CameraManager::~CameraManager() {
    delete cameraNode;
    cameraNode = nullptr;
    camera.set(nullptr);
    ownCamera.reset();
    // A newer manager may already have taken the place, so it is cleared only if it is still this
    // one.
    if (sInstance == this) sInstance = nullptr;
}

// Application::initialize() calls this before making the scene manager, unless another factory is
// already set.
void CameraManager::registerFactory() {
    EditorCameraFactory::set([] { return std::make_unique<CameraManager>(); });
}

// ---- Listeners ----

void CameraManager::addListener(CameraManagerListener* listener) {
    listeners.push_back(listener);
}

// Removes the first matching entry and ignores an unknown listener. It may be called from inside a
// notification, since walkCopy() checks the live list before each call.
void CameraManager::removeListener(CameraManagerListener* listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}

void CameraManager::addListener(EditorCameraListener* listener) {
    transformListeners.push_back(listener);
}

void CameraManager::removeListener(EditorCameraListener* listener) {
    const auto found = std::find(transformListeners.begin(), transformListeners.end(), listener);
    if (found != transformListeners.end()) transformListeners.erase(found);
}

namespace {

// Calls `call` on each listener of a copy of `live`, skipping those removed from `live`
// meanwhile (a listener may remove itself, or another, and go). The copy lives on the
// stack for the usual handful of listeners, so a notification allocates nothing.
template <typename Listener, typename Call> void walkCopy(const std::vector<Listener*>& live, Call call) {
    constexpr std::size_t kInline = 16;
    std::array<Listener*, kInline> inlineCopy{};
    std::vector<Listener*> heapCopy;
    // Taken before the first call, so a listener added during the walk is not called until the
    // next notification.
    const std::size_t count = live.size();
    Listener* const* copy = nullptr;
    if (count <= kInline) {
        std::copy(live.begin(), live.end(), inlineCopy.begin());
        copy = inlineCopy.data();
    } else {
        // Only with 17 listeners or more does the copy go to the heap.
        heapCopy = live;
        copy = heapCopy.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Listener* listener = copy[i];
        // If listener A removes and destroys B during its call, B is still in the copy but no
        // longer in the live list, so its pointer is compared and never dereferenced.
        if (listener == nullptr || std::find(live.begin(), live.end(), listener) == live.end()) continue;
        call(*listener);
    }
}

} // namespace

template <typename Call> void CameraManager::notify(Call call) {
    walkCopy(listeners, call);
}

// Two lists are told: the manager's listeners receive the pose, while the editor-camera listeners
// receive no argument and have to ask for it. The node must therefore already hold the new pose
// when this is called.
void CameraManager::notifyTransform(const Pose& transform) {
    notify([&transform](CameraManagerListener& listener) { listener.cameraTransformChanged(transform); });
    walkCopy(transformListeners, [](EditorCameraListener& listener) { listener.cameraTransformChanged(); });
}

void CameraManager::notifyTransition() {
    // Read once before the walk, so that all listeners get the same answer even if one of them
    // changes the state.
    const bool inTransition = isInTransition();
    notify([this, inTransition](CameraManagerListener& listener) {
        listener.cameraTransitionChanged(this, inTransition);
    });
}

void CameraManager::notifyPerspectiveState() {
    const PerspectiveCameraState state = perspectiveCameraState.get();
    notify([this, state](CameraManagerListener& listener) {
        listener.perspectiveCameraStateChanged(this, state);
    });
}

// ---- Services of the application ----

void CameraManager::requestRepaint() {
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

void CameraManager::setApplicationMode(EEditionModeState mode) {
    // The application's mode is set, not cameraState; the camera follows through
    // editionModeStateBinding() and onEditionModeStateChanged(), which keeps the two from
    // disagreeing.
    if (Application* application = Application::getInstance())
        if (application->editionModeState.get() != mode) application->editionModeState.set(mode);
}

// Prepares the editor for walking through the site: nothing selected, no browser in the way and
// the default tool active. abandonGesture also resets the selection tool, which happens when the
// view turns to visit while already in 3D.
void CameraManager::enterVisit(bool abandonGesture) {
    if (ToolManager* tools = ToolManager::instance()) {
        if (SelectionTool* selection = tools->selectionTool()) {
            if (abandonGesture) selection->reset();
            selection->clearSelection();
        }
        const int browser = tools->currentBrowserIndex();
        if (browser != 0 && browser != kKeptBrowser) tools->requestBrowser(0);
    }
    if (EditorHost* host = EditorHost::getInstance()) host->switchToDefaultTool();
}

void CameraManager::logEvent(const char* name) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->analyticsLogEvent(name, platform::AnalyticsParameters{}, false);
}

// The developer option that lifts the position limits, widens the pitch range and makes
// getViewTarget() return the position unchanged.
bool CameraManager::freeCamera() const {
    const DeveloperModule* developer = DeveloperModule::getInstance();
    return developer != nullptr && developer->isFreeCamera();
}

void CameraManager::useFrustum(engine3D::Frustum& frustum) {
    if (engine3D::Camera* current = camera.get()) current->setFrustum(frustum);
}

// ---- State ----

EEditionModeState CameraManager::editionModeStateBinding() {
    EditorHost* host = EditorHost::getInstance();
    // Without a host the camera behaves as on the plan. The mode is remembered because
    // onEditionModeStateChanged() works from lastMode and does not ask the host again.
    lastMode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    return lastMode;
}

void CameraManager::onEditionModeStateChanged() {
    // Each known mode maps to one camera state, and an unknown mode leaves the state alone.
    // PlanAnimation has no mode of its own and is not reached from here.
    switch (lastMode) {
    case arch::eEditionModePlan:
        cameraState.set(CameraState::Plan);
        break;
    case arch::eEditionMode3D:
        cameraState.set(CameraState::Perspective);
        break;
    case arch::eEditionModeSwitchingTo3D:
        cameraState.set(CameraState::PlanToPerspective);
        break;
    case arch::eEditionModeSwitchingToPlan:
        cameraState.set(CameraState::PerspectiveToPlan);
        break;
    default:
        break;
    }
}

// The number is cast without a range check, so callers must pass a known state; load() filters
// stored values before it comes here.
void CameraManager::setPerspectiveCameraState(std::int32_t state) {
    perspectiveCameraState.set(static_cast<PerspectiveCameraState>(state));
}

// True if either state is a moving one. The perspective state counts even while the camera is on
// the plan, so Plan combined with AerialToVisit is still a transition.
bool CameraManager::isInTransition() {
    switch (cameraState.get()) {
    case CameraState::PlanAnimation:
    case CameraState::PerspectiveToPlan:
    case CameraState::PlanToPerspective:
        return true;
    default:
        break;
    }
    switch (perspectiveCameraState.get()) {
    case PerspectiveCameraState::VisitToAerial:
    case PerspectiveCameraState::AerialToVisit:
    case PerspectiveCameraState::AerialFlyTo:
    case PerspectiveCameraState::VisitWalkTo:
        return true;
    default:
        return false;
    }
}

void CameraManager::onCameraStateChanged() {
    // A transition needs frames to advance, so the first one is requested here.
    if (isInTransition()) requestRepaint();
    switch (cameraState.get()) {
    case CameraState::Plan:
        // The projection is switched before the pose is set, so that listeners told of the new
        // transform already find the matching frustum on the camera.
        useFrustum(orthoFrustum);
        setCameraTransform(planPose);
        notifyTransition();
        break;
    case CameraState::Perspective:
        // Covers the case where visit was chosen while the camera was outside the perspective
        // view; onPerspectiveCameraStateChanged() leaves enterVisit() to this point then.
        if (perspectiveCameraState.get() == PerspectiveCameraState::Visit) enterVisit(false);
        useFrustum(perspectiveFrustum);
        // Uses the stored pose as it is; it has to be computed before this state is entered.
        setCameraTransform(poseOf(poseIndex));
        notifyPerspectiveState();
        notifyTransition();
        break;
    case CameraState::PlanAnimation:
        // The plan's own animation shares the duration of the return from 3D to the plan.
        transitionDuration = perspectiveToPlanDuration;
        transitionTimer.restart();
        notifyTransition();
        break;
    case CameraState::PerspectiveToPlan:
        transitionDuration = perspectiveToPlanDuration;
        transitionTimer.restart();
        // The plan camera waits at the height that shows about the area of the 3D view.
        if (transitionDuration != 0.0f)
            planPose.position = {position.x, position.y, orthoFrustum.getOrthoSize()};
        notifyTransition();
        break;
    case CameraState::PlanToPerspective:
        // A zero duration means a switch without animation, and then neither the start pose nor
        // the destination is prepared below.
        transitionDuration = planToPerspectiveDuration;
        transitionTimer.restart();
        if (transitionDuration != 0.0f) {
            // Keeps the camera's x and y and sets only its height, then gives the plan pose the
            // same position, so that both ends of the plan side agree and the movement begins
            // without a jump.
            Pose start = getCameraTransform();
            start.position.z = orthoFrustum.getOrthoSize();
            setCameraTransform(start);
            planPose.position = start.position;
            // The destination is refreshed because the position may have changed while the user
            // was on the plan.
            computePose(poseIndex);
        }
        notifyTransition();
        break;
    }
}

// Only the settled states Aerial, Visit and Thumbnail change poseIndex. During a transition it
// still names the view being left, so a save made then stores that view.
void CameraManager::onPerspectiveCameraStateChanged() {
    if (isInTransition()) requestRepaint();
    switch (perspectiveCameraState.get()) {
    case PerspectiveCameraState::Aerial:
        logEvent("Switch_to_Aerial_view");
        poseIndex = kAerialPose;
        break;
    case PerspectiveCameraState::Visit:
        logEvent("Switch_to_Visit_view");
        // Outside the perspective view the selection and the open browser are left alone until the
        // camera really enters it.
        if (cameraState.get() == CameraState::Perspective) enterVisit(true);
        poseIndex = kVisitPose;
        break;
    case PerspectiveCameraState::Thumbnail:
        poseIndex = kThumbnailPose;
        break;
    case PerspectiveCameraState::VisitToAerial:
    case PerspectiveCameraState::AerialToVisit: {
        transitionTimer.restart();
        transitionDuration = 1.0f;
        // The destination is computed once, at the start of the transition, from the values as
        // they are at that moment.
        computePose(perspectiveCameraState.get() == PerspectiveCameraState::VisitToAerial ? kAerialPose
                                                                                          : kVisitPose);
        if (SceneManager* scene = SceneManager::instance()) scene->setup3DView();
        break;
    }
    case PerspectiveCameraState::AerialFlyTo:
    case PerspectiveCameraState::VisitWalkTo:
        // Flying or walking to a point stays in the same kind of view, so only the timer is
        // started and no pose is computed here.
        transitionTimer.restart();
        transitionDuration = 1.0f;
        break;
    }
    notifyPerspectiveState();
    notifyTransition();
}

// ---- Poses ----

CameraManager::Pose CameraManager::getCameraTransform() {
    return cameraNode != nullptr ? cameraNode->transform.get() : Pose{};
}

CameraManager::Vector3 CameraManager::getViewTarget() {
    if (freeCamera()) return position;
    ArchitectureSiteManager* sites = ArchitectureSiteManager::instance();
    if (sites == nullptr || sites->site.get() == nullptr) return position;
    return {position.x, position.y, sites->currentStoreyAltitude() + kEyeHeight};
}

// Returns a reference to the stored pose. An index that is neither visit nor thumbnail gives the
// aerial pose.
CameraManager::Pose& CameraManager::poseOf(int kind) {
    switch (kind) {
    case kVisitPose:
        return visitPose;
    case kThumbnailPose:
        return thumbnailPose;
    default:
        return aerialPose;
    }
}

// Only refreshes the stored pose; the camera moves when that pose is passed to
// setCameraTransform().
void CameraManager::computePose(int kind) {
    switch (kind) {
    case kAerialPose: {
        const Vector3 target = getViewTarget();
        // The pitch is applied first, then the yaw. With yaw 0, orbitPitch at -30 degrees and
        // distance 10, the offset (0, 10, 0) becomes (0, 8.66, 5) and then (0, -8.66, 5): a
        // negative pitch puts the eye above the target, looking towards +y.
        const Quaternion q = rotationAbout(kUpZ, yaw + kPi) * rotationAbout({1, 0, 0}, -orbitPitch);
        const Vector3 eye = target + q.rotate({0, orbitDistance, 0});
        aerialPose.lookAt(eye, target, kUpZ);
        break;
    }
    case kVisitPose:
        visitPose.position = getViewTarget();
        // The eye stands on the target itself. The added 90 degrees raise a camera that looks down
        // its own -z axis to the horizon, so a pitch of 0 looks level, and yaw 0 faces +y as in
        // the aerial view.
        visitPose.orientation =
            rotationAbout(kUpZ, yaw) * rotationAbout({1, 0, 0}, fpsPitch + math::degreesToRadians(90.0f));
        break;
    case kThumbnailPose:
        // Depends only on what setThumbnailView() stored, not on the position or the yaw.
        thumbnailPose.lookAt(thumbnailEye, thumbnailTarget, kUpZ);
        break;
    default:
        break;
    }
}

// Blends position and scale linearly, and the rotation by a normalised linear blend. t runs from 0
// (from) to 1 (to) and is not clamped here.
CameraManager::Pose CameraManager::interpolatePose(const Pose& from, const Pose& to, float t) {
    Pose result;
    result.position = from.position + (to.position - from.position) * t;
    result.scale = from.scale + (to.scale - from.scale) * t;
    Quaternion target = to.orientation;
    const float dot = from.orientation.w * target.w + from.orientation.x * target.x +
                      from.orientation.y * target.y + from.orientation.z * target.z;
    // A quaternion and its negative are the same rotation. Flipping the sign when the dot product
    // is negative makes the blend take the shorter way round.
    if (dot < 0.0f) target = {-target.w, -target.x, -target.y, -target.z};
    const float s = 1.0f - t;
    Quaternion blend{from.orientation.w * s + target.w * t, from.orientation.x * s + target.x * t,
                     from.orientation.y * s + target.y * t, from.orientation.z * s + target.z * t};
    const float length =
        std::sqrt(blend.w * blend.w + blend.x * blend.x + blend.y * blend.y + blend.z * blend.z);
    // Guards the division. After the sign flip, unit rotations at right angles still give a length
    // of about 0.707 at t = 0.5, so this is reached only with degenerate input such as a zero
    // quaternion.
    if (length < kTinyQuaternion)
        blend = {0.0f, 0.0f, 0.0f, 0.0f};
    else
        blend = {blend.w / length, blend.x / length, blend.y / length, blend.z / length};
    result.orientation = blend;
    return result;
}

void CameraManager::setCameraTransform(const Pose& transform) {
    // An equal pose returns early, so recomputing an unchanged view causes neither notifications
    // nor repaints.
    if (cameraNode == nullptr || cameraNode->transform.get() == transform) return;
    // Written before the notification, because some listeners read the pose back from the node.
    cameraNode->transform.set(transform);
    notifyTransform(transform);
    requestRepaint();
}

// Moves the target point only; the poses follow at the next computePose().
void CameraManager::setPosition(const Vector3& value) {
    if (value == position) return;
    position = value;
    clampPosition(position);
}

// Limits x and y to plus or minus kPositionLimit and leaves z alone, since getViewTarget() takes
// the height from the storey when a site is open.
void CameraManager::clampPosition(Vector3& value) {
    if (freeCamera()) return;
    value.x = std::clamp(value.x, -kPositionLimit, kPositionLimit);
    value.y = std::clamp(value.y, -kPositionLimit, kPositionLimit);
}

void CameraManager::setOrbitPitch(float pitch) {
    if (pitch == orbitPitch) return;
    // The lower bound is the same in both modes; the upper one is kMaxOrbitPitch, or kPitchLimit
    // with the free camera.
    orbitPitch = std::min(std::max(pitch, -kPitchLimit), freeCamera() ? kPitchLimit : kMaxOrbitPitch);
}

// Stored only; the thumbnail pose changes at the next computePose(kThumbnailPose).
void CameraManager::setThumbnailView(const Vector3& eye, const Vector3& target) {
    thumbnailEye = eye;
    thumbnailTarget = target;
}

// ---- Plan zoom ----

void CameraManager::setOrthoSize(float size) {
    if (orthoSize.get() == size) return;
    orthoSize.set(size);
    // orthoSize is the visible width, while the frustum takes the height. A size of 8 at an aspect
    // of 4:3 gives the frustum 6.
    orthoFrustum.setOrthoSize(size / orthoFrustum.getAspect());
    // In the other states the new size waits in the frustum until the plan is entered again.
    if (cameraState.get() == CameraState::Plan) useFrustum(orthoFrustum);
    // The argument is 1.0 whatever the new size is, so it does not carry the zoom itself.
    notify([](CameraManagerListener& listener) { listener.orthoScaleChanged(1.0f); });
}

void CameraManager::setOrthoSizeClamped(float size) {
    setOrthoSize(std::clamp(size, kMinOrthoSize, kMaxOrthoSize));
}

// Returns the height held by the frustum, not the width given to setOrthoSize(). Passing the
// result back would shrink the view: 8 becomes 6, then 4.5 at 4:3.
float CameraManager::getOrthoSize() {
    return orthoFrustum.getOrthoSize();
}

math::Vector2<float> CameraManager::getOrthoExtents() {
    const float size = orthoFrustum.getOrthoSize();
    return {size * orthoFrustum.getAspect(), size};
}

// ---- Scale on screen ----

CameraManager::Vector3 CameraManager::getScreenScaleAtDistance(float depth) {
    engine3D::Camera* current = camera.get();
    if (current == nullptr) return {0, 0, 0};
    // The last viewport size is the fallback; the host's render target, when there is one,
    // decides.
    int width = static_cast<int>(viewportWidth);
    int height = static_cast<int>(viewportHeight);
    if (EditorHost* host = EditorHost::getInstance())
        if (engine3D::RenderTarget* target = host->getRenderTarget()) {
            width = target->getWidth();
            height = target->getHeight();
        }
    return current->getFrustum().worldUnitsPerPixel(width, height, depth);
}

// World size that keeps a grip about equally large on screen at any distance. Attenuation 0 or 1
// leaves the scale s as it is. At 0.5 the factor is 1 when s equals 0.001353 and 0.75 at twice
// that, so distant grips grow more slowly than the distance.
float CameraManager::computeGripScale(const Vector3& point, float attenuation) {
    const float distance = (point - getCameraTransform().position).length();
    // A missing skin manager or platform facade simply counts as a factor of 1.
    double density = 1.0;
    if (SkinManager* skin = SkinManager::getInstance()) density *= skin->getPointScale();
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        density *= facade->getScreenScale();
    const float s = getScreenScaleAtDistance(distance).x * static_cast<float>(density);
    return s * (1.0f - attenuation + std::pow(attenuation, s / 0.001353f));
}

// ---- Viewport and settings ----

void CameraManager::resized(std::uint32_t width, std::uint32_t height) {
    // Stored even for an empty viewport; the check that follows keeps a zero height out of the
    // division.
    viewportWidth = width;
    viewportHeight = height;
    // An empty viewport has no shape to follow.
    if (width == 0 || height == 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    perspectiveFrustum.setAspect(aspect);
    orthoFrustum.setAspect(aspect);
    if (engine3D::Camera* current = camera.get()) current->setAspect(aspect);
    if (cameraState.get() == CameraState::Plan) {
        // Resizing keeps the plan's visible width and adapts the height: with a size of 8, an
        // aspect of 2 gives a height of 4 and an aspect of 1 gives 8.
        orthoFrustum.setOrthoSize(orthoSize.get() / aspect);
        useFrustum(orthoFrustum);
    }
    // The pose has not changed, but where things appear on screen has. Listeners are told directly
    // because setCameraTransform() would drop an equal pose.
    notifyTransform(getCameraTransform());
}

// Adopts the viewport's camera and takes over its aspect ratio. Null is accepted; the methods that
// use the camera test for it.
void CameraManager::cameraChanged(engine3D::Camera* newCamera) {
    camera.set(newCamera);
    if (newCamera != nullptr) {
        const float aspect = newCamera->getAspect();
        perspectiveFrustum.setAspect(aspect);
        orthoFrustum.setAspect(aspect);
    }
    notifyTransform(getCameraTransform());
}

void CameraManager::fovChanged(SettingsSource* /*settings*/, float degrees) {
    const float fovY = math::degreesToRadians(degrees);
    // Kept up to date in every state, while the camera itself is changed only in the perspective
    // view. Elsewhere the new angle is picked up when useFrustum() runs on entering it.
    perspectiveFrustum.setFovY(fovY);
    if (cameraState.get() == CameraState::Perspective)
        if (engine3D::Camera* current = camera.get()) current->setFovY(fovY);
}

// ---- Project ----

void CameraManager::save(proto::core::CameraManager& message) {
    // The settled view is stored, not a transition in progress. Pose indexes and perspective
    // states are used with the same numbers: load() assigns the state back to poseIndex.
    message.set_perspective_camera_state(poseIndex);
    // The width-based size is written, which is what load() hands to setOrthoSizeClamped(); the
    // frustum's height would come back as a different zoom.
    message.set_ortho_zoom(orthoSize.get());
    message.set_perspective_yaw(yaw);
    message.set_orbit_pitch(orbitPitch);
    message.set_orbit_distance(orbitDistance);
    message.set_fps_pitch(fpsPitch);
    proto::math::Vector3f* stored = message.mutable_position();
    stored->set_x(position.x);
    stored->set_y(position.y);
    stored->set_z(position.z);
}

void CameraManager::load(const proto::core::CameraManager& message) {
    const SceneManager* scene = SceneManager::instance();
    // Without a scene manager the data is read as version 0. The version is passed to the readers
    // of yaw and position.
    const std::uint32_t protoVersion = scene != nullptr ? scene->protoVersion : 0;
    // Only the states the manager knows are entered; any other reads as aerial.
    const std::int32_t stored = message.perspective_camera_state();
    switch (stored) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
        setPerspectiveCameraState(stored);
        break;
    default:
        break;
    }
    // A state that readMode() does not return unchanged is replaced by aerial. This also covers a
    // state the manager was already in when the message held an unknown number.
    if (StoredCameraState::readMode(getPerspectiveCameraState()) != getPerspectiveCameraState())
        perspectiveCameraState.set(PerspectiveCameraState::Aerial);
    poseIndex = getPerspectiveCameraState();
    // A damaged file may hold values that are not numbers, which no clamp stops: those
    // leave the camera's value as it is.
    if (std::isfinite(message.ortho_zoom())) setOrthoSizeClamped(message.ortho_zoom());
    if (std::isfinite(message.perspective_yaw()))
        yaw = StoredCameraState::readYaw(message.perspective_yaw(), protoVersion);
    // Goes through the setter so that the pitch limits apply to stored values too.
    if (std::isfinite(message.orbit_pitch())) setOrbitPitch(message.orbit_pitch());
    if (std::isfinite(message.orbit_distance()))
        orbitDistance = StoredCameraState::readOrbitDistance(message.orbit_distance());
    if (std::isfinite(message.fps_pitch())) fpsPitch = StoredCameraState::readFpsPitch(message.fps_pitch());
    if (message.has_position()) {
        const math::Vector3<float> read{message.position().x(), message.position().y(),
                                        message.position().z()};
        // The position is taken whole or not at all: one component that is not finite rejects all
        // three.
        if (std::isfinite(read.x) && std::isfinite(read.y) && std::isfinite(read.z))
            setPosition(StoredCameraState::readPosition(read, protoVersion));
    }
    // A loaded project opens on the plan, whichever view it was saved in; the stored view is used
    // when the user next enters 3D.
    cameraState.set(CameraState::Plan);
}

} // namespace core
