/*
 * Gives the delegate its empty default operations and lets senders notice when it is gone. Each
 * delegate owns a small shared cell holding its own address; a BrowserDelegatePointer keeps only a
 * weak reference to that cell, so it never prolongs the delegate's life.
 */
#include "GUI/EditorPanels/BrowserDelegate.h"

namespace editorpanels {

BrowserDelegate::BrowserDelegate() : self_(std::make_shared<BrowserDelegate*>(this)) {}

BrowserDelegate::~BrowserDelegate() = default;

// Runs the default constructor to get a cell of its own. Sharing the original's cell would lead
// pointers to the wrong object and keep them non-null after the original is destroyed.
BrowserDelegate::BrowserDelegate(const BrowserDelegate&) : BrowserDelegate() {}

BrowserDelegate& BrowserDelegate::operator=(const BrowserDelegate&) {
    // The cell stays as it is, since it must go on naming this object.
    return *this;
}

void BrowserDelegate::didTapSegmentedControl(toolkit::SegmentedControl*) {}
void BrowserDelegate::didTapBackBrowserButton(toolkit::Button*) {}
void BrowserDelegate::didTapTitleButton(toolkit::Button*) {}
void BrowserDelegate::didTapPipetteButton(toolkit::Button*) {}
void BrowserDelegate::didTapSearchButton(toolkit::Button*) {}
void BrowserDelegate::didTapDetailBackButton(toolkit::Button*, QWidget*) {}
void BrowserDelegate::didTapArButton(toolkit::Button*) {}
void BrowserDelegate::didTapImportCameraButton(toolkit::Button*) {}
void BrowserDelegate::didTapImportLibraryButton(toolkit::Button*) {}
void BrowserDelegate::didPanObjectCell(ObjCell*, toolkit::GestureRecognizer*, const toolkit::IndexPath&) {}
void BrowserDelegate::didTapDeleteTextureButton(TextureCell*) {}
void BrowserDelegate::didPanTextureCell(TextureCell*, toolkit::GestureRecognizer*,
                                        const toolkit::IndexPath&) {}
void BrowserDelegate::didTapVRButtonFromDetailView() {}

BrowserDelegatePointer& BrowserDelegatePointer::operator=(BrowserDelegate* delegate) {
    watched_ =
        delegate ? std::weak_ptr<BrowserDelegate*>(delegate->self_) : std::weak_ptr<BrowserDelegate*>();
    return *this;
}

BrowserDelegate* BrowserDelegatePointer::get() const {
    // lock() yields null for an expired cell and for a pointer assigned null, so both cases read
    // the same.
    const std::shared_ptr<BrowserDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
