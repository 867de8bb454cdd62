#pragma once
// The base of the in-engine GUI's events. The GUI layer creates touch and drag-and-drop
// events, the gesture recognizer keeps one gesture event; components receive them through
// their event handler, which may clear `accepted` to decline. An event lives for one
// dispatch; handlers must not keep pointers to it. Main thread only.

#include <cstdint>

#include "Math/Vector2.h"

namespace engine3D {

class GUIGestureEvent;
class GUIPointerEvent;
class GUITouchEvent;

// What an event reports. Pointer, key and device gestures have handlers in the components
// but nothing in the engine produces them; 6 and 7 are not handled.
enum EGUIEventKind : std::uint32_t {
    eEventPointerPressed = 0,
    eEventPointerMoved = 1,
    eEventPointerReleased = 2,
    eEventTouchBegan = 3,
    eEventTouchMoved = 4,
    eEventTouchEnded = 5,
    eEventKeyPressed = 8,
    eEventKeyReleased = 9,
    eEventDeviceZoom = 10,
    eEventDeviceRotate = 11,
    eEventDeviceRotateEnded = 12,
    eEventDragEntered = 13,
    eEventDragExited = 14,
    eEventDragMoved = 15,
    eEventDrop = 16,
    eEventGesture = 17,
};

class GUIEvent {
public:
    GUIEvent(std::uint32_t modifiers_, std::uint32_t kind_) : modifiers(modifiers_), kind(kind_) {}
    virtual ~GUIEvent() = default;

    // A new heap copy, owned by the caller; null for events that are not copied.
    virtual GUIEvent* clone() const = 0;
    virtual GUIPointerEvent* asPointerEvent() { return nullptr; }
    virtual GUITouchEvent* asTouchEvent() { return nullptr; }
    virtual GUIGestureEvent* asGestureEvent() { return nullptr; }
    // A new heap copy carrying another position, owned by the caller; null for events that
    // are not copied.
    virtual GUIEvent* cloneAt(const math::Vector2<int>& position) const = 0;

    // Keyboard modifiers held (bit set); 0 on every event the engine creates.
    std::uint32_t modifiers = 0;
    // One of EGUIEventKind.
    std::uint32_t kind = 0;
    // A handler's answer: set by the layer on events it offers, cleared by a handler that
    // declines.
    bool accepted = false;

protected:
    GUIEvent(const GUIEvent&) = default;
    GUIEvent& operator=(const GUIEvent&) = default;
};

} // namespace engine3D
