/*
 * Feeds hand-built key, wheel, pinch, pan, rotation, tap and pad input to a CameraManager and
 * checks the camera state that results. Most tests call the handlers directly; the last one sends
 * its events through the GUI to show that they arrive. Time comes from a manual clock, so a glide
 * moves on only when a test advances the clock and then calls the manager's update. The harness's
 * host supplies the edition mode and the view size. Tests that compare ground points first make
 * the harness's camera follow the manager, because the screen-to-ground queries go through that
 * camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/CameraManagerTestSupport.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/GUIManager.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using core::CameraManager;
using core::CameraState;
using core::PerspectiveCameraState;
using Vector2 = math::Vector2<float>;
using Vector3 = math::Vector3<float>;
using Key = engine3D::GUIKeyEvent;

using camera_test::gNow;
using camera_test::kSecond;
using camera_test::manualNow;

// The harness's render target is 1000 pixels high: a pixel turns the aerial view by this.
constexpr float kAerialRate = 5.5850534f / (1000.0f * 4.0f / 3.0f);
// The same for the visit view, which turns more slowly: about 0.0029 per pixel against 0.0042 in
// the aerial view.
constexpr float kVisitRate = 3.8397243f / (1000.0f * 4.0f / 3.0f);

// Counts the application's requests to close the dimension editor.
class CotationListener : public core::ApplicationListener {
public:
    void hideCotationEdition() override { ++hidden; }
    int hidden = 0;
};

// Runs a CameraManager of its own beside the harness's, with the clock, the host instance and the
// camera instance replaced for the length of a test. These are global, so what SetUp changes
// TearDown has to put back.
class CameraManagerInput : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The clock and the host are in place before the manager is built, so whatever it reads
        // from them while starting comes from the test.
        gNow = 1000 * kSecond;
        engine3D::Timer::setClock(&manualNow);
        // The harness's host answers for the view: its 1000 × 1000 render target, its mode.
        core::EditorHost::setInstance(host.get());
        manager = std::make_unique<CameraManager>();
        app->addListener(&cotations);
    }
    void TearDown() override {
        // The application may be missing when the base set-up stopped early, and the rest of the
        // tear-down must still run.
        if (app) {
            app->removeListener(&cotations);
            core::EditorHost::setInstance(app.get());
        }
        manager.reset();
        // With the test's manager gone, the harness's camera manager becomes the current instance
        // again before the base fixture is taken down.
        core::EditorCamera::setInstance(cameraManager);
        // The manual clock is shared by the whole process, so it is removed for the tests that
        // follow.
        engine3D::Timer::setClock(nullptr);
        ApplicationFixture::TearDown();
    }

    // Moves only the clock. The manager notices at its next update, so a test calls that
    // afterwards.
    void advance(double seconds) { gNow += static_cast<std::int64_t>(seconds * kSecond); }
    // The mode goes first because its update may act on the view; setting the view afterwards
    // makes it the state the test starts from.
    void enter3D(PerspectiveCameraState view = PerspectiveCameraState::Aerial) {
        setHostMode(arch::eEditionMode3D);
        manager->perspectiveCameraState.set(view);
    }
    // The update lets the manager take up the new mode before the test sends its next event.
    void setHostMode(arch::EditionMode mode) {
        host->mode.set(mode);
        manager->update();
    }
    // The manager draws through the harness's camera, whose node follows the manager's:
    // the scene's screen queries then see what the manager shows.
    void driveHarnessCamera() {
        manager->cameraChanged(camera.get());
        // Up by one and back again leaves the size as it was but makes two real changes, where
        // setting the same value would make none.
        manager->setOrthoSize(manager->orthoSize.get() + 1.0f);
        manager->setOrthoSize(manager->orthoSize.get() - 1.0f);
        follow();
    }
    // The update comes first so that the copied transform is the current one. Call this after a
    // change of position or size and before toPlan, which would otherwise answer for the earlier
    // view.
    void follow() {
        manager->update();
        cameraNode->transform.set(manager->getCameraTransform());
    }
    // Fills in the position, touch, button and modifier fields and leaves the others alone, so one
    // event can serve several steps. The defaults stand for a single touch with no button and no
    // modifier.
    static void setLocated(engine3D::GUIGestureEvent& event, Vector2 from, Vector2 to, int touches = 1,
                           std::uint32_t buttons = 0, std::uint32_t modifiers = 0) {
        event.previousPosition = {static_cast<int>(from.x), static_cast<int>(from.y)};
        event.position = {static_cast<int>(to.x), static_cast<int>(to.y)};
        event.touchCount = touches;
        event.buttons = buttons;
        event.modifiers = modifiers;
    }
    // Returns whether the manager marked the key as handled, which is how a test tells a consumed
    // key from one left to others.
    bool press(std::int32_t code, std::uint32_t modifiers = 0) {
        engine3D::GUIKeyEvent key(modifiers, engine3D::eEventKeyPressed, code, 0);
        manager->keyPressed(&key);
        return key.handled;
    }
    bool release(std::int32_t code) {
        engine3D::GUIKeyEvent key(0, engine3D::eEventKeyReleased, code, 0);
        manager->keyReleased(&key);
        return key.handled;
    }
    // The expected scale of a translating pan, worked out from the running platform's density so
    // that the checks do not depend on the screen. The tests multiply it by a factor for the view,
    // 10 for aerial and 3 for visit.
    float dragFactor() {
        platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
        return static_cast<float>(facade->getDpi() * facade->getScreenScale() * 0.01);
    }

    std::unique_ptr<CameraManager> manager;
    CotationListener cotations;
};

TEST_F(CameraManagerInput, WheelZoomsThePlanOrTheOrbitByTwentySteps) {
    // Twenty steps c += b × (0.6 c − 0.2) × −0.25 approach 1/3 geometrically.
    auto orbitAfter = [](float start, float b) {
        // Multiplied out, one step is c × (1 − 0.15 b) + 0.05 b, whose fixed point is 1/3. The
        // distance from 1/3 therefore shrinks by this ratio at each step, and with a negative b it
        // grows.
        const double ratio = 1.0 - 0.15 * b;
        return static_cast<float>(1.0 / 3.0 + (start - 1.0 / 3.0) * std::pow(ratio, 20));
    };
    struct Case {
        arch::EditionMode mode;
        PerspectiveCameraState view;
        int delta;
        float ortho;
        float orbit;
    };
    // In the plan a delta of 100 would zoom in, but 5 is already the smallest size and stays. In
    // 3D a delta of 100 corresponds to b = 0.05, and the deltas of ±3000 run into the orbit's
    // limits 2 and 25.
    const Case cases[] = {
        {arch::eEditionModePlan, PerspectiveCameraState::Aerial, 100, 5.0f, 20.0f},
        {arch::eEditionModePlan, PerspectiveCameraState::Aerial, -100, 5.0f * std::pow(1.01f, 20.0f), 20.0f},
        {arch::eEditionMode3D, PerspectiveCameraState::Aerial, 100, 5.0f, orbitAfter(20.0f, 0.05f)},
        {arch::eEditionMode3D, PerspectiveCameraState::Visit, -100, 5.0f, orbitAfter(20.0f, -0.05f)},
        {arch::eEditionMode3D, PerspectiveCameraState::Aerial, 3000, 5.0f, 2.0f},
        {arch::eEditionMode3D, PerspectiveCameraState::Aerial, -3000, 5.0f, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.delta);
        // Both values are reset for each case, since the manager is shared and every case is
        // computed from 5 and 20.
        manager->setOrthoSize(5.0f);
        manager->orbitDistance = 20.0f;
        setHostMode(c.mode);
        manager->perspectiveCameraState.set(c.view);
        engine3D::GUIDeviceEvent wheel(engine3D::eEventDeviceZoom, c.delta);
        manager->wheel(&wheel);
        EXPECT_NEAR(manager->orthoSize.get(), c.ortho, 1e-3f);
        EXPECT_NEAR(manager->orbitDistance, c.orbit, 1e-3f);
    }
    // Pins the two formulas to plain numbers, so a slip in the helper cannot go unnoticed by
    // agreeing with itself. For b = 0.05 the ratio is 0.9925, its 20th power about 0.860, and 1/3
    // + 19.667 × 0.860 gives 17.25.
    EXPECT_NEAR(5.0f * std::pow(1.01f, 20.0f), 6.10f, 0.01f);
    EXPECT_NEAR(orbitAfter(20.0f, 0.05f), 17.25f, 0.01f);

    // Without a camera the wheel does nothing.
    setHostMode(arch::eEditionModePlan);
    // The delta is negative on purpose: with a camera it would take the size from 5 to 6.10, while
    // a positive one would leave 5 in either case.
    manager->cameraChanged(nullptr);
    engine3D::GUIDeviceEvent wheel(engine3D::eEventDeviceZoom, -100);
    manager->wheel(&wheel);
    EXPECT_FLOAT_EQ(manager->orthoSize.get(), 5.0f);
}

TEST_F(CameraManagerInput, MovementKeysAddTheirDirectionAndReleasesTakeItBack) {
    EXPECT_TRUE(press(Key::kKeyD));
    EXPECT_TRUE(press(Key::kKeyRight));
    // Both keys mean right and each adds 1, so the stored request is 2. It is not shortened here
    // but in the update.
    EXPECT_EQ(manager->directionInput, (Vector3{2, 0, 0}));
    EXPECT_TRUE(manager->isMoving());
    EXPECT_TRUE(release(Key::kKeyD));
    EXPECT_EQ(manager->directionInput, (Vector3{1, 0, 0}));
    // The update scales a doubled request back to length 1.
    press(Key::kKeyD);
    const Vector3 before = manager->getPosition();
    advance(1.0);
    manager->update();
    // One second at length 1 covers 1.25 units; an unscaled request of 2 would cover 2.5.
    EXPECT_NEAR(manager->getPosition().x - before.x, 1.25f, 1e-3f);
    release(Key::kKeyD);
    release(Key::kKeyRight);
    EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    EXPECT_FALSE(manager->isMoving());

    struct Case {
        std::int32_t code;
        Vector3 input;
    };
    // Several keys share a direction: A, Q and Left go left, S and Down go down, W, Z and Up go
    // up. Each is tried alone, and its release must bring the request back to zero.
    const Case cases[] = {{Key::kKeyA, {-1, 0, 0}}, {Key::kKeyQ, {-1, 0, 0}},    {Key::kKeyLeft, {-1, 0, 0}},
                          {Key::kKeyS, {0, -1, 0}}, {Key::kKeyDown, {0, -1, 0}}, {Key::kKeyW, {0, 1, 0}},
                          {Key::kKeyZ, {0, 1, 0}},  {Key::kKeyUp, {0, 1, 0}},    {Key::kKeyRight, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(press(c.code));
        EXPECT_EQ(manager->directionInput, c.input);
        EXPECT_TRUE(release(c.code));
        EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    }
    // Each press in the table asks for the editor to be closed. The comparison is "at least"
    // because the presses before the table count too.
    EXPECT_GE(cotations.hidden, static_cast<int>(std::size(cases)));
}

TEST_F(CameraManagerInput, KeysOutsideTheMovementsChangeNothing) {
    // The command modifier leaves the key to the shortcuts.
    EXPECT_FALSE(press(Key::kKeyZ, 1u));
    EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    EXPECT_EQ(cotations.hidden, 0);
    // A release without its press.
    EXPECT_FALSE(release(Key::kKeyW));
    // Subtracting blindly would leave (0, -1, 0) here and the camera would drift with no key down.
    EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    // Another key.
    EXPECT_FALSE(press(66));
    EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    // A held key repeats its press; two keys of one direction are released one after the
    // other: once every key is up the camera stops.
    struct Run {
        std::vector<std::pair<bool, std::int32_t>> steps;
        Vector3 input;
    };
    // Each run lists presses (true) and releases (false) with the request expected at the end.
    // Three presses of W count once, and W with Z still leaves 1 after W is released, because Z is
    // held. A and D cancel each other out until A goes up, which leaves D's 1.
    const Run runs[] = {
        {{{true, Key::kKeyW}, {true, Key::kKeyW}, {true, Key::kKeyW}}, {0, 1, 0}},
        {{{true, Key::kKeyW}, {true, Key::kKeyW}, {false, Key::kKeyW}}, {0, 0, 0}},
        {{{true, Key::kKeyW}, {true, Key::kKeyZ}, {false, Key::kKeyW}}, {0, 1, 0}},
        {{{true, Key::kKeyW}, {true, Key::kKeyZ}, {false, Key::kKeyW}, {false, Key::kKeyZ}}, {0, 0, 0}},
        {{{true, Key::kKeyD}, {true, Key::kKeyRight}, {false, Key::kKeyD}, {false, Key::kKeyRight}},
         {0, 0, 0}},
        {{{true, Key::kKeyA}, {true, Key::kKeyD}, {false, Key::kKeyA}}, {1, 0, 0}},
    };
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(i);
        // Whether each key was handled is of no interest here; only the resulting request is
        // compared.
        for (const auto& [down, code] : runs[i].steps) down ? press(code) : release(code);
        EXPECT_EQ(manager->directionInput, runs[i].input);
        EXPECT_EQ(manager->isMoving(), runs[i].input != (Vector3{0, 0, 0}));
        // Lifts every key the runs use, so the next one starts from rest. Releasing a key that is
        // not down has no effect, as checked above. The assertion after it stops the test if
        // something is left over, since later runs would inherit it.
        for (std::int32_t code : {Key::kKeyW, Key::kKeyZ, Key::kKeyD, Key::kKeyRight, Key::kKeyA})
            release(code);
        ASSERT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    }
}

TEST_F(CameraManagerInput, KeyCSwitchesBetweenAerialAndVisitOnlyInPerspective) {
    // In the plan the key counts as handled although the view state stays as it is.
    EXPECT_TRUE(press(Key::kKeyC));
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Aerial);
    enter3D();
    EXPECT_TRUE(press(Key::kKeyC));
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::AerialToVisit);
    // Sets the settled state directly instead of playing the transition, as the way back is tested
    // from Visit.
    manager->perspectiveCameraState.set(PerspectiveCameraState::Visit);
    EXPECT_TRUE(press(Key::kKeyC));
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::VisitToAerial);
}

TEST_F(CameraManagerInput, DirectionPadMovesOnlyInAerialOrVisitAndRepaintsAtStartAndEnd) {
    // While the camera is flying the pad is ignored, so its movement must not leave a request
    // behind.
    manager->perspectiveCameraState.set(PerspectiveCameraState::AerialFlyTo);
    manager->directionalPadMovedTo(0.5f, 0.5f);
    EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
    for (PerspectiveCameraState view : {PerspectiveCameraState::Aerial, PerspectiveCameraState::Visit}) {
        manager->perspectiveCameraState.set(view);
        manager->directionalPadPressed();
        EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
        // The counts are compared with "greater than", since the test relies on at least one
        // repaint at each end and not on an exact number.
        const int repaints = host->repaintRequests;
        manager->directionalPadMovedTo(0.5f, -0.25f);
        EXPECT_EQ(manager->directionInput, (Vector3{0.5f, -0.25f, 0}));
        EXPECT_TRUE(manager->isMoving());
        EXPECT_GT(host->repaintRequests, repaints);
        const int moved = host->repaintRequests;
        manager->directionalPadReleased();
        EXPECT_EQ(manager->directionInput, (Vector3{0, 0, 0}));
        EXPECT_FALSE(manager->isMoving());
        EXPECT_GT(host->repaintRequests, moved);
    }
}

TEST_F(CameraManagerInput, BorderDirectionsFollowTheZonesAndTheSuppression) {
    struct Case {
        Vector2 point;
        bool invert;
        int dx;
        int dy;
    };
    // Directions are in screen terms with y growing downwards, so the top edge gives -1 and the
    // bottom edge 1. Inverting flips both axes: the bottom right corner gives (-1, -1).
    const Case cases[] = {
        {{0, 500}, false, -1, 0},   {{1000, 500}, false, 1, 0},   {{500, 500}, false, 0, 0},
        {{0, 500}, true, 1, 0},     {{1000, 500}, true, -1, 0},   {{500, 0}, false, 0, -1},
        {{500, 1000}, false, 0, 1}, {{1000, 1000}, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " " << c.invert);
        const CameraManager::Direction d = manager->autoPanDirectionAt(c.point, c.invert);
        EXPECT_EQ(d[0], c.dx);
        EXPECT_EQ(d[1], c.dy);
    }
    // Asking for a direction is enough to raise this flag; stopAutoPan lowers it again, as the
    // settling test checks.
    EXPECT_TRUE(manager->autoPanUsed);

    // A drag beginning in the bottom zone waits until the pointer has been inside once.
    manager->setAutoPanBottomBorderSize(100.0f);
    // With a bottom border of 100 on a view 1000 high, y = 950 lies in the zone. The first call
    // there returns nothing, the call at the centre lifts the suppression, and the same point then
    // pans.
    manager->autoPanSuspended = true;
    EXPECT_EQ(manager->updateAutoPan({500, 950}, false, false), (Vector2{0, 0}));
    EXPECT_EQ(manager->updateAutoPan({500, 500}, false, false), (Vector2{0, 0}));
    EXPECT_FALSE(manager->autoPanSuppressed);
    EXPECT_EQ(manager->updateAutoPan({500, 950}, false, false), (Vector2{0, 1}));
    // The returned direction is in screen terms, (0, 1) for down, while the request is in plan
    // terms, where y points up; hence the opposite sign.
    EXPECT_EQ(manager->autoPanInput, (Vector3{0, -1, 0}));
    // Moving into a corner adds the new direction; leaving every zone resets the request.
    EXPECT_EQ(manager->updateAutoPan({0, 950}, false, false), (Vector2{-1, 1}));
    // The corner's direction, (-1, -1) in plan terms, is added to the earlier (0, -1). The request
    // is thus a sum over direction changes and not a copy of the latest direction.
    EXPECT_EQ(manager->autoPanInput, (Vector3{-1, -2, 0}));
    EXPECT_EQ(manager->updateAutoPan({500, 500}, false, false), (Vector2{0, 0}));
    EXPECT_EQ(manager->autoPanInput, (Vector3{0, 0, 0}));

    // Outside the plan only a caller asking for any state pans.
    enter3D();
    // The last argument is what permits panning outside the plan; the two calls differ in nothing
    // else.
    EXPECT_EQ(manager->updateAutoPan({0, 500}, false, false), (Vector2{0, 0}));
    EXPECT_EQ(manager->updateAutoPan({0, 500}, false, true), (Vector2{-1, 0}));
}

TEST_F(CameraManagerInput, SettlingAfterAnAutoPanGlidesToTheReleasePoint) {
    driveHarnessCamera();
    struct Case {
        Vector2 release;
        CameraManager::Direction direction;
        bool keepsX;
    };
    // A horizontal auto-pan (dy 0) keeps the start's x, a vertical one (dx 0) its y.
    const Case cases[] = {{{1000, 200}, {1, 0}, true}, {{700, 0}, {0, -1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepsX);
        // The start has different x and y values, so the kept coordinate, 2 or 3, shows which axis
        // was held.
        manager->setPosition({2, 3, 100});
        follow();
        // Read before the release, while the harness's camera still shows the starting view.
        const Vector3 under = toPlan(c.release);
        // Records the direction that stopAutoPan uses to choose the axis to keep, so it has to
        // come first.
        manager->updateAutoPan(c.release, false, false);
        ASSERT_EQ(manager->autoPanDirection, c.direction);
        manager->stopAutoPan(c.release, true);
        EXPECT_EQ(manager->cameraState.get(), CameraState::PlanAnimation);
        EXPECT_NEAR(manager->animationTarget.x, c.keepsX ? 2.0f : under.x, 1e-3f);
        EXPECT_NEAR(manager->animationTarget.y, c.keepsX ? under.y : 3.0f, 1e-3f);
        EXPECT_FLOAT_EQ(manager->animationTarget.z, 100.0f);
        // The settling glide starts fast and slows down: halfway through the time it has covered 1
        // − 0.125 = 0.875 of the way.
        EXPECT_NEAR(manager->easing(0.5), 1.0 - std::pow(0.5, 3), 1e-6);
        EXPECT_FALSE(manager->autoPanUsed);
        EXPECT_EQ(manager->autoPanDirection, (CameraManager::Direction{0, 0}));
        EXPECT_EQ(manager->autoPanInput, (Vector3{0, 0, 0}));
        // Slightly more than the glide's one second, so that the next update lands on the target.
        advance(1.01);
        manager->update();
        EXPECT_NEAR(manager->getPosition().x, manager->animationTarget.x, 1e-4f);
    }

    // Without settling, or without a direction, nothing glides.
    advance(2.0);
    // Makes sure that the last glide is over, as the check below needs to start from the resting
    // plan state.
    manager->update();
    ASSERT_EQ(manager->cameraState.get(), CameraState::Plan);
    manager->updateAutoPan({0, 500}, false, false);
    // There is a direction to settle in, but the second argument declines it, so the camera stays
    // where the pan left it.
    manager->stopAutoPan({0, 500}, false);
    EXPECT_EQ(manager->cameraState.get(), CameraState::Plan);
}

TEST_F(CameraManagerInput, PinchInThePlanKeepsTheGroundUnderTheFingers) {
    driveHarnessCamera();
    // From 10, a scale of 2 gives 5, and a scale of 4 would give 2.5 but is held at the minimum 5.
    // The ground point has to stay under the fingers in the second case too, where the zoom stops
    // short of the gesture.
    manager->setOrthoSize(10.0f);
    follow();
    const Vector2 fingers{700, 300};
    const Vector3 ground = toPlan(fingers);
    engine3D::GUIGestureEvent pinch;
    pinch.position = {700, 300};
    manager->pinchBegan(&pinch);
    EXPECT_TRUE(manager->isMoving());
    for (float scale : {2.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        // The scale counts from the start of the pinch and not from the previous event.
        pinch.scale = scale;
        manager->pinchUpdated(&pinch);
        follow();
        EXPECT_FLOAT_EQ(manager->orthoSize.get(), 5.0f);
        const Vector3 now = toPlan(fingers);
        EXPECT_NEAR(now.x, ground.x, 1e-4f);
        EXPECT_NEAR(now.y, ground.y, 1e-4f);
    }
    manager->pinchEnded(&pinch);
    EXPECT_FALSE(manager->isMoving());

    // The aerial view's orbit follows the start distance over the scale, within [2, 25].
    enter3D();
    manager->orbitDistance = 10.0f;
    manager->pinchBegan(&pinch);
    // All four results derive from the starting distance 10: 10 / 2 = 5 and 10 / 0.5 = 20, while
    // 10 / 0.1 = 100 is held at 25 and 10 / 10 = 1 at 2. Working from the previous distance would
    // give other values.
    for (const auto& [scale, distance] :
         {std::pair{2.0f, 5.0f}, {0.5f, 20.0f}, {0.1f, 25.0f}, {10.0f, 2.0f}}) {
        pinch.scale = scale;
        manager->pinchUpdated(&pinch);
        EXPECT_FLOAT_EQ(manager->orbitDistance, distance) << scale;
    }
}

TEST_F(CameraManagerInput, PanInThePlanKeepsTheGroundUnderTheFinger) {
    driveHarnessCamera();
    manager->setOrthoSize(20.0f);
    follow();
    const Vector3 ground = toPlan({400, 600});
    engine3D::GUIGestureEvent pan;
    setLocated(pan, {400, 600}, {400, 600});
    manager->panBegan(&pan);
    EXPECT_TRUE(manager->isMoving());
    // Starting a pan asks once for the dimension editor to be closed.
    EXPECT_EQ(cotations.hidden, 1);
    // The finger goes right and up by different amounts, so swapped axes or a wrong sign would
    // move the ground point away from it.
    setLocated(pan, {400, 600}, {530, 480});
    manager->panUpdated(&pan);
    follow();
    const Vector3 now = toPlan({530, 480});
    EXPECT_NEAR(now.x, ground.x, 1e-4f);
    EXPECT_NEAR(now.y, ground.y, 1e-4f);
    // The second button alone does not pan the plan.
    const Vector3 kept = manager->getPosition();
    // Only bit 1 of the buttons is set, and the position must then be exactly the one before, with
    // no tolerance.
    setLocated(pan, {530, 480}, {600, 400}, 1, 1u << 1);
    manager->panUpdated(&pan);
    EXPECT_EQ(manager->getPosition(), kept);
    manager->panEnded(&pan);
    EXPECT_FALSE(manager->isMoving());
}

TEST_F(CameraManagerInput, PanInTheAerialViewOrbitsWithOneTouchAndTranslatesOtherwise) {
    enter3D();
    manager->yaw = 0.0f;
    manager->orbitPitch = -0.8f;
    engine3D::GUIGestureEvent pan;
    setLocated(pan, {500, 500}, {600, 550});
    manager->panUpdated(&pan);
    // 100 pixels to the right lower the yaw by about 0.419, and 50 pixels down take the pitch from
    // -0.8 to about -1.009.
    EXPECT_NEAR(manager->yaw, -100.0f * kAerialRate, 1e-6f);
    EXPECT_NEAR(manager->orbitPitch, -0.8f - 50.0f * kAerialRate, 1e-6f);
    // The pitch stops at its limit.
    setLocated(pan, {500, 500}, {500, 0});
    // 500 pixels up would raise the pitch by about 2.09, well past the limit, so the result is the
    // limit itself.
    manager->panUpdated(&pan);
    EXPECT_FLOAT_EQ(manager->orbitPitch, CameraManager::kMaxOrbitPitch);

    struct Case {
        PerspectiveCameraState view;
        int touches;
        std::uint32_t buttons;
        std::uint32_t modifiers;
        float factor;
    };
    // Two touches, the button in bit 2 or the modifier each turn an aerial pan into a translation.
    // In the visit view two touches do the same with a smaller factor.
    const Case cases[] = {
        {PerspectiveCameraState::Aerial, 2, 0, 0, 10.0f},
        {PerspectiveCameraState::Aerial, 1, 1u << 2, 0, 10.0f},
        {PerspectiveCameraState::Aerial, 1, 0, 1u, 10.0f},
        {PerspectiveCameraState::Visit, 2, 0, 0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touches << " " << c.buttons << " " << c.modifiers);
        manager->perspectiveCameraState.set(c.view);
        // Each case starts from the same position and heading, because the expected values are
        // offsets from (1, 1) along fixed axes.
        manager->setPosition({1, 1, 1.7f});
        manager->yaw = 0.0f;
        const float k = dragFactor() * c.factor;
        setLocated(pan, {500, 500}, {600, 300}, c.touches, c.buttons, c.modifiers);
        manager->panUpdated(&pan);
        // Heading 0: up the screen is +y, right is +x.
        EXPECT_NEAR(manager->getPosition().x, 1.0f - 0.1f * k, 1e-4f);
        // The finger moved 200 pixels up, so the camera goes back by 0.2 k: it moves against the
        // drag and the scene appears to follow the finger. The yaw check after this confirms that
        // the same pan did not turn the view as well.
        EXPECT_NEAR(manager->getPosition().y, 1.0f - 0.2f * k, 1e-4f);
        EXPECT_FLOAT_EQ(manager->yaw, 0.0f);
    }
}

TEST_F(CameraManagerInput, PanInTheVisitViewLooksAroundWithinThePitchLimit) {
    enter3D(PerspectiveCameraState::Visit);
    manager->yaw = 0.0f;
    manager->fpsPitch = 0.0f;
    engine3D::GUIGestureEvent pan;
    setLocated(pan, {500, 500}, {540, 480});
    manager->panUpdated(&pan);
    // 40 pixels to the right turn the yaw by about -0.115, and 20 pixels up raise the pitch by
    // about 0.058.
    EXPECT_NEAR(manager->yaw, -40.0f * kVisitRate, 1e-6f);
    EXPECT_NEAR(manager->fpsPitch, 20.0f * kVisitRate, 1e-6f);
    // 1000 pixels up amount to about 2.88, more than the pitch may take, so the view stops at the
    // limit.
    setLocated(pan, {500, 1000}, {500, 0});
    manager->panUpdated(&pan);
    EXPECT_FLOAT_EQ(manager->fpsPitch, CameraManager::kPitchLimit);
}

TEST_F(CameraManagerInput, RotationTurnsOnlyTheSettledPerspectiveView) {
    engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, 10);
    manager->yaw = 0.0f;
    // The test is still in the plan here, where a rotation gesture leaves the yaw alone.
    manager->gestureRotate(&rotate);
    EXPECT_FLOAT_EQ(manager->yaw, 0.0f);
    enter3D();
    manager->gestureRotate(&rotate);
    EXPECT_NEAR(manager->yaw, 10.0f * kAerialRate, 1e-6f);
    manager->yaw = 0.0f;
    manager->perspectiveCameraState.set(PerspectiveCameraState::Visit);
    manager->gestureRotate(&rotate);
    // The visit view turns the opposite way for the same gesture, and at the aerial rate, not at
    // the slower one its pans use.
    EXPECT_NEAR(manager->yaw, -10.0f * kAerialRate, 1e-6f);
}

TEST_F(CameraManagerInput, DoubleTapInThePlanGlidesToTheGroundPointInOneSecond) {
    driveHarnessCamera();
    // Kept for comparison: a tap's glide leaves the easing curve as it was, unlike settling after
    // an auto-pan, which installs its own.
    const auto curve = manager->easing;
    // Taken before the tap, since the point under the same pixel changes once the camera glides.
    const Vector3 ground = toPlan({800, 200});
    engine3D::GUIGestureEvent tap;
    tap.position = {800, 200};
    manager->doubleTapped(&tap);
    EXPECT_EQ(manager->cameraState.get(), CameraState::PlanAnimation);
    EXPECT_EQ(manager->easing, curve);
    advance(1.01);
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::Plan);
    EXPECT_NEAR(manager->getPosition().x, ground.x, 1e-4f);
    EXPECT_NEAR(manager->getPosition().y, ground.y, 1e-4f);

    // During a switch between the plan and the 3D view the tap is ignored.
    setHostMode(arch::eEditionModeSwitchingTo3D);
    // The ignored tap must leave three things alone: the running switch, the target of the earlier
    // glide and the position.
    const Vector3 kept = manager->getPosition();
    manager->doubleTapped(&tap);
    EXPECT_EQ(manager->cameraState.get(), CameraState::PlanToPerspective);
    EXPECT_EQ(manager->animationTarget, ground);
    EXPECT_EQ(manager->getPosition(), kept);
}

} // namespace

namespace {

TEST_F(CameraManagerInput, DoubleTapInTheVisitViewWalksToTwoUnitsBeforeTheSurface) {
    enter3D(PerspectiveCameraState::Visit);
    manager->setPosition({0, 0, 1.7f});
    manager->yaw = 0.0f;
    // The ground 5 units straight ahead is under the tap.
    lookAt({0, 0, 1.7f}, {0, 5, 0});
    // The frame makes the scene take up the camera just placed, so that the tap is tested against
    // this view.
    frame();
    const auto curve = manager->easing;
    engine3D::GUIGestureEvent tap;
    tap.position = {500, 500};
    manager->doubleTapped(&tap);
    ASSERT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::VisitWalkTo);
    EXPECT_EQ(manager->easing, curve);
    // The walk stops 2 units before the surface, at eye height, turned towards the point.
    const Vector3 target = manager->animationTarget;
    // The surface is 5 units ahead, and stopping 2 short of it gives y = 3. The height stays at
    // 1.7, so the walk does not descend towards the ground point.
    EXPECT_NEAR(target.x, 0.0f, 0.02f);
    EXPECT_NEAR(target.y, 3.0f, 0.02f);
    EXPECT_NEAR(target.z, 1.7f, 1e-4f);
    EXPECT_NEAR(manager->targetYaw, 0.0f, 1e-2f);
    // Seen from the stopping place, the point lies 2 units ahead and 1.7 below, so the pitch is
    // -asin(1.7 / 2.625), about -0.70.
    EXPECT_NEAR(manager->targetPitch, -std::asin(1.7f / std::hypot(2.0f, 1.7f)), 1e-2f);
    // Half a second leaves the walk under way; the further 0.51 takes it just past one second,
    // where the view state returns to Visit.
    advance(0.5);
    manager->update();
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::VisitWalkTo);
    advance(0.51);
    manager->update();
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
    EXPECT_NEAR(manager->getPosition().y, target.y, 1e-4f);
    EXPECT_NEAR(manager->getPosition().z, 1.7f, 1e-4f);

    // Looking at nothing, the tap does nothing.
    lookAt({0, 0, 1.7f}, {0, 0, 10});
    // The camera now looks up, so the tap meets no surface and the settled state has to remain.
    frame();
    manager->doubleTapped(&tap);
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
}

TEST_F(CameraManagerInput, AerialTapsAndSettlesFlyToTheSurfaceOrTheOrigin) {
    enter3D();
    manager->setPosition({4, -3, 1.7f});
    engine3D::GUIGestureEvent tap;
    tap.position = {500, 500};
    struct Case {
        Vector3 lookedAt;
        Vector2 flown;
    };
    // The ground under the tap, or the origin when the view shows only the sky.
    const Case cases[] = {{{3, 2, 0}, {3, 2}}, {{0, 0, 60}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lookedAt.x << "," << c.lookedAt.z);
        // The camera stands at (3, 2, 30) in both cases. Looking down it sees the ground at (3,
        // 2); looking up towards z = 60 it meets nothing, and the flight goes to (0, 0).
        lookAt({3, 2, 30}, c.lookedAt);
        frame();
        manager->doubleTapped(&tap);
        EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::AerialFlyTo);
        // No time has passed since the tap, so the start can be compared exactly with the current
        // view target.
        EXPECT_EQ(manager->animationStart, manager->getViewTarget());
        EXPECT_NEAR(manager->animationTarget.x, c.flown.x, 0.05f);
        EXPECT_NEAR(manager->animationTarget.y, c.flown.y, 0.05f);
        // The flight is level: only x and y come from the point hit, and the height is the one it
        // started with.
        EXPECT_FLOAT_EQ(manager->animationTarget.z, manager->animationStart.z);
        // Finishes the flight, so that the next case and the auto-pan below start from the settled
        // aerial view.
        advance(1.01);
        manager->update();
        ASSERT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Aerial);
    }

    // The last argument is needed because the test is in 3D, where auto-pan otherwise returns no
    // direction.
    manager->updateAutoPan({0, 500}, false, true);
    manager->stopAutoPan({0, 500}, true);
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::AerialFlyTo);
    // Settling in 3D uses the same slowing curve as in the plan, 0.875 at half time.
    EXPECT_NEAR(manager->easing(0.5), 1.0 - std::pow(0.5, 3), 1e-6);
}

TEST_F(CameraManagerInput, GesturesTheToolsLeaveReachTheCamera) {
    enter3D();
    manager->setPosition({0, 0, 1.7f});
    manager->yaw = 0.0f;
    // Goes through the harness's simulated input instead of calling the manager, so it also covers
    // the path by which a gesture no tool takes arrives at the camera.
    input().twoFingerDrag({500, 400}, {500, 600}, 6);
    // Dragging down the screen moves the aerial target forward along the heading.
    EXPECT_NEAR(manager->getPosition().x, 0.0f, 1e-4f);
    EXPECT_GT(manager->getPosition().y, 0.0f);

    setHostMode(arch::eEditionModePlan);
    manager->setOrthoSize(20.0f);
    engine3D::GUIDeviceEvent wheel(engine3D::eEventDeviceZoom, 100);
    guiManager().interactionComponent()->handleEvent(&wheel);
    // Each of the twenty steps takes one percent off, from 20 to about 16.36. That is above the
    // minimum of 5, so the zoom in shows here, unlike in the plan case of the wheel test.
    EXPECT_NEAR(manager->orthoSize.get(), 20.0f * std::pow(0.99f, 20.0f), 1e-3f);
}

} // namespace
