#pragma once
// Turns the input of a view into the touches the engine takes: an event filter on the
// view that feeds a TouchSink in batches (began, moved, ended, cancelled), each touch in
// window pixels with the device profile's scale (see TouchSink.h).
//
// - Touch points keep their platform identifier masked to 28 bits, the same from their
//   press to their release; a batch holds the points that changed in the event (held
//   points are not repeated). A cancelled sequence cancels every touch still down.
// - The left mouse button is finger 1 (kMouseFinger).
// - Desktop stand-ins for the two-finger gestures, with fingers 1 and 2 (kSecondFinger):
//   a middle-button drag moves two fingers together, kStandInSpread points either side
//   of the cursor; Ctrl + wheel pinches two fingers about the cursor (their distance
//   grows by kPinchPerNotch for each notch up and shrinks by it for each notch down);
//   Shift + wheel turns them about the cursor by kRotationPerNotch radians per notch.
//   Each wheel stand-in is a whole sequence: began, moved, ended.
// - A plain wheel goes to wheel(), keys to key() (the view must have the focus).
//
// Touch sequences reach the view only when it accepts them (RenderView does); elsewhere
// Qt turns the first finger into the mouse. The translator never consumes an event, so
// the view and the gesture recognizers on it see everything too.
//
// Owned by the view it is made on (a child QObject); the sink must outlive it. Main
// thread.

#include <QMap>
#include <QObject>
#include <QPointF>
#include <vector>

#include "GUI/Toolkit/TouchSink.h"
#include "Math/Units.h"

class QMouseEvent;
class QTouchEvent;
class QWheelEvent;
class QWidget;

namespace toolkit {

class TouchTranslator : public QObject {
    Q_OBJECT
public:
    static constexpr int kMouseFinger = 1;
    static constexpr int kSecondFinger = 2;
    static constexpr int kIdMask = 0x0FFFFFFF;
    static constexpr double kStandInSpread = 40;   // points
    static constexpr double kPinchPerNotch = 1.25; // distance factor
    static constexpr double kRotationPerNotch = math::degreesToRadians(15.0);

    TouchTranslator(QWidget* view, TouchSink& sink);
    ~TouchTranslator() override;

    // `points` of the view's window in window pixels, with the profile's scale.
    static Touch toPixels(int id, QPointF points);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Events carry positions in the view; a window position is made from it, which holds
    // for the events Qt makes and for those tests send.
    QPointF inWindow(QPointF inView) const;
    void mouse(QMouseEvent* event);
    void touch(QTouchEvent* event);
    void wheelTurned(QWheelEvent* event);
    void standInSequence(QPointF centre, QPointF firstOffset, QPointF lastOffset);
    void cancelAll();

    QWidget* view_;
    TouchSink& sink_;
    // Fingers down, by identifier, with their last position (pixels).
    QMap<int, Touch> down_;
    Qt::MouseButton mouseButton_ = Qt::NoButton;
};

} // namespace toolkit
