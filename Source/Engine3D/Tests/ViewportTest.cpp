// The render target and its viewports: who is told of a resize and when, the camera's
// aspect ratio, fit-to-render-target, listeners changing the list while they are told,
// the plan background marked for a new size, and the GL state given back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine3D/Render/PlanBackgroundHost.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Render/ViewportListener.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

// Records what it is told, then runs an optional action (to change the listener list
// from inside a notification).
class RecordingListener : public engine3D::ViewportListener {
public:
    explicit RecordingListener(std::string name_, std::vector<std::string>* log_)
        : name(std::move(name_)), log(log_) {}

    void resized(std::uint32_t width, std::uint32_t height) override {
        log->push_back(name + " " + std::to_string(width) + "x" + std::to_string(height));
        if (onResized) onResized();
    }
    void cameraChanged(engine3D::Camera* camera) override {
        log->push_back(name + (camera ? " camera" : " no camera"));
        if (onCameraChanged) onCameraChanged();
    }

    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onResized;
    std::function<void()> onCameraChanged;
};

class FakePlanBackground : public engine3D::PlanBackgroundHost {
public:
    bool hasBackground() override { return present; }
    void markBackgroundSizeDirty() override { ++marks; }

    bool present = true;
    int marks = 0;
};

// Registers a host for the length of a test.
class ScopedPlanBackground {
public:
    explicit ScopedPlanBackground(engine3D::PlanBackgroundHost* host) {
        engine3D::PlanBackgroundHost::set(host);
    }
    ~ScopedPlanBackground() { engine3D::PlanBackgroundHost::set(nullptr); }
    ScopedPlanBackground(const ScopedPlanBackground&) = delete;
    ScopedPlanBackground& operator=(const ScopedPlanBackground&) = delete;
};

// One render target with one viewport on it, a camera and a recording listener, as the
// application core sets them up; the viewport does not fit its target until a test says so.
class Viewport : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        viewport.addListener(&listener);
        target.addViewport(&viewport);
    }

    std::vector<std::string> log;
    RecordingListener listener{"listener", &log};
    engine3D::Camera camera;
    engine3D::Viewport viewport;
    engine3D::RenderTarget target;
};

class RenderTarget : public Viewport {};

} // namespace

TEST_F(RenderTarget, ResizingToTheCurrentSizeNotifiesNobody) {
    viewport.setFitToRenderTarget(true);
    viewport.setCamera(&camera);
    log.clear();

    target.resize(800, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"listener 800x600"}));
    EXPECT_FLOAT_EQ(camera.getAspect(), 800.0f / 600.0f);

    log.clear();
    camera.setAspect(2.5f); // would be overwritten by any resize
    target.resize(800, 600);
    viewport.resize(800, 600);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(camera.getAspect(), 2.5f);
}

TEST_F(RenderTarget, MarksThePlanBackgroundOnARealResizeOnly) {
    struct Case {
        const char* name;
        bool registered;
        bool present;
        int expectedMarks;
    };
    const Case cases[] = {
        {"background present", true, true, 2},
        {"scene manager without a background", true, false, 0},
        {"nothing registered", false, true, 0},
    };
    for (const Case& c : cases) {
        FakePlanBackground background;
        background.present = c.present;
        ScopedPlanBackground scope(c.registered ? &background : nullptr);
        engine3D::RenderTarget fresh;
        fresh.resize(640, 480);
        fresh.resize(640, 480); // the same size: no rebuild
        fresh.resize(1280, 720);
        EXPECT_EQ(background.marks, c.expectedMarks) << c.name;
        EXPECT_EQ(fresh.getWidth(), 1280) << c.name;
        EXPECT_EQ(fresh.getHeight(), 720) << c.name;
    }
}

TEST_F(RenderTarget, ResizesOnlyTheViewportsThatFitIt) {
    engine3D::Viewport fixed;
    fixed.setSize(320, 200);
    target.addViewport(&fixed);
    viewport.setFitToRenderTarget(true);

    target.resize(1024, 768);
    EXPECT_EQ(viewport.getWidth(), 1024);
    EXPECT_EQ(viewport.getHeight(), 768);
    EXPECT_EQ(fixed.getWidth(), 320);
    EXPECT_EQ(fixed.getHeight(), 200);
    EXPECT_EQ(fixed.getRenderTarget(), &target);
    EXPECT_EQ(target.getViewport(1), &fixed);

    // A fitting viewport added later takes the target's size at once.
    engine3D::Viewport late;
    late.setFitToRenderTarget(true);
    target.addViewport(&late);
    EXPECT_EQ(late.getWidth(), 1024);
    EXPECT_EQ(late.getHeight(), 768);

    platform::ScopedLogCapture capture;
    EXPECT_EQ(target.getViewport(3), nullptr);
    EXPECT_TRUE(capture.contains(platform::kLogAssert, "RenderTarget::getViewport: index 3 of 3 viewports "
                                                       "(assertion failed: index < mViewports.size())"));
}

TEST_F(RenderTarget, IsCompleteWithASizeAndCompleteViewports) {
    engine3D::RenderTarget bare;
    EXPECT_FALSE(bare.isComplete());
    bare.resize(10, 0);
    EXPECT_FALSE(bare.isComplete());
    bare.resize(10, 10);
    EXPECT_TRUE(bare.isComplete()); // no viewports to wait for

    target.resize(800, 600);
    EXPECT_FALSE(target.isComplete()); // the viewport has no size and no camera yet
    viewport.setFitToRenderTarget(true);
    EXPECT_FALSE(target.isComplete()); // still no camera
    viewport.setCamera(&camera);
    EXPECT_TRUE(target.isComplete());
}

