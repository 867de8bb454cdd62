#pragma once
// A discrete recognizer of taps: `numberOfTapsRequired` taps, each made with
// `numberOfTouchesRequired` fingers that go down and up without moving further than
// `allowableMovement` points; the next tap of a multiple tap must come down within
// kMaximumTapInterval of the last one's release, else the recognizer fails. Recognized at
// the release of the last tap; location() is where it was. See GestureRecognizer.

#include <QMap>

#include "GUI/Toolkit/GestureRecognizer.h"

namespace toolkit {

class TapRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kDefaultAllowableMovement = 10; // points
    static constexpr double kMaximumTapInterval = 0.35;     // seconds

    explicit TapRecognizer(QWidget* view);

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void touchesBegan(const QList<GestureTouch>& touches) override;
    void touchesMoved(const QList<GestureTouch>& touches) override;
    void touchesEnded(const QList<GestureTouch>& touches) override;
    void touchesCancelled(const QList<GestureTouch>& touches) override;
    void reset() override;

private:
    void fail();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    double allowableMovement_ = kDefaultAllowableMovement;
    int taps_ = 0;
    int touchesInTap_ = 0;
    QMap<int, QPointF> starts_;
    uint64_t intervalTimer_ = 0;
};

} // namespace toolkit
