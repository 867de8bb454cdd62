#pragma once
// A continuous recognizer of two fingers moving apart or together: it begins once their
// distance has changed by kBeginDistance points, changes with every move and ends when
// one lifts. scale() is their distance over the distance when the second came down
// (setScale() rebases it on the distance now); velocity() is in scale per second by the
// Scheduler's clock. On the desktop Ctrl + wheel is a pinch about the cursor: began at
// scale 1, changed to kScalePerNotch to the power of the notches, ended. See
// GestureRecognizer.

#include "GUI/Toolkit/GestureRecognizer.h"

namespace toolkit {

class PinchRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kBeginDistance = 8;    // points
    static constexpr double kScalePerNotch = 1.25; // of the wheel stand-in

    explicit PinchRecognizer(QWidget* view);

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }
    QPointF location() const override;

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void wheelTurned(double notches, QPointF at, Qt::KeyboardModifiers modifiers) override;
    void reset() override;

private:
    double distance() const;

    double scale_ = 1;
    double velocity_ = 0;
    double baseScale_ = 1;
    double baseDistance_ = 0;
    double startDistance_ = 0;
    double lastTime_ = 0;
    double lastScale_ = 1;
    bool wheel_ = false;
    QPointF wheelAt_;
};

} // namespace toolkit
