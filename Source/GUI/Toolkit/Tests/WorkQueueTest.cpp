/*
 * Checks how work leaves the main thread and comes back, and how operations take turns. Work
 * queues run a task elsewhere and post its completion to a main-thread queue, where it waits until
 * that queue is pumped. Tests with real threads therefore wait for the work first and pump second,
 * under a real time limit. The operation tests use no threads: a manual clock is moved in steps
 * and the scheduler pumped after each, so start times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <chrono>
#include <vector>

#include "GUI/Toolkit/OperationQueue.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/LogCapture.h"
#include "Platform/ManualClock.h"

using toolkit::FakeWorkQueue;
using toolkit::OperationQueue;
using toolkit::Scheduler;
using toolkit::ThreadWorkQueue;

namespace {

// Pumps `queue` until `done` or five seconds passed.
template <typename Predicate> bool pumpUntil(platform::MainThreadQueue& queue, Predicate done) {
    // Real time, not a manual clock: the workers are real threads, and the limit keeps a lost
    // completion from hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        queue.waitForWork(std::chrono::milliseconds(10));
        queue.pump();
    }
    // Asked once more, so a completion run by the last pump still counts when the time is up.
    return done();
}

} // namespace

TEST(WorkQueue, RunsWorkOffTheMainThreadAndCompletesOnIt) {
    for (ThreadWorkQueue::Mode mode : {ThreadWorkQueue::Mode::Serial, ThreadWorkQueue::Mode::Pooled}) {
        SCOPED_TRACE(int(mode));
        // Declared before the work queue that posts to it, so it is destroyed after it.
        platform::MainThreadQueue main;
        ThreadWorkQueue work(main, mode, 4);
        QThread* const mainThread = QThread::currentThread();
        // Atomic because pooled workers may add at the same moment. `completed` needs no lock, as
        // completions run on the main thread.
        std::atomic<int> offMain{0};
        std::vector<int> completed;
        bool completionsOnMain = true;
        for (int i = 0; i < 20; ++i)
            work.submit([&] { offMain += QThread::currentThread() != mainThread ? 1 : 0; },
                        [&, i] {
                            completionsOnMain = completionsOnMain && QThread::currentThread() == mainThread;
                            completed.push_back(i);
                        });
        work.waitForWork();
        EXPECT_TRUE(completed.empty()); // posted, not run, until the main thread pumps
        ASSERT_TRUE(pumpUntil(main, [&] { return completed.size() == 20; }));
        EXPECT_EQ(offMain.load(), 20);
        EXPECT_TRUE(completionsOnMain);
        // Only the serial mode promises an order. Pooled work may complete in any.
        if (mode == ThreadWorkQueue::Mode::Serial) {
            for (int i = 0; i < 20; ++i) EXPECT_EQ(completed[size_t(i)], i);
        }
    }
}

// Each work counts itself in on entry and out on exit. If a second one entered meanwhile, `inside`
// would reach 2 and be recorded as an overlap.
TEST(WorkQueue, SerialQueueRunsOneWorkAtATimeInOrder) {
    platform::MainThreadQueue main;
    ThreadWorkQueue work(main, ThreadWorkQueue::Mode::Serial);
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<int> order; // written by the one worker only
    for (int i = 0; i < 10; ++i)
        work.submit([&, i] {
            if (++inside > 1) ++overlaps;
            // Keeps each work inside long enough for a wrongly parallel one to be caught.
            QThread::msleep(2);
            order.push_back(i);
            --inside;
        });
    // `order` is read only after this wait, when the worker no longer writes to it. No pump is
    // needed because these works have no completion.
    work.waitForWork();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(WorkQueue, FakeRunsNothingUntilDrainedAndValuesReachTheMainThread) {
    platform::MainThreadQueue main;
    FakeWorkQueue work(&main);
    int ran = 0;
    std::vector<int> delivered;
    work.submit([&] { ++ran; });
    // The first work makes `ran` 1. This one makes it 2 and returns 2 * 10, the 20 delivered at
    // the end.
    work.submitValue<int>([&] { return ++ran * 10; }, [&](int v) { delivered.push_back(v); });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(work.pending(), 2u);
    // Returns how many works it ran.
    EXPECT_EQ(work.drain(), 2u);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(delivered.empty()); // the completion waits for the main thread's pump
    main.pump();
    EXPECT_EQ(delivered, (std::vector<int>{20}));
}

// The line of operations, on a clock that moves only when the test says so.
class OperationQueueOnManualClock : public ::testing::Test {
protected:
    // The manual clock's time in seconds, the unit of the delays and timeouts below.
    double now() const { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); }
    void advance(double seconds) {
        // In small steps, so timers set by timers run when they are due.
        for (double left = seconds; left > 1e-9; left -= 0.5) {
            // The last step is cut to what is left: advance(0.7) moves 0.5, then 0.2. The small
            // tolerance in the loop keeps rounding from adding an extra step.
            clock.advance(Scheduler::toDuration(std::min(0.5, left)));
            scheduler.pump();
        }
    }

    // The order matters: each member is built on the ones above it, and destruction runs the other
    // way.
    platform::ManualClock clock;
    platform::MainThreadQueue queue{clock};
    Scheduler scheduler{queue, clock};
    OperationQueue operations{scheduler};
};

TEST_F(OperationQueueOnManualClock, RunsOperationsOneAfterAnother) {
    // The first waits 5 s before it starts; each ends itself 15 s after its start.
    std::vector<double> starts;
    // Starting and ending are separate: the operation holds its place until finish is called with
    // its id, here by a timer 15 s later.
    auto start = [&](OperationQueue::OperationId id) {
        starts.push_back(now());
        scheduler.after(nullptr, 15, [this, id] { operations.finish(id); });
    };
    OperationQueue::Options delayed;
    delayed.delay = 5;
    operations.add(start, delayed);
    operations.add(start);
    operations.add(start);
    EXPECT_EQ(operations.runningCount(), 1); // the first, waiting out its delay
    EXPECT_EQ(operations.waitingCount(), 2);
    advance(60);
    // The delay holds the first until 5, it ends at 20, the second runs from 20 to 35 and the
    // third from 35 to 50, within the 60 s advanced.
    EXPECT_EQ(starts, (std::vector<double>{5, 20, 35}));
    EXPECT_EQ(operations.runningCount(), 0);
}

TEST_F(OperationQueueOnManualClock, WatchdogEndsAnOperationThatNeverFinishes) {
    platform::ScopedLogCapture log;
    std::vector<double> starts;
    OperationQueue::Options stuck;
    stuck.timeout = 10;
    stuck.name = QStringLiteral("banner");
    // Starts inside add, at time 0, since nothing else is running. It never calls finish, so only
    // its timeout can end it.
    const auto first = operations.add([&](OperationQueue::OperationId) { starts.push_back(now()); }, stuck);
    const auto second = operations.add([&](OperationQueue::OperationId) { starts.push_back(now()); });
    advance(9.5);
    EXPECT_TRUE(operations.isRunning(first));
    EXPECT_EQ(starts.size(), 1u);
    // Reaches 10 s exactly: the timeout ends the first and the second starts in the same step.
    advance(0.5);
    EXPECT_FALSE(operations.isRunning(first));
    EXPECT_TRUE(operations.isRunning(second));
    EXPECT_EQ(starts, (std::vector<double>{0, 10}));
    // One warning, carrying the operation's name so the log tells which one got stuck.
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_NE(log.at(platform::kLogWarning)[0].text.find("banner"), std::string::npos);
    // Finishing the ended one later changes nothing.
    EXPECT_FALSE(operations.finish(first));
    EXPECT_TRUE(operations.isRunning(second));
}

TEST_F(OperationQueueOnManualClock, CancelledOperationsNeverRunOrMakeWay) {
    std::vector<int> started;
    const auto first = operations.add([&](OperationQueue::OperationId) { started.push_back(1); });
    const auto second = operations.add([&](OperationQueue::OperationId) { started.push_back(2); });
    const auto third = operations.add([&](OperationQueue::OperationId) { started.push_back(3); });
    // The waiting one is dropped first, so when the running one is cancelled next, its place goes
    // to the third.
    EXPECT_TRUE(operations.cancel(second)); // waiting: dropped
    EXPECT_TRUE(operations.cancel(first));  // running: ended, the next starts
    EXPECT_EQ(started, (std::vector<int>{1, 3}));
    EXPECT_TRUE(operations.isRunning(third));
    EXPECT_FALSE(operations.cancel(second));

    // A delayed operation cancelled while waiting out its delay never starts either.
    OperationQueue::Options delayed;
    delayed.delay = 3;
    const auto fourth = operations.add([&](OperationQueue::OperationId) { started.push_back(4); }, delayed);
    // Ending the third makes the fourth the current operation, but its 3 s delay keeps its start
    // from being called. Advancing 5 s passes that moment and shows that the cancelled start stays
    // silent.
    operations.finish(third);
    EXPECT_TRUE(operations.cancel(fourth));
    advance(5);
    EXPECT_EQ(started, (std::vector<int>{1, 3}));
}

TEST_F(OperationQueueOnManualClock, RunsAsManyAtOnceAsAllowed) {
    operations.setMaxConcurrent(2);
    std::vector<OperationQueue::OperationId> ids;
    // The first two start at once and fill both places; the third waits.
    for (int i = 0; i < 3; ++i) ids.push_back(operations.add([](OperationQueue::OperationId) {}));
    EXPECT_EQ(operations.runningCount(), 2);
    operations.finish(ids[1]);
    EXPECT_TRUE(operations.isRunning(ids[2]));
    // An operation finishing inside its own start makes way at once.
    operations.add([this](OperationQueue::OperationId id) { operations.finish(id); });
    // Frees a place for the operation just added, which starts and finishes itself within this
    // call. Only ids[2] is left running.
    operations.finish(ids[0]);
    EXPECT_EQ(operations.runningCount(), 1);
    EXPECT_EQ(operations.waitingCount(), 0);
}
