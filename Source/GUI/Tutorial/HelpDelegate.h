#pragma once
// How the help's controls report a touch to their owner: the segments of the help screen
// (tips, tutorials, questions, support) and a tip page's video button, each operation
// given the control that was touched. Every operation has an empty body, so an owner
// overrides only what it listens to; a control calls an operation only through its
// delegate, so one that nobody overrides does nothing.
//
// Whoever holds a delegate does not own it: HelpDelegateRef keeps one and reads null once
// a delegate that is a QObject is gone. Main thread.

#include <QObject>
#include <QPointer>

class QWidget;

namespace tutorial {

class HelpDelegate {
public:
    virtual ~HelpDelegate() = default;

    virtual void didTapTipSegment(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapTutorialSegment(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapFaqSegment(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapSupportSegment(QWidget* sender) { Q_UNUSED(sender); }
    virtual void didTapWatchTutorialButton(QWidget* sender) { Q_UNUSED(sender); }
};

// A help delegate held without ownership. When the delegate is also a QObject (a screen),
// get() answers null from the moment that object is destroyed; a delegate that is no
// QObject is the holder's caller's to keep alive.
class HelpDelegateRef {
public:
    void set(HelpDelegate* delegate) {
        delegate_ = delegate;
        object_ = dynamic_cast<QObject*>(delegate);
        isObject_ = !object_.isNull();
    }
    HelpDelegate* get() const { return isObject_ && object_.isNull() ? nullptr : delegate_; }

private:
    HelpDelegate* delegate_ = nullptr;
    QPointer<QObject> object_;
    bool isObject_ = false;
};

} // namespace tutorial
