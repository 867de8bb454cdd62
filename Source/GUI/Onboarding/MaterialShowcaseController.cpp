#include "GUI/Onboarding/MaterialShowcaseController.h"

#include "GUI/Tutorial/MaterialShowcase.h"

namespace onboarding {

MaterialShowcaseController::~MaterialShowcaseController() {
    // A showcase still on screen must not report to a controller that has gone.
    if (currentShowcase_ && currentShowcase_->delegate() == this) currentShowcase_->setDelegate(nullptr);
}

void MaterialShowcaseController::start() {
    started_ = true;
    advance();
}

void MaterialShowcaseController::stop() {
    started_ = false;
    currentIndex_ = -1;
    if (tutorial::MaterialShowcase* current = currentShowcase_.data())
        current->completeShowcaseWithAnimated(true, false);
}

void MaterialShowcaseController::advance() {
    if (tutorial::MaterialShowcase* current = currentShowcase_.data()) {
        // Its dismissal reports to the delegate but leaves the step to this call: the
        // series goes on by one showcase, not two.
        const bool wasAdvancing = advancing_;
        advancing_ = true;
        current->completeShowcaseWithAnimated(true, false);
        advancing_ = wasAdvancing;
        currentShowcase_.clear();
    }
    MaterialShowcaseControllerDataSource* source = dataSource();
    const int count = source ? source->showcaseCount(*this) : 0;
    ++currentIndex_;
    // Asked even past the last, as the data source may expect.
    tutorial::MaterialShowcase* next = source ? source->showcaseAtIndex(*this, currentIndex_) : nullptr;
    if (next) next->setDelegate(this);
    if (currentIndex_ < count) {
        currentShowcase_ = next;
        if (next) next->showWithAnimated(true, true, false);
        return;
    }
    started_ = false;
    currentIndex_ = -1;
}

void MaterialShowcaseController::showCaseWillDismiss(tutorial::MaterialShowcase* showcase, bool) {
    if (MaterialShowcaseControllerDelegate* d = delegate())
        d->showcaseWillHide(*this, showcase, currentIndex_);
}

void MaterialShowcaseController::showCaseDidDismiss(tutorial::MaterialShowcase* showcase, bool) {
    if (MaterialShowcaseControllerDelegate* d = delegate())
        d->showcaseDidHide(*this, showcase, currentIndex_);
    currentShowcase_.clear();
    if (started_ && !advancing_) advance();
}

} // namespace onboarding
