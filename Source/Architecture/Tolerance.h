#pragma once
// The model's one tolerance. Two lengths, coordinates or altitudes (metres) closer than
// it are the same: a millimetre. The few tests on signed areas and on positions along a
// segment (as a fraction of its length) use the same number. It is the length tolerance
// of the whole code base (Math/Units.h), named here too for the model's callers.

#include "Math/Units.h"

namespace arch {

using math::kLengthTolerance;

} // namespace arch