TEST_F(RenderTarget, GivesBackTheGLStateListenersChange) {
    listener.onResized = [] {
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.5f, 0.25f, 0.125f, 1.0f);
    };
    // Through the target's resize, and through the viewport's own.
    const std::pair<const char*, std::function<void()>> resizes[] = {
        {"render target",
         [this] {
             viewport.setFitToRenderTarget(true);
             target.resize(300, 200);
         }},
        {"viewport",
         [this] {
             viewport.setFitToRenderTarget(false);
             viewport.setSize(100, 50);
         }},
    };
    for (const auto& resize : resizes) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        log.clear();
        resize.second();
        EXPECT_EQ(log.size(), 1u) << resize.first;
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << resize.first;
        GLfloat clear[4] = {1, 1, 1, 1};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[0], 0.0f) << resize.first;
        EXPECT_EQ(engine3D::RenderDriver::getStateDepth(), 0u) << resize.first;
    }
}

TEST_F(Viewport, AFittingViewportOnATargetWithoutWidthGivesTheCameraAspectOne) {
    viewport.setCamera(&camera);
    viewport.setFitToRenderTarget(true);
    target.resize(400, 200);
    EXPECT_FLOAT_EQ(camera.getAspect(), 2.0f);

    target.resize(0, 600);
    EXPECT_EQ(viewport.getWidth(), 0);
    EXPECT_EQ(viewport.getHeight(), 600);
    EXPECT_FLOAT_EQ(camera.getAspect(), 1.0f);
    EXPECT_FALSE(viewport.isComplete());
}

TEST_F(Viewport, SetSizeWaitsUntilFitToRenderTargetIsOff) {
    target.resize(800, 600);
    viewport.setFitToRenderTarget(true);
    log.clear();

    viewport.setSize(320, 240);
    EXPECT_EQ(viewport.getWidth(), 800);
    EXPECT_EQ(viewport.getHeight(), 600);
    EXPECT_TRUE(log.empty());

    viewport.setFitToRenderTarget(false);
    EXPECT_TRUE(log.empty()); // turning fit off keeps the size
    viewport.setSize(320, 240);
    EXPECT_EQ(viewport.getWidth(), 320);
    EXPECT_EQ(viewport.getHeight(), 240);
    EXPECT_EQ(log, (std::vector<std::string>{"listener 320x240"}));

    // Off, it no longer follows the target.
    target.resize(1024, 768);
    EXPECT_EQ(viewport.getWidth(), 320);
}

TEST_F(Viewport, TurningFitOnTakesTheTargetsSizeAndNotifies) {
    viewport.setCamera(&camera);
    viewport.setSize(100, 100);
    target.resize(900, 300);
    log.clear();

    viewport.setFitToRenderTarget(true);
    EXPECT_EQ(viewport.getWidth(), 900);
    EXPECT_EQ(viewport.getHeight(), 300);
    EXPECT_FLOAT_EQ(camera.getAspect(), 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"listener 900x300"}));

    // On again, or on with the size already equal: nobody is told.
    log.clear();
    viewport.setFitToRenderTarget(true);
    viewport.setFitToRenderTarget(false);
    viewport.setFitToRenderTarget(true);
    EXPECT_TRUE(log.empty());

    // A viewport on no render target just remembers the setting.
    engine3D::Viewport loose;
    loose.setFitToRenderTarget(true);
    EXPECT_TRUE(loose.getFitToRenderTarget());
    EXPECT_EQ(loose.getWidth(), 0);
}

TEST_F(Viewport, ListenersMayChangeTheListWhileTheyAreTold) {
    RecordingListener first{"first", &log}, leaving{"leaving", &log}, third{"third", &log},
        last{"last", &log}, added{"added", &log};
    engine3D::Viewport shown;
    for (RecordingListener* l : {&first, &leaving, &third, &last}) shown.addListener(l);
    leaving.onResized = [&] { shown.removeListener(&leaving); };
    leaving.onCameraChanged = [&] { shown.addListener(&added); };

    shown.resize(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"first 10x10", "leaving 10x10", "third 10x10", "last 10x10"}));
    EXPECT_EQ(shown.getListeners(), (std::vector<engine3D::ViewportListener*>{&first, &third, &last}));

    // A listener added during a notification hears from the next one on.
    shown.addListener(&leaving);
    log.clear();
    shown.setCamera(&camera);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first camera", "third camera", "last camera", "leaving camera"}));
    log.clear();
    shown.resize(20, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"first 20x10", "third 20x10", "last 20x10", "leaving 20x10",
                                             "added 20x10"}));

    // Removing erases the first occurrence only.
    engine3D::Viewport twice;
    twice.addListener(&first);
    twice.addListener(&last);
    twice.addListener(&first);
    twice.removeListener(&first);
    EXPECT_EQ(twice.getListeners(), (std::vector<engine3D::ViewportListener*>{&last, &first}));
}

TEST_F(Viewport, ANewCameraTakesTheAspectRatioAndIsAnnounced) {
    viewport.setSize(300, 150);
    log.clear();

    viewport.setCamera(&camera);
    EXPECT_FLOAT_EQ(camera.getAspect(), 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"listener camera"}));

    log.clear();
    camera.setAspect(5.0f);
    viewport.setCamera(&camera); // the same camera: nothing happens
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(camera.getAspect(), 5.0f);

    viewport.setCamera(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"listener no camera"}));
    EXPECT_FALSE(viewport.isComplete());
}
