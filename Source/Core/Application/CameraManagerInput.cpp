// The camera manager's input: the pan, pinch, rotate and double-tap gestures and the wheel
// that no tool used, the movement and view keys, the direction pad and the automatic panning
// of the plan while a drag is held near a border of the view.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Plane.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

using Vector2 = math::Vector2<float>;
using Vector3 = math::Vector3<float>;
using Key = engine3D::GUIKeyEvent;
using Quaternion = math::Quaternion<float>;

// A drag across four thirds of the view's height turns the aerial view by 320 degrees and
// the visit view by 220 degrees.
constexpr float kAerialTurn = 5.5850534f;
constexpr float kVisitTurn = 3.8397243f;
// Radians per pixel, used while the view has no height, where the division in the two rate methods
// would have no result.
constexpr float kRateWithoutView = 0.1f;
constexpr float kMinOrbitDistance = 2.0f;
constexpr float kMaxOrbitDistance = 25.0f;
// The wheel amount is applied in this many small steps, each starting from the zoom the one before
// reached, so a large amount compounds instead of overshooting in one jump.
constexpr int kWheelSteps = 20;
constexpr float kAerialDragFactor = 10.0f;
constexpr float kVisitDragFactor = 3.0f;
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();
// The walk of a double tap in the visit view stops this far before the surface.
constexpr float kWalkStopDistance = 2.0f;
constexpr int kEaseOutCubic = 7;

constexpr std::uint32_t kButtonFirst = 1u << 0;
constexpr std::uint32_t kButtonThird = 1u << 2;
constexpr std::uint32_t kModifierCommand = 1u << 0;

// A movement key's held flag and the change it makes to the direction input.
struct MovementKey {
    // Index into keysHeld. Several key codes share one index, so it names a direction and not a
    // key.
    int held;
    Vector3 change;
};

// Returns false and leaves `out` as it was for any other key. A, Q and Left all give the same
// entry, so holding two of them adds the change twice; update() brings the summed input back to
// length 1.
bool movementKey(std::int32_t code, MovementKey& out) {
    switch (code) {
    case Key::kKeyA:
    case Key::kKeyQ:
    case Key::kKeyLeft:
        out = {CameraManager::kHeldLeft, {-1, 0, 0}};
        return true;
    case Key::kKeyD:
    case Key::kKeyRight:
        out = {CameraManager::kHeldRight, {1, 0, 0}};
        return true;
    case Key::kKeyS:
    case Key::kKeyDown:
        out = {CameraManager::kHeldDown, {0, -1, 0}};
        return true;
    case Key::kKeyW:
    case Key::kKeyZ:
    case Key::kKeyUp:
        out = {CameraManager::kHeldUp, {0, 1, 0}};
        return true;
    default:
        return false;
    }
}

float wrapped(float angle) {
    return angle - CameraManager::kTurn * std::trunc(angle / CameraManager::kTurn);
}

// A vector too short to have a direction gives zero, so a double tap right at the eye's own
// position doesn't divide by zero.
Vector3 unitOrZero(const Vector3& v) {
    const float length = v.length();
    return length < kTinyLength ? Vector3{0, 0, 0} : v * (1.0f / length);
}

Vector2 pointOf(const math::Vector2<int>& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// An event of another class counts as amount 0, which makes the wheel and the rotation add
// nothing.
float amountOf(engine3D::GUIEvent* event) {
    auto* device = dynamic_cast<engine3D::GUIDeviceEvent*>(event);
    return device != nullptr ? static_cast<float>(device->amount) : 0.0f;
}

void closeDimensionEditor() {
    if (Application* application = Application::getInstance()) application->hideCotationEdition();
}

} // namespace

// ---- Services ----

math::Vector2<float> CameraManager::viewSize() {
    // The render target's size wins over the stored viewport size. Either can be zero, so code
    // that divides by the result has to check it first.
    if (EditorHost* host = EditorHost::getInstance())
        if (engine3D::RenderTarget* target = host->getRenderTarget())
            return {static_cast<float>(target->getWidth()), static_cast<float>(target->getHeight())};
    return {static_cast<float>(viewportWidth), static_cast<float>(viewportHeight)};
}

