#pragma once
// The reading rule of a project's stored `last_modification_date` (milliseconds since
// 1970-01-01 UTC). Older writers stored seconds, and some stored broken values; the
// rule turns both into a usable time or 0 (unknown). Pure; any thread.

#include <cstdint>

namespace core {

class ModificationDate {
public:
    // Below this a stored value is a time in seconds.
    static constexpr std::uint64_t kSecondsLimit = 10'000'000'000ull;
    // 1 October 2017, 22:00 UTC: stored milliseconds before it are not trusted.
    static constexpr std::uint64_t kEarliestMilliseconds = 1'506'895'200'000ull;

    // The date to use for `stored`, in milliseconds, given the current time `nowMs`;
    // 0 when the stored value is discarded.
    static constexpr std::uint64_t read(std::uint64_t stored, std::uint64_t nowMs) {
        std::uint64_t ms = stored;
        if (stored < kSecondsLimit)
            ms = stored * 1000;
        else if (stored < kEarliestMilliseconds)
            return 0;
        return ms > nowMs ? 0 : ms;
    }
};

} // namespace core
