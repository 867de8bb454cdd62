#include "GUI/Toolkit/RenderView.h"

#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <cmath>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

// The GL surface: a child filling the view, transparent for input, painting through the
// view's callback.
class RenderView::Surface : public QOpenGLWidget {
public:
    explicit Surface(RenderView& view) : QOpenGLWidget(&view), view_(view) {
        setFormat(GlContext::format());
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // A frame drawn outside a paint event is one Qt draws to read it back (a window's
    // picture, grabFrame), not one for the screen.
    void paintEvent(QPaintEvent* event) override {
        forScreen_ = true;
        QOpenGLWidget::paintEvent(event);
        forScreen_ = false;
    }
    void paintGL() override { view_.paintSurface(!forScreen_); }

private:
    RenderView& view_;
    bool forScreen_ = false;
};

RenderView::RenderView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    if (isGlAvailable()) {
        surface_ = new Surface(*this);
        connect(surface_, &QOpenGLWidget::frameSwapped, this, &RenderView::frameSwapped);
    }
}

RenderView::~RenderView() = default;

bool RenderView::isGlAvailable() {
    const QOpenGLContext* share = GlContext::shareContext();
    return share && share->isValid();
}

void RenderView::setDraw(QObject* owner, Draw draw) {
    drawOwner_ = owner ? owner : this;
    draw_ = std::move(draw);
}

unsigned RenderView::framebuffer() const {
    return surface_ && painting_ ? surface_->defaultFramebufferObject() : 0;
}

QRect RenderView::pixelRect(const QRectF& points) const {
    return pixelRect(points, DeviceProfile::current().scale());
}

QRect RenderView::pixelRect(const QRectF& points, double scale) {
    auto pixels = [scale](double value) { return static_cast<int>(std::trunc(value * scale)); };
    return QRect(pixels(points.x()), pixels(points.y()), pixels(points.width()), pixels(points.height()));
}

void RenderView::requestRedraw() {
    if (surface_)
        surface_->update();
    else
        update();
}

QImage RenderView::grabFrame() {
    if (surface_) return surface_->grabFramebuffer();
    return grab().toImage();
}

bool RenderView::makeCurrent() {
    if (!surface_ || !surface_->context()) return false;
    surface_->makeCurrent();
    return true;
}

void RenderView::doneCurrent() {
    if (surface_) surface_->doneCurrent();
}

QOpenGLContext* RenderView::context() const {
    return surface_ ? surface_->context() : nullptr;
}

bool RenderView::event(QEvent* event) {
    switch (event->type()) {
    // The view takes touch sequences whole, so that its filters see every step of them
    // (a widget that refuses the first step gets none of the others).
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void RenderView::paintEvent(QPaintEvent*) {
    if (surface_) return; // the surface paints itself
    ++frames_;
    // No GL here: a plain panel with a cross, so a picture shows where the view stands.
    QPainter painter(this);
    painter.fillRect(rect(), NamedColors::named(NamedColors::kBackgroundPrimary));
    painter.setPen(QPen(NamedColors::named(NamedColors::kSeparator), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawLine(rect().topLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomLeft());
}

void RenderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (surface_) surface_->setGeometry(rect());
}

void RenderView::paintSurface(bool toBeRead) {
    ++frames_;
    if (!draw_ || !drawOwner_) return;
    painting_ = true;
    draw_(QRectF(rect()));
    painting_ = false;
    if (toBeRead) makeOpaque();
}

void RenderView::makeOpaque() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return;
    QOpenGLFunctions* gl = context->functions();
    // The state the clear changes, given back as the frame left it (the engine may keep a
    // copy of its own).
    GLint framebuffer = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clear[4] = {0, 0, 0, 0};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);

    gl->glBindFramebuffer(GL_FRAMEBUFFER, surface_->defaultFramebufferObject());
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    gl->glClearColor(clear[0], clear[1], clear[2], clear[3]);
    gl->glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) gl->glEnable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

} // namespace toolkit
