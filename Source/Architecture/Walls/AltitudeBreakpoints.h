#pragma once
// Internal to the control point's .cpp files: collecting the altitudes at which the
// walls meeting at a control point (or along one of its edges) are cut into bands.

#include <vector>

#include "Architecture/Tolerance.h"

namespace arch {

// Adds `altitude` unless a value within kLengthTolerance was collected already (the
// first value of a cluster stays). The caller sorts the list when it is complete.
inline void addBreakpoint(std::vector<float>& breakpoints, float altitude) {
    for (float e : breakpoints)
        if (e - kLengthTolerance <= altitude && altitude <= e + kLengthTolerance) return;
    breakpoints.push_back(altitude);
}

} // namespace arch
