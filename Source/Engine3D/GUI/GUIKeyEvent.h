#pragma once
// A key pressed or released (kinds 8 and 9), delivered to the component holding the key
// focus. Modifier bits are the platform's (bit 0 the command or control key, bit 1 the
// alternate key, bit 2 shift); key codes are the toolkit's (letters by their capital,
// special keys from 0x01000000), the native code the platform's own key number. A handler
// that uses the key sets `handled`, which stops the layer's further processing of it.
// Main thread only.

#include <cstdint>

#include "Engine3D/GUI/GUIEvent.h"

namespace engine3D {

class GUIKeyEvent : public GUIEvent {
public:
    GUIKeyEvent(std::uint32_t modifiers_, std::uint32_t kind_, std::int32_t keyCode_,
                std::int32_t nativeKeyCode_)
        : GUIEvent(modifiers_, kind_), keyCode(keyCode_), nativeKeyCode(nativeKeyCode_) {}

    GUIEvent* clone() const override { return new GUIKeyEvent(*this); }
    GUIEvent* cloneAt(const math::Vector2<int>& /*position*/) const override { return clone(); }

    bool handled = false;
    std::int32_t keyCode = 0;
    std::int32_t nativeKeyCode = 0;

protected:
    GUIKeyEvent(const GUIKeyEvent&) = default;
};

} // namespace engine3D
