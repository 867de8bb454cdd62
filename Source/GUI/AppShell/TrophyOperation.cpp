#include "GUI/AppShell/TrophyOperation.h"

#include <QPointer>

#include "GUI/AppShell/TrophyBannerView.h"
#include "GUI/AppShell/TrophyBanners.h"

namespace shell {

TrophyOperation::~TrophyOperation() = default;

void TrophyOperation::setFinished(bool finished) {
    // Finished is final: nothing takes it back, and the queue is told once.
    if (!finished || finishedStatus_) return;
    finishedStatus_ = true;
    // The queue lets go of its operation when told; this one stays alive until it returns.
    const std::shared_ptr<TrophyOperation> keep = weak_from_this().lock();
    std::function<void()> tell = std::move(onFinished_);
    onFinished_ = nullptr;
    if (tell) tell();
}

double trophyOperationTimeout() {
    return kTrophyBannerDelay + TrophyBannerView::kLifetime + TrophyOperation::kWatchdogMargin;
}

toolkit::OperationQueue::OperationId addTrophyOperation(toolkit::OperationQueue& queue,
                                                        std::shared_ptr<TrophyOperation> operation) {
    toolkit::OperationQueue::Options options;
    options.timeout = trophyOperationTimeout();
    options.name = QString::fromLatin1(TrophyOperation::kName);
    QPointer<toolkit::OperationQueue> guard(&queue);
    return queue.add(
        [guard, operation](toolkit::OperationQueue::OperationId id) {
            operation->setFinishHandler([guard, id] {
                if (guard) guard->finish(id);
            });
            operation->start();
        },
        options);
}

} // namespace shell
