#pragma once
// A continuous recognizer of a press held still: it begins once `numberOfTouchesRequired`
// fingers have stayed down for `minimumPressDuration` seconds (by the Scheduler's clock)
// without moving further than `allowableMovement` points; a move beyond that before it
// begins, or a release, fails it. Once begun, moves change it and the release ends it.
// On the desktop a right click begins one at once (and its release ends it). See
// GestureRecognizer.

#include <QMap>

#include "GUI/Toolkit/GestureRecognizer.h"

namespace toolkit {

class LongPressRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kDefaultMinimumPressDuration = 0.5; // seconds
    static constexpr double kDefaultAllowableMovement = 10;     // points

    explicit LongPressRecognizer(QWidget* view);

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    QPointF location() const override;

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void touchesCancelled(const QList<GestureTouch>& touches) override;
    void secondaryPressed(QPointF at) override;
    void secondaryReleased(QPointF at) override;
    void reset() override;

private:
    void fail();

    double minimumPressDuration_ = kDefaultMinimumPressDuration;
    double allowableMovement_ = kDefaultAllowableMovement;
    int touchesRequired_ = 1;
    QMap<int, QPointF> starts_;
    uint64_t timer_ = 0;
    bool secondary_ = false;
    QPointF secondaryAt_;
};

} // namespace toolkit
