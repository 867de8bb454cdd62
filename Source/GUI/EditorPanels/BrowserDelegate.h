#pragma once
// What the catalogue browser's views tell the editor screen: the header's segmented
// control and buttons, the detail views' back, AR and VR buttons, the texture import
// bar's two buttons, and the catalogue cells' drags and delete button. Every operation
// has an empty body, so a receiver overrides only those it acts on. A sender changes its
// own state first (the header's search state, the pipette tool), then sends the operation
// with the control that was tapped.
//
// A sender holds its delegate through a BrowserDelegatePointer, which reads null once the
// delegate is gone. Main thread.

#include <memory>

class QWidget;

namespace toolkit {
class Button;
class GestureRecognizer;
class SegmentedControl;
struct IndexPath;
} // namespace toolkit

namespace editorpanels {

class ObjCell;
class TextureCell;

class BrowserDelegate {
public:
    BrowserDelegate();
    virtual ~BrowserDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    BrowserDelegate(const BrowserDelegate&);
    BrowserDelegate& operator=(const BrowserDelegate&);

    virtual void didTapSegmentedControl(toolkit::SegmentedControl* sender);
    // From the back button and from the background button, always with the back button.
    virtual void didTapBackBrowserButton(toolkit::Button* sender);
    virtual void didTapTitleButton(toolkit::Button* sender);
    // After the header has switched the core to the pipette tool.
    virtual void didTapPipetteButton(toolkit::Button* sender);
    // After the header has shown its search bar and given it the focus.
    virtual void didTapSearchButton(toolkit::Button* sender);
    // The detail view's back button, then the detail view itself.
    virtual void didTapDetailBackButton(toolkit::Button* sender, QWidget* detailView);
    virtual void didTapArButton(toolkit::Button* sender);
    virtual void didTapImportCameraButton(toolkit::Button* sender);
    virtual void didTapImportLibraryButton(toolkit::Button* sender);
    // Every state of the cell's pan (the receiver reads it from the recognizer), with the
    // cell's place in the grid.
    virtual void didPanObjectCell(ObjCell* cell, toolkit::GestureRecognizer* pan,
                                  const toolkit::IndexPath& path);
    virtual void didTapDeleteTextureButton(TextureCell* cell);
    virtual void didPanTextureCell(TextureCell* cell, toolkit::GestureRecognizer* pan,
                                   const toolkit::IndexPath& path);
    virtual void didTapVRButtonFromDetailView();

private:
    friend class BrowserDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<BrowserDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class BrowserDelegatePointer {
public:
    BrowserDelegatePointer() = default;
    BrowserDelegatePointer(BrowserDelegate* delegate) { *this = delegate; } // NOLINT: implicit by design
    BrowserDelegatePointer& operator=(BrowserDelegate* delegate);

    BrowserDelegate* get() const;
    BrowserDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<BrowserDelegate*> watched_;
};

} // namespace editorpanels
