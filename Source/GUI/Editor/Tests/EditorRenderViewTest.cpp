// The editor's frames through the real render view, over the recording doubles, under a
// virtual X server: where the scene's blit lands, the grey the frame is cleared to, and
// one paint for a burst of requests.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <memory>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/EditorTestApp.h"
#include "GUI/Editor/Testing/GlSuite.h"
#include "GUI/Toolkit/RenderView.h"

namespace {

using editor::BuildViewController;
using editor::testing::processFor;
using editor::testing::processUntil;

#ifndef GL_FRAMEBUFFER_BINDING
// Supplied only where the GL headers in use leave the name out.
#define GL_FRAMEBUFFER_BINDING 0x8CA6
#endif

// Notes which framebuffer is bound when the scene blits, and the view's own.
class FramebufferProbeScene : public bindings::testing::RecordingArchitectureScene {
public:
    using RecordingArchitectureScene::RecordingArchitectureScene;
    // Both framebuffers are read during the blit itself, while the frame's binding is still in
    // place. The call then goes on to the recording scene, so it is logged as usual.
    void blit(bindings::RectF rect) override {
        if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
            GLint bound = -1;
            context->functions()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            boundAtBlit = bound;
            // Qt names here the framebuffer that stands as the default for the current surface,
            // which need not be 0.
            viewFramebuffer = static_cast<GLint>(context->defaultFramebufferObject());
        }
        ++blits;
        RecordingArchitectureScene::blit(rect);
    }
    // Both ids stay at -1 until a blit runs with a context current.
    GLint boundAtBlit = -1;
    GLint viewFramebuffer = -1;
    int blits = 0;
};

// Hands out the probe as the core's scene, so the editor's blits reach it. The probe shares the
// application's log, which keeps the calls of both in one sequence.
class ProbeApplication : public bindings::testing::RecordingApplication {
public:
    explicit ProbeApplication(bindings::testing::CallLog& log) : RecordingApplication(log), probe(log) {}
    bindings::ArchitectureScene& getArchitectureScene() override { return probe; }
    FramebufferProbeScene probe;
};

class EditorRenderView : public editor::testing::EditorTestApp {
protected:
    void SetUp() override {
        EditorTestApp::SetUp();
        EDITOR_REQUIRE_GL();
    }
    // Only the application is swapped; the rest of the base fixture's core is kept. The raw
    // pointer is taken before the move, since `made` is empty afterwards.
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core = EditorTestApp::makeCore();
        auto made = std::make_unique<ProbeApplication>(callLog);
        app = made.get();
        core.app = std::move(made);
        return core;
    }

    // Borrowed from the core objects, which own the application, and null until makeCore has run.
    ProbeApplication* app = nullptr;
};

TEST_F(EditorRenderView, FramesLandInTheViewsOwnFramebufferOverTheGreyClear) {
    setScale(1);
    BuildViewController* screen = openEditor(QSize(320, 240));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->glkView()->hasSurface());
    // Painting happens in the event loop, so the probe's values are read only once a blit has been
    // counted.
    ASSERT_TRUE(processUntil([&] { return app->probe.blits > 0; })) << "the first frame";

    EXPECT_NE(app->probe.boundAtBlit, 0) << "never the window system's framebuffer";
    EXPECT_EQ(app->probe.boundAtBlit, app->probe.viewFramebuffer);
    const QImage frame = screen->glkView()->grabFrame();
    ASSERT_FALSE(frame.isNull());
    // Pixel indexes end one short of the size: a frame 320 wide has its last column at 319.
    const int right = frame.width() - 1;
    const int bottom = frame.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_TRUE(toolkit::testing::colorNear(frame.pixelColor(corner), QColor(217, 217, 217), 1))
            << corner.x() << "," << corner.y();
}

TEST_F(EditorRenderView, ABurstOfRequestsIsOnePaint) {
    BuildViewController* screen = openEditor(QSize(320, 240));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(processUntil([&] { return app->probe.blits > 0; }));
    // Lets paints left over from opening finish, so that they aren't counted as part of the burst.
    processFor(200);
    const int before = app->probe.blits;
    // No events are processed between the ten requests, so they are all pending together when the
    // delay runs out.
    for (int i = 0; i < 10; ++i) app->raise([](bindings::ApplicationDelegate& d) { d.repaintRequested(); });
    advance(BuildViewController::kRepaintDelay);
    ASSERT_TRUE(processUntil([&] { return app->probe.blits > before; }));
    // The wait above ends at the first new blit. Processing goes on for a while so that a second
    // paint would show in the count.
    processFor(300);
    EXPECT_EQ(app->probe.blits, before + 1);
}

} // namespace
