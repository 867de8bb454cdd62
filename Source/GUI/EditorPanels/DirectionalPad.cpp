/*
 * Turns touch and mouse input into press, direction and release calls to a delegate, and draws a
 * thumb that trails the pointer. Both input paths meet in touchBegan, touchMoved and touchEnded,
 * where tracking_ pairs each press with one release. The direction sent out is computed from the
 * pad's own size, apart from the thumb's normalised position, so clamping the picture does not
 * affect it. Layout must run before updateThumb can place anything, since it sets the radius and
 * margin that method divides by and adds.
 */
#include "GUI/EditorPanels/DirectionalPad.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <cmath>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {

namespace {

// -1, 0 or +1 for an offset `d` from the centre of a half-size `half`.
double axisDirection(double d, double half) {
    // The limit itself counts as dead: with a half-size of 50, an offset of 12.5 gives 0.25 and
    // returns 0, while 13 gives 0.26 and returns 1.
    if (std::abs(d) / half <= DirectionalPad::kDeadZone) return 0;
    return d > 0 ? 1 : -1;
}

} // namespace

std::optional<DirectionalPad::JoystickForm> DirectionalPad::joystickFormFromRaw(int raw) {
    switch (raw) {
    case 0:
        return JoystickForm::vertical;
    case 1:
        return JoystickForm::horizontal;
    case 2:
        return JoystickForm::around;
    default:
        return std::nullopt;
    }
}

DirectionalPad::DirectionalPad(QWidget* parent) : toolkit::ImageView(parent) {
    setupViews();
}

void DirectionalPad::setupViews() {
    setObjectName(QStringLiteral("directionalPad"));
    setAccessibleName(QStringLiteral("directionalPad"));
    // Without this attribute Qt delivers a touch only as synthesised mouse events, which the mouse
    // handlers below ignore.
    setAttribute(Qt::WA_AcceptTouchEvents);
    joystickArrows_ = new toolkit::ImageView(this);
    joystickArrows_->setObjectName(QStringLiteral("joystickArrows"));
    joystickThumb_ = new toolkit::ImageView(this);
    joystickThumb_->setObjectName(QStringLiteral("joystickThumb"));
    // The pad takes every input itself.
    joystickArrows_->setAttribute(Qt::WA_TransparentForMouseEvents);
    joystickThumb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    joystickThumb_->raise();
    // Children are clipped to the pad; the images carry transparency of their own.
    layoutThumbAndArrows();
    toolkit::setAlpha(this, kAlwaysActiveAlpha);
}

void DirectionalPad::layoutThumbAndArrows() {
    joystickArrows_->setGeometry(rect());
    joystickThumb_->resize(qRound(width() / kThumbDivisor), qRound(height() / kThumbDivisor));
    // The thumb must have its new size first. On a pad 100 wide it is 83, so the radius is 8.5 and
    // the margin 41.5, and the thumb's centre travels from 41.5 to 58.5.
    radius_ = (width() - joystickThumb_->width()) / 2.0;
    margin_ = width() / 2.0 - radius_;
    centreThumb();
    loadImages();
}

// Moves only the picture; xValue_ and yValue_ keep their last values.
void DirectionalPad::centreThumb() {
    joystickThumb_->move((width() - joystickThumb_->width()) / 2, (height() - joystickThumb_->height()) / 2);
}

void DirectionalPad::loadImages() {
    // An empty pad has no size to load images for; the next resize comes back here.
    if (width() <= 0 || height() <= 0) return;
    const double dpr = devicePixelRatioF();
    setImage(requiredIcon(QString::fromLatin1(kBackImage), QSizeF(size()), dpr));
    joystickArrows_->setImage(requiredIcon(QString::fromLatin1(kArrowsImage), QSizeF(size()), dpr));
    joystickThumb_->setImage(
        requiredIcon(QString::fromLatin1(kThumbImage), QSizeF(joystickThumb_->size()), dpr));
}

