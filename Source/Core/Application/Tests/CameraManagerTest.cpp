// The camera manager: its limits, the transitions between the plan and the 3D view and
// between poses, its listeners, the viewport, the grip scale, and a resting update that
// neither repaints nor allocates. Loading and saving are in CameraManagerStorageTest.cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/CameraManagerListener.h"
#include "Core/Application/Tests/CameraManagerTestSupport.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"

// Counts operator new while `gCounting` is set. AddressSanitizer brings its own
// allocator, so the sanitizer build does not count.
#if defined(__SANITIZE_ADDRESS__)
#define CAMERA_TEST_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested condition because a compiler without __has_feature could
// not parse the call, even behind a defined() check on the same line.
#define CAMERA_TEST_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef CAMERA_TEST_COUNTS_ALLOCATIONS
// Reached when neither sanitizer check matched, so counting is the default.
#define CAMERA_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Atomic because the replaced operator new may run on any thread; constant initialization makes
// both variables usable by allocations that happen before main().
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gAllocations{0};
} // namespace

#if CAMERA_TEST_COUNTS_ALLOCATIONS
// The replacements pair malloc with free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global operator for the whole test program. The default array form calls this one,
// so array allocations are counted too.
void* operator new(std::size_t size) {
    // Relaxed order is enough, since the count guards no other data.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // takes one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new, because the blocks come from malloc.
void operator delete(void* block) noexcept {
    std::free(block);
}
// The sized form, which the compiler may call when it knows the size; free() does not need it.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#endif

namespace {

using namespace camera_test;

constexpr float kPi = 3.1415927f;

// Every camera notification as one line: "ortho 1", "transform", "transition true",
// "perspective 2".
class CameraRecorder : public core::CameraManagerListener {
public:
    // Holds the log by reference, so the log must outlive the recorder. Writing to the fixture's
    // log keeps these lines in order with the other events recorded there.
    explicit CameraRecorder(std::vector<std::string>& log, std::string name = "camera")
        : mLog(log), mName(std::move(name)) {}
    void orthoScaleChanged(float scale) override { note("ortho " + number(scale)); }
    void cameraTransformChanged(const math::Transform3<float>&) override { note("transform"); }
    void cameraTransitionChanged(CameraManager*, bool inTransition) override {
        note(std::string("transition ") + (inTransition ? "true" : "false"));
    }
    void perspectiveCameraStateChanged(CameraManager*, PerspectiveCameraState state) override {
        note("perspective " + std::to_string(static_cast<int>(state)));
        if (onPerspective) onPerspective();
    }
    // Runs after the line is noted, still inside the notification, which lets a test change the
    // listener list while it is being walked.
    std::function<void()> onPerspective;

private:
    // std::to_string writes six decimals and this keeps one by cutting, not rounding: 1.000000
    // becomes "1.0".
    static std::string number(float value) {
        std::string text = std::to_string(value);
        return text.substr(0, text.find('.') + 2);
    }
    void note(const std::string& text) { mLog.push_back(mName + " " + text); }
    std::vector<std::string>& mLog;
    std::string mName;
};

// The analytics events the platform facade is asked to send.
class RecordingFacade : public platform::PlatformSpecificationsLinux {
public:
    using platform::PlatformSpecificationsLinux::analyticsLogEvent;
    // Keeps only the name and sends nothing on. The using declaration above keeps the base's other
    // overloads visible, which this override would hide.
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters&, bool) override {
        events.push_back(name);
    }
    std::vector<std::string> events;
};

// x and y stop at 50 on either side while z passes through: (-51, 49, 7) becomes (-50, 49, 7).
TEST_F(CameraManagerTest, PositionsAndPitchesStopAtTheirLimits) {
    const struct {
        Vector3 asked;
        Vector3 stored;
    } positions[] = {{{80, -70, 0}, {50, -50, 0}}, {{-51, 49, 7}, {-50, 49, 7}}, {{10, 20, 3}, {10, 20, 3}}};
    for (const auto& c : positions) {
        manager->setPosition(c.asked);
        expectNear(manager->getPosition(), c.stored, 0.0f);
    }
    // The orbit pitch runs from -30 degrees down to 0.05 rad short of straight down. So 0.2 and
    // -0.4, both too shallow, become -0.5235988, and -2.0 becomes -1.5207964.
    const struct {
        float asked;
        float stored;
    } pitches[] = {{0.2f, -0.5235988f}, {-0.4f, -0.5235988f}, {-1.0f, -1.0f}, {-2.0f, -1.5207964f}};
    for (const auto& c : pitches) {
        manager->setOrbitPitch(c.asked);
        EXPECT_FLOAT_EQ(manager->orbitPitch, c.stored) << c.asked;
    }
}

// The manager drives the switch: the application only asks for it through its mode, and update()
// carries it on and finally sets the mode to Plan.
TEST_F(CameraManagerTest, SwitchingTo2DTakesOneSecondOfRepaintsAndSettlesTheMode) {
    enter3D();
    ASSERT_EQ(manager->cameraState.get(), CameraState::Perspective);
    setAppMode(arch::eEditionModeSwitchingToPlan);
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::PerspectiveToPlan);
    EXPECT_TRUE(manager->isInTransition());
    // Read while the transition is starting, to be compared with the camera's height after it has
    // ended.
    const float landing = manager->getOrthoSize();
    for (double t : {0.25, 0.5, 0.99}) {
        SCOPED_TRACE(t);
        advance(0.25);
        const std::size_t from = log.size();
        manager->update();
        // Without a repaint request from within the update, nothing would ask for the next frame
        // and the animation would stall.
        EXPECT_GE(repaintsSince(from), 1);
        EXPECT_EQ(manager->cameraState.get(), CameraState::PerspectiveToPlan);
        EXPECT_EQ(app->editionModeState.get(), arch::eEditionModeSwitchingToPlan);
    }
    // Three steps of 0.25 s and this one make 1.01 s, just past the one-second transition.
    advance(0.26);
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::Plan);
    EXPECT_EQ(app->editionModeState.get(), arch::eEditionModePlan);
    // It lands at the height of the plan's visible area.
    EXPECT_NEAR(cameraPosition().z, landing, 1e-4f);
    EXPECT_EQ(manager->getCamera()->getFrustum().getType(), engine3D::Frustum::eOrthographic);
    EXPECT_FALSE(manager->isInTransition());
}

