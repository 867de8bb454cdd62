#pragma once
// The saved state of a control point: its element part only (its position, height and
// slices follow from the nodes registered with it afterwards).

#include "Architecture/ElementSnapshot.h"

namespace arch {

struct ControlPointSnapshot {
    ControlPointSnapshot() : element(Id(), eElementTypeControlPoint, nullptr) {}
    explicit ControlPointSnapshot(const ElementSnapshot& element_) : element(element_) {}

    ElementSnapshot element;
};

} // namespace arch
