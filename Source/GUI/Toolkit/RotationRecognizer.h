#pragma once
// A continuous recognizer of two fingers turning about each other: it begins once the
// line between them has turned by kBeginAngle, changes with every move and ends when one
// lifts. rotation() is the turn since the second finger came down, in radians, positive
// clockwise on the screen (y grows downward); setRotation() sets it, so the next change
// adds the turn from there. velocity() is in radians per second by the Scheduler's clock.
// On the desktop Shift + wheel turns about the cursor: began at 0, changed to
// kRotationPerNotch radians per notch (up is positive), ended. See GestureRecognizer.

#include "GUI/Toolkit/GestureRecognizer.h"
#include "Math/Units.h"

namespace toolkit {

class RotationRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kBeginAngle = math::degreesToRadians(3.0);
    static constexpr double kRotationPerNotch = math::degreesToRadians(15.0);

    explicit RotationRecognizer(QWidget* view);

    double rotation() const { return rotation_; }
    void setRotation(double radians) { rotation_ = radians; }
    double velocity() const { return velocity_; }
    QPointF location() const override;

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void wheelTurned(double notches, QPointF at, Qt::KeyboardModifiers modifiers) override;
    void reset() override;

private:
    double angle() const;

    double rotation_ = 0;
    double velocity_ = 0;
    double lastAngle_ = 0;
    double turned_ = 0; // since the second finger came down
    double unmeasured_ = 0;
    double lastTime_ = 0;
    bool tracking_ = false;
    bool wheel_ = false;
    QPointF wheelAt_;
};

} // namespace toolkit
