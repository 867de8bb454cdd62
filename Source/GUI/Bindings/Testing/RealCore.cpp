/*
 * Brings up the real core for each test in a fixed order and takes it down afterwards: environment
 * variables, a current GL context, the render driver's state, the facade, then the application.
 * The driver, the GL entry points and the shader cache are reached through static calls, so they
 * are reset by hand between applications rather than by a destructor. Frames go to the framebuffer
 * that was bound when the fixture started, and drawFrame binds it by that remembered name.
 */
#include "GUI/Bindings/Testing/RealCore.h"
#include <cstdio>

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include "Core/Application/Application.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace bindings::testing {

struct RealCoreTest::Environment {
    // Goes last in TearDown, after the application and the facade that ran over it.
    velmora_test::IsolatedEnvironment isolated;
    // Whether this fixture made the engine's driver state its own (no context was current).
    bool ownsContext = false;
    // The framebuffer bound when the fixture started: the host's, which frames go to.
    GLint hostFramebuffer = 0;
};

RealCoreTest::RealCoreTest() = default;
RealCoreTest::~RealCoreTest() = default;

void RealCoreTest::SetUp() {
    mEnvironment = std::make_unique<Environment>();
    mEnvironment->isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
    mEnvironment->isolated.env.set("VELMORA_SCREEN_SIZE",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight));
    // A context that is already current belongs to the host and is kept; the shared one is made
    // current only when there is none.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        std::string whyNot;
        platform::HeadlessGLContext* context = engine3D::testing::sharedContext(&whyNot);
        // FAIL and GTEST_SKIP return from SetUp here, and googletest still calls TearDown, which
        // then finds app and facade null.
        if (!context && engine3D::testing::glRequired())
            FAIL() << "VELMORA_REQUIRE_GL=1 but no headless OpenGL ES 3 context could be made: " << whyNot;
        if (!context) GTEST_SKIP() << "No EGL device for a headless OpenGL ES 3 context: " << whyNot;
        ASSERT_TRUE(context->makeCurrent());
        // Set only once makeCurrent has succeeded, as TearDown reads it to decide whether to
        // initialize the driver again.
        mEnvironment->ownsContext = true;
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mEnvironment->hostFramebuffer);
    engine3D::RenderDriver::clearCapabilityOverride();
    engine3D::RenderDriver::initialize();
    engine3D::RenderDriver::forgetDepthFormats();

    facade = std::make_unique<PlatformSpecifications>();
    app = std::make_unique<Application>();
    app->preInitialize();
    app->renderEngineInitialize();
    app->initialize();
    ASSERT_TRUE(CoreAccess::getCppObject(*app)->isInitialized());
}

void RealCoreTest::TearDown() {
    // The application goes before the facade, the reverse of how SetUp made them.
    app.reset();
    facade.reset();
    engine3D::GLEntryPoints::reset();
    engine3D::ShaderCache::setBinarySource(nullptr);
    engine3D::ShaderCache::getInstance().load(std::string());
    engine3D::RenderDriver::clearCapabilityOverride();
    if (mEnvironment && mEnvironment->ownsContext) engine3D::RenderDriver::initialize();
    mEnvironment.reset();
}

// Keeps the facade and the environment, and replaces only the application. Pointers taken from the
// old one dangle afterwards. The final ASSERT returns from this method alone, so the calling test
// goes on unless it checks HasFatalFailure().
void RealCoreTest::restartApplication() {
    app.reset();
    engine3D::GLEntryPoints::reset();
    engine3D::ShaderCache::setBinarySource(nullptr);
    engine3D::ShaderCache::getInstance().load(std::string());
    engine3D::RenderDriver::clearCapabilityOverride();
    engine3D::RenderDriver::initialize();
    engine3D::RenderDriver::forgetDepthFormats();
    app = std::make_unique<Application>();
    app->preInitialize();
    app->renderEngineInitialize();
    app->initialize();
    ASSERT_TRUE(CoreAccess::getCppObject(*app)->isInitialized());
}

void RealCoreTest::runFrames(int count) {
    for (int i = 0; i < count; ++i) app->update(100.0f);
}

std::uint32_t RealCoreTest::drawFrame() {
    app->update(100.0f);
    core::Application* core = CoreAccess::getCppObject(*app);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mEnvironment->hostFramebuffer));
    // A colour the scene never draws, so a frame that draws nothing shows.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Without a main scene the clear colour stays, and the frame reads as kUndrawn.
    if (engine3D::ArchitectureScene* scene = core->architectureScene) {
        const math::Rect<int> rect{0, 0, kWidth, kHeight};
        scene->render(rect);
        scene->blit(rect);
    }
    app->onFrameSwapped();
    // glReadPixels reads the bound framebuffer, so the host's is bound again after the scene's
    // drawing and the swap.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mEnvironment->hostFramebuffer));
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Red ends in the top byte: 255, 0, 255, 255 gives 0xFF00FFFF, which is kUndrawn. Each byte is
    // widened before its shift, because 255 << 24 does not fit a signed int.
    return (std::uint32_t(pixel[0]) << 24) | (std::uint32_t(pixel[1]) << 16) |
           (std::uint32_t(pixel[2]) << 8) | std::uint32_t(pixel[3]);
}

} // namespace bindings::testing
