#pragma once
// Work off the main thread with its completion back on it: decoding, scaling, hashing and
// file reads that would stall the screens. submit() hands `work` to a worker; once it ran,
// `completion` is posted to the platform's main-thread queue, so it runs where the screens
// and the core live. A completion never runs before its work, and never on a worker.
//
// ThreadWorkQueue is the real one: serial (one worker, submissions run in order) or
// pooled (a QThreadPool of several). FakeWorkQueue runs nothing until the test calls
// drain(). Whoever makes a queue owns it; submit() on the main thread.

#include <QThreadPool>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "Platform/MainThreadQueue.h"

namespace toolkit {

class WorkQueue {
public:
    using Work = std::function<void()>;
    using Completion = std::function<void()>;

    virtual ~WorkQueue() = default;

    // Runs `work` on a worker, then `completion` (may be empty) on the main thread.
    virtual void submit(Work work, Completion completion = {}) = 0;

    // The same for work that makes a value: `deliver` gets it on the main thread.
    template <typename T> void submitValue(std::function<T()> work, std::function<void(T)> deliver) {
        auto result = std::make_shared<T>();
        submit([result, work = std::move(work)] { *result = work(); },
               [result, deliver = std::move(deliver)] { deliver(std::move(*result)); });
    }
};

class ThreadWorkQueue : public WorkQueue {
public:
    enum class Mode { Serial, Pooled };

    // Completions go to `mainQueue`. Pooled uses `threads` workers (at least one; zero
    // means the machine's ideal thread count).
    explicit ThreadWorkQueue(platform::MainThreadQueue& mainQueue, Mode mode = Mode::Serial, int threads = 0);
    // Waits for the work already submitted; completions still posted are dropped by the
    // queue's poster once the main-thread queue is gone.
    ~ThreadWorkQueue() override;

    void submit(Work work, Completion completion = {}) override;
    Mode mode() const { return mode_; }
    // Blocks until every submitted work ran (completions are then posted, not run).
    void waitForWork();

private:
    std::shared_ptr<platform::MainThreadQueue::Poster> poster_;
    Mode mode_;
    QThreadPool pool_;
};

class FakeWorkQueue : public WorkQueue {
public:
    // Without a queue, drain() runs each completion right after its work; with one, it
    // posts them there, as the real queue does.
    explicit FakeWorkQueue(platform::MainThreadQueue* mainQueue = nullptr) : mainQueue_(mainQueue) {}

    void submit(Work work, Completion completion = {}) override;
    // Runs the work submitted so far, and work submitted by their completions when these
    // run here, until none is left; the number of works run.
    size_t drain();
    size_t pending() const { return items_.size(); }

private:
    platform::MainThreadQueue* mainQueue_;
    std::deque<std::pair<Work, Completion>> items_;
};

} // namespace toolkit
