#pragma once
// A continuous recognizer of a drag: it begins once the centre of the fingers has moved
// `minimumDistance` points with between `minimumNumberOfTouches` and
// `maximumNumberOfTouches` fingers down (more fingers before it begins fail it), changes
// with every move, and ends when the fingers lift (or fewer than the minimum remain).
// translation() is the centre's travel since the press (fingers coming and going do not
// make it jump), measured in the window, so that a view dragged along with the fingers
// still reports how far they went; setTranslation() moves its origin, so the next change
// reports the travel from there. velocity() is in points per second by the Scheduler's clock. See
// GestureRecognizer.

#include <climits>

#include "GUI/Toolkit/GestureRecognizer.h"

namespace toolkit {

class PanRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kDefaultMinimumDistance = 10; // points

    explicit PanRecognizer(QWidget* view);

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches) { minimumTouches_ = touches; }
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches) { maximumTouches_ = touches; }
    double minimumDistance() const { return minimumDistance_; }
    void setMinimumDistance(double points) { minimumDistance_ = points; }

    QPointF translation() const { return translation_; }
    void setTranslation(QPointF translation);
    QPointF velocity() const { return velocity_; }

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void reset() override;

private:
    // The centre of the fingers in the window's points.
    QPointF windowCentre() const;
    int minimumTouches_ = 1;
    int maximumTouches_ = INT_MAX;
    double minimumDistance_ = kDefaultMinimumDistance;
    QPointF translation_;
    QPointF velocity_;
    QPointF lastCentre_;
    QPointF unmeasured_; // travel since the clock last moved
    double lastTime_ = 0;
};

} // namespace toolkit
