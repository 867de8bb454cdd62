#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>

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
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void processFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A window of 320 × 240 points whose root screen is a render view, filling it.
class RenderViewFixture : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit_test::Screen(QStringLiteral("Root"));
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new toolkit::RenderView(root);
        layout->addWidget(view);
        host = &window(QSize(320, 240), root);
    }

    toolkit::RenderView* view = nullptr;
    toolkit::Window* host = nullptr;
};

} // namespace

// Under a virtual X server, with EGL: the suite fails where no GL context can be made.
class RenderView : public RenderViewFixture {
protected:
    void SetUp() override {
        RenderViewFixture::SetUp();
        if (!toolkit::RenderView::isGlAvailable()) {
            const char* required = std::getenv("VELMORA_REQUIRE_GL");
            if (required && std::strcmp(required, "1") == 0)
                FAIL() << "no GL on " << qPrintable(QGuiApplication::platformName());
            GTEST_SKIP() << "no GL on this platform";
        }
    }
};

TEST_F(RenderView, DrawsTheSampleIntoTheBoundFramebufferWithObjectsMadeBeforeIt) {
    // A texture made by the core at start-up, before any view existed.
    ASSERT_TRUE(toolkit::GlContext::makeCurrent());
    GLuint texture = 0;
    ::glGenTextures(1, &texture);
    ::glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {10, 20, 30, 255};
    ::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    ::glFinish();
    toolkit::GlContext::doneCurrent();

    struct Seen {
        GLint bound = -1;
        unsigned framebuffer = 0;
        unsigned widgetFramebuffer = 0;
        bool textureKnown = false;
        QRectF points;
    } seen;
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
    for (int i = 0; i < 10; ++i) view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > before; }));
    processFor(300);
    EXPECT_EQ(view->frameCount(), before + 1);
}

TEST_F(RenderView, AWindowPictureShowsTheFrame) {
    RenderViewSample::install(*view);
    view->requestRedraw();
    ASSERT_TRUE(processUntil([&] { return view->frameCount() > 0; }));
    const QImage image = picture(host);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(2, 2)), RenderViewSample::grey(), 1));
    EXPECT_TRUE(colorNear(colorAt(image, RenderViewSample::kSquare.center()), RenderViewSample::red(), 1));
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
    const Case cases[] = {
        {QRectF(0.9, 0.9, 100.9, 50.9), 1, QRect(0, 0, 100, 50)},
        {QRectF(10, 20, 100, 50), 1, QRect(10, 20, 100, 50)},
        {QRectF(10, 20, 100, 50), 2, QRect(20, 40, 200, 100)},
        {QRectF(0.9, 0.9, 100.9, 50.9), 2, QRect(1, 1, 201, 101)},
        {QRectF(0.5, 0.5, 10.4, 10.4), 3, QRect(1, 1, 31, 31)},
    };
    for (const Case& c : cases) {
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = c.scale;
        toolkit::DeviceProfile::current().set(values);
        EXPECT_EQ(view->pixelRect(c.points), c.pixels) << "scale " << c.scale;
    }
}

TEST_F(RenderViewWithoutGl, AWindowHoldingOneShowsItsPlaceholder) {
    if (toolkit::RenderView::isGlAvailable()) GTEST_SKIP() << "runs where GL is missing";
    RenderViewSample::install(*view);
    view->requestRedraw();
    settle();
    EXPECT_FALSE(view->hasSurface());
    EXPECT_EQ(view->framebuffer(), 0u);
    const QImage image = picture(host);
    EXPECT_FALSE(toolkit::testing::isUniform(image));
    EXPECT_FALSE(view->grabFrame().isNull());
    EXPECT_GT(view->frameCount(), 0);
}
