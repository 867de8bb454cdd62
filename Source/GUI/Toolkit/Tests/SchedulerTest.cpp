/*
 * Checks the scheduler's timers, the coalescer and posting between threads. Most tests run on a
 * manual clock: advance() moves the time and pumps the scheduler, so due tasks run inside that
 * call, on the test's thread and without waiting. The last two tests use a queue on real time and
 * let the Qt event loop run the tasks, with a limit of five seconds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "GUI/Toolkit/Scheduler.h"
#include "Platform/ManualClock.h"

using toolkit::Coalescer;
using toolkit::Scheduler;

namespace {

// A scheduler on a clock that moves only when the test says so.
class SchedulerOnManualClock : public ::testing::Test {
protected:
    // The clock starts at zero, so this is the time since the test began and can be compared with
    // plain numbers.
    double seconds() const { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); }
    // One jump and one pump: due times passed on the way are all met at once, at the new time.
    void advance(double s) {
        clock.advance(Scheduler::toDuration(s));
        scheduler.pump();
    }

    // The order of these three matters: the queue is built on the clock and the scheduler on both,
    // and they are destroyed the other way round.
    platform::ManualClock clock;
    platform::MainThreadQueue queue{clock};
    Scheduler scheduler{queue, clock};
};

// Runs the Qt event loop until `done` or five seconds passed.
template <typename Predicate> bool processEventsUntil(Predicate done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST_F(SchedulerOnManualClock, CoalescerTurnsManyRequestsIntoOneCallAfterTheDelay) {
    std::vector<double> calls;
    Coalescer coalescer(scheduler, 0.016, [&] { calls.push_back(seconds()); });
    for (int i = 0; i < 10; ++i) {
        coalescer.request();
        advance(0.0005); // ten requests within 5 ms
    }
    EXPECT_TRUE(coalescer.isPending());
    advance(0.0109); // 15.9 ms after the first request
    EXPECT_TRUE(calls.empty());
    advance(0.0001);
    // 5 + 10.9 + 0.1 ms make 16 ms from the first request. Had each request restarted the delay,
    // the call would come only at 20.5 ms, as the last request was made at 4.5 ms.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.016, 1e-9);
    advance(1.0);
    EXPECT_EQ(calls.size(), 1u);

    // A request after the call starts a new batch; a cancelled one never calls.
    coalescer.request();
    coalescer.cancel();
    advance(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerOnManualClock, TimerRunsWhenItsTimeHasComeAndNotBefore) {
    int runs = 0;
    QObject owner;
    scheduler.after(&owner, 20.0, [&] { ++runs; });
    advance(19.9);
    EXPECT_EQ(runs, 0);
    // Now at 19.9999 s, a tenth of a millisecond early.
    advance(0.0999);
    EXPECT_EQ(runs, 0);
    advance(0.0001);
    EXPECT_EQ(runs, 1);
    advance(30.0);
    EXPECT_EQ(runs, 1);
    // A timer that runs once is dropped after its run, though its owner still lives.
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(SchedulerOnManualClock, RepeatingTimerKeepsItsRhythmAndSkipsRunsItMissed) {
    std::vector<double> runs;
    QObject owner;
    const Scheduler::TimerId id = scheduler.every(&owner, 1.0, [&] { runs.push_back(seconds()); });
    advance(1.0);
    advance(0.5);
    advance(0.5);
    EXPECT_EQ(runs, (std::vector<double>{1.0, 2.0}));
    advance(3.2); // due at 3, 4 and 5: one run, then the next on the rhythm
    // The missed runs do not shift the rhythm: after the late run at 5.2 the next is due at 6.0,
    // not 6.2.
    advance(0.8);
    EXPECT_EQ(runs, (std::vector<double>{1.0, 2.0, 5.2, 6.0}));
    EXPECT_TRUE(scheduler.cancel(id));
    advance(5.0);
    EXPECT_EQ(runs.size(), 4u);
    // The first cancel removed the timer, so a second finds nothing.
    EXPECT_FALSE(scheduler.cancel(id));
}

TEST_F(SchedulerOnManualClock, TimersOfADestroyedOwnerNeverRun) {
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    scheduler.after(owner.get(), 1.0, [&] { ++runs; });
    scheduler.every(owner.get(), 0.5, [&] { ++runs; });
    advance(0.5);
    EXPECT_EQ(runs, 1);
    owner.reset();
    // The timers go with the owner itself; no pump is needed in between.
    EXPECT_EQ(scheduler.timerCount(), 0u);
    advance(5.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerOnManualClock, TaskMayCancelItsOwnRepeatingTimer) {
    int runs = 0;
    // Declared before the task, which captures it by reference: every() returns the id only after
    // taking the task, and the task first reads it in a later advance().
    Scheduler::TimerId id = 0;
    id = scheduler.every(nullptr, 1.0, [&] {
        if (++runs == 2) scheduler.cancel(id);
    });
    for (int i = 0; i < 5; ++i) advance(1.0);
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, PostFromAnotherThreadRunsOnTheMainThreadThroughTheEventLoop) {
    platform::MainThreadQueue queue;
    Scheduler scheduler(queue);
    std::atomic<bool> ran{false};
    std::atomic<bool> onMainThread{false};
    QThread* mainThread = QThread::currentThread();
    std::thread worker([&] {
        queue.post([&] {
            // Set before `ran`, because the wait below ends as soon as `ran` is true.
            onMainThread = QThread::currentThread() == mainThread;
            ran = true;
        });
    });
    // After the join the post has certainly been made, so a false `ran` means the task is waiting
    // and not that the worker was slow.
    worker.join();
    EXPECT_FALSE(ran); // only the event loop runs it
    EXPECT_TRUE(processEventsUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMainThread);
}

TEST(Scheduler, TimerRunsFromTheEventLoopOnTheSteadyClock) {
    platform::MainThreadQueue queue;
    Scheduler scheduler(queue);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 ranAfter = -1;
    QObject owner;
    scheduler.after(&owner, 0.05, [&] { ranAfter = elapsed.elapsed(); });
    EXPECT_TRUE(processEventsUntil([&] { return ranAfter >= 0; }));
    // The stopwatch started before the timer was set, so it can only read the full delay or more.
    EXPECT_GE(ranAfter, 50);
}
