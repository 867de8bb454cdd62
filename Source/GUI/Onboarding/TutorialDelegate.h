#pragma once
// How the tutorial's views (the card, its close button, the mask, the bot) report to
// their owner. Every operation has an empty body, so an owner overrides only what it
// listens to; a view calls an operation only through its delegate, so one that nobody
// overrides does nothing. The first six are sent by controls and carry the sending
// widget; the last four are the mask's notices about the end of a step and carry the mask
// and whether the user tapped the step's target.
//
// Whoever holds a delegate does not own it: TutorialDelegateRef keeps one and reads null
// once a delegate that is a QObject is gone. Main thread.

#include <QObject>
#include <QPointer>

class QWidget;

namespace onboarding {

class TutorialDelegate {
public:
    virtual ~TutorialDelegate() = default;

    virtual void didTapExpandButton(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTap(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didPan(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapActionButton(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapCloseButton(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapFinishButton(QWidget* sender) { Q_UNUSED(sender); }

    virtual void willDismiss(QWidget* mask, bool didTapTarget) {
        Q_UNUSED(mask);
        Q_UNUSED(didTapTarget);
    }
    virtual void didDismiss(QWidget* mask, bool didTapTarget) {
        Q_UNUSED(mask);
        Q_UNUSED(didTapTarget);
    }
    virtual void didDismissAfterTapBot(QWidget* mask, bool didTapTarget) {
        Q_UNUSED(mask);
        Q_UNUSED(didTapTarget);
    }
    virtual void endTutorial(QWidget* mask, bool didTapTarget) {
        Q_UNUSED(mask);
        Q_UNUSED(didTapTarget);
    }
};

// A delegate held without ownership. When the delegate is also a QObject (a mask, a
// screen), get() answers null from the moment that object is destroyed; a delegate that
// is no QObject is the holder's caller's to keep alive.
class TutorialDelegateRef {
public:
    void set(TutorialDelegate* delegate) {
        delegate_ = delegate;
        object_ = dynamic_cast<QObject*>(delegate);
        isObject_ = !object_.isNull();
    }
    TutorialDelegate* get() const { return isObject_ && object_.isNull() ? nullptr : delegate_; }

private:
    TutorialDelegate* delegate_ = nullptr;
    QPointer<QObject> object_;
    bool isObject_ = false;
};

} // namespace onboarding
