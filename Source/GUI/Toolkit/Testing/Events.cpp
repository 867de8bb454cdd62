/*
 * Sends synthetic input to widgets through QTest. Mouse helpers map the widget's point into its
 * top-level window and deliver there, so Qt's own hit testing picks the receiver and a widget
 * lying on top gets the click. Wheel and key events go straight to a chosen widget, and touches
 * are built as sequences on one shared device.
 */
#include "GUI/Toolkit/Testing/Events.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace toolkit::testing {

namespace {

// A null QPoint is (0, 0), so leaving the position out and passing (0, 0) both mean the centre.
QPoint centreOr(QWidget* widget, QPoint at) {
    return at.isNull() ? widget->rect().center() : at;
}

// The window the widget is in, with a native window to deliver to, and the point in it.
QWindow* windowFor(QWidget* widget, QPoint at, QPoint* inWindow) {
    QWidget* top = widget->window();
    *inWindow = widget->mapTo(top, at);
    // A widget not shown yet may have no window handle; asking for winId() makes Qt create the
    // native window.
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

} // namespace

void tap(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
    QPoint point;
    QWindow* window = windowFor(widget, centreOr(widget, at), &point);
    QTest::mouseClick(window, Qt::LeftButton, modifiers, point);
}

void doubleTap(QWidget* widget, QPoint at) {
    QPoint point;
    QWindow* window = windowFor(widget, centreOr(widget, at), &point);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, point);
}

// Sent as a click of the right button, not as a left button held down.
void longPress(QWidget* widget, QPoint at) {
    QPoint point;
    QWindow* window = windowFor(widget, centreOr(widget, at), &point);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, point);
}

void drag(QWidget* widget, QPoint from, QPoint to, int steps, Qt::MouseButton button) {
    QPoint start;
    QWindow* window = windowFor(widget, from, &start);
    const QPoint end = widget->mapTo(widget->window(), to);
    QTest::mousePress(window, button, Qt::NoModifier, start);
    // At least one move happens between press and release, and the division below never meets 0.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; the last one is exactly
        // the end point.
        const QPoint p = start + (end - start) * i / steps;
        QTest::mouseMove(window, p);
    }
    QTest::mouseRelease(window, button, Qt::NoModifier, end);
}

// The edge gives the direction of travel; the drag starts at the centre, not at that edge.
void swipe(QWidget* widget, Qt::Edge edge, int distance) {
    const QPoint centre = widget->rect().center();
    QPoint delta;
    switch (edge) {
    case Qt::TopEdge:
        delta = QPoint(0, -distance);
        break;
    case Qt::BottomEdge:
        delta = QPoint(0, distance);
        break;
    case Qt::LeftEdge:
        delta = QPoint(-distance, 0);
        break;
    case Qt::RightEdge:
        delta = QPoint(distance, 0);
        break;
    }
    drag(widget, centre, centre + delta, 4);
}

void wheel(QWidget* widget, int notches, QPoint at, Qt::KeyboardModifiers modifiers) {
    const QPoint local = centreOr(widget, at);
    // sendEvent() does no hit testing, so the deepest child under the point is looked up here, and
    // the position is mapped into it.
    QWidget* target = widget->childAt(local) ? widget->childAt(local) : widget;
    const QPoint inTarget = target->mapFrom(widget, local);
    // Qt counts wheel angles in eighths of a degree, 120 for a usual notch: 3 notches send 360,
    // and negative ones turn the other way.
    QWheelEvent event(QPointF(inTarget), QPointF(widget->mapToGlobal(local)), QPoint(),
                      QPoint(0, notches * 120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* top = widget->window();
    // Keys go to the window's focus widget, which may not be the widget passed in.
    QWidget* target = top->focusWidget() ? top->focusWidget() : widget;
    QTest::keyClick(target, key, modifiers);
}

void keyClicks(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
}

QPointingDevice* touchDevice() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

void touchDrag(QWidget* widget, const QList<QPoint>& points, QPoint delta, int steps) {
    QWidget* top = widget->window();
    QList<QPoint> at;
    for (const QPoint& p : points) at.append(widget->mapTo(top, p));
    {
        // QTest sends a touch sequence when its object is destroyed, so the braces deliver all
        // presses as one event before the first move. Each pass of the loop below does the same
        // for its moves, and the releases go out when the function returns.
        auto sequence = QTest::touchEvent(top, touchDevice());
        for (int i = 0; i < at.size(); ++i) sequence.press(i, at[i], top);
    }
    steps = std::max(1, steps);
    for (int s = 1; s <= steps; ++s) {
        auto sequence = QTest::touchEvent(top, touchDevice());
        // A point's index is its touch id, which ties a finger's press, moves and release
        // together.
        for (int i = 0; i < at.size(); ++i) sequence.move(i, at[i] + delta * s / steps, top);
    }
    auto sequence = QTest::touchEvent(top, touchDevice());
    for (int i = 0; i < at.size(); ++i) sequence.release(i, at[i] + delta, top);
}

} // namespace toolkit::testing
