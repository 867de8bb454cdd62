#pragma once
// The model's one tolerance. Two lengths, coordinates or altitudes (metres) closer than
// it are the same: a millimetre. The few tests on signed areas and on positions along a
// segment (as a fraction of its length) use the same number.

namespace arch {

inline constexpr float kLengthTolerance = 0.001f;

} // namespace arch
