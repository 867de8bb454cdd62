#pragma once
// How the community views hold their delegates: not owned, and forgotten once the
// delegate is gone. A delegate that is also a QObject (a screen, as every host is) is
// watched through a QPointer, so a view that outlives its host calls nothing; any other
// delegate is held as given and its owner clears it before it goes. Main thread.

#include <QObject>
#include <QPointer>

namespace community {

template <class Delegate> class DelegatePointer {
public:
    DelegatePointer& operator=(Delegate* delegate) {
        delegate_ = delegate;
        watched_ = dynamic_cast<QObject*>(delegate);
        isWatched_ = watched_ != nullptr;
        return *this;
    }
    // The delegate, or null when none was given or the one given has been destroyed.
    Delegate* get() const { return isWatched_ && !watched_ ? nullptr : delegate_; }

private:
    Delegate* delegate_ = nullptr;
    QPointer<QObject> watched_;
    bool isWatched_ = false;
};

} // namespace community
