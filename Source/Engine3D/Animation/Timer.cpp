/*
 * Takes each time reading through one process-wide function pointer, so replacing the clock also
 * affects timers already started, whose counts still come from the old one.
 */
#include "Engine3D/Animation/Timer.h"

#include <chrono>

namespace engine3D {

namespace {

std::int64_t steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Timer::Clock gClock = &steadyNow;

} // namespace

void Timer::setClock(Clock clock) {
    gClock = clock != nullptr ? clock : &steadyNow;
}

std::int64_t Timer::now() {
    return gClock();
}

std::uint64_t Timer::elapsedMilliseconds() const {
    return static_cast<std::uint64_t>((now() - mCount) / 1000000);
}

std::uint64_t Timer::elapsedMillisecondsAndRestart() {
    const std::int64_t current = now();
    // The fraction of a millisecond is dropped, not carried over: 1,900,000 ns gives 1, and the
    // next interval starts at current.
    const std::uint64_t elapsed = static_cast<std::uint64_t>((current - mCount) / 1000000);
    mCount = current;
    return elapsed;
}

std::int64_t Timer::elapsedNanosecondsAndRestart() {
    // One reading serves as end and new start, so consecutive intervals leave no gap.
    const std::int64_t current = now();
    const std::int64_t elapsed = current - mCount;
    mCount = current;
    return elapsed;
}

} // namespace engine3D
