#pragma once
// Receives what a gesture recognizer recognizes. Each operation gets the recognizer's own
// gesture event, valid for the call only. Every operation does nothing by default. The
// recognizer does not own its listeners and never deletes one through this interface.
// Main thread only.

namespace engine3D {

class GUIGestureEvent;

class GUIGestureRecognizerListener {
public:
    virtual void tapped(GUIGestureEvent* event) {}
    virtual void doubleTapped(GUIGestureEvent* event) {}
    virtual void panBegan(GUIGestureEvent* event) {}
    virtual void panUpdated(GUIGestureEvent* event) {}
    virtual void panEnded(GUIGestureEvent* event) {}
    virtual void pinchBegan(GUIGestureEvent* event) {}
    virtual void pinchUpdated(GUIGestureEvent* event) {}
    virtual void pinchEnded(GUIGestureEvent* event) {}

protected:
    ~GUIGestureRecognizerListener() = default;
};

} // namespace engine3D
