/*
 * Watches a view's events and turns them into touches, wheel turns and keys for a sink. Mouse and
 * touch input share down_, the fingers now down with their last pixel positions, which decides
 * whether a later move, release or cancel still counts. Ctrl or Shift with the wheel plays a whole
 * two-finger gesture in one go. Positions pass through inWindow() and then toPixels(). The filter
 * consumes nothing, so the view still handles its own events.
 */
#include "GUI/Toolkit/TouchTranslator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "GUI/Toolkit/DeviceProfile.h"

namespace toolkit {

namespace {

// The result may be a fraction: an angle of 60 gives 0.5.
double notchesOf(const QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // Some systems turn a Shift + wheel into a horizontal turn.
    return (angle.y() != 0 ? angle.y() : angle.x()) / 120.0;
}

// With y running downward, a positive angle turns clockwise on screen: (1, 0) turned by a quarter
// becomes (0, 1), which points down.
QPointF rotated(QPointF offset, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return QPointF(offset.x() * c - offset.y() * s, offset.x() * s + offset.y() * c);
}

} // namespace

// The view is the parent, so the translator goes with it at the latest. The sink is not owned and
// must stay alive as long as events can arrive.
TouchTranslator::TouchTranslator(QWidget* view, TouchSink& sink) : QObject(view), view_(view), sink_(sink) {
    view->installEventFilter(this);
}

TouchTranslator::~TouchTranslator() {
    if (view_) view_->removeEventFilter(this);
}

QPointF TouchTranslator::inWindow(QPointF inView) const {
    return view_->mapTo(view_->window(), inView);
}

// Takes window points, not view points. At scale 2, x = 10.7 becomes 21.
Touch TouchTranslator::toPixels(int id, QPointF points) {
    const double scale = DeviceProfile::current().scale();
    return Touch{id, static_cast<int>(std::trunc(points.x() * scale)),
                 static_cast<int>(std::trunc(points.y() * scale))};
}

bool TouchTranslator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click comes as this alone
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        mouse(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touch(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::TouchCancel:
        cancelAll();
        break;
    case QEvent::Wheel:
        wheelTurned(static_cast<QWheelEvent*>(event));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        sink_.key(event->type() == QEvent::KeyPress, key->key(), key->text(), key->modifiers());
        break;
    }
    default:
        break;
    }
    return false;
}

void TouchTranslator::mouse(QMouseEvent* event) {
    const QPointF at = inWindow(event->position());
    // The middle button stands for two fingers, one on either side of the pointer. The result
    // depends on mouseButton_, so that must be set before a press calls this and still be set when
    // a release does.
    const auto fingers = [&] {
        if (mouseButton_ == Qt::MiddleButton)
            return std::vector<Touch>{toPixels(kMouseFinger, at - QPointF(kStandInSpread, 0)),
                                      toPixels(kSecondFinger, at + QPointF(kStandInSpread, 0))};
        return std::vector<Touch>{toPixels(kMouseFinger, at)};
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // One button at a time: a second press during a drag is ignored, as is a press while a
        // touch holds the same finger id.
        if (mouseButton_ != Qt::NoButton || down_.contains(kMouseFinger)) return;
        if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
        mouseButton_ = event->button();
        for (const Touch& finger : fingers()) down_.insert(finger.id, finger);
        sink_.touchesBegan(fingers());
        return;
    case QEvent::MouseMove: {
        if (mouseButton_ == Qt::NoButton || !down_.contains(kMouseFinger)) return;
        const std::vector<Touch> moved = fingers();
        // Moves that leave the first finger on the same pixel are not passed on.
        if (moved.front() == down_.value(kMouseFinger)) return;
        for (const Touch& finger : moved) down_.insert(finger.id, finger);
        sink_.touchesMoved(moved);
        return;
    }
    case QEvent::MouseButtonRelease: {
        // The release of a button that did not start the sequence leaves it running.
        if (event->button() != mouseButton_) return;
        const bool wasDown = down_.contains(kMouseFinger);
        // Built before mouseButton_ is reset; afterwards a middle-button release would give one
        // finger and leave the second in down_.
        const std::vector<Touch> ended = fingers();
        mouseButton_ = Qt::NoButton;
        if (!wasDown) return; // cancelled meanwhile
        for (const Touch& finger : ended) down_.remove(finger.id);
        sink_.touchesEnded(ended);
        return;
    }
    default:
        return;
    }
}

// Sorts the points of one event by state into up to three batches, sent in the order began, moved,
// ended. If one finger lands while another moves, the sink gets a batch of one for each.
void TouchTranslator::touch(QTouchEvent* event) {
    std::vector<Touch> began;
    std::vector<Touch> moved;
    std::vector<Touch> ended;
    for (const QEventPoint& point : event->points()) {
        const Touch finger = toPixels(static_cast<int>(point.id() & kIdMask), inWindow(point.position()));
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            down_.insert(finger.id, finger);
            began.push_back(finger);
            break;
        case QEventPoint::State::Updated:
            if (!down_.contains(finger.id)) break; // cancelled meanwhile
            down_.insert(finger.id, finger);
            moved.push_back(finger);
            break;
        case QEventPoint::State::Released:
            // An id no longer in down_ was cancelled, and its end is not reported a second time.
            if (!down_.remove(finger.id)) break;
            ended.push_back(finger);
            break;
        default: // held still
            break;
        }
    }
    if (!began.empty()) sink_.touchesBegan(began);
    if (!moved.empty()) sink_.touchesMoved(moved);
    if (!ended.empty()) sink_.touchesEnded(ended);
}

void TouchTranslator::wheelTurned(QWheelEvent* event) {
    const double notches = notchesOf(event);
    const QPointF at = inWindow(event->position());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QPointF spread(kStandInSpread, 0);
    if (modifiers & Qt::ControlModifier) {
        // The factor is a power of the notches, so a turn up and the same turn down undo each
        // other, and two notches multiply the spread twice. Ctrl is tested first, so Ctrl with
        // Shift pinches.
        standInSequence(at, spread, spread * std::pow(kPinchPerNotch, notches));
    } else if (modifiers & Qt::ShiftModifier) {
        standInSequence(at, spread, rotated(spread, notches * kRotationPerNotch));
    } else {
        const Touch pixels = toPixels(0, at);
        sink_.wheel(notches, pixels.x, pixels.y, modifiers);
    }
}

// Fingers 1 and 2 down at centre ∓ firstOffset, moved to centre ∓ lastOffset, lifted.
void TouchTranslator::standInSequence(QPointF centre, QPointF firstOffset, QPointF lastOffset) {
    if (!down_.isEmpty()) return; // fingers are down already: no second sequence over them
    auto pair = [&](QPointF offset) {
        return std::vector<Touch>{toPixels(kMouseFinger, centre - offset),
                                  toPixels(kSecondFinger, centre + offset)};
    };
    // The sequence ends before this method returns, so its fingers are not entered in down_.
    sink_.touchesBegan(pair(firstOffset));
    sink_.touchesMoved(pair(lastOffset));
    sink_.touchesEnded(pair(lastOffset));
}

void TouchTranslator::cancelAll() {
    if (down_.isEmpty()) return;
    std::vector<Touch> cancelled(down_.begin(), down_.end());
    // Cleared after the copy and before the call, so a sink that leads back here finds no fingers
    // to cancel again. mouseButton_ stays set until its release, and mouse() drops the moves in
    // between.
    down_.clear();
    sink_.touchesCancelled(cancelled);
}

} // namespace toolkit
