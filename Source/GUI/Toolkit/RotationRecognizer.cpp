/*
 * Sums the changes in the angle between two touches and drives the recognizer's states from that
 * sum. touchesBegan() takes the starting angle, touchesMoved() adds each step, and touchesEnded()
 * finishes or fails the gesture. A wheel turn runs through a whole gesture within one call and
 * leaves the touch sums alone.
 */
#include "GUI/Toolkit/RotationRecognizer.h"

#include <cmath>
#include <numbers>

namespace toolkit {

RotationRecognizer::RotationRecognizer(QWidget* view) : GestureRecognizer(view) {}

QPointF RotationRecognizer::location() const {
    return wheel_ ? wheelAt_ : GestureRecognizer::location();
}

double RotationRecognizer::angle() const {
    // Reads two touches without checking, so callers must first make sure that two are down.
    const QList<GestureTouch> down = touches();
    const QPointF d = down[1].position - down[0].position;
    return std::atan2(d.y(), d.x());
}

void RotationRecognizer::touchesBegan(const QList<GestureTouch>&) {
    if (numberOfTouches() != 2 || isUnderWay()) return;
    lastAngle_ = angle();
    turned_ = unmeasured_ = 0;
    lastTime_ = now();
    tracking_ = true;
}

void RotationRecognizer::touchesMoved(const QList<GestureTouch>&) {
    if (!tracking_ || numberOfTouches() < 2) return;
    const double a = angle();
    // The turn since the last move, within half a turn, so crossing ±π does not jump.
    const double step = std::remainder(a - lastAngle_, 2 * std::numbers::pi);
    lastAngle_ = a;
    turned_ += step;
    unmeasured_ += step;
    const double time = now();
    if (time > lastTime_) {
        velocity_ = unmeasured_ / (time - lastTime_);
        // Steps that arrive at one clock time stay in this sum until the clock moves on, so
        // velocity_ counts them and never divides by zero.
        unmeasured_ = 0;
        lastTime_ = time;
    }
    if (isUnderWay()) {
        rotation_ += step;
        return setState(State::Changed);
    }
    // Turns in opposite directions cancel: 2 degrees one way and 2 back leave 0, so nothing
    // begins.
    if (state() == State::Possible && std::abs(turned_) >= kBeginAngle) {
        rotation_ = turned_;
        setState(State::Began);
    }
}

void RotationRecognizer::touchesEnded(const QList<GestureTouch>&) {
    if (numberOfTouches() < 2) tracking_ = false;
    if (isUnderWay()) {
        if (numberOfTouches() < 2) setState(State::Ended);
    } else if (numberOfTouches() == 0 && state() == State::Possible) {
        setState(State::Failed);
    }
}

void RotationRecognizer::wheelTurned(double notches, QPointF at, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ShiftModifier) || state() != State::Possible || numberOfTouches() > 0) return;
    wheel_ = true;
    wheelAt_ = at;
    rotation_ = 0;
    velocity_ = 0;
    setState(State::Began);
    if (isUnderWay()) {
        rotation_ = notches * kRotationPerNotch;
        setState(State::Changed);
        setState(State::Ended);
    }
    wheel_ = false;
}

void RotationRecognizer::reset() {
    rotation_ = velocity_ = turned_ = unmeasured_ = 0;
    tracking_ = false;
    GestureRecognizer::reset();
}

} // namespace toolkit
