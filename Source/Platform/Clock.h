#pragma once
// The time source of the main-thread queue's timers. The application uses the steady
// clock; tests use ManualClock and move time themselves. now() may be called from any
// thread.

#include <chrono>

namespace platform {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;

    // The process's steady clock.
    static const Clock& steady();
};

} // namespace platform
