/*
 * Adds up the movement of the fingers' centre in window coordinates and drives the gesture's state
 * from it. Each touch callback refreshes lastCentre_, so the next move is measured from there.
 */
#include "GUI/Toolkit/PanRecognizer.h"

#include <QLineF>

namespace toolkit {

PanRecognizer::PanRecognizer(QWidget* view) : GestureRecognizer(view) {}

void PanRecognizer::setTranslation(QPointF translation) {
    translation_ = translation;
    velocity_ = QPointF();
    unmeasured_ = QPointF();
}

void PanRecognizer::touchesBegan(const QList<GestureTouch>& touches) {
    if (numberOfTouches() == touches.size()) lastTime_ = now(); // the first fingers down
    // Taken again for each new finger, so the shift of the centre it causes is not counted as
    // travel.
    lastCentre_ = windowCentre();
    if (state() == State::Possible && numberOfTouches() > maximumTouches_) setState(State::Failed);
}

void PanRecognizer::touchesMoved(const QList<GestureTouch>&) {
    const QPointF centre = windowCentre();
    const QPointF travel = centre - lastCentre_;
    lastCentre_ = centre;
    translation_ += travel;
    unmeasured_ += travel;
    const double time = now();
    // Moves within one clock reading gather in unmeasured_, which avoids dividing by zero: 3 and 5
    // points, then 0.01 s, give 800 points per second.
    if (time > lastTime_) {
        velocity_ = unmeasured_ / (time - lastTime_);
        unmeasured_ = QPointF();
        lastTime_ = time;
    }
    if (isUnderWay()) return setState(State::Changed);
    const int touches = numberOfTouches();
    if (touches >= minimumTouches_ && touches <= maximumTouches_ &&
        QLineF(QPointF(), translation_).length() >= minimumDistance_)
        setState(State::Began);
}

void PanRecognizer::touchesEnded(const QList<GestureTouch>&) {
    lastCentre_ = windowCentre();
    const bool over = numberOfTouches() == 0 || (isUnderWay() && numberOfTouches() < minimumTouches_);
    if (!over) return;
    // Lifting before the pan began fails it.
    setState(isUnderWay() ? State::Ended : State::Failed);
}

QPointF PanRecognizer::windowCentre() const {
    QWidget* on = view();
    return on ? on->mapTo(on->window(), location()) : location();
}

void PanRecognizer::reset() {
    translation_ = QPointF();
    velocity_ = QPointF();
    unmeasured_ = QPointF();
    GestureRecognizer::reset();
}

} // namespace toolkit
