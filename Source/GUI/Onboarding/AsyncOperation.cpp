/*
 * Ends a queued announcement at once if it cannot be shown, otherwise when its banner reports
 * back.
 */
#include "GUI/Onboarding/AsyncOperation.h"

#include "GUI/AppShell/TrophyBanners.h"

namespace onboarding {

void AsyncOperation::start() {
    // A screen destroyed while the operation waited reads as null here.
    if (isCancelled() || !viewController || !trophyToShow) {
        setFinished(true);
        return;
    }
    shell::presentTrophyBanner(*viewController, *trophyToShow, this);
}

void AsyncOperation::didAddNewTrophyInQueue(shell::TrophyBannerView*) {
    setFinished(true);
}

} // namespace onboarding
