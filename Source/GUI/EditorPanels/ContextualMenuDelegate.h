#pragma once
// What the contextual menu tells the screen that hosts it: the taps that need an editing
// control (the altitude, thickness, height and opacity slider, the rename field) or a
// follow-up by the screen (a copy, a deletion). Every operation has an empty body, so a
// receiver overrides only those it acts on. The menu makes its own core calls first, then
// sends the operation with the button that was tapped.
//
// The menu holds its delegate through a ContextualMenuDelegatePointer, which reads null
// once the delegate is gone. Main thread.

#include <memory>

namespace editorpanels {

class ContextualButton;

class ContextualMenuDelegate {
public:
    ContextualMenuDelegate();
    virtual ~ContextualMenuDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    ContextualMenuDelegate(const ContextualMenuDelegate&);
    ContextualMenuDelegate& operator=(const ContextualMenuDelegate&);

    virtual void didTapAltitudeButton(ContextualButton* sender);
    virtual void didTapCopyButton(ContextualButton* sender);
    virtual void didTapThicknessButton(ContextualButton* sender);
    virtual void didTapHeightButton(ContextualButton* sender);
    virtual void didTapOpacityButton(ContextualButton* sender);
    virtual void didTapRenameRoomButton(ContextualButton* sender);
    virtual void didTapContextualDeleteButton(ContextualButton* sender);

private:
    friend class ContextualMenuDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<ContextualMenuDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class ContextualMenuDelegatePointer {
public:
    ContextualMenuDelegatePointer() = default;
    ContextualMenuDelegatePointer(ContextualMenuDelegate* delegate) { *this = delegate; } // NOLINT: implicit
    ContextualMenuDelegatePointer& operator=(ContextualMenuDelegate* delegate);

    ContextualMenuDelegate* get() const;
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<ContextualMenuDelegate*> watched_;
};

} // namespace editorpanels
