#pragma once
// Input for user-interface tests, as the user gives it: through the window system, so
// the widget under the point (after stacking, masks and overlays) gets it, and keys go
// to the window's focus widget. Points are in the coordinates of the widget named.
// The mouse is finger 1; a right click is a long press; Ctrl + wheel is a pinch; Esc is
// a swipe down. Main thread.

#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>

class QPointingDevice;
class QWidget;

namespace toolkit::testing {

// A click at `at` (the widget's centre when null) of `widget`, delivered to its window.
void tap(QWidget* widget, QPoint at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleTap(QWidget* widget, QPoint at = {});
// The platform's long press: a right click.
void longPress(QWidget* widget, QPoint at = {});
// Press at `from`, `steps` moves to `to`, release (a pan, or a drag of what is at `from`).
void drag(QWidget* widget, QPoint from, QPoint to, int steps = 8, Qt::MouseButton button = Qt::LeftButton);
inline void pan(QWidget* widget, QPoint from, QPoint to, int steps = 8) {
    drag(widget, from, to, steps);
}
// A quick drag of `distance` points from the centre towards `edge`.
void swipe(QWidget* widget, Qt::Edge edge, int distance = 120);
// A wheel turn of `notches` (120 eighths of a degree each; up is positive).
void wheel(QWidget* widget, int notches, QPoint at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Ctrl + wheel: a pinch that zooms in for positive notches.
inline void pinch(QWidget* widget, int notches, QPoint at = {}) {
    wheel(widget, notches, at, Qt::ControlModifier);
}
// A key to the focus widget of `widget`'s window.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of `text` as a key, to `widget` (which should have the focus).
void keyClicks(QWidget* widget, const QString& text);

// Touches: fingers down at `points`, moved by `delta` in `steps`, lifted.
QPointingDevice* touchDevice();
void touchDrag(QWidget* widget, const QList<QPoint>& points, QPoint delta, int steps = 5);

} // namespace toolkit::testing
