#pragma once
// The spotlight showcases the projects screen's first-run tips go through: the three
// presenters (a tab bar item, a bar button item, a view), whether the user left the last
// one with its skip button, and taking down the one on screen without running its
// completion. The application's implementation, sharedTipShowcases(), forwards to the
// tutorial's one shared helper, which serves every screen; tests give the screen a
// recording one. Main thread.

#include <QString>
#include <functional>

#include "GUI/Toolkit/SizeClass.h"

class QWidget;

namespace toolkit {
class BarButtonItem;
class TabBar;
} // namespace toolkit

namespace projects {

class TipShowcases {
public:
    virtual ~TipShowcases() = default;

    // Each shows the texts of the tip `key` over its target and runs `completion` once the
    // showcase has gone (unless it was dropped first).
    virtual void presentOnTabBarItem(toolkit::TabBar* tabBar, int itemIndex, const QString& key,
                                     std::function<void()> completion) = 0;
    virtual void presentOnBarButtonItem(toolkit::BarButtonItem* item, const QString& key,
                                        toolkit::SizeClass::Case sizeClass,
                                        std::function<void()> completion) = 0;
    // With a skip button.
    virtual void presentOnView(QWidget* view, const QString& key, toolkit::SizeClass::Case sizeClass,
                               std::function<void()> completion) = 0;

    // The user left the last showcase with its skip button.
    virtual bool skipButtonTouched() const = 0;
    // Forgets the completion still waiting, so that taking the showcase down runs nothing.
    virtual void dropPendingCompletion() = 0;
    // Takes down the showcase on screen, if there is one.
    virtual void completeShowcase(bool animated, bool didTapTarget) = 0;
};

// The application's showcases: the tutorial's shared helper.
TipShowcases& sharedTipShowcases();

} // namespace projects