// Radians per pixel of drag. With a view 900 pixels high, four thirds are 1200 pixels, so one
// pixel turns the view by 320 / 1200, about 0.27 degrees.
float CameraManager::aerialRate() {
    const float height = viewSize().y;
    return height == 0.0f ? kRateWithoutView : kAerialTurn / (height * 4.0f / 3.0f);
}

float CameraManager::visitRate() {
    const float height = viewSize().y;
    return height == 0.0f ? kRateWithoutView : kVisitTurn / (height * 4.0f / 3.0f);
}

// Intersects with the horizontal plane z = 0. Without a scene each point maps to the origin, so a
// before/after difference is zero and a pan leaves the position alone.
CameraManager::Vector3 CameraManager::groundPointAt(const math::Vector2<float>& point) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr) return {0, 0, 0};
    return scene->screenPointOnPlane(point, math::Plane<float>{{0.0f, 0.0f, 1.0f}, 0.0f}, nullptr);
}

// `out` is written only on a hit, so the caller decides what a miss means. The point is cut to
// whole pixels for the pick.
bool CameraManager::surfacePointAt(const math::Vector2<float>& point, Vector3& out) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr) return false;
    Vector3 hit{0, 0, 0};
    if (scene->pickSubEntity(static_cast<int>(point.x), static_cast<int>(point.y), &hit) == nullptr)
        return false;
    out = hit;
    return true;
}

void CameraManager::setMoving(bool value) {
    moving.set(value);
    requestRepaint();
}

// Moves the aerial target (or the visit eye) so that the ground follows the drag: up the
// screen is forward along the heading, right is the heading's right.
void CameraManager::translateByDrag(float dx, float dy, float factor) {
    const Vector2 size = viewSize();
    if (size.x == 0.0f || size.y == 0.0f) return;
    // Stays 0 without the platform facade; k is then 0 and the drag adds no movement.
    double density = 0.0;
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        density = facade->getDpi() * facade->getScreenScale();
    // World units for a drag across the whole view. At 160 dpi, screen scale 2 and factor 10 this
    // is 320 * 0.01 * 10 = 32, so a drag over a tenth of the height moves the target by 3.2.
    const auto k = static_cast<float>(density * 0.01 * factor);
    const Quaternion heading = Quaternion::fromAxisAngle({0, 0, 1}, yaw);
    const Vector3 forward = heading.rotate({0, 1, 0});
    const Vector3 right = heading.rotate({1, 0, 0});
    const Vector3 target = getViewTarget();
    const float x = target.x + forward.x * (dy / size.y) * k - right.x * (dx / size.x) * k;
    const float y = target.y + forward.y * (dy / size.y) * k - right.y * (dx / size.x) * k;
    setPosition({x, y, kEyeHeight});
}

// ---- Pan ----

void CameraManager::panBegan(engine3D::GUIGestureEvent* /*event*/) {
    setMoving(true);
    closeDimensionEditor();
}

