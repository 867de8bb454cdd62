#pragma once
// A gesture the input device recognizes by itself (kinds 10 to 12: a wheel turn, a
// rotation, the end of a rotation), carrying one amount: wheel steps, or whole degrees of
// rotation since the previous event. It is a gesture event so that the tools' rotation
// operations receive it as such. Not copied. Main thread only.

#include <cstdint>

#include "Engine3D/GUI/GUIGestureEvent.h"

namespace engine3D {

class GUIDeviceEvent : public GUIGestureEvent {
public:
    GUIDeviceEvent(std::uint32_t kind_, std::int32_t amount_, const math::Vector2<int>& position_ = {0, 0})
        : amount(amount_) {
        kind = kind_;
        position = position_;
    }

    std::int32_t amount = 0;
};

} // namespace engine3D
