/*
 * Puts a render view alone in a 320 by 240 window and checks what its draw callback finds, when
 * frames are drawn and what pictures of the view and its window show. Both fixtures build the same
 * window; RenderView then skips or fails where there is no GL, while RenderViewWithoutGl carries
 * on. A test sets a callback, asks for a redraw and turns the event loop until frameCount() moves,
 * and only then reads pixels or what the callback recorded. The callback runs with the view's
 * context current, so GL state is read inside it and judged after it.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Samples/RenderViewSample.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::RenderViewSample;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

namespace {

// Processes events until `done` or ten seconds passed; whether `done` came.
template <typename Done> bool processUntil(Done done) {
    // The limit is wall time, so a frame that never comes fails the caller's assertion and does
    // not hang the run.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, since the condition may have come true in the last round of events, just
    // past the limit. So `done` must be cheap and free of side effects.
    return done();
}

// Turns the event loop for the whole time with no early exit, so that a surplus paint has the
// chance to happen before a test compares counts.
void processFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A translucent colour blended over the whole bound framebuffer, as the plan blends its
// grid and its room fills: made in the view's context on first use.
class TranslucentQuad {
public:
    // Must be called with a context current, as inside a draw callback. It leaves blending off and
    // no program bound, whatever was set before.
    void draw(const QColor& colour) {
        QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
        // Linked here and not in a constructor, because the tests create the object while the
        // view's context is not current.
        if (!program_) program_ = link(*gl);
        gl->glUseProgram(program_);
        gl->glUniform4f(gl->glGetUniformLocation(program_, "colour"), colour.redF(), colour.greenF(),
                        colour.blueF(), colour.alphaF());
        gl->glEnable(GL_BLEND);
        // The factors apply to alpha too, which is what leaves the framebuffer translucent: source
        // alpha 0.5 over an opaque clear gives 0.5 × 0.5 + 1 × 0.5 = 0.75.
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // No vertex buffer is needed: the vertex shader makes the four corners from the vertex
        // number alone.
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl->glDisable(GL_BLEND);
        gl->glUseProgram(0);
    }

private:
    static GLuint link(QOpenGLExtraFunctions& gl) {
        // Vertex numbers 0 to 3 give (0,0), (1,0), (0,1) and (1,1), which times two less one
        // become the corners of clip space. As a strip these two triangles cover the whole
        // viewport.
        static const char* const kVertex =
            "#version 300 es\n"
            "void main() {\n"
            "  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
            "  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
            "}\n";
        static const char* const kFragment = "#version 300 es\n"
                                             "precision mediump float;\n"
                                             "uniform vec4 colour;\n"
                                             "out vec4 fragment;\n"
                                             "void main() { fragment = colour; }\n";
        const GLuint program = gl.glCreateProgram();
        const std::pair<GLenum, const char*> stages[] = {{GL_VERTEX_SHADER, kVertex},
                                                         {GL_FRAGMENT_SHADER, kFragment}};
        for (auto [type, source] : stages) {
            const GLuint shader = gl.glCreateShader(type);
            gl.glShaderSource(shader, 1, &source, nullptr);
            gl.glCompileShader(shader);
            gl.glAttachShader(program, shader);
            // Deleting an attached shader only marks it: GL keeps it as long as the program holds
            // it, so the link below still works.
            gl.glDeleteShader(shader);
        }
        gl.glLinkProgram(program);
        GLint linked = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // Compile errors are not asked for one by one: a stage that did not compile makes the link
        // fail, and that shows here.
        EXPECT_EQ(linked, GL_TRUE);
        return program;
    }

    // GL never gives out 0 as a program's name, so 0 stands for "not linked yet".
    GLuint program_ = 0;
};

// A window of 320 × 240 points whose root screen is a render view, filling it.
class RenderViewFixture : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit_test::Screen(QStringLiteral("Root"));
        auto* layout = new QVBoxLayout(root);
        // Without margins the view gets the window's full 320 × 240 points, which the corner
        // pixels and the expected points of the tests rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        view = new toolkit::RenderView(root);
        layout->addWidget(view);
        host = &window(QSize(320, 240), root);
    }

    // Owned by the root screen through Qt's parent link, so the fixture deletes nothing.
    toolkit::RenderView* view = nullptr;
    toolkit::Window* host = nullptr;
};

} // namespace

// Under a virtual X server, with EGL: the suite fails where no GL context can be made.
class RenderView : public RenderViewFixture {
protected:
    // Either outcome below, failure or skip, keeps the test body from running, so the tests of
    // this suite may use GL without asking again.
    void SetUp() override {
        RenderViewFixture::SetUp();
        if (!toolkit::RenderView::isGlAvailable()) {
            const char* required = std::getenv("VELMORA_REQUIRE_GL");
            // Only the exact value "1" turns a missing GL into a failure; unset or any other value
            // leads to the skip.
            if (required && std::strcmp(required, "1") == 0)
                FAIL() << "no GL on " << qPrintable(QGuiApplication::platformName());
            GTEST_SKIP() << "no GL on this platform";
        }
    }
};

TEST_F(RenderView, DrawsTheSampleIntoTheBoundFramebufferWithObjectsMadeBeforeIt) {
    // A texture made by the core at start-up, before any view existed.
    ASSERT_TRUE(toolkit::GlContext::makeCurrent());
    // The name must be bound once, as below: glIsTexture answers false for a name that was
    // generated but never bound.
    GLuint texture = 0;
    ::glGenTextures(1, &texture);
    ::glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {10, 20, 30, 255};
    ::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    ::glFinish();
    // Released before the view paints, so the callback can know the texture only if the view's
    // context shares objects with this one.
    toolkit::GlContext::doneCurrent();

    struct Seen {
        // No framebuffer has a negative name, so the wait below takes a value of 0 or more as
        // proof that the callback ran.
        GLint bound = -1;
        unsigned framebuffer = 0;
        unsigned widgetFramebuffer = 0;
        bool textureKnown = false;
        QRectF points;
    } seen;
    // The callback records and draws but asserts nothing; it holds the locals by reference, so
    // they must outlive each paint.
    view->setDraw(view, [&](const QRectF& points) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &seen.bound);
        seen.framebuffer = view->framebuffer();
        seen.widgetFramebuffer = view->context() ? view->context()->defaultFramebufferObject() : 0;
        seen.textureKnown = gl->glIsTexture(texture) == GL_TRUE;
        seen.points = points;
        RenderViewSample::draw(*view, points);
    });
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0 && seen.bound >= 0; }));

    EXPECT_EQ(seen.points, QRectF(0, 0, 320, 240));
    // The view's framebuffer is an object of its own, bound while painting; never 0.
    EXPECT_NE(seen.framebuffer, 0u);
    EXPECT_EQ(static_cast<unsigned>(seen.bound), seen.framebuffer);
    EXPECT_EQ(seen.framebuffer, seen.widgetFramebuffer);
    EXPECT_EQ(view->framebuffer(), 0u) << "only valid while painting";
    EXPECT_TRUE(seen.textureKnown);

    const QImage frame = view->grabFrame();
    ASSERT_EQ(frame.size(), QSize(320, 240));
    for (const QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(319, 239)})
        EXPECT_TRUE(colorNear(frame.pixelColor(corner), QColor(217, 217, 217), 1))
            << corner.x() << "," << corner.y();
    // QRect's bottomRight() is the last pixel inside: a rectangle at 10 that is 100 wide ends at
    // 109. One pixel further out on the diagonal is therefore already background, which pins the
    // square's edges exactly.
    const QRect square = view->pixelRect(RenderViewSample::kSquare);
    EXPECT_EQ(frame.pixelColor(square.topLeft()), RenderViewSample::red());
    EXPECT_EQ(frame.pixelColor(square.bottomRight()), RenderViewSample::red());
    EXPECT_TRUE(colorNear(frame.pixelColor(square.topLeft() - QPoint(1, 1)), RenderViewSample::grey(), 1));
    EXPECT_TRUE(
        colorNear(frame.pixelColor(square.bottomRight() + QPoint(1, 1)), RenderViewSample::grey(), 1));
}

TEST_F(RenderView, RedrawRequestsBeforeAPaintGiveOnePaint) {
    RenderViewSample::install(*view);
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0; }));
    processFor(200); // let the first frames settle
    const int before = view->frameCount();
    // No events are processed between the requests, so all ten are waiting when the next paint
    // comes.
    for (int i = 0; i < 10; ++i) view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > before; }));
    // The wait above ends at the first new frame; a second one needs this extra time to show up in
    // the count.
    processFor(300);
    EXPECT_EQ(view->frameCount(), before + 1);
}

TEST_F(RenderView, AWindowPictureShowsTheFrame) {
    RenderViewSample::install(*view);
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0; }));
    // Unlike grabFrame(), this pictures the whole window, so the frame has to find its way into
    // the window's own picture.
    const QImage image = picture(host);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(2, 2)), RenderViewSample::grey(), 1));
    EXPECT_TRUE(colorNear(colorAt(image, RenderViewSample::kSquare.center()), RenderViewSample::red(), 1));
}

// A window's picture shows the view opaque, as the screen does, even where the frame's
// blending left the framebuffer's alpha below one.
TEST_F(RenderView, AWindowPictureShowsBlendedFramesOpaque) {
    TranslucentQuad quad;
    const QColor under(40, 60, 160);
    const QColor over(230, 240, 200, 128);
    // What the next frame finds of the state this one left.
    GLfloat clearFound[4] = {-1, -1, -1, -1};
    GLboolean maskFound[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    view->setDraw(view, [&](const QRectF&) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        // Read before the callback sets anything, so each frame overwrites these with what it
        // found on entry, and at the end they hold what the last frame found.
        gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearFound);
        gl->glGetBooleanv(GL_COLOR_WRITEMASK, maskFound);
        gl->glClearColor(under.redF(), under.greenF(), under.blueF(), 1.f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        quad.draw(over);
    });
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0; }));

    // With alpha 128/255, about 0.502, red is 230 × 0.502 + 40 × 0.498 = 135; green and blue come
    // to 150 and 180 the same way.
    const double a = over.alphaF();
    const QColor blended(std::lround(over.red() * a + under.red() * (1 - a)),
                         std::lround(over.green() * a + under.green() * (1 - a)),
                         std::lround(over.blue() * a + under.blue() * (1 - a)));
    // If the framebuffer's alpha of about 0.75 reached the picture, a quarter of the background
    // would show through, and white and black would differ by about 64 in each channel.
    for (const QColor& background : {QColor(Qt::transparent), QColor(Qt::white), QColor(Qt::black)}) {
        const QImage image = picture(host, 1.0, background);
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(160, 120)), blended, 2))
            << "on " << background.name(QColor::HexArgb).toStdString();
    }
    EXPECT_TRUE(colorNear(view->grabFrame().pixelColor(160, 120), blended, 2));
    // The callback's own clear colour must still be there for a later frame, and the colour mask
    // fully on, so making the picture opaque may not leave GL state changed. This can hold only
    // after a second frame, as the first finds none of it.
    EXPECT_FLOAT_EQ(clearFound[2], static_cast<GLfloat>(under.blueF()));
    for (GLboolean channel : maskFound) EXPECT_EQ(channel, GL_TRUE);
}

// A widget over the view, counting its paints.
class Overlay : public QWidget {
public:
    using QWidget::QWidget;
    // Lets a test tell that the overlay was repainted even when the view's frame count stands
    // still.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(0, 0, 255, 100));
    }
};

// The engine draws a frame when one is asked for, not for each repaint of a widget over the
// view: the frame it drew stays on screen meanwhile.
TEST_F(RenderView, RepaintsOfAWidgetOverItDrawNoFrameButARequestDoes) {
    RenderViewSample::install(*view);
    // A sibling of the view that no layout manages, so it keeps the geometry given here; raise()
    // puts it above the view.
    auto* overlay = new Overlay(view->parentWidget());
    overlay->setGeometry(QRect(QPoint(20, 20), RenderViewSample::kSquare.size().toSize()));
    overlay->show();
    overlay->raise();
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0 && overlay->paints > 0; }));
    processFor(200);

    const int frames = view->frameCount();
    for (int i = 0; i < 5; ++i) {
        const int paints = overlay->paints;
        overlay->update();
        // Each repaint is awaited before the next is asked for, since Qt merges pending updates
        // and five in a row could end as one paint.
        ASSERT_TRUE(processUntil([&] { return overlay->paints > paints; }));
    }
    processFor(100);
    EXPECT_EQ(view->frameCount(), frames);
    // The screen still shows the last frame, beside the widget and through it.
    const QImage screen = host->screen()->grabWindow(host->winId()).toImage();
    EXPECT_TRUE(colorNear(colorAt(screen, QPointF(200, 200)), RenderViewSample::grey(), 2));
    // The overlay's blue at alpha 100 of 255 over full red leaves 255 × (1 − 0.392) = 155 of red
    // and adds 100 of blue.
    EXPECT_TRUE(colorNear(colorAt(screen, QPointF(100, 100)), QColor(155, 0, 100), 3))
        << "the square, tinted";

    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > frames; }));
    processFor(100);
    EXPECT_EQ(view->frameCount(), frames + 1);
}

// Without GL (Qt's offscreen platform): the arithmetic, and a placeholder in place of the
// surface, which a window can show and picture.
using RenderViewWithoutGl = RenderViewFixture;

TEST_F(RenderViewWithoutGl, PixelRectanglesAreTruncatedPointsTimesTheProfileScale) {
    struct Case {
        QRectF points;
        double scale;
        QRect pixels;
    };
    // Position and size are each multiplied first and then truncated on their own. At scale 2, 0.9
    // gives 1.8 and so 1, where truncating first would give 0; the width 100.9 gives 201.8 and so
    // 201, whatever the fraction of the left edge.
    const Case cases[] = {
        {QRectF(0.9, 0.9, 100.9, 50.9), 1, QRect(0, 0, 100, 50)},
        {QRectF(10, 20, 100, 50), 1, QRect(10, 20, 100, 50)},
        {QRectF(10, 20, 100, 50), 2, QRect(20, 40, 200, 100)},
        {QRectF(0.9, 0.9, 100.9, 50.9), 2, QRect(1, 1, 201, 101)},
        {QRectF(0.5, 0.5, 10.4, 10.4), 3, QRect(1, 1, 31, 31)},
    };
    for (const Case& c : cases) {
        // Starts from the current values so that only the scale changes. The view was made before,
        // and must follow the new scale all the same.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = c.scale;
        toolkit::DeviceProfile::current().set(values);
        EXPECT_EQ(view->pixelRect(c.points), c.pixels) << "scale " << c.scale;
    }
}

TEST_F(RenderViewWithoutGl, AWindowHoldingOneShowsItsPlaceholder) {
    // The reverse of the skip in RenderView; the arithmetic test above needs no such check and
    // runs either way.
    if (toolkit::RenderView::isGlAvailable()) GTEST_SKIP() << "runs where GL is missing";
    RenderViewSample::install(*view);
    view->requestRedraw();
    settle();
    EXPECT_FALSE(view->hasSurface());
    EXPECT_EQ(view->framebuffer(), 0u);
    const QImage image = picture(host);
    EXPECT_FALSE(toolkit::testing::isUniform(image));
    EXPECT_FALSE(view->grabFrame().isNull());
    // The count rises without a surface too, so a wait on frameCount() also ends on a platform
    // without GL.
    EXPECT_GT(view->frameCount(), 0);
}