// Works on the step since the previous event, not since the start of the pan, so each event must
// be applied exactly once.
void CameraManager::panMoved(engine3D::GUIGestureEvent* event) {
    if (event == nullptr) return;
    const Vector2 current = pointOf(event->position);
    const Vector2 previous = pointOf(event->previousPosition);
    const float dx = current.x - previous.x;
    const float dy = current.y - previous.y;
    const std::uint32_t buttons = event->buttons;
    // One finger, or the first button, turns the view. This is tested before `translate` below, so
    // the first and third buttons held together still turn it, while the command modifier rules it
    // out.
    const bool oneTouch = event->touchCount <= 1 && (event->modifiers & kModifierCommand) == 0 &&
                          (buttons == 0 || (buttons & kButtonFirst) != 0);
    const bool translate =
        event->touchCount >= 2 || (buttons & kButtonThird) != 0 || (event->modifiers & kModifierCommand) != 0;

    switch (cameraState.get()) {
    case CameraState::Plan: {
        // Touches report no buttons and pass; a mouse drag needs the first or third button.
        if (buttons != 0 && (buttons & (kButtonFirst | kButtonThird)) == 0) return;
        // Both ground points must be taken before the position changes. If the pointer went from
        // ground x = 3 to x = 5, the position moves by -2 and the ground grabbed stays under the
        // pointer.
        const Vector3 before = groundPointAt(previous);
        const Vector3 after = groundPointAt(current);
        setPosition({position.x + before.x - after.x, position.y + before.y - after.y, kPlanHeight});
        break;
    }
    case CameraState::Perspective:
        if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial) {
            if (oneTouch) {
                const float rate = aerialRate();
                // The pitch goes through its setter, while the heading has no limit and is only
                // wrapped. In a view 900 pixels high, 100 pixels to the right lower the heading by
                // about 27 degrees.
                setOrbitPitch(orbitPitch - dy * rate);
                yaw = wrapped(yaw - dx * rate);
            } else if (translate) {
                translateByDrag(dx, dy, kAerialDragFactor);
            }
        } else if (perspectiveCameraState.get() == PerspectiveCameraState::Visit) {
            if (oneTouch) {
                const float rate = visitRate();
                // The pitch stops at the limit on either side, so a long drag can't tip the view
                // over; the heading below may go round freely.
                fpsPitch = std::clamp(fpsPitch - dy * rate, -kPitchLimit, kPitchLimit);
                yaw = wrapped(yaw - dx * rate);
            } else if (translate) {
                translateByDrag(dx, dy, kVisitDragFactor);
            }
        }
        break;
    // The animated camera states ignore the drag, since their own update writes the position or
    // pose each frame.
    default:
        break;
    }
}

void CameraManager::panEnded(engine3D::GUIGestureEvent* /*event*/) {
    setMoving(false);
}

// ---- Pinch ----

void CameraManager::pinchBegan(engine3D::GUIGestureEvent* /*event*/) {
    // The scale of the later events is applied to these starting values, not to the current ones,
    // so the zoom doesn't compound from event to event.
    pinchStartDistance = orbitDistance;
    pinchStartOrthoSize = orthoSize.get();
    setMoving(true);
}

void CameraManager::pinchMoved(engine3D::GUIGestureEvent* event) {
    // A zero scale would divide by zero below.
    if (event == nullptr || event->scale == 0.0f) return;
    const float s = event->scale;
    switch (cameraState.get()) {
    case CameraState::Perspective:
        if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial) {
            // From a starting distance of 10, scale 2 gives 5 and scale 0.5 gives 20; scale 0.25
            // would give 40 and stops at 25.
            const float distance = std::clamp(pinchStartDistance / s, kMinOrbitDistance, kMaxOrbitDistance);
            if (distance != orbitDistance) orbitDistance = distance;
        }
        break;
    case CameraState::Plan: {
        const Vector2 location = pointOf(event->position);
        // Keeps the ground under the fingers in place: the same screen point is measured before
        // and after the new size is set, and the position takes up the difference. Measured on the
        // same side of setOrthoSize, the two would be equal and nothing would be corrected.
        const Vector3 before = groundPointAt(location);
        setOrthoSize(std::clamp(pinchStartOrthoSize / s, kMinOrthoSize, kMaxOrthoSize));
        const Vector3 after = groundPointAt(location);
        setPosition({position.x + before.x - after.x, position.y + before.y - after.y, kPlanHeight});
        break;
    }
    default:
        break;
    }
}

void CameraManager::pinchEnded(engine3D::GUIGestureEvent* /*event*/) {
    setMoving(false);
}

// ---- Wheel and rotation ----

