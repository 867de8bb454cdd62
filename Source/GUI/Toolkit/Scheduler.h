#pragma once
// The user interface's timers, and the bridge that runs the platform's main-thread queue
// (MainThreadQueue) from Qt's event loop: a post from any thread wakes the loop, which
// pumps the queue; a precise QTimer wakes it again when the queue's next timer is due.
// Timers are the queue's own, so they are due by the queue's clock: tests give the queue
// and the scheduler a ManualClock, move it, and call pump().
//
// A timer belongs to an owner object and dies with it: once the owner is destroyed its
// timers never run. A repeating timer keeps its rhythm (its n-th run is due at n
// intervals after it was set) and skips the runs it missed.
//
// The application makes one for the whole run (instance() answers it); main thread.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Platform/Clock.h"
#include "Platform/MainThreadQueue.h"

class QTimer;

namespace toolkit {

class Scheduler : public QObject {
    Q_OBJECT
public:
    using TimerId = uint64_t; // 0 is never a timer
    using Task = std::function<void()>;

    // `clock` must be the queue's clock.
    explicit Scheduler(platform::MainThreadQueue& queue,
                       const platform::Clock& clock = platform::Clock::steady());
    ~Scheduler() override;

    // The scheduler made last and still alive, or null.
    static Scheduler* instance();

    // Runs `task` once, `seconds` from now. `owner` may be null (the timer then lives until
    // it ran or was cancelled).
    TimerId after(QObject* owner, double seconds, Task task);
    // Runs `task` every `seconds` (at least a millisecond) until cancelled or its owner dies.
    TimerId every(QObject* owner, double seconds, Task task);
    // True when the timer was still to run.
    bool cancel(TimerId id);
    bool isScheduled(TimerId id) const { return timers_.count(id) != 0; }
    size_t timerCount() const { return timers_.size(); }

    // Runs what the queue holds and what is due now; returns how many ran. The event loop
    // calls it; tests call it after moving their clock.
    size_t pump();

    platform::MainThreadQueue& queue() { return queue_; }
    const platform::Clock& clock() const { return clock_; }

    static platform::Clock::Duration toDuration(double seconds);

private:
    struct Timer {
        QPointer<QObject> owner;
        bool owned = false;
        bool repeats = false;
        platform::Clock::Duration interval{};
        platform::Clock::TimePoint due{};
        platform::MainThreadQueue::TimerId queued = 0;
        QMetaObject::Connection ownerGone;
        Task task;
    };
    struct Waker;

    TimerId add(QObject* owner, double seconds, bool repeats, Task task);
    void arm(TimerId id, Timer& timer);
    void fire(TimerId id);
    void drop(std::map<TimerId, Timer>::iterator it);
    void armWakeTimer();
    void wokenUp();

    platform::MainThreadQueue& queue_;
    const platform::Clock& clock_;
    std::shared_ptr<Waker> waker_;
    QTimer* wakeTimer_;
    std::map<TimerId, Timer> timers_;
    TimerId lastId_ = 0;
};

// Many requests, one call: the first request schedules the call `delay` later, and the
// requests that come before it runs join it. Owned by the object whose work it batches;
// destroying it cancels a pending call. Main thread.
class Coalescer {
public:
    Coalescer(Scheduler& scheduler, double delaySeconds, std::function<void()> call);
    ~Coalescer();
    Coalescer(const Coalescer&) = delete;
    Coalescer& operator=(const Coalescer&) = delete;

    void request();
    bool isPending() const { return pending_ != 0; }
    void cancel();

private:
    Scheduler& scheduler_;
    double delay_;
    std::function<void()> call_;
    Scheduler::TimerId pending_ = 0;
};

} // namespace toolkit
