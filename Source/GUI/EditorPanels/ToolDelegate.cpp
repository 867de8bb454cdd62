/*
 * Lets a bar keep a receiver it does not own. Each receiver owns a shared cell that holds its own
 * address, and a ToolDelegatePointer keeps only a weak reference to that cell, so once the
 * receiver is destroyed get() returns null rather than a stale address.
 */
#include "GUI/EditorPanels/ToolDelegate.h"

namespace editorpanels {

ToolDelegate::ToolDelegate() : self_(std::make_shared<ToolDelegate*>(this)) {}

ToolDelegate::~ToolDelegate() = default;

// Runs the default constructor so that the copy gets a cell with its own address; with the
// source's cell, pointers to the copy would resolve to the source.
ToolDelegate::ToolDelegate(const ToolDelegate&) : ToolDelegate() {}

// Leaves self_ alone, because existing pointers to this object watch that cell.
ToolDelegate& ToolDelegate::operator=(const ToolDelegate&) {
    return *this;
}

void ToolDelegate::didTapTerrainButton(toolkit::Button*) {}
void ToolDelegate::didTapWallButton(toolkit::Button*) {}
void ToolDelegate::didTapRoomButton(toolkit::Button*) {}
void ToolDelegate::didTapArchitectureButton(toolkit::Button*) {}
void ToolDelegate::didTapObjectsButton(toolkit::Button*) {}
void ToolDelegate::didTapTexturesButton(toolkit::Button*) {}
void ToolDelegate::didTapMagnetismButton(toolkit::Button*) {}
void ToolDelegate::didTapQuotationButton(toolkit::Button*) {}
void ToolDelegate::didTapMultiSelectionButton(toolkit::Button*) {}
void ToolDelegate::didTapUpButton(toolkit::Button*, bool) {}
void ToolDelegate::didTapCameraButton(toolkit::Button*) {}
void ToolDelegate::didTapLockButton(toolkit::Button*) {}
void ToolDelegate::didTapUndoButton(toolkit::Button*) {}
void ToolDelegate::didTapRedoButton(toolkit::Button*) {}
void ToolDelegate::didTapSurfaceView(toolkit::TapRecognizer*) {}

ToolDelegatePointer& ToolDelegatePointer::operator=(ToolDelegate* delegate) {
    watched_ = delegate ? std::weak_ptr<ToolDelegate*>(delegate->self_) : std::weak_ptr<ToolDelegate*>();
    return *this;
}

ToolDelegate* ToolDelegatePointer::get() const {
    const std::shared_ptr<ToolDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
