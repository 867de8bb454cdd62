#pragma once
// The operation of the trophy-banner queue that announces one trophy: when its turn
// comes it finishes at once if it was cancelled, otherwise it asks `viewController` for
// the trophy's banner (shell::presentTrophyBanner, itself as the delegate) and finishes
// when the banner is done, whatever banner it is told about. Without its screen or its
// trophy (its maker sets both) it finishes at once too, so the queue never waits on it.
//
// Finishing (setFinished) is the one change it announces: the queue is told through the
// finish handler it set, and starts the next operation.
//
// Made by the operation factory registered in TrophyHooks.h; the queue owns it. Main
// thread.

#include <QPointer>
#include <optional>

#include "GUI/AppShell/TrophyOperation.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/ViewController.h"

namespace onboarding {

class AsyncOperation : public shell::TrophyOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(toolkit::ViewController& screen, const bindings::Trophy2& trophy)
        : viewController(&screen), trophyToShow(trophy) {}

    // It returns from start() before its work is done.
    bool isAsynchronous() const { return true; }
    bool finishedStatus() const { return isFinished(); }

    void start() override;
    void didAddNewTrophyInQueue(shell::TrophyBannerView* banner) override;

    // The screen that asks for the banner (its size class places it).
    QPointer<toolkit::ViewController> viewController;
    std::optional<bindings::Trophy2> trophyToShow;
};

} // namespace onboarding
