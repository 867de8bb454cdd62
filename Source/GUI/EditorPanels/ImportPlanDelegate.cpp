/*
 * Lets the import screen notice that its delegate is gone, through a cell that the delegate owns
 * and the pointer watches weakly.
 */
#include "GUI/EditorPanels/ImportPlanDelegate.h"

namespace editorpanels {

ImportPlanDelegate::ImportPlanDelegate() : self_(std::make_shared<ImportPlanDelegate*>(this)) {}

ImportPlanDelegate::~ImportPlanDelegate() = default;

// Makes a new cell instead of sharing one, which would hold the original's address.
ImportPlanDelegate::ImportPlanDelegate(const ImportPlanDelegate&) : ImportPlanDelegate() {}

ImportPlanDelegate& ImportPlanDelegate::operator=(const ImportPlanDelegate&) {
    return *this;
}

void ImportPlanDelegate::importPlanDidFinish() {}

ImportPlanDelegatePointer& ImportPlanDelegatePointer::operator=(ImportPlanDelegate* delegate) {
    watched_ =
        delegate ? std::weak_ptr<ImportPlanDelegate*>(delegate->self_) : std::weak_ptr<ImportPlanDelegate*>();
    return *this;
}

ImportPlanDelegate* ImportPlanDelegatePointer::get() const {
    const std::shared_ptr<ImportPlanDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
