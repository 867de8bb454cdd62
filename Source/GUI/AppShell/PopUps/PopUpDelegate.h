#pragma once
// What the framed pop-ups tell the screen that shows them. Every operation has an empty
// body, so a screen overrides only what it wants to hear; a pop-up that sends one it did
// not override changes nothing.
//
// A pop-up does not own its delegate: it holds a PopUpDelegatePointer, which reads null
// once the delegate is destroyed, so a screen that goes before its pop-up leaves nothing
// dangling. Main thread.

#include <memory>

class QAbstractButton;

namespace shell {

class PopUpDelegate {
public:
    PopUpDelegate() = default;
    // A copy is another delegate: pointers to the original never reach it.
    PopUpDelegate(const PopUpDelegate&) : PopUpDelegate() {}
    PopUpDelegate& operator=(const PopUpDelegate&) { return *this; }
    virtual ~PopUpDelegate() = default;

    // The done button of a message pop-up was clicked.
    virtual void didDoneButtonTapped(QAbstractButton* /*sender*/) {}
    // For screens whose pop-ups have a close button of their own.
    virtual void didTapCloseButton() {}
    // A generic pop-up has faded out and left its parent.
    virtual void didDismissPopUp() {}
    // For screens that show a pop-up again after the window turned.
    virtual void didDisplayPopUpAfterRotation() {}

private:
    friend class PopUpDelegatePointer;
    // Alive exactly as long as the delegate; pointers watch it.
    std::shared_ptr<PopUpDelegate*> self_ = std::make_shared<PopUpDelegate*>(this);
};

// A non-owning reference to a delegate that becomes null when the delegate is destroyed.
class PopUpDelegatePointer {
public:
    PopUpDelegatePointer() = default;
    PopUpDelegatePointer(PopUpDelegate* delegate) // NOLINT(google-explicit-constructor)
        : watched_(delegate ? std::weak_ptr<PopUpDelegate*>(delegate->self_)
                            : std::weak_ptr<PopUpDelegate*>()) {}

    PopUpDelegate* get() const {
        const std::shared_ptr<PopUpDelegate*> self = watched_.lock();
        return self ? *self : nullptr;
    }
    PopUpDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<PopUpDelegate*> watched_;
};

} // namespace shell
