#include "GUI/Toolkit/Samples/RenderViewSample.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>
#include <cmath>

#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

void RenderViewSample::draw(const RenderView& view, const QRectF& points) {
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    // The framebuffer's own height (the view sets the viewport to it), not the view's
    // in profile pixels: a simulated profile (the harness's ratio 2 on a screen of ratio 1)
    // may scale differently from the framebuffer, and the square must still land in it.
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const int frameHeight = viewport[3] > 0 ? viewport[3] : view.pixelRect(points).height();
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glClearColor(kGrey, kGrey, kGrey, 1.f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The square, by a clear through a scissor (whose origin is the bottom left).
    const QRect square = view.pixelRect(kSquare);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(square.x(), frameHeight - square.y() - square.height(), square.width(), square.height());
    gl->glClearColor(1.f, 0.f, 0.f, 1.f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
}

void RenderViewSample::install(RenderView& view, QObject* owner) {
    view.setDraw(owner ? owner : &view, [&view](const QRectF& points) { draw(view, points); });
}

QColor RenderViewSample::grey() {
    const int level = static_cast<int>(std::lround(kGrey * 255));
    return QColor(level, level, level);
}

namespace {

class RenderViewScreen : public ViewController {
public:
    RenderViewScreen() { setObjectName(QStringLiteral("RenderViewSample")); }

protected:
    void viewDidLoad() override {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new RenderView(this);
        view->setObjectName(QStringLiteral("renderView"));
        RenderViewSample::install(*view);
        layout->addWidget(view);
    }
};

const ScreenRegistry::SampleRegistration kRenderViewSample(
    QStringLiteral("RenderViewSample"),
    [](Window& window) { window.setRootViewController(new RenderViewScreen()); }, ScreenRegistry::AllProfiles,
    true);

} // namespace

} // namespace toolkit
