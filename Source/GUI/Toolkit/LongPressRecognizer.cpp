/*
 * Drives a press-and-hold gesture from two sources that share one state: touches, which must
 * outlast a timer, and a secondary button press, which begins at once. touchesBegan() records
 * where each finger landed and starts the timer; movement or release before it fires leads to
 * fail(). reset() clears the timer, the start points and the secondary flag for the next gesture.
 */
#include "GUI/Toolkit/LongPressRecognizer.h"

#include <QLineF>

namespace toolkit {

LongPressRecognizer::LongPressRecognizer(QWidget* view) : GestureRecognizer(view) {}

QPointF LongPressRecognizer::location() const {
    return secondary_ ? secondaryAt_ : GestureRecognizer::location();
}

void LongPressRecognizer::touchesBegan(const QList<GestureTouch>& touches) {
    if (state() != State::Possible) return;
    for (const GestureTouch& touch : touches) starts_.insert(touch.id, touch.position);
    // One finger too many fails the press, while too few just wait for the others.
    if (numberOfTouches() > touchesRequired_) return fail();
    if (numberOfTouches() < touchesRequired_) return;
    cancelTimer(timer_);
    timer_ = after(minimumPressDuration_, [this] {
        // The timer has fired, so its id is forgotten before the state changes.
        timer_ = 0;
        if (state() == State::Possible && numberOfTouches() == touchesRequired_) setState(State::Began);
    });
}

void LongPressRecognizer::touchesMoved(const QList<GestureTouch>& touches) {
    if (state() == State::Began || state() == State::Changed) return setState(State::Changed);
    for (const GestureTouch& touch : touches)
        if (starts_.contains(touch.id) &&
            QLineF(starts_.value(touch.id), touch.position).length() > allowableMovement_)
            return fail();
}

void LongPressRecognizer::touchesEnded(const QList<GestureTouch>&) {
    if (state() == State::Began || state() == State::Changed) return setState(State::Ended);
    fail();
}

void LongPressRecognizer::touchesCancelled(const QList<GestureTouch>& touches) {
    cancelTimer(timer_);
    GestureRecognizer::touchesCancelled(touches);
}

void LongPressRecognizer::secondaryPressed(QPointF at) {
    if (state() != State::Possible || numberOfTouches() > 0) return;
    secondary_ = true;
    secondaryAt_ = at;
    setState(State::Began);
    // If the state did not stay at Began, the press is dropped and location() follows the touches
    // again.
    if (state() != State::Began) secondary_ = false;
}

void LongPressRecognizer::secondaryReleased(QPointF at) {
    if (!secondary_) return;
    secondaryAt_ = at;
    if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    // Cleared only after Ended is set, so that handlers reading location() still get the release
    // point.
    secondary_ = false;
}

void LongPressRecognizer::reset() {
    cancelTimer(timer_);
    starts_.clear();
    secondary_ = false;
    GestureRecognizer::reset();
}

void LongPressRecognizer::fail() {
    cancelTimer(timer_);
    if (state() == State::Possible) setState(State::Failed);
}

} // namespace toolkit
