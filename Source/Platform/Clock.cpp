/*
 * Serves the process's monotonic time through one shared, stateless Clock.
 */
#include "Platform/Clock.h"

namespace platform {

namespace {

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

} // namespace

const Clock& Clock::steady() {
    // Built once, on first call, even when threads race here.
    static const SteadyClock clock;
    return clock;
}

} // namespace platform
