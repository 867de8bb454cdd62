/*
 * Runs start functions in order under a limit on how many are active. startNext() moves an
 * operation from waiting_ to running_, where it sits out its delay and already counts against the
 * limit; begin() then starts it. Finished, cancelled and timed-out operations leave running_
 * through end(), which calls startNext() again and so keeps the line moving.
 */
#include "GUI/Toolkit/OperationQueue.h"

#include <algorithm>

#include "Platform/Logger.h"

namespace toolkit {

OperationQueue::OperationQueue(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {}

OperationQueue::~OperationQueue() {
    for (auto& entry : running_) scheduler_.cancel(entry.second.timer);
}

void OperationQueue::setMaxConcurrent(int count) {
    // Zero or less becomes 1. Lowering the limit stops nothing that runs; new starts wait until
    // the count has fallen below it.
    maxConcurrent_ = std::max(1, count);
    startNext();
}

OperationQueue::OperationId OperationQueue::add(Start start, const Options& options) {
    Operation operation;
    operation.id = ++lastId_;
    operation.start = std::move(start);
    operation.options = options;
    waiting_.push_back(std::move(operation));
    // Read before startNext(), which may run the start function at once: if operation 5 adds
    // operation 6 from there, lastId_ is 6 but this call must return 5.
    const OperationId id = lastId_;
    startNext();
    return id;
}

bool OperationQueue::finish(OperationId id) {
    auto it = running_.find(id);
    // An operation still waiting out its delay cannot be finished, only cancelled.
    if (it == running_.end() || it->second.starting) return false;
    end(id, false);
    return true;
}

bool OperationQueue::cancel(OperationId id) {
    auto waiting =
        std::find_if(waiting_.begin(), waiting_.end(), [id](const Operation& o) { return o.id == id; });
    if (waiting != waiting_.end()) {
        // Dropped without a signal, as it never started; ending a running one emits
        // operationEnded.
        waiting_.erase(waiting);
        return true;
    }
    if (running_.count(id) == 0) return false;
    end(id, false);
    return true;
}

void OperationQueue::startNext() {
    while (!waiting_.empty() && int(running_.size()) < maxConcurrent_) {
        Operation operation = std::move(waiting_.front());
        waiting_.pop_front();
        const OperationId id = operation.id;
        const double delay = operation.options.delay;
        operation.starting = true;
        Operation& placed = running_[id] = std::move(operation);
        if (delay > 0)
            placed.timer = scheduler_.after(this, delay, [this, id] { begin(id); });
        else
            begin(id);
    }
}

void OperationQueue::begin(OperationId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    Operation& operation = it->second;
    // Cleared before the start function is called, so that finish() works from inside it.
    operation.starting = false;
    operation.timer = 0;
    if (operation.options.timeout > 0)
        operation.timer = scheduler_.after(this, operation.options.timeout, [this, id] { end(id, true); });
    Start start = operation.start; // the operation may finish itself inside its start
    emit operationStarted(id);
    if (start) start(id);
}

void OperationQueue::end(OperationId id, bool timedOut) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    if (timedOut)
        VMR_LOG_WARNING("Operation %llu%s%s ran past its %.1f s time-out and was ended",
                        static_cast<unsigned long long>(id), it->second.options.name.isEmpty() ? "" : " ",
                        it->second.options.name.toUtf8().constData(), it->second.options.timeout);
    else
        scheduler_.cancel(it->second.timer);
    // Erased before the signal, so slots see the place as free and isRunning() as false. The
    // warning above still needs the entry's name.
    running_.erase(it);
    emit operationEnded(id, timedOut);
    startNext();
}

} // namespace toolkit
