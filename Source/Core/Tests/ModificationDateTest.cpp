/*
 * Gives ModificationDate::read stored dates with a fixed current time and expects milliseconds
 * since 1970 back, or 0 for a discarded value. Values below 10'000'000'000 are taken as seconds
 * and multiplied by 1000. The lower limit applies only to values stored as milliseconds, the upper
 * one, now itself still allowed, to both.
 */
#include "Core/Projects/ModificationDate.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using core::ModificationDate;

TEST(ModificationDate, ReadsSecondsMillisecondsAndDiscardsBrokenValues) {
    // "Now" is 1 March 2024, 00:00 UTC.
    const std::uint64_t now = 1'709'251'200'000ull;
    // For example 1'709'251'201 seconds become 1'709'251'201'000, one second after now, and give
    // 0.
    const struct {
        const char* name;
        std::uint64_t stored;
        std::uint64_t expected;
    } cases[] = {
        {"absent", 0, 0},
        {"seconds", 1'600'000'000ull, 1'600'000'000'000ull},
        {"largest value read as seconds, later than now", 9'999'999'999ull, 0},
        {"seconds before the 2017 limit are kept", 1'000'000'000ull, 1'000'000'000'000ull},
        {"smallest value read as milliseconds", 10'000'000'000ull, 0},
        {"milliseconds before 1 October 2017 22:00", 1'000'000'000'000ull, 0},
        {"one millisecond before the limit", 1'506'895'199'999ull, 0},
        {"the limit itself", 1'506'895'200'000ull, 1'506'895'200'000ull},
        {"milliseconds in range", 1'700'000'000'000ull, 1'700'000'000'000ull},
        {"exactly now", now, now},
        {"one millisecond after now", now + 1, 0},
        {"seconds that land after now", 1'709'251'201ull, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModificationDate::read(c.stored, now), c.expected);
    }
}

} // namespace
