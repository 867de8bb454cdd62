#pragma once
// What a spotlight showcase tells its owner when it goes: first that it will go, then
// that it went, each with whether the user clicked the target. Both have empty bodies, so
// an owner overrides what it listens to.
//
// The showcase does not own its delegate: MaterialShowcaseDelegateRef reads null once a
// delegate that is a QObject is gone. Main thread.

#include <QObject>
#include <QPointer>

namespace tutorial {

class MaterialShowcase;

class MaterialShowcaseDelegate {
public:
    virtual ~MaterialShowcaseDelegate() = default;

    virtual void showCaseWillDismiss(MaterialShowcase* showcase, bool didTapTarget) {
        Q_UNUSED(showcase);
        Q_UNUSED(didTapTarget);
    }
    virtual void showCaseDidDismiss(MaterialShowcase* showcase, bool didTapTarget) {
        Q_UNUSED(showcase);
        Q_UNUSED(didTapTarget);
    }
};

// A delegate held without ownership; a delegate that is no QObject is its caller's to keep
// alive.
class MaterialShowcaseDelegateRef {
public:
    void set(MaterialShowcaseDelegate* delegate) {
        delegate_ = delegate;
        object_ = dynamic_cast<QObject*>(delegate);
        isObject_ = !object_.isNull();
    }
    MaterialShowcaseDelegate* get() const { return isObject_ && object_.isNull() ? nullptr : delegate_; }

private:
    MaterialShowcaseDelegate* delegate_ = nullptr;
    QPointer<QObject> object_;
    bool isObject_ = false;
};

} // namespace tutorial
