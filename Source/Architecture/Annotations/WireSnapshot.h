#pragma once
// The saved state of a wire, by value: its element part and its two ends.

#include "Architecture/ElementSnapshot.h"
#include "Math/Vector3.h"

namespace arch {

class Wire;

struct WireSnapshot {
    WireSnapshot() : element(Id(), eElementTypeWire, nullptr) {}
    // Copies the wire's ends.
    // Defined in Wire.cpp, beside the element's other members.
    explicit WireSnapshot(Wire& wire);

    ElementSnapshot element;
    math::Vector3<float> startPoint;
    math::Vector3<float> endPoint;
};

} // namespace arch