void CameraManager::zoomByWheel(engine3D::GUIEvent* event) {
    if (camera.get() == nullptr || event == nullptr) return;
    // Share of the amount for one step: an amount of 120 gives 120 / 100 / 20 = 0.06. Positive
    // amounts zoom in.
    const float b = amountOf(event) / 100.0f / static_cast<float>(kWheelSteps);
    if (editionModeState.get() != arch::eEditionModePlan) {
        float c = orbitDistance;
        // The step grows with the distance. With b = 0.06 it is -0.105 at distance 12 but only
        // -0.015 at distance 2, so the zoom slows down close to the target.
        for (int i = 0; i < kWheelSteps; ++i)
            c = static_cast<float>(c + b * ((static_cast<double>(c) - 2.0) * 0.6 + 1.0) * -0.25);
        const float distance = std::clamp(c, kMinOrbitDistance, kMaxOrbitDistance);
        if (distance != orbitDistance) orbitDistance = distance;
        return;
    }
    // The glide of the plan keeps its zoom until it has ended.
    if (cameraState.get() == CameraState::PlanAnimation) return;
    float c = orthoSize.get();
    // Each step multiplies the size by 1 - b / 5. With b = 0.06 that is 0.988, and after 20 steps
    // a size of 10 is about 7.9. Unlike the pinch, the position isn't shifted.
    for (int i = 0; i < kWheelSteps; ++i) c = c + (c / -5.0f) * b;
    setOrthoSize(std::clamp(c, kMinOrthoSize, kMaxOrthoSize));
}

void CameraManager::turnByRotation(engine3D::GUIEvent* event) {
    if (camera.get() == nullptr || event == nullptr) return;
    if (editionModeState.get() != arch::eEditionMode3D || cameraState.get() != CameraState::Perspective)
        return;
    // The amount is treated like pixels of an aerial drag, and this rate serves the visit view
    // too. The two views turn in opposite directions.
    const float turn = amountOf(event) * aerialRate();
    if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial)
        yaw = wrapped(yaw + turn);
    else if (perspectiveCameraState.get() == PerspectiveCameraState::Visit)
        yaw = wrapped(yaw - turn);
}

// ---- Double tap ----

void CameraManager::doubleTapped(engine3D::GUIGestureEvent* event) {
    VMR_LOG_INFO("Received doubleTapped Event");
    if (event == nullptr) return;
    // A running glide reads its end points again in each update, so a tap accepted now would make
    // the camera jump in the middle of it.
    const EEditionModeState mode = editionModeState.get();
    if (mode == arch::eEditionModeSwitchingTo3D || mode == arch::eEditionModeSwitchingToPlan ||
        isInTransition())
        return;
    const Vector2 tap = pointOf(event->position);
    switch (cameraState.get()) {
    case CameraState::Plan:
        // Both end points are written before the state is set, because update() reads them as soon
        // as it sees the animation state.
        animationStart = {position.x, position.y, kPlanHeight};
        animationTarget = groundPointAt(tap);
        cameraState.set(CameraState::PlanAnimation);
        break;
    case CameraState::Perspective:
        if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial) {
            animationStart = getViewTarget();
            Vector3 hit{0, 0, 0};
            // A tap that hits nothing flies to the origin, unlike the visit view below, where it
            // is ignored. The target keeps the starting height.
            if (!surfacePointAt(tap, hit)) hit = {0, 0, 0};
            animationTarget = {hit.x, hit.y, animationStart.z};
            clampPosition(animationTarget);
            perspectiveCameraState.set(PerspectiveCameraState::AerialFlyTo);
        } else if (perspectiveCameraState.get() == PerspectiveCameraState::Visit) {
            Vector3 hit{0, 0, 0};
            if (!surfacePointAt(tap, hit)) return;
            const Vector3 eye = getViewTarget();
            // The hit raised or lowered to eye height, so that the walk is level. With the eye at
            // x = 0 and the hit at x = 10 the target is x = 8; an eye already at x = 9 backs off
            // to 8.
            const Vector3 foot{hit.x, hit.y, eye.z};
            animationTarget = foot + unitOrZero(eye - foot) * kWalkStopDistance;
            clampPosition(animationTarget);
            // Computed after clampPosition, which may have moved the target, so that the final
            // view still faces the hit. The vector runs from the surface to the eye, against the
            // view direction.
            const Vector3 back = unitOrZero(animationTarget - hit);
            // An eye above the hit has a positive back.z, which gives a negative pitch: looking
            // down. The clamp keeps rounding from leaving the domain of asin.
            targetPitch = std::asin(std::clamp(-back.z, -1.0f, 1.0f));
            // Heading 0 looks along +Y, hence the quarter turn. For back = (-1, 0) the angle is
            // 180 + 90 = 270 degrees, reduced below to -90, which faces +X.
            float heading = std::atan2(back.y, back.x) + kPi / 2.0f;
            if (heading > kPi) heading -= kTurn;
            targetYaw = heading;
            perspectiveCameraState.set(PerspectiveCameraState::VisitWalkTo);
        }
        break;
    default:
        break;
    }
}