TEST_F(CameraManagerTest, SwitchingTo3DLeavesFromThePlanHeightAndEndsInPerspective) {
    // Settles the plan pose before the switch starts from it.
    manager->update();
    setAppMode(arch::eEditionModeSwitchingTo3D);
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::PlanToPerspective);
    // The camera rises from the height of the plan's visible area.
    EXPECT_NEAR(manager->planPose.position.z, manager->getOrthoSize(), 1e-4f);
    advance(0.5);
    const std::size_t from = log.size();
    manager->update();
    EXPECT_GE(repaintsSince(from), 1);
    EXPECT_EQ(manager->cameraState.get(), CameraState::PlanToPerspective);
    // Two halves make exactly one second, so reaching the full duration already ends the
    // transition.
    advance(0.5);
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::Perspective);
    EXPECT_EQ(app->editionModeState.get(), arch::eEditionMode3D);
    EXPECT_EQ(manager->getCamera()->getFrustum().getType(), engine3D::Frustum::ePerspective);
    // The aerial camera orbits its target from 20 m at 30 degrees down.
    manager->update();
    const Vector3 eye = cameraPosition();
    const Vector3 target = manager->getViewTarget();
    // 20 is the default orbit distance, and at 30 degrees down the eye stands 20 * sin(30) = 10
    // above the target.
    EXPECT_NEAR((eye - target).length(), 20.0f, 1e-3f);
    EXPECT_NEAR(eye.z - target.z, 10.0f, 1e-3f);
}

