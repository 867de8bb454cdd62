/*
 * Passes the tip requests of the projects screen on to the tutorial's shared helper. The
 * forwarding object keeps no state: the pending completion, the skip flag and the showcase on
 * screen all live in the helper, so whatever else uses the helper sees and changes the same ones.
 */
#include "GUI/Projects/TipShowcases.h"

#include <utility>

#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/TutorialHelper.h"

namespace projects {

namespace {

// No flag for a tap on the target alone: a click anywhere takes a tip down.
constexpr bool kTapOnTargetOnly = false;

class HelperTipShowcases : public TipShowcases {
public:
    void presentOnTabBarItem(toolkit::TabBar* tabBar, int itemIndex, const QString& key,
                             std::function<void()> completion) override {
        helper().presentShowcaseOnTabBarItem(tabBar, itemIndex, key, kTapOnTargetOnly, std::move(completion));
    }
    void presentOnBarButtonItem(toolkit::BarButtonItem* item, const QString& key,
                                toolkit::SizeClass::Case sizeClass,
                                std::function<void()> completion) override {
        helper().presentShowcaseOnBarButtonItem(item, key, kTapOnTargetOnly, sizeClass,
                                                std::move(completion));
    }
    void presentOnView(QWidget* view, const QString& key, toolkit::SizeClass::Case sizeClass,
                       std::function<void()> completion) override {
        helper().presentShowcaseOnView(view, key, kTapOnTargetOnly, true, sizeClass, std::move(completion));
    }
    bool skipButtonTouched() const override { return helper().skipButtonTouched; }
    // To take a tip down silently, call this before completeShowcase(); in the other order the
    // completion may already have run.
    void dropPendingCompletion() override { helper().completion = nullptr; }
    void completeShowcase(bool animated, bool didTapTarget) override {
        // With no showcase on screen the pointer is null and the call does nothing.
        if (tutorial::MaterialShowcase* showcase = helper().showcase())
            showcase->completeShowcaseWithAnimated(animated, didTapTarget);
    }

private:
    static tutorial::TutorialHelper& helper() { return tutorial::TutorialHelper::shared(); }
};

} // namespace

TipShowcases& sharedTipShowcases() {
    // Built on the first call and kept until the program exits, so callers may hold the reference
    // but must not delete it.
    static HelperTipShowcases showcases;
    return showcases;
}

} // namespace projects
