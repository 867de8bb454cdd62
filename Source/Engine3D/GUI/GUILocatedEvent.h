#pragma once
// A GUI event at a position in pixels: the base of pointer, touch, drag-and-drop and
// gesture events. Main thread only.

#include <cstdint>

#include "Engine3D/GUI/GUIEvent.h"
#include "Math/Vector2.h"

namespace engine3D {

class GUILocatedEvent : public GUIEvent {
public:
    GUILocatedEvent(std::uint32_t modifiers_, std::uint32_t kind_, const math::Vector2<int>& position_)
        : GUIEvent(modifiers_, kind_), position(position_) {}

    // The pointer buttons held: a gesture event's or a pointer event's buttons; 0 for any
    // other event and for null.
    static std::uint32_t getButtons(GUIEvent* event);

    math::Vector2<int> position;

protected:
    GUILocatedEvent(const GUILocatedEvent&) = default;
    GUILocatedEvent& operator=(const GUILocatedEvent&) = default;
};

} // namespace engine3D