// ---- Keys and the direction pad ----

void CameraManager::keyPressed(engine3D::GUIKeyEvent* event) {
    // Command shortcuts are left to others. keyReleased has no such test, so a key pressed before
    // the modifier still gets released.
    if (event == nullptr || (event->modifiers & kModifierCommand) != 0) return;
    closeDimensionEditor();
    MovementKey key{};
    if (movementKey(event->keyCode, key)) {
        event->handled = true;
        // A key held down repeats its press: only the first one moves, so that its release
        // takes back exactly what the press added.
        if (std::find(heldKeyCodes.begin(), heldKeyCodes.end(), event->keyCode) != heldKeyCodes.end()) return;
        heldKeyCodes.push_back(event->keyCode);
        keysHeld[key.held] = true;
        setDirectionInput(directionInput + key.change);
        return;
    }
    // The key is marked handled even when no switch starts, as in the plan or during an animation
    // of the 3D cameras.
    if (event->keyCode == Key::kKeyC) {
        event->handled = true;
        if (cameraState.get() != CameraState::Perspective) return;
        if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial)
            perspectiveCameraState.set(PerspectiveCameraState::AerialToVisit);
        else if (perspectiveCameraState.get() == PerspectiveCameraState::Visit)
            perspectiveCameraState.set(PerspectiveCameraState::VisitToAerial);
    }
}

void CameraManager::keyReleased(engine3D::GUIKeyEvent* event) {
    if (event == nullptr) return;
    MovementKey key{};
    const auto held = std::find(heldKeyCodes.begin(), heldKeyCodes.end(), event->keyCode);
    // A release whose press wasn't recorded, for instance one made with the command modifier, must
    // not subtract anything, or the camera would start moving the opposite way.
    if (!movementKey(event->keyCode, key) || held == heldKeyCodes.end()) return;
    heldKeyCodes.erase(held);
    // The direction stays held while another of its keys is down.
    MovementKey other{};
    // Runs after the erase, so the released key no longer counts. With A and Left down, releasing
    // A leaves Left in the list and the left flag stays true.
    keysHeld[key.held] = std::any_of(heldKeyCodes.begin(), heldKeyCodes.end(), [&](std::int32_t code) {
        return movementKey(code, other) && other.held == key.held;
    });
    setDirectionInput(directionInput - key.change);
    event->handled = true;
}

void CameraManager::directionalPadPressed() {
    setDirectionInput({0, 0, 0});
}

void CameraManager::directionalPadMovedTo(float x, float y) {
    const PerspectiveCameraState state = perspectiveCameraState.get();
    // Only the two resting 3D views take input from the pad. The release has no such test, so a
    // state change during a drag can't leave the camera moving.
    if (state != PerspectiveCameraState::Aerial && state != PerspectiveCameraState::Visit) return;
    setDirectionInput({x, y, 0});
}

void CameraManager::directionalPadReleased() {
    setDirectionInput({0, 0, 0});
}

void CameraManager::setDirectionInput(const Vector3& value) {
    if (value == directionInput) return;
    const Vector3 zero{0, 0, 0};
    if (directionInput == zero) {
        // update() measures its step with this timer. If no update ran for three seconds, the
        // first one would otherwise move the camera by three seconds' worth at once.
        motionTimer.restart();
        setMoving(true);
    }
    directionInput = value;
    if (value == zero) setMoving(false);
}

