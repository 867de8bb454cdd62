#pragma once
// Who is told when a trophy banner has left the screen: the queued operation that asked
// for it, which then lets the next banner come. The one message is optional (an empty
// default). A banner holds its delegate weakly, through weakReference(): a delegate
// destroyed before the banner leaves is simply not told. Main thread.

#include <memory>

namespace shell {

class TrophyBannerView;

class TrophyDelegate {
public:
    TrophyDelegate();
    virtual ~TrophyDelegate();
    TrophyDelegate(const TrophyDelegate&) = delete;
    TrophyDelegate& operator=(const TrophyDelegate&) = delete;

    // The banner is done: it left the screen, or `banner` is null when none could be
    // shown or the banner was destroyed before it left (do not keep it either way).
    virtual void didAddNewTrophyInQueue(TrophyBannerView* banner);

    // Reads null once this delegate is destroyed.
    std::weak_ptr<TrophyDelegate*> weakReference() const { return self_; }

private:
    std::shared_ptr<TrophyDelegate*> self_;
};

// A weak hold on a delegate: get() is null once it is destroyed.
class WeakTrophyDelegate {
public:
    WeakTrophyDelegate() = default;
    explicit WeakTrophyDelegate(const TrophyDelegate* delegate) {
        if (delegate) reference_ = delegate->weakReference();
    }
    TrophyDelegate* get() const {
        const std::shared_ptr<TrophyDelegate*> held = reference_.lock();
        return held ? *held : nullptr;
    }

private:
    std::weak_ptr<TrophyDelegate*> reference_;
};

} // namespace shell
