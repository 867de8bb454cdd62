/*
 * Pins down when MainThreadQueue runs work and in what order. Tasks and timers go in through post
 * and postAfter, and nothing runs until pump, which returns how many it ran. The fixture drives
 * time by hand through a ManualClock, so its timer tests advance the clock instead of sleeping.
 * The last test uses a queue without that clock, since it waits for another thread in real time.
 */
#include "Platform/MainThreadQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Platform/ManualClock.h"

namespace {

using namespace std::chrono_literals;
using platform::MainThreadQueue;
using platform::ManualClock;

// `clock` must stay declared before `queue`, which is built from it. record returns a callback
// that appends its name to `ran`, so the vector shows the order of execution.
class MainThreadQueueTest : public ::testing::Test {
protected:
    ManualClock clock;
    MainThreadQueue queue{clock};
    std::vector<std::string> ran;
    auto record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(MainThreadQueueTest, TimerFiresOnlyOnceItsDelayHasPassed) {
    queue.postAfter(15s, record("timer"));
    EXPECT_EQ(queue.pump(), 0u);
    clock.advance(15s - 1ms);
    EXPECT_EQ(queue.pump(), 0u);
    // 15s less the 14.999s already passed leaves 1ms; a timer is due at exactly its delay, not
    // after it.
    EXPECT_EQ(queue.timeUntilNextTimer(), std::optional<platform::Clock::Duration>(1ms));
    clock.advance(1ms);
    EXPECT_EQ(queue.pump(), 1u);
    clock.advance(1h);
    EXPECT_EQ(queue.pump(), 0u); // one-shot
    EXPECT_EQ(ran, (std::vector<std::string>{"timer"}));
    EXPECT_FALSE(queue.timeUntilNextTimer());
}

// The timers are posted first to show that tasks still go ahead of them. Timers due at the same
// moment keep their posting order.
TEST_F(MainThreadQueueTest, TasksRunInPostingOrderThenDueTimersByDueTime) {
    queue.postAfter(3s, record("late"));
    queue.postAfter(1s, record("early"));
    queue.postAfter(1s, record("early, posted second"));
    queue.post(record("task 1"));
    queue.post(record("task 2"));
    clock.advance(5s);
    EXPECT_EQ(queue.pump(), 5u);
    EXPECT_EQ(ran, (std::vector<std::string>{"task 1", "task 2", "early", "early, posted second", "late"}));
}

TEST_F(MainThreadQueueTest, CancelledTimerNeverRuns) {
    const auto kept = queue.postAfter(1s, record("kept"));
    const auto dropped = queue.postAfter(1s, record("dropped"));
    EXPECT_NE(kept, dropped);
    // cancel returns true just while the timer is pending, so a second cancel and one after the
    // timer ran both return false.
    EXPECT_TRUE(queue.cancel(dropped));
    EXPECT_FALSE(queue.cancel(dropped));
    clock.advance(1s);
    queue.pump();
    EXPECT_FALSE(queue.cancel(kept)); // it already ran
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(MainThreadQueueTest, TaskMayCancelATimerDueInTheSamePump) {
    MainThreadQueue::TimerId timer = queue.postAfter(1s, record("timer"));
    // The timer is already due when the pump starts, so pump must still respect a cancel made by a
    // task it has just run.
    queue.post([&] { queue.cancel(timer); });
    clock.advance(2s);
    queue.pump();
    EXPECT_TRUE(ran.empty());
}

TEST_F(MainThreadQueueTest, WorkPostedWhilePumpingWaitsForTheNextPump) {
    // A task that re-posts itself must not keep one pump running for ever.
    std::function<void()> again = [&] {
        // The first pump runs this alone. The second runs the re-posted task and the zero-delay
        // timer, which makes two; what that run posts stays in the queue.
        ran.push_back("again");
        queue.post(again);
        queue.postAfter(0s, record("timer"));
    };
    queue.post(again);
    EXPECT_EQ(queue.pump(), 1u);
    EXPECT_EQ(queue.pump(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"again", "again", "timer"}));
}

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsOnThePumpingThread) {
    constexpr int kThreads = 4, kEach = 1000;
    // Atomic because four threads post at the same time and the wake-up may run on any of them.
    std::atomic<int> wakeUps{0};
    queue.setWakeUp([&] { ++wakeUps; });
    // `seen` and `runners` need no lock: only the queued tasks write to them, and those run in the
    // pump after the workers have been joined.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> runners;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.post([&, t, i] {
                    seen[t].push_back(i);
                    runners.push_back(std::this_thread::get_id());
                });
        });
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(queue.pump(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(wakeUps.load(), kThreads * kEach);
    for (const std::vector<int>& perThread : seen) {
        ASSERT_EQ(perThread.size(), static_cast<size_t>(kEach));
        // Order is promised within one posting thread; how the threads interleave is left open.
        EXPECT_TRUE(std::is_sorted(perThread.begin(), perThread.end()));
    }
    for (std::thread::id runner : runners) EXPECT_EQ(runner, std::this_thread::get_id());
}

TEST(MainThreadQueue, WaitForWorkWakesWhenAnotherThreadPosts) {
    MainThreadQueue queue;
    EXPECT_FALSE(queue.waitForWork(10ms));
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        queue.post([] {});
    });
    // The 10s is an upper limit; the post after about 20ms should end the wait early. Waiting does
    // not run the task, so the pump below still finds it.
    EXPECT_TRUE(queue.waitForWork(10s));
    worker.join();
    EXPECT_EQ(queue.pump(), 1u);
}

} // namespace
