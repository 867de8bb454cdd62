#pragma once
// Hands work from any thread to the main thread, where the model and the core live.
// Other threads post tasks and one-shot timers; the main thread runs them when it pumps
// the queue (the application loop does, tests do it explicitly). Timers are due by the
// queue's clock, which tests replace with a ManualClock.
//
// Owned by the platform facade (one for the process); components that post take a
// reference, so tests can give them their own queue. post, postAfter, cancel and
// setWakeUp may be called from any thread; pump and waitForWork on the main thread only.
//
// A thread that may outlive the queue (the process's network worker, which stops only at
// exit) posts through a `Poster` instead: once the queue is destroyed its posts are dropped
// there, where a raw reference would write into freed memory.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Platform/Clock.h"

namespace platform {

class MainThreadQueue {
public:
    using Task = std::function<void()>;
    using TimerId = uint64_t; // 0 is never a timer

    // Posts to the queue while it lives, and drops the task (released on the posting
    // thread) once it is gone. Shared by the queue and whoever keeps it.
    class Poster {
    public:
        // True when the task reached the queue.
        bool post(Task task);

    private:
        friend class MainThreadQueue;
        std::mutex mutex_;
        MainThreadQueue* queue_ = nullptr; // null once the queue is destroyed
    };

    explicit MainThreadQueue(const Clock& clock = Clock::steady());
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Runs `task` at the next pump, after the tasks posted before it.
    void post(Task task);
    // The queue's poster, for a thread that may outlive the queue.
    std::shared_ptr<Poster> poster() const { return poster_; }
    // Runs `task` once, at the first pump when `delay` has passed on the clock.
    TimerId postAfter(Clock::Duration delay, Task task);
    // Drops a timer; true when it had not run yet.
    bool cancel(TimerId id);

    // Runs the tasks posted before this call, in order, then the timers due at its start,
    // by due time. Work posted while pumping waits for the next pump. Returns how many
    // ran.
    size_t pump();

    // Blocks until a task is posted, a timer is due or `maxWait` has passed (real time);
    // true when there is work to pump.
    bool waitForWork(Clock::Duration maxWait);

    // Time left until the earliest timer is due (zero when overdue); none without timers.
    std::optional<Clock::Duration> timeUntilNextTimer() const;

    // Called after every post and postAfter, on the posting thread, so a host event loop
    // can schedule a pump. Set it before other threads start posting.
    void setWakeUp(std::function<void()> wakeUp);

private:
    bool popTask(Task& task);
    bool popDueTimer(Clock::TimePoint now, TimerId newestId, Task& task);
    bool hasWorkLocked(Clock::TimePoint now) const;
    void wake();

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
    // Timers by (due time, id): ties run in posting order.
    std::map<std::pair<Clock::TimePoint, TimerId>, Task> timers_;
    std::map<TimerId, Clock::TimePoint> timerDue_;
    TimerId lastTimerId_ = 0;
    std::function<void()> wakeUp_;
    std::shared_ptr<Poster> poster_;
};

} // namespace platform