TEST_F(CameraManagerTest, AerialToVisitEndsInVisitAndClearsTheEditingState) {
    RecordingFacade facade;
    struct Case {
        const char* name;
        int browser;
        int expectedBrowser;
    };
    // The second number is the browser open before the switch, the third the one expected after
    // it: 2 is closed, which reads as 0, and 4 stays open.
    for (const Case& c : {Case{"browser 2 closed", 2, 0}, Case{"browser 4 kept", 4, 4}}) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<CameraManager>();
        setAppMode(arch::eEditionModePlan);
        // The browser number shifts the sofa to x = 3 or x = 5, so the two rounds do not place it
        // on the same spot.
        select({sofaAt(1.0f + c.browser, 1.0f)});
        // Without a real selection here, the empty one checked at the end would prove nothing.
        ASSERT_FALSE(toolManager->selectionTool()->selectionModel()->getSelections().empty());
        enter3D();
        toolManager->requestBrowser(c.browser);
        toolManager->requestTool(3);
        // Drops what the setup may have logged, so the comparison below demands exactly one event
        // from the switch.
        facade.events.clear();

        // State 6 is the animated way into Visit: half a second in, it still holds, and after a
        // full second the manager moves on to state 2 by itself.
        manager->setPerspectiveCameraState(6);
        EXPECT_TRUE(manager->isInTransition());
        advance(0.5);
        manager->update();
        EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::AerialToVisit);
        advance(0.5);
        manager->update();
        EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
        EXPECT_EQ(manager->poseIndex, 2);
        EXPECT_EQ(facade.events, std::vector<std::string>{"Switch_to_Visit_view"});
        EXPECT_TRUE(toolManager->selectionTool()->selectionModel()->getSelections().empty());
        EXPECT_EQ(toolManager->currentBrowserIndex(), c.expectedBrowser);
        EXPECT_EQ(toolManager->currentToolIndex(), core::ToolManager::kDefaultTool);
    }
}

// The listener receives 1 in place of the new size. Four calls give three notifications: the
// second 7 changes nothing, while 300 is clamped to 100 and still differs from 64.
TEST_F(CameraManagerTest, OrthoScaleChangesAlwaysCarryOne) {
    CameraRecorder recorder(log);
    manager->addListener(&recorder);
    const std::size_t from = log.size();
    for (float size : {7.0f, 7.0f, 64.0f, 300.0f}) manager->setOrthoSizeClamped(size);
    EXPECT_EQ(logSince(from),
              (std::vector<std::string>{"camera ortho 1.0", "camera ortho 1.0", "camera ortho 1.0"}));
    // The recorder dies with this function but the manager lives until TearDown(), so it has to be
    // taken off the list.
    manager->removeListener(&recorder);
}

// Setting state 2 directly involves no animation, so the transition line that follows says false.
TEST_F(CameraManagerTest, PerspectiveStateIsToldBeforeTheTransition) {
    CameraRecorder recorder(log);
    manager->addListener(&recorder);
    const std::size_t from = log.size();
    manager->setPerspectiveCameraState(2);
    std::vector<std::string> camera;
    // The log also holds lines from the application's listener; only those starting with the
    // recorder's name are compared.
    for (const std::string& line : logSince(from))
        if (line.rfind("camera ", 0) == 0) camera.push_back(line);
    EXPECT_EQ(camera, (std::vector<std::string>{"camera perspective 2", "camera transition false"}));
    manager->removeListener(&recorder);
}

// The list changes twice while it is being walked. The first recorder removes the third, the
// second removes itself, and the transition line that follows therefore reaches the first alone.
TEST_F(CameraManagerTest, ListenerRemovingItselfDoesNotDisturbTheOthers) {
    CameraRecorder first(log, "first");
    CameraRecorder second(log, "second");
    CameraRecorder third(log, "third");
    // Listeners are called in the order they were added, which the expected log relies on.
    for (CameraRecorder* recorder : {&first, &second, &third}) manager->addListener(recorder);
    second.onPerspective = [&] { manager->removeListener(&second); };
    // The first one takes its neighbour out: it is not called after its removal.
    first.onPerspective = [&] { manager->removeListener(&third); };
    const std::size_t from = log.size();
    manager->setPerspectiveCameraState(2);
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"first perspective 2", "second perspective 2",
                                                        "first transition false"}));
    // The other two have already been removed by their callbacks.
    manager->removeListener(&first);
}

