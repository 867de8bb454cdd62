/*
 * Runs work on a thread pool and posts its completion through the main queue's poster, while the
 * fake queue stores both until drain() runs them on the calling thread.
 */
#include "GUI/Toolkit/WorkQueue.h"

#include <QRunnable>
#include <QThread>
#include <algorithm>

namespace toolkit {

ThreadWorkQueue::ThreadWorkQueue(platform::MainThreadQueue& mainQueue, Mode mode, int threads)
    : poster_(mainQueue.poster()), mode_(mode) {
    int count = 1;
    // With Pooled, 4 gives four workers; zero or a negative count gives the ideal count, at least
    // one.
    if (mode == Mode::Pooled) count = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    pool_.setMaxThreadCount(count);
    // A serial queue keeps its one worker, so that submissions run in their order on it.
    if (mode == Mode::Serial) pool_.setExpiryTimeout(-1);
}

ThreadWorkQueue::~ThreadWorkQueue() {
    pool_.waitForDone();
}

void ThreadWorkQueue::submit(Work work, Completion completion) {
    // The task holds its own share of the poster and touches no member of the queue.
    std::shared_ptr<platform::MainThreadQueue::Poster> poster = poster_;
    pool_.start([poster, work = std::move(work), completion = std::move(completion)]() mutable {
        if (work) work();
        if (completion) poster->post(std::move(completion));
    });
}

void ThreadWorkQueue::waitForWork() {
    pool_.waitForDone();
}

void FakeWorkQueue::submit(Work work, Completion completion) {
    items_.emplace_back(std::move(work), std::move(completion));
}

size_t FakeWorkQueue::drain() {
    size_t ran = 0;
    while (!items_.empty()) {
        // Taken out of the deque before it runs, because the work or completion may submit more
        // items.
        auto [work, completion] = std::move(items_.front());
        items_.pop_front();
        if (work) work();
        ++ran;
        if (!completion) continue;
        if (mainQueue_)
            mainQueue_->post(std::move(completion));
        else
            completion();
    }
    return ran;
}

} // namespace toolkit
