/*
 * Tells a swipe from other touches: the press stores a start point and time, and each move runs
 * measure(), which compares the current location and clock with them. The first allowed direction
 * that fits settles the state. A release while the state is still Possible fails it.
 */
#include "GUI/Toolkit/SwipeRecognizer.h"

#include <cmath>

namespace toolkit {

SwipeRecognizer::SwipeRecognizer(QWidget* view) : GestureRecognizer(view) {}

void SwipeRecognizer::touchesBegan(const QList<GestureTouch>&) {
    if (numberOfTouches() > touchesRequired_) return setState(State::Failed);
    start_ = location();
    startTime_ = now();
}

void SwipeRecognizer::touchesMoved(const QList<GestureTouch>&) {
    measure();
}

void SwipeRecognizer::touchesEnded(const QList<GestureTouch>&) {
    if (state() == State::Possible) setState(State::Failed);
}

void SwipeRecognizer::measure() {
    if (state() != State::Possible || numberOfTouches() != touchesRequired_) return;
    if (now() - startTime_ > maximumDuration_) return setState(State::Failed);
    const QPointF travel = location() - start_;
    struct Way {
        Direction direction;
        double along;
        double across;
    };
    // Each `along` is positive when the stroke goes that way, with y growing downwards. A travel
    // of (120, 50) is a Right swipe since 50 <= 60; (120, 70) matches nothing, and a later move
    // may still fit.
    const Way ways[] = {{Right, travel.x(), travel.y()},
                        {Left, -travel.x(), travel.y()},
                        {Up, -travel.y(), travel.x()},
                        {Down, travel.y(), travel.x()}};
    for (const Way& way : ways) {
        if (!(directions_ & way.direction)) continue;
        if (way.along >= minimumDistance_ && std::abs(way.across) <= way.along / 2) {
            recognized_ = way.direction;
            return setState(State::Recognized);
        }
    }
}

void SwipeRecognizer::reset() {
    recognized_ = 0;
    GestureRecognizer::reset();
}

} // namespace toolkit
