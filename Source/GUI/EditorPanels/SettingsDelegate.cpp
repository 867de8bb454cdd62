/*
 * Gives each delegate a shared token that holds its own address; SettingsDelegatePointer watches
 * the token weakly, so it reads null once the delegate is destroyed.
 */
#include "GUI/EditorPanels/SettingsDelegate.h"

namespace editorpanels {

SettingsDelegate::SettingsDelegate() : self_(std::make_shared<SettingsDelegate*>(this)) {}

SettingsDelegate::~SettingsDelegate() = default;

// Runs the default constructor, so the copy gets a token with its own address instead of sharing
// the source's.
SettingsDelegate::SettingsDelegate(const SettingsDelegate&) : SettingsDelegate() {}

// The token stays as it is: taking the other's would make pointers to this receiver expire.
SettingsDelegate& SettingsDelegate::operator=(const SettingsDelegate&) {
    return *this;
}

void SettingsDelegate::didTapStateSegmentedControl(toolkit::SegmentedControl*) {}
void SettingsDelegate::didChangeDirectionalPad(toolkit::Switch*) {}
void SettingsDelegate::didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl*) {}
void SettingsDelegate::didChangeScaleView(toolkit::Switch*) {}
void SettingsDelegate::didTapCreditsButton(toolkit::Button*) {}

SettingsDelegatePointer& SettingsDelegatePointer::operator=(SettingsDelegate* delegate) {
    watched_ =
        delegate ? std::weak_ptr<SettingsDelegate*>(delegate->self_) : std::weak_ptr<SettingsDelegate*>();
    return *this;
}

SettingsDelegate* SettingsDelegatePointer::get() const {
    const std::shared_ptr<SettingsDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
