#pragma once
// Which distance dimension of an object set into a wall the virtual-reality export edits
// to leave the object a small gap to the wall's corner. Stateless; any thread.

#include <vector>

namespace core {

// The choice among the measured lengths of the dimensions that are shown, in the order of
// their sides: the only one; of two, the longer (the second when they are equal); of more,
// the shortest below kWallGapLengthLimit. -1 when nothing is chosen.
int chooseWallGapDimension(const std::vector<float>& shownLengths);

// Lengths from here up are not taken when more than two dimensions are shown.
inline constexpr float kWallGapLengthLimit = 1000000.0f;

} // namespace core
