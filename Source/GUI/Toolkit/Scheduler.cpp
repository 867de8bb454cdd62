/*
 * Keeps the timers in a table by id and gives each one an entry in the platform's queue. When that
 * entry runs, fire() looks the id up, re-arms or drops the timer, and only then runs its task. A
 * wake-up from the queue passes through Waker to wokenUp() on the scheduler's thread, where pump()
 * runs the queue and sets the QTimer for what is due next. Only the waker is shared between
 * threads; the table has no lock. Coalescer is built on after() and holds at most one pending
 * timer.
 */
#include "GUI/Toolkit/Scheduler.h"

#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>

namespace toolkit {

using platform::Clock;

namespace {
Scheduler* g_instance = nullptr;
} // namespace

// The queue's wake-up may run on any thread, even while the scheduler is being destroyed;
// it reaches the scheduler only through this guarded pointer, and asks for one pump at a
// time.
struct Scheduler::Waker {
    std::mutex mutex;
    Scheduler* target = nullptr;
    std::atomic<bool> pending{false};

    void wake() {
        std::lock_guard<std::mutex> lock(mutex);
        // The lock is held until the call is posted, so the destructor cannot clear the target
        // between this check and the post.
        if (!target || pending.exchange(true)) return;
        Scheduler* scheduler = target;
        QMetaObject::invokeMethod(
            scheduler, [scheduler] { scheduler->wokenUp(); }, Qt::QueuedConnection);
    }
};

Scheduler::Scheduler(platform::MainThreadQueue& queue, const Clock& clock)
    : queue_(queue), clock_(clock), waker_(std::make_shared<Waker>()), wakeTimer_(new QTimer(this)) {
    wakeTimer_->setSingleShot(true);
    wakeTimer_->setTimerType(Qt::PreciseTimer);
    connect(wakeTimer_, &QTimer::timeout, this, [this] { pump(); });
    waker_->target = this;
    // The queue's callback shares ownership of the waker, so a late wake-up still finds it after
    // the scheduler is gone.
    std::shared_ptr<Waker> waker = waker_;
    queue_.setWakeUp([waker] { waker->wake(); });
    g_instance = this;
    // Work posted before the scheduler existed.
    waker_->wake();
}

Scheduler::~Scheduler() {
    queue_.setWakeUp(nullptr);
    {
        std::lock_guard<std::mutex> lock(waker_->mutex);
        waker_->target = nullptr;
    }
    while (!timers_.empty()) drop(timers_.begin());
    // A scheduler made later has replaced the pointer, and it must stay.
    if (g_instance == this) g_instance = nullptr;
}

Scheduler* Scheduler::instance() {
    return g_instance;
}

Clock::Duration Scheduler::toDuration(double seconds) {
    // Written as a negation so that NaN, like zero and negative values, gives zero.
    if (!(seconds > 0)) return Clock::Duration::zero();
    return std::chrono::round<Clock::Duration>(std::chrono::duration<double>(seconds));
}

Scheduler::TimerId Scheduler::after(QObject* owner, double seconds, Task task) {
    return add(owner, seconds, false, std::move(task));
}

Scheduler::TimerId Scheduler::every(QObject* owner, double seconds, Task task) {
    // Zero or negative seconds become a millisecond, since fire() divides by the interval.
    return add(owner, std::max(seconds, 0.001), true, std::move(task));
}

Scheduler::TimerId Scheduler::add(QObject* owner, double seconds, bool repeats, Task task) {
    const TimerId id = ++lastId_;
    Timer& timer = timers_[id];
    timer.owner = owner;
    // The guarded pointer is null both without an owner and after its death; this flag tells the
    // two apart.
    timer.owned = owner != nullptr;
    timer.repeats = repeats;
    timer.interval = toDuration(seconds);
    timer.due = clock_.now() + timer.interval;
    timer.task = std::move(task);
    if (owner) timer.ownerGone = connect(owner, &QObject::destroyed, this, [this, id] { cancel(id); });
    arm(id, timer);
    return id;
}

void Scheduler::arm(TimerId id, Timer& timer) {
    const Clock::TimePoint now = clock_.now();
    const Clock::Duration delay = timer.due > now ? timer.due - now : Clock::Duration::zero();
    timer.queued = queue_.postAfter(delay, [this, id] { fire(id); });
}

bool Scheduler::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    drop(it);
    return true;
}

void Scheduler::drop(std::map<TimerId, Timer>::iterator it) {
    queue_.cancel(it->second.queued);
    disconnect(it->second.ownerGone);
    timers_.erase(it);
}

void Scheduler::fire(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    Timer& timer = it->second;
    if (timer.owned && !timer.owner) {
        drop(it);
        return;
    }
    Task task = timer.task; // the task may cancel its own timer
    if (timer.repeats) {
        // The next run on the timer's rhythm that is still ahead; runs missed are skipped.
        const Clock::TimePoint now = clock_.now();
        const auto missed = (now - timer.due) / timer.interval;
        // With an interval of 10, a run due at 20 but reached at 47 has missed 2, so the next is
        // due at 20 + 30 = 50.
        timer.due += timer.interval * (missed + 1);
        arm(id, timer);
    } else {
        drop(it);
    }
    task();
}

size_t Scheduler::pump() {
    const size_t ran = queue_.pump();
    armWakeTimer();
    return ran;
}

void Scheduler::wokenUp() {
    // Cleared before pumping, so that work posted during the pump can ask for another wake-up.
    waker_->pending = false;
    pump();
}

void Scheduler::armWakeTimer() {
    const std::optional<Clock::Duration> left = queue_.timeUntilNextTimer();
    if (!left) {
        wakeTimer_->stop();
        return;
    }
    // Rounded up: waking before the timer is due would only pump nothing.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
    // The cap of one day keeps the count within an int; an early wake-up just pumps and sets the
    // timer again.
    wakeTimer_->start(static_cast<int>(std::min<decltype(ms)>(ms, 24 * 3600 * 1000)));
}

// ---- Coalescer ----

Coalescer::Coalescer(Scheduler& scheduler, double delaySeconds, std::function<void()> call)
    : scheduler_(scheduler), delay_(delaySeconds), call_(std::move(call)) {}

Coalescer::~Coalescer() {
    // The timer has no owner and its task captures this object, so it must be cancelled here.
    cancel();
}

void Coalescer::request() {
    if (pending_) return;
    pending_ = scheduler_.after(nullptr, delay_, [this] {
        // Cleared before the call, so a request made inside it schedules a new one.
        pending_ = 0;
        call_();
    });
}

void Coalescer::cancel() {
    if (pending_) scheduler_.cancel(pending_);
    pending_ = 0;
}

} // namespace toolkit
