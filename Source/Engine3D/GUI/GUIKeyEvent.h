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

    // The toolkit's codes of the keys the editor's cameras answer.
    static constexpr std::int32_t kKeyA = 0x41;
    static constexpr std::int32_t kKeyC = 0x43;
    static constexpr std::int32_t kKeyD = 0x44;
    static constexpr std::int32_t kKeyQ = 0x51;
    static constexpr std::int32_t kKeyS = 0x53;
    static constexpr std::int32_t kKeyW = 0x57;
    static constexpr std::int32_t kKeyZ = 0x5A;
    static constexpr std::int32_t kKeyLeft = 0x01000012;
    static constexpr std::int32_t kKeyUp = 0x01000013;
    static constexpr std::int32_t kKeyRight = 0x01000014;
    static constexpr std::int32_t kKeyDown = 0x01000015;

    GUIEvent* clone() const override { return new GUIKeyEvent(*this); }
    GUIEvent* cloneAt(const math::Vector2<int>& /*position*/) const override { return clone(); }

    bool handled = false;
    std::int32_t keyCode = 0;
    std::int32_t nativeKeyCode = 0;

protected:
    GUIKeyEvent(const GUIKeyEvent&) = default;
};

} // namespace engine3D
