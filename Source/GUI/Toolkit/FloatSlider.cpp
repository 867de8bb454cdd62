/*
 * Turns mouse drags and arrow keys into a float between minimum_ and maximum_ and paints the
 * result. Both inputs take the same path: press() opens a gesture, userMove() changes the value
 * while tracking_ is set, and finish() closes it, be it by release, Esc, hiding, disabling or a
 * window that is no longer active. The signals come from these three, while setValue() and
 * setRange() only repaint. valueAt() and pointFor() are inverses along the track, so dragging and
 * painting agree.
 */
#include "GUI/Toolkit/FloatSlider.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

FloatSlider::FloatSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), minimumTrack_(NamedColors::named(NamedColors::kTint)),
      maximumTrack_(NamedColors::named(NamedColors::kProgressTrack)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

const char* FloatSlider::phaseName(Phase phase) {
    switch (phase) {
    case Phase::Press:
        return "press";
    case Phase::Move:
        return "move";
    case Phase::Release:
        return "release";
    case Phase::Cancel:
        return "cancel";
    }
    return "?";
}

void FloatSlider::setRange(float minimum, float maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

void FloatSlider::setValue(float value) {
    value_ = std::clamp(value, minimum_, maximum_);
    update();
}

void FloatSlider::setMinimumTrackColor(const QColor& color) {
    minimumTrack_ = color;
    update();
}

void FloatSlider::setMaximumTrackColor(const QColor& color) {
    maximumTrack_ = color;
    update();
}

// The travel of the thumb's centre, which stays half a thumb away from both ends: a slider 228
// wide has 200. Never negative, even for a widget smaller than the thumb.
double FloatSlider::length() const {
    const double along = orientation_ == Qt::Horizontal ? width() : height();
    return std::max(0.0, along - kThumbDiameter);
}

// At 228 wide with a range of 0 to 1, x = 114 is 100 along the travel of 200 and gives 0.5. Points
// beyond the ends give the end values, and a slider with no travel gives the minimum.
float FloatSlider::valueAt(QPointF at) const {
    const double radius = kThumbDiameter / 2;
    // Widget y grows downwards, so a standing slider measures from its bottom edge.
    const double along = orientation_ == Qt::Horizontal ? at.x() - radius : height() - radius - at.y();
    const double fraction = length() > 0 ? std::clamp(along / length(), 0.0, 1.0) : 0.0;
    return static_cast<float>(minimum_ + fraction * (double(maximum_) - minimum_));
}

QPointF FloatSlider::pointFor(float value) const {
    const double span = double(maximum_) - minimum_;
    // An empty range, with minimum equal to maximum, would divide by zero; the thumb stands at the
    // minimum end instead.
    const double fraction =
        span > 0 ? (std::clamp(value, minimum_, maximum_) - double(minimum_)) / span : 0.0;
    const double radius = kThumbDiameter / 2;
    if (orientation_ == Qt::Horizontal) return QPointF(radius + fraction * length(), height() / 2.0);
    return QPointF(width() / 2.0, height() - radius - fraction * length());
}

QSize FloatSlider::sizeHint() const {
    const int across = static_cast<int>(kThumbDiameter) + 4;
    return orientation_ == Qt::Horizontal ? QSize(200, across) : QSize(across, 200);
}

void FloatSlider::press() {
    tracking_ = true;
    // finish() compares against this to decide whether a slider that is not continuous has a new
    // value to announce.
    pressValue_ = value_;
    emit userChanged(Phase::Press, value_);
}

void FloatSlider::userMove(float value) {
    value = std::clamp(value, minimum_, maximum_);
    // A move that changes nothing stays silent, for instance when the pointer runs on past the end
    // of the track.
    if (!tracking_ || value == value_) return;
    value_ = value;
    update();
    emit userChanged(Phase::Move, value_);
    if (continuous_) emit valueChanged(value_);
}

void FloatSlider::finish(Phase phase) {
    if (!tracking_) return;
    // Cleared before anything is emitted: a handler that hides or disables the slider calls
    // finish() again, and that call must find nothing to end. A cancelled drag keeps the value it
    // had reached.
    tracking_ = false;
    // Only a mouse press grabs the keyboard; an arrow key gesture comes through here without the
    // grab.
    if (keyboardGrabber() == this) releaseKeyboard();
    emit userChanged(phase, value_);
    if (!continuous_ && value_ != pressValue_) emit valueChanged(value_);
}

void FloatSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracking_) return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    const QPointF thumb = pointFor(value_);
    const bool onThumb = QLineF(at, thumb).length() <= kThumbDiameter / 2;
    // Held by the thumb, the thumb keeps its place under the pointer; elsewhere it comes there.
    grabOffset_ = onThumb ? thumb - at : QPointF();
    // Esc breaks the drag off, wherever the focus is.
    grabKeyboard();
    // Has to come before userMove(), which ignores moves while not tracking; Press thus carries
    // the value from before the jump.
    press();
    if (!onThumb) userMove(valueAt(at));
}

void FloatSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return QWidget::mouseMoveEvent(event);
    userMove(valueAt(event->position() + grabOffset_));
}

void FloatSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tracking_) return QWidget::mouseReleaseEvent(event);
    // The pointer may have moved since the last move event, so the release position counts as one
    // more move.
    userMove(valueAt(event->position() + grabOffset_));
    finish(Phase::Release);
}

void FloatSlider::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && tracking_) {
        finish(Phase::Cancel);
        return;
    }
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        direction = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        direction = 1;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    // Arrow keys are swallowed during a drag, as a second Press inside the first would break the
    // pairing with Release.
    if (tracking_) return;
    // For a range of 0 to 1 a step is 0.01. At the end of the range the clamped value does not
    // change, so Press and Release come without a Move.
    const float step = (maximum_ - minimum_) / kStepsPerRange;
    press();
    userMove(value_ + direction * step);
    finish(Phase::Release);
}

void FloatSlider::hideEvent(QHideEvent* event) {
    finish(Phase::Cancel);
    QWidget::hideEvent(event);
}

bool FloatSlider::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // Another window took the input: no release will come.
        finish(Phase::Cancel);
        break;
    case QEvent::EnabledChange:
        if (!isEnabled()) finish(Phase::Cancel);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FloatSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QPointF low = pointFor(minimum_);
    const QPointF high = pointFor(maximum_);
    const QPointF thumb = pointFor(value_);
    QPen pen(maximumTrack_, kTrackThickness, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(thumb, high));
    pen.setColor(minimumTrack_);
    painter.setPen(pen);
    painter.drawLine(QLineF(low, thumb));

    // One less than half the thumb, 13 for a diameter of 28, which leaves room for the outline
    // when the thumb stands at an end of the track.
    const double radius = kThumbDiameter / 2 - 1;
    painter.setPen(QPen(NamedColors::named(NamedColors::kSeparator), 0.5));
    painter.setBrush(NamedColors::named(NamedColors::kBackgroundPrimary));
    painter.drawEllipse(thumb, radius, radius);
}

} // namespace toolkit
