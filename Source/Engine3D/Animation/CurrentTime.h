#pragma once
// The system's wall clock in milliseconds, for creation and modification times of records.
// Any thread.

#include <cstdint>

namespace engine3D {

// Milliseconds since 1970-01-01 00:00 UTC from the system clock: its microseconds divided
// by 1000, truncated toward zero.
std::int64_t currentTimeMillis();

} // namespace engine3D
