#pragma once
// The application's edition mode: which view is settled (0 the plan view, 1 the 3D view)
// or being switched to (3 towards 3D, 4 towards the plan); the same states the model
// knows, which also names the values no path of the core produces (2, 5 to 7). The
// application holds the current one; the camera manager mirrors it.

#include "Architecture/Services/ApplicationHost.h"

namespace core {

using EEditionModeState = arch::EditionMode;

} // namespace core
