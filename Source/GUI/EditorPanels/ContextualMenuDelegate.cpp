/*
 * Lets a pointer notice that a delegate has died: each delegate owns a shared cell holding its own
 * address, and pointers watch that cell weakly, so it expires with its owner.
 */
#include "GUI/EditorPanels/ContextualMenuDelegate.h"

namespace editorpanels {

ContextualMenuDelegate::ContextualMenuDelegate() : self_(std::make_shared<ContextualMenuDelegate*>(this)) {}

ContextualMenuDelegate::~ContextualMenuDelegate() = default;

// Makes a fresh cell; sharing the original's would let a pointer read the original's address after
// its death.
ContextualMenuDelegate::ContextualMenuDelegate(const ContextualMenuDelegate&) : ContextualMenuDelegate() {}

// Leaves self_ alone, so pointers to this delegate keep working.
ContextualMenuDelegate& ContextualMenuDelegate::operator=(const ContextualMenuDelegate&) {
    return *this;
}

void ContextualMenuDelegate::didTapAltitudeButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapCopyButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapThicknessButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapHeightButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapOpacityButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapRenameRoomButton(ContextualButton*) {}
void ContextualMenuDelegate::didTapContextualDeleteButton(ContextualButton*) {}

ContextualMenuDelegatePointer& ContextualMenuDelegatePointer::operator=(ContextualMenuDelegate* delegate) {
    watched_ = delegate ? std::weak_ptr<ContextualMenuDelegate*>(delegate->self_)
                        : std::weak_ptr<ContextualMenuDelegate*>();
    return *this;
}

ContextualMenuDelegate* ContextualMenuDelegatePointer::get() const {
    // The lock keeps the cell, not the delegate, alive during this call.
    const std::shared_ptr<ContextualMenuDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
