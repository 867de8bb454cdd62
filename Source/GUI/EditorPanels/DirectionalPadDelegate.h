#pragma once
// What the on-screen directional pad tells the screen that hosts it: a press, each
// direction while the finger moves, and the release. The three are required: a pad
// without a receiver for all of them would move the camera and never stop it.
//
// A pad holds its delegate through a DirectionalPadDelegatePointer, which reads null once
// the delegate is gone. Main thread.

#include <memory>

namespace editorpanels {

class DirectionalPadDelegate {
public:
    DirectionalPadDelegate();
    virtual ~DirectionalPadDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    DirectionalPadDelegate(const DirectionalPadDelegate&);
    DirectionalPadDelegate& operator=(const DirectionalPadDelegate&);

    // A finger (or the mouse) came down on the pad.
    virtual void directionalPadPressed() = 0;
    // The touch ended or was cancelled.
    virtual void directionalPadReleased() = 0;
    // The direction of a movement: x and y each -1, 0 or +1; x +1 to the right, y +1 up.
    virtual void directionalPadMovedToPoint(double x, double y) = 0;

private:
    friend class DirectionalPadDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<DirectionalPadDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class DirectionalPadDelegatePointer {
public:
    DirectionalPadDelegatePointer() = default;
    DirectionalPadDelegatePointer(DirectionalPadDelegate* delegate) { // NOLINT: implicit by design
        *this = delegate;
    }
    DirectionalPadDelegatePointer& operator=(DirectionalPadDelegate* delegate);

    DirectionalPadDelegate* get() const;
    DirectionalPadDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<DirectionalPadDelegate*> watched_;
};

} // namespace editorpanels
