#pragma once
// The GUI layer's record of one active touch: its id and its latest position relative to
// the top-left corner of the component that received its beginning, in pixels. Owned by
// the layer; events only point at it for the length of one dispatch.

#include <cstdint>

#include "Math/Vector2.h"

namespace engine3D {

struct GUITouchRecord {
    std::int32_t touchId = 0;
    math::Vector2<int> position;
};

} // namespace engine3D
