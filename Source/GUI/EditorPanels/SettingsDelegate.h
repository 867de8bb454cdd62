#pragma once
// What the settings panel tells the screen that hosts it (the editor): the five changes
// the editor must act on. The panel writes every setting itself first, then sends the
// operation with the control that changed. Every operation has an empty body, so a
// receiver overrides only those it acts on.
//
// The panel holds its delegate through a SettingsDelegatePointer, which reads null once
// the delegate is gone. Main thread.

#include <memory>

namespace toolkit {
class Button;
class SegmentedControl;
class Switch;
} // namespace toolkit

namespace editorpanels {

class SettingsDelegate {
public:
    SettingsDelegate();
    virtual ~SettingsDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    SettingsDelegate(const SettingsDelegate&);
    SettingsDelegate& operator=(const SettingsDelegate&);

    // The 2D/3D segment changed and the rows of the new mode show.
    virtual void didTapStateSegmentedControl(toolkit::SegmentedControl* sender);
    // The camera control was written.
    virtual void didChangeDirectionalPad(toolkit::Switch* sender);
    // The unit was written and both wall texts show it.
    virtual void didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl* sender);
    // "isScaleViewShown" was written.
    virtual void didChangeScaleView(toolkit::Switch* sender);
    virtual void didTapCreditsButton(toolkit::Button* sender);

private:
    friend class SettingsDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<SettingsDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class SettingsDelegatePointer {
public:
    SettingsDelegatePointer() = default;
    SettingsDelegatePointer(SettingsDelegate* delegate) { *this = delegate; } // NOLINT: implicit by design
    SettingsDelegatePointer& operator=(SettingsDelegate* delegate);

    SettingsDelegate* get() const;
    SettingsDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<SettingsDelegate*> watched_;
};

} // namespace editorpanels
