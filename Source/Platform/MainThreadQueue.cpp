/*
 * Stores tasks and timers under one mutex and runs them with it released, so that running work may
 * post and cancel freely. Each post stores its work first and then calls wake(), which rouses a
 * waiting main thread and calls the host's wake-up function. pump() notes what is there when it
 * starts and runs no more than that. A timer lives in two maps, by due time for pumping and by id
 * for cancelling, and both change under the same lock.
 */
#include "Platform/MainThreadQueue.h"

namespace platform {

MainThreadQueue::MainThreadQueue(const Clock& clock) : clock_(clock), poster_(std::make_shared<Poster>()) {
    poster_->queue_ = this;
}

MainThreadQueue::~MainThreadQueue() {
    // Waits for a post in progress through the poster, then closes it.
    std::lock_guard<std::mutex> lock(poster_->mutex_);
    poster_->queue_ = nullptr;
}

bool MainThreadQueue::Poster::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_) {
            // The wake-up function runs inside this call with the poster's mutex held, so it must
            // not post through the same poster: the mutex is not recursive.
            queue_->post(std::move(task));
            return true;
        }
    }
    return false; // `task` goes here, outside the lock
}

void MainThreadQueue::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake();
}

MainThreadQueue::TimerId MainThreadQueue::postAfter(Clock::Duration delay, Task task) {
    const Clock::TimePoint due = clock_.now() + delay;
    TimerId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = ++lastTimerId_;
        timers_.emplace(std::make_pair(due, id), std::move(task));
        timerDue_.emplace(id, due);
    }
    wake();
    return id;
}

bool MainThreadQueue::cancel(TimerId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = timerDue_.find(id);
    if (found == timerDue_.end()) return false;
    timers_.erase({found->second, id});
    timerDue_.erase(found);
    return true;
}

size_t MainThreadQueue::pump() {
    // Read once: a timer that falls due while the tasks run waits for the next pump.
    const Clock::TimePoint now = clock_.now();
    size_t queued;
    TimerId newestId;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued = tasks_.size();
        newestId = lastTimerId_;
    }
    size_t ran = 0;
    Task task;
    // One at a time, so that a task may post, or cancel a timer that is due, safely.
    // The task is dropped right after it ran, so what it captured is released then.
    for (; ran < queued && popTask(task); ++ran) {
        task();
        task = nullptr;
    }
    while (popDueTimer(now, newestId, task)) {
        task();
        task = nullptr;
        ++ran;
    }
    return ran;
}

bool MainThreadQueue::popTask(Task& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
    return true;
}

bool MainThreadQueue::popDueTimer(Clock::TimePoint now, TimerId newestId, Task& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= now; ++it) {
        // Example: the last id was 7 when the pump began and a task calls postAfter with delay 0.
        // On a clock that stands still timer 8 is already due, but 8 > 7 leaves it, so a timer
        // that sets itself again cannot keep the pump going.
        if (it->first.second > newestId) continue; // set while pumping: next pump
        task = std::move(it->second);
        // The id is read through `it`, so this erase comes before the one that ends `it`.
        timerDue_.erase(it->first.second);
        timers_.erase(it);
        return true;
    }
    return false;
}

bool MainThreadQueue::hasWorkLocked(Clock::TimePoint now) const {
    return !tasks_.empty() || (!timers_.empty() && timers_.begin()->first.first <= now);
}

bool MainThreadQueue::waitForWork(Clock::Duration maxWait) {
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::Duration wait = maxWait;
    if (!timers_.empty()) {
        // Negative when the timer is overdue; the wait below is then skipped.
        const Clock::Duration untilTimer = timers_.begin()->first.first - clock_.now();
        if (untilTimer < wait) wait = untilTimer;
    }
    if (wait > Clock::Duration::zero())
        posted_.wait_for(lock, wait, [&] { return hasWorkLocked(clock_.now()); });
    return hasWorkLocked(clock_.now());
}

std::optional<Clock::Duration> MainThreadQueue::timeUntilNextTimer() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    const Clock::Duration left = timers_.begin()->first.first - clock_.now();
    return left > Clock::Duration::zero() ? left : Clock::Duration::zero();
}

void MainThreadQueue::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

void MainThreadQueue::wake() {
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and called without it, so the function may use the queue itself.
        wakeUp = wakeUp_;
    }
    posted_.notify_all();
    if (wakeUp) wakeUp();
}

} // namespace platform
