/*
 * Turns the distance between the first two touches into a scale and a velocity, and drives the
 * recognizer's state from it. touchesBegan() sets the base distance and the base scale,
 * touchesMoved() measures against them, and setScale() replaces both in the middle of a pinch. A
 * wheel turn runs through its states within one call, without using the distances.
 */
#include "GUI/Toolkit/PinchRecognizer.h"

#include <QLineF>
#include <cmath>

namespace toolkit {

PinchRecognizer::PinchRecognizer(QWidget* view) : GestureRecognizer(view) {}

// After setScale(1) with the fingers 200 apart, moving them to 300 gives a scale of 1.5, whatever
// the scale was before.
void PinchRecognizer::setScale(double scale) {
    scale_ = scale;
    baseScale_ = scale;
    baseDistance_ = distance();
    velocity_ = 0;
}

QPointF PinchRecognizer::location() const {
    return wheel_ ? wheelAt_ : GestureRecognizer::location();
}

double PinchRecognizer::distance() const {
    const QList<GestureTouch> down = touches();
    return down.size() < 2 ? 0 : QLineF(down[0].position, down[1].position).length();
}

void PinchRecognizer::touchesBegan(const QList<GestureTouch>&) {
    // A third finger, or a second one coming down during a pinch, must not move the base, or the
    // scale would jump.
    if (numberOfTouches() != 2 || isUnderWay()) return;
    startDistance_ = baseDistance_ = distance();
    baseScale_ = lastScale_ = 1;
    lastTime_ = now();
}

void PinchRecognizer::touchesMoved(const QList<GestureTouch>&) {
    if (numberOfTouches() < 2 || baseDistance_ <= 0) return;
    const double d = distance();
    // From 100 points, 107 is still ignored; 108 begins the pinch with a scale of 1.08, since the
    // base stays at 100.
    if (state() == State::Possible && std::abs(d - startDistance_) < kBeginDistance) return;
    scale_ = baseScale_ * d / baseDistance_;
    const double time = now();
    // Two moves at the same clock time would divide by zero; the velocity then stays, and the next
    // later move covers the whole change.
    if (time > lastTime_) {
        velocity_ = (scale_ - lastScale_) / (time - lastTime_);
        lastScale_ = scale_;
        lastTime_ = time;
    }
    setState(isUnderWay() ? State::Changed : State::Began);
}

void PinchRecognizer::touchesEnded(const QList<GestureTouch>&) {
    if (isUnderWay()) {
        // One finger lifted ends a pinch under way; before it has begun, failure waits until no
        // finger is left.
        if (numberOfTouches() < 2) setState(State::Ended);
    } else if (numberOfTouches() == 0 && state() == State::Possible) {
        setState(State::Failed);
    }
}

void PinchRecognizer::wheelTurned(double notches, QPointF at, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || state() != State::Possible || numberOfTouches() > 0) return;
    // Makes location() answer the cursor's position while the states below are announced.
    wheel_ = true;
    wheelAt_ = at;
    scale_ = 1;
    velocity_ = 0;
    setState(State::Began);
    // The recognizer may not be under way after Began, in which case nothing more is announced.
    // Two notches give 1.5625, one notch back 0.8.
    if (isUnderWay()) {
        scale_ = std::pow(kScalePerNotch, notches);
        setState(State::Changed);
        setState(State::Ended);
    }
    wheel_ = false;
}

void PinchRecognizer::reset() {
    scale_ = baseScale_ = lastScale_ = 1;
    velocity_ = 0;
    baseDistance_ = startDistance_ = 0;
    GestureRecognizer::reset();
}

} // namespace toolkit
