#pragma once
// What the editor's bars tell the screen that hosts them: the tool bar's six tools, the
// tool-edit bar's three switches, the view bar's storey-up button, the camera bar's two
// buttons, the edit bar's undo and redo, and a tap on the indoor-area view. Every operation
// has an empty body, so a receiver overrides only those it acts on. A bar changes its own
// state and makes its own core calls first, then sends the operation with the control
// that was tapped, so the receiver reads the control's state as the bar left it.
//
// A bar holds its delegate through a ToolDelegatePointer, which reads null once the
// delegate is gone. Main thread.

#include <memory>

namespace toolkit {
class Button;
class TapRecognizer;
} // namespace toolkit

namespace editorpanels {

class ToolDelegate {
public:
    ToolDelegate();
    virtual ~ToolDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    ToolDelegate(const ToolDelegate&);
    ToolDelegate& operator=(const ToolDelegate&);

    virtual void didTapTerrainButton(toolkit::Button* sender);
    virtual void didTapWallButton(toolkit::Button* sender);
    virtual void didTapRoomButton(toolkit::Button* sender);
    virtual void didTapArchitectureButton(toolkit::Button* sender);
    virtual void didTapObjectsButton(toolkit::Button* sender);
    virtual void didTapTexturesButton(toolkit::Button* sender);
    virtual void didTapMagnetismButton(toolkit::Button* sender);
    virtual void didTapQuotationButton(toolkit::Button* sender);
    virtual void didTapMultiSelectionButton(toolkit::Button* sender);
    // `unlockStorey`: what the core answered to the move up.
    virtual void didTapUpButton(toolkit::Button* sender, bool unlockStorey);
    virtual void didTapCameraButton(toolkit::Button* sender);
    virtual void didTapLockButton(toolkit::Button* sender);
    virtual void didTapUndoButton(toolkit::Button* sender);
    virtual void didTapRedoButton(toolkit::Button* sender);
    virtual void didTapSurfaceView(toolkit::TapRecognizer* sender);

private:
    friend class ToolDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<ToolDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class ToolDelegatePointer {
public:
    ToolDelegatePointer() = default;
    ToolDelegatePointer(ToolDelegate* delegate) { *this = delegate; } // NOLINT: implicit by design
    ToolDelegatePointer& operator=(ToolDelegate* delegate);

    ToolDelegate* get() const;
    ToolDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<ToolDelegate*> watched_;
};

} // namespace editorpanels
