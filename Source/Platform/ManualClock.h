#pragma once
// A clock that stands still until told to move, so tests decide when timers are due.
// Any thread.

#include <atomic>

#include "Platform/Clock.h"

namespace platform {

class ManualClock : public Clock {
public:
    TimePoint now() const override { return TimePoint(Duration(ticks_.load())); }
    void advance(Duration step) { ticks_ += step.count(); }

private:
    std::atomic<Duration::rep> ticks_{0};
};

} // namespace platform
