/*
 * Checks the engine's timer against a clock the test moves by hand, and the wall-clock helper
 * against the system clock. The fixture installs a fake clock whose nanoseconds sit in one global;
 * tests advance that global between calls, so elapsed times are exact and nothing sleeps. The
 * clock is set for all timers at once, so it is removed again after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "Engine3D/Animation/CurrentTime.h"
#include "Engine3D/Animation/Timer.h"

namespace {

std::int64_t gFakeNanoseconds = 0;
std::int64_t fakeClock() {
    return gFakeNanoseconds;
}

// Drives every timer from gFakeNanoseconds for the life of the test.
class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts at 5 s rather than 0, so that a timer counting from zero (5000 ms) can be told
        // from one just started (0 ms).
        gFakeNanoseconds = 5'000'000'000;
        engine3D::Timer::setClock(&fakeClock);
    }
    void TearDown() override { engine3D::Timer::setClock(nullptr); }
};

} // namespace

TEST_F(Timer, ResetTimerMeasuresFromTheClocksZero) {
    engine3D::Timer timer;
    EXPECT_EQ(timer.getCount(), 0);
    EXPECT_EQ(timer.elapsedMilliseconds(), 5000u);
}

TEST_F(Timer, ElapsedMillisecondsTruncate) {
    engine3D::Timer timer;
    timer.start();
    // One nanosecond short of 3 ms: rounding would give 3, truncation gives 2.
    gFakeNanoseconds += 2'999'999;
    EXPECT_EQ(timer.elapsedMilliseconds(), 2u);
    // Reading does not restart.
    gFakeNanoseconds += 1;
    EXPECT_EQ(timer.elapsedMilliseconds(), 3u);
}

TEST_F(Timer, RestartingReadsTakeTheCurrentTime) {
    engine3D::Timer timer;
    timer.start();
    gFakeNanoseconds += 7'500'000;
    EXPECT_EQ(timer.elapsedMillisecondsAndRestart(), 7u);
    // The restart takes the current time itself, so the half millisecond cut from the 7 is
    // dropped, not carried over.
    EXPECT_EQ(timer.getCount(), gFakeNanoseconds);
    gFakeNanoseconds += 1234;
    EXPECT_EQ(timer.elapsedNanosecondsAndRestart(), 1234);
    EXPECT_EQ(timer.elapsedNanosecondsAndRestart(), 0);
    timer.restart();
    EXPECT_EQ(timer.getCount(), gFakeNanoseconds);
    timer.reset();
    EXPECT_EQ(timer.getCount(), 0);
}

TEST_F(Timer, ClearingTheClockReturnsToTheSteadyClock) {
    engine3D::Timer::setClock(nullptr);
    const std::int64_t steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    // The two clocks are read one after the other, so they may differ by up to a second (1e9 ns).
    EXPECT_NEAR(static_cast<double>(engine3D::Timer::now()), static_cast<double>(steady), 1e9);
}

TEST(CurrentTimeMillis, FollowsTheSystemClockInMilliseconds) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Read between two samples of the system clock, so the bounds hold however long the calls
    // take.
    const std::int64_t now = engine3D::currentTimeMillis();
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}
