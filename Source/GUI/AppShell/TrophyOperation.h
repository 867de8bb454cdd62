#pragma once
// One banner of the trophy-banner queue as the shell queues it: started in its turn, it
// asks for its banner and finishes when the banner is done (it is the banner's
// delegate), or at once when it was cancelled before its turn. The queue starts the next
// one only then, so banners never overlap. The operation itself (what start() does) is
// made by the factory registered in TrophyBanners.h.
//
// addTrophyOperation() puts one on a queue with a watchdog of the banner's whole
// expected life (the wait, the banner, then kWatchdogMargin): the last resort should an
// operation never finish. The queue keeps the operation alive while it waits or runs.
// Main thread.

#include <functional>
#include <memory>

#include "GUI/AppShell/TrophyDelegate.h"
#include "GUI/Toolkit/OperationQueue.h"

namespace shell {

class TrophyOperation : public TrophyDelegate, public std::enable_shared_from_this<TrophyOperation> {
public:
    // Past a banner's expected end, before the queue's watchdog ends its operation.
    static constexpr double kWatchdogMargin = 20;
    static constexpr const char* kName = "trophy banner";

    TrophyOperation() = default;
    ~TrophyOperation() override;

    // Its turn has come: show the banner, or finish at once when cancelled.
    virtual void start() = 0;

    // Asks it not to show its banner: start() then finishes at once.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    // The finished state; setting it to true (once) lets the queue start the next one.
    bool isFinished() const { return finishedStatus_; }
    void setFinished(bool finished);

    // The queue's part: what finishing tells it.
    void setFinishHandler(std::function<void()> handler) { onFinished_ = std::move(handler); }

private:
    bool cancelled_ = false;
    bool finishedStatus_ = false;
    std::function<void()> onFinished_;
};

// The queue's time-out for one operation: the wait before its banner, the banner's
// life, and the margin.
double trophyOperationTimeout();

// Queues `operation` on `queue` (one at a time when the queue is so set).
toolkit::OperationQueue::OperationId addTrophyOperation(toolkit::OperationQueue& queue,
                                                        std::shared_ptr<TrophyOperation> operation);

} // namespace shell