// The zoom of 5 applies to the wider side, so the height shrinks with the aspect ratio: 5 * 9 / 16
// = 2.8125.
TEST_F(CameraManagerTest, WideViewportGivesThePlanItsVisibleHeightAndExtent) {
    manager->resized(1600, 900);
    EXPECT_FLOAT_EQ(manager->getOrthoSize(), 5.0f * 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(manager->getOrthoExtents().x, 5.0f);
    EXPECT_FLOAT_EQ(manager->getOrthoExtents().y, 5.0f * 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(manager->getOrthoExtent(), 5.0f);
    // The frustum already matches without an update(), so resized() applies the new shape itself.
    EXPECT_FLOAT_EQ(manager->getCamera()->getFrustum().getOrthoSize(), 5.0f * 9.0f / 16.0f);
    // An empty viewport changes nothing.
    manager->resized(1600, 0);
    // With a height of zero there is no aspect ratio to work with, so the previous size has to
    // stay.
    EXPECT_FLOAT_EQ(manager->getOrthoSize(), 5.0f * 9.0f / 16.0f);
}

TEST_F(CameraManagerTest, WalkToTurnsTheShorterWayAndKeepsThePitchInRange) {
    enter3D();
    manager->setPerspectiveCameraState(2);
    manager->yaw = 3.0f;
    manager->targetYaw = -3.0f;
    // Beyond the limit of 1.5207964, so the pitch must be held back during the walk.
    manager->targetPitch = 3.0f;
    manager->animationTarget = {2, 2, 1.7f};
    // State 9 starts the walk, so the targets above are set first.
    manager->setPerspectiveCameraState(9);
    float largest = manager->getYaw();
    // Twelve steps of 0.1 s make 1.2 s, enough to pass the end of the walk and see it settle in
    // Visit.
    for (int i = 0; i < 12; ++i) {
        advance(0.1);
        manager->update();
        largest = std::max(largest, manager->getYaw());
        // The longer way would pass through zero and fail here. The absolute value allows the yaw
        // to end as either 3.283 or -3.0.
        EXPECT_GT(std::fabs(manager->getYaw()), 2.9f);
        EXPECT_LE(std::fabs(manager->fpsPitch), 1.5207964f);
    }
    // Some step must have gone past pi, which shows that the yaw crosses it without jumping to the
    // negative side during the walk.
    EXPECT_GT(largest, kPi);
    EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
}

// A quaternion and its negative are the same rotation, but blending towards the wrong one goes the
// long way round. Both targets must therefore give the same pose.
TEST_F(CameraManagerTest, InterpolatedPoseTakesTheShorterArc) {
    math::Transform3<float> from;
    from.lookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    math::Transform3<float> to;
    // This view runs along x, so z can serve as up; the first one looks along z and needs y.
    to.lookAt({10, 0, 0}, {0, 0, 0}, {0, 0, 1});
    to.scale = {2, 2, 2};
    math::Transform3<float> negated = to;
    negated.orientation = {-to.orientation.w, -to.orientation.x, -to.orientation.y, -to.orientation.z};
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        const math::Transform3<float> a = CameraManager::interpolatePose(from, to, t);
        const math::Transform3<float> b = CameraManager::interpolatePose(from, negated, t);
        // Position and scale are blended linearly: at 0.3 the position is (3, 0, 7) and the scale
        // 1.3.
        expectNear(a.position, {10 * t, 0, 10 * (1 - t)});
        expectNear(a.scale, Vector3{1, 1, 1} * (1 - t) + Vector3{2, 2, 2} * t);
        // Compared component by component, so even the sign of the result must not depend on the
        // sign of the target.
        EXPECT_NEAR(a.orientation.w, b.orientation.w, 1e-6f);
        EXPECT_NEAR(a.orientation.x, b.orientation.x, 1e-6f);
        EXPECT_NEAR(a.orientation.y, b.orientation.y, 1e-6f);
        EXPECT_NEAR(a.orientation.z, b.orientation.z, 1e-6f);
    }
}

TEST_F(CameraManagerTest, GripScaleFollowsThePixelSizeOfThePlan) {
    manager->resized(kSize, kSize);
    manager->setOrthoSizeClamped(20.0f);
    manager->update();
    // The expected scale grows with the screen's density, so the test reads it from the platform
    // instead of assuming 1.
    const double density = platform::PlatformSpecifications::getInstance()->getScreenScale();
    // 20 m over 1000 pixels.
    const float c = 0.02f * static_cast<float>(density);
    for (float attenuation : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(attenuation);
        // Attenuation 1 and 0 both give the plain pixel size, since the power is 1 in one case and
        // 0 in the other. In between the scale drops: at density 1 the exponent is about 14.8, so
        // 0.5 gives roughly half.
        const float expected = c * (1.0f - attenuation + std::pow(attenuation, c / 0.001353f));
        EXPECT_NEAR(manager->computeGripScale({3, 4, 0}, attenuation), expected, expected * 1e-4f);
    }
}

// Allocations are measured against a blended frustum built the same way, not against a fixed
// number that would depend on how the frustum stores its data.
TEST_F(CameraManagerTest, RestingUpdateRequestsNoRepaintAndTransitionsAllocateOnlyTheirFrustum) {
    CameraRecorder recorder(log);
    manager->addListener(&recorder);
    manager->update();
    // Time moves on, so the missing repaint is not just the result of a stopped clock.
    advance(0.1);
    std::size_t from = log.size();
    manager->update();
    EXPECT_EQ(repaintsSince(from), 0);

    enter3D();
    // enter3D() has already run one update; this further one leaves nothing to settle in the
    // counted one.
    manager->update();
    from = log.size();
    gCounting = true;
    gAllocations = 0;
    manager->update();
    // Counting stops before the checks, whose own strings may allocate.
    gCounting = false;
    EXPECT_EQ(repaintsSince(from), 0);
    // An ordinary condition rather than #if, so the check is compiled in both builds and merely
    // skipped where nothing is counted.
    if (CAMERA_TEST_COUNTS_ALLOCATIONS) {
        EXPECT_EQ(gAllocations.load(), 0u);
    }

    // What one blended frustum costs.
    gCounting = true;
    gAllocations = 0;
    {
        engine3D::Frustum blend;
        blend.interpolate(manager->perspectiveFrustum, manager->orthoFrustum, 0.5f);
        manager->getCamera()->setFrustum(blend);
    }
    // Stopped after the inner block, so the whole life of the temporary frustum lies within the
    // measurement.
    gCounting = false;
    const std::size_t frustumCost = gAllocations.load();

    setAppMode(arch::eEditionModeSwitchingToPlan);
    // The first update starts the transition and stays out of the count; the one measured later
    // falls 0.3 s into it.
    manager->update();
    advance(0.3);
    // The recording listeners allocate their lines: out of the count, only the camera's
    // own work is in it.
    manager->removeListener(&recorder);
    app->removeListener(listener.get());
    // Requested before counting starts, so whatever this call allocates is not charged to the
    // update.
    app->requestRepaint();
    gCounting = true;
    gAllocations = 0;
    manager->update();
    gCounting = false;
    if (CAMERA_TEST_COUNTS_ALLOCATIONS) {
        EXPECT_LE(gAllocations.load(), frustumCost);
    }
    // Confirms that the counted update ran in the middle of the transition and not in a settled
    // view, where it would have had no blending to do.
    EXPECT_EQ(manager->cameraState.get(), CameraState::PerspectiveToPlan);
}

} // namespace
