#pragma once
// A discrete recognizer of a quick stroke: recognized once the fingers (all
// `numberOfTouchesRequired` of them down) have travelled `minimumDistance` points in one of
// the allowed directions, within `maximumDuration` seconds of the press (by the
// Scheduler's clock) and mostly straight (sideways travel at most half the travel along
// it). A release before that, or time running out, fails it. recognizedDirection() tells
// which direction it was. See GestureRecognizer.

#include "GUI/Toolkit/GestureRecognizer.h"

namespace toolkit {

class SwipeRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    static constexpr double kDefaultMinimumDistance = 100; // points
    static constexpr double kDefaultMaximumDuration = 0.5; // seconds

    explicit SwipeRecognizer(QWidget* view);

    // An OR of Direction; Right by default.
    int direction() const { return directions_; }
    void setDirection(int directions) { directions_ = directions; }
    double minimumDistance() const { return minimumDistance_; }
    void setMinimumDistance(double points) { minimumDistance_ = points; }
    double maximumDuration() const { return maximumDuration_; }
    void setMaximumDuration(double seconds) { maximumDuration_ = seconds; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    // The direction of the recognized swipe; 0 before.
    int recognizedDirection() const { return recognized_; }

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void reset() override;

private:
    void measure();

    int directions_ = Right;
    double minimumDistance_ = kDefaultMinimumDistance;
    double maximumDuration_ = kDefaultMaximumDuration;
    int touchesRequired_ = 1;
    QPointF start_;
    double startTime_ = 0;
    int recognized_ = 0;
};

} // namespace toolkit