void DirectionalPad::updateThumb(QPointF point) {
    if (!joystickThumb_) return;
    QPointF centre = point;
    if (radius_ > 0 && std::isfinite(radius_)) {
        // Maps margin_ to -1 and margin_ + 2 * radius_ to +1; y is flipped because widget
        // coordinates grow downwards.
        xValue_ = (point.x() - margin_) / radius_ - 1;
        yValue_ = 1 - (point.y() - margin_) / radius_;
        const double length = std::hypot(xValue_, yValue_);
        // Past the circle the vector is cut to length 1, keeping its angle. On the 100 pad a
        // finger at (100, 50) gives x = 5.88, cut to 1, so the centre lands at 58.5. The length is
        // at least 1 here, so the division cannot meet zero.
        if (form_ == JoystickForm::around && radius_ * length >= radius_) {
            xValue_ /= length;
            yValue_ /= length;
            centre = QPointF(margin_ + radius_ * (xValue_ + 1), margin_ + radius_ * (1 - yValue_));
        }
    } else {
        // A pad too small for the thumb to travel: it stays in the middle.
        centre = QPointF(width() / 2.0, height() / 2.0);
    }
    const QSizeF half = QSizeF(joystickThumb_->size()) / 2.0;
    joystickThumb_->move(qRound(centre.x() - half.width()), qRound(centre.y() - half.height()));
}

// A press sends no direction, even far from the centre; the first movement does.
void DirectionalPad::touchBegan(QPointF point) {
    tracking_ = true;
    toolkit::setAlpha(this, kAlwaysActiveAlpha);
    if (DirectionalPadDelegate* receiver = delegate()) receiver->directionalPadPressed();
    updateThumb(point);
}

void DirectionalPad::touchMoved(QPointF point) {
    // After a cancel or a hide, moves can still arrive with the button down; they are dropped
    // until a new press.
    if (!tracking_) return;
    // Sent on every move, zeros included, so sliding back to the middle reports (0, 0) without a
    // release.
    const double x = axisDirection(point.x() - width() / 2.0, width() / 2.0);
    const double y = axisDirection(-(point.y() - height() / 2.0), height() / 2.0);
    if (DirectionalPadDelegate* receiver = delegate()) receiver->directionalPadMovedToPoint(x, y);
    updateThumb(point);
}

void DirectionalPad::touchEnded(QPointF point) {
    if (!tracking_) return;
    // Cleared before the delegate is called, so that a hide or ungrab set off by the release
    // cannot send a second one.
    tracking_ = false;
    if (DirectionalPadDelegate* receiver = delegate()) receiver->directionalPadReleased();
    updateThumb(point);
    centreThumb();
    toolkit::setAlpha(this, kAlwaysActiveAlpha);
}

bool DirectionalPad::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // Accepting the begin is what makes Qt send this widget the updates and the end of the
        // touch.
        event->accept();
        if (touch->points().isEmpty()) return true;
        if (event->type() == QEvent::TouchBegin) {
            touchBegan(touch->points().first().position());
        } else if (event->type() == QEvent::TouchEnd) {
            touchEnded(touch->points().first().position());
        } else {
            // The first of the points that moved; stationary fingers tell nothing.
            for (const QEventPoint& point : touch->points()) {
                if (point.state() == QEventPoint::State::Updated) {
                    touchMoved(point.position());
                    break;
                }
            }
        }
        return true;
    }
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
        // The touch is lost: released where the thumb is, the thumb back in the middle.
        if (tracking_) touchEnded(QPointF(joystickThumb_->geometry().center()));
        break;
    default:
        break;
    }
    return toolkit::ImageView::event(event);
}

void DirectionalPad::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Mouse events synthesised from a touch are skipped, or one finger would count twice; a press
    // during a running touch is skipped too.
    if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized || tracking_)
        return;
    touchBegan(event->position());
}

void DirectionalPad::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (event->source() != Qt::MouseEventNotSynthesized || !(event->buttons() & Qt::LeftButton)) return;
    touchMoved(event->position());
}

void DirectionalPad::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized) return;
    touchEnded(event->position());
}

void DirectionalPad::resizeEvent(QResizeEvent* event) {
    toolkit::ImageView::resizeEvent(event);
    // The thumb goes back to the middle even during a touch, until the next move places it again.
    layoutThumbAndArrows();
}

void DirectionalPad::hideEvent(QHideEvent* event) {
    // The release is sent now, as a hidden pad may not receive the end of the touch.
    if (tracking_) touchEnded(QPointF(joystickThumb_->geometry().center()));
    toolkit::ImageView::hideEvent(event);
}

QSize DirectionalPad::sizeHint() const {
    return {100, 100};
}

} // namespace editorpanels
