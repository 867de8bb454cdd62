/*
 * Counts taps across touch sequences. Each press records where its finger started, each move
 * checks the distance from there, and the release of the last finger either completes the gesture
 * or starts the timer for the next tap.
 */
#include "GUI/Toolkit/TapRecognizer.h"

#include <QLineF>
#include <algorithm>

namespace toolkit {

TapRecognizer::TapRecognizer(QWidget* view) : GestureRecognizer(view) {}

void TapRecognizer::touchesBegan(const QList<GestureTouch>& touches) {
    cancelTimer(intervalTimer_);
    for (const GestureTouch& touch : touches) starts_.insert(touch.id, touch.position);
    // Keeps the largest number of fingers down at once in this tap, so fingers may land one after
    // another.
    touchesInTap_ = std::max(touchesInTap_, numberOfTouches());
    if (touchesInTap_ > touchesRequired_) fail();
}

void TapRecognizer::touchesMoved(const QList<GestureTouch>& touches) {
    for (const GestureTouch& touch : touches)
        if (starts_.contains(touch.id) &&
            QLineF(starts_.value(touch.id), touch.position).length() > allowableMovement_)
            return fail();
}

void TapRecognizer::touchesEnded(const QList<GestureTouch>& touches) {
    // The release point counts as a last move and may fail the gesture, hence the state check that
    // follows.
    touchesMoved(touches);
    if (state() != State::Possible || numberOfTouches() > 0) return;
    if (touchesInTap_ != touchesRequired_) return fail();
    ++taps_;
    touchesInTap_ = 0;
    starts_.clear();
    if (taps_ >= tapsRequired_) return setState(State::Recognized);
    intervalTimer_ = after(kMaximumTapInterval, [this] {
        intervalTimer_ = 0;
        if (state() == State::Possible) fail();
    });
}

void TapRecognizer::touchesCancelled(const QList<GestureTouch>& touches) {
    cancelTimer(intervalTimer_);
    GestureRecognizer::touchesCancelled(touches);
}

void TapRecognizer::reset() {
    taps_ = 0;
    touchesInTap_ = 0;
    starts_.clear();
    cancelTimer(intervalTimer_);
    GestureRecognizer::reset();
}

void TapRecognizer::fail() {
    cancelTimer(intervalTimer_);
    setState(State::Failed);
}

} // namespace toolkit
