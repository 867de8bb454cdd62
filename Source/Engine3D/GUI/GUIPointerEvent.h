#pragma once
// A press, move or release of a pointing device (kinds 0 to 2) with the buttons held. The
// gesture recognizer accepts them beside touches; the engine itself creates none. Main
// thread only.

#include <cstdint>

#include "Engine3D/GUI/GUILocatedEvent.h"

namespace engine3D {

class GUIPointerEvent : public GUILocatedEvent {
public:
    GUIPointerEvent(std::uint32_t modifiers_, std::uint32_t kind_, const math::Vector2<int>& position_,
                    std::uint32_t buttons_)
        : GUILocatedEvent(modifiers_, kind_, position_), buttons(buttons_) {}

    GUIEvent* clone() const override { return new GUIPointerEvent(*this); }
    GUIEvent* cloneAt(const math::Vector2<int>& at) const override {
        auto* copy = new GUIPointerEvent(*this);
        copy->position = at;
        return copy;
    }
    GUIPointerEvent* asPointerEvent() override { return this; }

    // Bit set of the buttons held.
    std::uint32_t buttons = 0;
    // The button pressed or released (its bit); 0 for a move.
    std::uint32_t button = 0;

protected:
    GUIPointerEvent(const GUIPointerEvent&) = default;
};

} // namespace engine3D