// ---- Border auto-pan ----

CameraManager::Direction CameraManager::autoPanDirectionAt(const math::Vector2<float>& point, bool invert) {
    const Vector2 size = viewSize();
    // Without `invert` the result points towards the border the point is at: right and bottom give
    // 1, left and top give -1. With it the signs are swapped.
    const std::int32_t s = invert ? 1 : -1;
    // The borders are stored as left, right, top, bottom. A view 1000 wide with a right border of
    // 50 starts panning at x = 950, the edge included.
    const float left = autoPanBorders[0];
    const float right = size.x - autoPanBorders[1];
    const float top = autoPanBorders[2];
    const float bottom = size.y - autoPanBorders[3];
    std::int32_t dx = 0;
    if (point.x >= right)
        dx = -s;
    else if (point.x <= left)
        dx = s;
    std::int32_t dy = 0;
    if (point.y >= bottom)
        dy = -s;
    else if (point.y <= top)
        dy = s;
    // The bottom zone counts as outside.
    if (point.x > left && point.x < right && point.y > top && point.y < bottom) {
        // Suppression ends only once the point has been inside all borders, so a drag that begins
        // in a border zone can be kept from panning at once.
        autoPanSuppressed = false;
        return {0, 0};
    }
    if (autoPanSuppressed) return {0, 0};
    autoPanUsed = true;
    return {dx, dy};
}

math::Vector2<float> CameraManager::updateAutoPan(const math::Vector2<float>& point, bool invert,
                                                  bool anyState) {
    if (cameraState.get() != CameraState::Plan && !anyState) return {0.0f, 0.0f};
    const Direction old = autoPanDirection;
    const Direction next = autoPanDirectionAt(point, invert);
    autoPanDirection = next;
    const Direction none{0, 0};
    if (next == none && old != none) autoPanInput = {0, 0, 0};
    // The input changes only when the direction does, so holding the point in one zone gives a
    // steady pan however often this is called.
    if (next != none && next != old) {
        autoPanInput.x += static_cast<float>(next[0]);
        // Screen y grows downwards and the plan's y upwards, hence the minus: the bottom border, 1
        // here, pans towards negative y.
        autoPanInput.y -= static_cast<float>(next[1]);
    }
    return {static_cast<float>(next[0]), static_cast<float>(next[1])};
}

void CameraManager::stopAutoPan(const math::Vector2<float>& point, bool settle) {
    autoPanInput = {0, 0, 0};
    const Direction none{0, 0};
    // Settles only if the drag ends while still in a border zone; otherwise the camera stays where
    // the pan left it.
    if (settle && autoPanUsed && autoPanDirection != none) {
        switch (cameraState.get()) {
        case CameraState::Plan: {
            animationStart = {position.x, position.y, kPlanHeight};
            Vector3 target = groundPointAt(point);
            if (autoPanDirection[1] == 0) target.x = animationStart.x;
            if (autoPanDirection[0] == 0) target.y = animationStart.y;
            target.z = kPlanHeight;
            animationTarget = target;
            easing = engine3D::EasingCurve(kEaseOutCubic);
            cameraState.set(CameraState::PlanAnimation);
            break;
        }
        case CameraState::Perspective: {
            animationStart = getViewTarget();
            Vector3 hit{0, 0, 0};
            if (!surfacePointAt(point, hit)) hit = {0, 0, 0};
            animationTarget = {hit.x, hit.y, animationStart.z};
            easing = engine3D::EasingCurve(kEaseOutCubic);
            if (perspectiveCameraState.get() == PerspectiveCameraState::Aerial)
                perspectiveCameraState.set(PerspectiveCameraState::AerialFlyTo);
            else if (perspectiveCameraState.get() == PerspectiveCameraState::Visit)
                perspectiveCameraState.set(PerspectiveCameraState::VisitWalkTo);
            break;
        }
        default:
            break;
        }
    }
    // Cleared last, because the settling above still reads both.
    autoPanUsed = false;
    autoPanDirection = none;
}

} // namespace core
