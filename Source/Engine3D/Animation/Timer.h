#pragma once
// A stopwatch on the steady clock: one signed count of nanoseconds, 0 when reset. The
// gesture recognizer times taps with it, the day-time manager its frames.
//
// The clock is process-wide and replaceable so that tests can drive time: setClock with a
// function answering nanoseconds, or null to return to std::chrono::steady_clock. Main
// thread only (the replacement is not synchronised).

#include <cstdint>

namespace engine3D {

class Timer {
public:
    // Nanoseconds of a monotonic clock.
    using Clock = std::int64_t (*)();

    // Replaces the clock of every timer; null restores the steady clock.
    static void setClock(Clock clock);
    // The current clock reading in nanoseconds.
    static std::int64_t now();

    // count = 0
    void reset() { mCount = 0; }
    // count = now
    void start() { mCount = now(); }
    // count = 0, then now
    void restart() {
        reset();
        start();
    }
    // (now − count) ÷ 1,000,000, integer division, as an unsigned number (a count in the
    // future wraps to a very large value).
    std::uint64_t elapsedMilliseconds() const;
    // The same value; the count becomes now.
    std::uint64_t elapsedMillisecondsAndRestart();
    // now − count; the count becomes now.
    std::int64_t elapsedNanosecondsAndRestart();

    std::int64_t getCount() const { return mCount; }

private:
    std::int64_t mCount = 0;
};

} // namespace engine3D
