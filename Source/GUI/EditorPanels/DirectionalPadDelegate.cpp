/*
 * Lets a pad hold its receiver without owning it: each delegate owns a shared cell with its own
 * address, and pointers watch that cell weakly, so get() yields null once the delegate's
 * destruction has released it.
 */
#include "GUI/EditorPanels/DirectionalPadDelegate.h"

namespace editorpanels {

DirectionalPadDelegate::DirectionalPadDelegate() : self_(std::make_shared<DirectionalPadDelegate*>(this)) {}

DirectionalPadDelegate::~DirectionalPadDelegate() = default;

DirectionalPadDelegate::DirectionalPadDelegate(const DirectionalPadDelegate&) : DirectionalPadDelegate() {}

// Keeps its own cell, so pointers already watching this delegate stay valid.
DirectionalPadDelegate& DirectionalPadDelegate::operator=(const DirectionalPadDelegate&) {
    return *this;
}

DirectionalPadDelegatePointer& DirectionalPadDelegatePointer::operator=(DirectionalPadDelegate* delegate) {
    watched_ = delegate ? std::weak_ptr<DirectionalPadDelegate*>(delegate->self_)
                        : std::weak_ptr<DirectionalPadDelegate*>();
    return *this;
}

DirectionalPadDelegate* DirectionalPadDelegatePointer::get() const {
    const std::shared_ptr<DirectionalPadDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
