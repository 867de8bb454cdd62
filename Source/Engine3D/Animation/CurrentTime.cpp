/*
 * Reads the system clock, which can jump when the time is set, unlike a steady clock.
 */
#include "Engine3D/Animation/CurrentTime.h"

#include <chrono>

namespace engine3D {

std::int64_t currentTimeMillis() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return micros.count() / 1000;
}

} // namespace engine3D
