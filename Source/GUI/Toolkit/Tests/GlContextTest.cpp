/*
 * Checks that the toolkit's shared GL context can be made current, speaks OpenGL ES 3 and shares
 * its textures with a widget's own context. The first test fills a small orange texture through
 * direct gl calls, then shows a probe widget that reads it back while painting. The second needs
 * the offscreen platform and expects a refusal that gives a reason. Without a context the first
 * test skips, unless an environment variable turns the skip into a failure.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <cstdlib>
#include <cstring>

#include "GUI/Toolkit/GlContext.h"

using toolkit::GlContext;

namespace {

// The GL suites run under a virtual X server, where GL must exist: there they fail with
// the reason instead of skipping.
bool glRequired() {
    const char* required = std::getenv("VELMORA_REQUIRE_GL");
    // The null check comes first because getenv returns null for an unset variable, which strcmp
    // must not be given.
    return required && std::strcmp(required, "1") == 0;
}

// A GL view that looks at a texture made before it existed: it reads the texture's first
// texel through a framebuffer and clears itself to that colour.
class TextureProbe : public QOpenGLWidget {
public:
    explicit TextureProbe(GLuint texture) : texture_(texture) {}

    bool painted = false;
    bool textureKnown = false;
    QColor texel;

protected:
    void paintGL() override {
        QOpenGLFunctions* gl = context()->functions();
        // Asked in the widget's own context, so a yes shows that the name made in the other
        // context is shared.
        textureKnown = gl->glIsTexture(texture_) == GL_TRUE;
        GLuint framebuffer = 0;
        gl->glGenFramebuffers(1, &framebuffer);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        uchar rgba[4] = {};
        gl->glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // A QOpenGLWidget draws into its own framebuffer object, so binding 0 here would send the
        // clear below to the wrong target.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        gl->glDeleteFramebuffers(1, &framebuffer);
        texel = QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        gl->glClearColor(rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, 1.f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        // Set last: the test waits for this flag and then reads the other fields.
        painted = true;
    }

private:
    GLuint texture_;
};

} // namespace

TEST(GlContext, SharedContextIsOpenGlEs3AndItsObjectsAreSeenByAGlView) {
    QString whyNot;
    if (!GlContext::makeCurrent(&whyNot)) {
        if (glRequired()) FAIL() << "no GL context: " << whyNot.toStdString();
        GTEST_SKIP() << "no GL context: " << whyNot.toStdString();
    }
    QOpenGLContext* context = QOpenGLContext::currentContext();
    ASSERT_EQ(context, GlContext::shareContext());
    EXPECT_TRUE(context->isOpenGLES());
    EXPECT_GE(context->format().majorVersion(), 3);
    EXPECT_GE(context->format().depthBufferSize(), 24);
    EXPECT_GE(context->format().stencilBufferSize(), 8);

    // The engine calls OpenGL ES directly, not through Qt.
    const char* version = reinterpret_cast<const char*>(::glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // Compares 12 characters, up to the point after the 3, so any minor version passes.
    EXPECT_EQ(std::strncmp(version, "OpenGL ES 3.", 12), 0) << version;
    GLuint texture = 0;
    ::glGenTextures(1, &texture);
    ::glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t orange[4 * 4] = {255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255};
    ::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, orange);
    ::glFinish();
    EXPECT_EQ(::glGetError(), GLenum(GL_NO_ERROR));

    TextureProbe view(texture);
    view.resize(32, 32);
    view.show();
    QElapsedTimer timer;
    timer.start();
    // Painting needs the event loop to run; the 10 second bound makes a view that is not painted
    // fail instead of hanging.
    while (!view.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(view.painted);
    EXPECT_TRUE(view.textureKnown);
    EXPECT_EQ(view.texel, QColor(255, 128, 0, 255));
    EXPECT_EQ(view.grabFramebuffer().pixelColor(16, 16), QColor(255, 128, 0));
}

TEST(GlContextOffscreen, OffscreenPlatformHasNoGlAndSaysWhy) {
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "runs on the offscreen platform";
    QString whyNot;
    EXPECT_FALSE(GlContext::makeCurrent(&whyNot));
    EXPECT_TRUE(whyNot.contains("offscreen")) << whyNot.toStdString();
}
