#pragma once
// The event through which the gesture recognizer reports taps, pans and pinches (kind 17).
// The recognizer owns one and keeps it up to date; listeners read it during a notification.
// It is never copied: clone and cloneAt answer null. Int pairs not yet set hold
// kUnsetPosition. Main thread only.

#include <climits>
#include <cstdint>

#include "Engine3D/GUI/GUILocatedEvent.h"

namespace engine3D {

class GUIGestureEvent : public GUILocatedEvent {
public:
    static constexpr math::Vector2<int> kUnsetPosition{INT_MAX, INT_MAX};

    GUIGestureEvent() : GUILocatedEvent(0, eEventGesture, {0, 0}) {}
    GUIGestureEvent(const GUIGestureEvent&) = delete;
    GUIGestureEvent& operator=(const GUIGestureEvent&) = delete;

    GUIEvent* clone() const override { return nullptr; }
    GUIEvent* cloneAt(const math::Vector2<int>&) const override { return nullptr; }
    GUIGestureEvent* asGestureEvent() override { return this; }

    // `position` (inherited): the current centroid of the tracked touches.
    // Centroid when the last touch began; the pan direction is measured from it.
    math::Vector2<int> origin = kUnsetPosition;
    // Where the current pan or pinch began, or where the tap happened.
    math::Vector2<int> startPosition = kUnsetPosition;
    // The centroid at the previous recognizer update.
    math::Vector2<int> previousPosition = kUnsetPosition;
    bool tapping = false;
    bool panning = false;
    bool pinching = false;
    // Distance over reference distance; never 0 (0.001 instead).
    float scale = 1.0f;
    // The first and last touch (by id) when the pinch began, or, before any pinch, when the
    // last touch began.
    math::Vector2<int> pinchStartA = kUnsetPosition;
    math::Vector2<int> pinchStartB = kUnsetPosition;
    // Distance between those two touches at that moment.
    float referenceDistance = 0;
    // Current positions of the first and last touch (by id).
    math::Vector2<int> touchA = kUnsetPosition;
    math::Vector2<int> touchB = kUnsetPosition;
    float previousDistance = 0;
    // Current distance between touch A and touch B.
    float distance = 0;
    // Touches that began since the recognizer last forgot its touches.
    std::int32_t touchCount = 0;
    // Pointer buttons held.
    std::uint32_t buttons = 0;
};

} // namespace engine3D
