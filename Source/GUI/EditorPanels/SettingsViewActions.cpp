// What the settings panel's controls do: the mode switch, the time of day and its speed,
// the wall defaults, the units and theme, and the switches.
#include <cmath>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SpeedButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Scheduler.h"

namespace editorpanels {

// A zero delay puts the task behind the event being handled. With no scheduler instance the task
// runs before this call returns, so callers must work either way.
void SettingsView::runOnMainQueue(std::function<void()> task) {
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, 0, std::move(task));
    else
        task();
}

// ---- Mode

void SettingsView::segmentedControlTouched() {
    // After the current event, as the platform's main queue runs it. (The desktop's
    // scroll bar shows whenever the rows overflow: nothing is flashed.)
    runOnMainQueue([this] {
        // The index is read when the task runs, not when the control was touched, so the rows
        // follow the segment selected by then. Segment 1 shows the 3D rows and hides the 2D ones,
        // segment 0 does the reverse, and another index leaves the rows alone.
        switch (segmentedControl_->selectedIndex()) {
        case 1:
            showSettingsGroups(false, true);
            break;
        case 0:
            showSettingsGroups(true, false);
            break;
        default:
            break;
        }
        // The delegate is told last, once the rows are switched and stackViewSize_ is measured,
        // and it is told even for an index that changed no rows.
        if (SettingsDelegate* receiver = delegate()) receiver->didTapStateSegmentedControl(segmentedControl_);
    });
}

// The flags say what to hide, hence the negations below. A row belongs to one of the two lists,
// and a row in neither keeps its visibility.
void SettingsView::showSettingsGroups(bool hide3D, bool hide2D) {
    for (QWidget* row : {lightView_.data(), thicknessView_.data(), heightView_.data(), animationView_.data(),
                         renderingView_.data(), padView_.data()})
        row->setVisible(!hide3D);
    for (QWidget* row : {themesView_.data(), roomView_.data(), measureUnitsView_.data(), scaleView_.data()})
        row->setVisible(!hide2D);
    // Measured after both loops, because the fitting size has to be that of the rows now showing.
    stackViewSize_ = QSizeF(stackView_->compressedFittingSize());
}

// ---- Time of day

void SettingsView::setDayTime(float factor) {
    // Choosing a time by hand stops the simulation: the speed goes to 0 and running to false
    // before the factor is stored. updateSpeedButtons reads the speed back from the core, so it
    // has to come last.
    bindings::DayTimeManager& dayTime = coreApp().getDayTimeManager();
    dayTime.setTimeSimulationSpeed(0);
    dayTime.setTimeSimulationRunning(false);
    dayTime.setDayTimeFactor(factor);
    updateSpeedButtons();
}

// Only the thumb glides, over kPresetDuration. The core gets the final factor at once through
// setDayTime, which also stops a running simulation.
void SettingsView::lightPreset(float factor) {
    toolkit::Animator::Timing timing;
    timing.duration = kPresetDuration;
    toolkit::Animator::shared().animate(lightSlider_, "value", factor, timing);
    setDayTime(factor);
}

void SettingsView::midnightButtonTouched() {
    lightPreset(static_cast<float>(kMidnight));
}

void SettingsView::dayLightButtonTouched() {
    lightPreset(static_cast<float>(kDaylight));
}

void SettingsView::nightButtonTouched() {
    lightPreset(static_cast<float>(kNight));
}

// The slider's value is passed on unscaled, so the slider's range must be that of the day time
// factor.
void SettingsView::lightSliderChangedValue() {
    setDayTime(lightSlider_->value());
}

// ---- Day and night speed

void SettingsView::selectSpeed(SpeedButton* chosen, int speed, bool running) {
    // The buttons go by the one passed in, not by the speed read back as in updateSpeedButtons.
    // The chosen button is lit before the others are cleared, so there is no moment without a
    // selected one.
    chosen->setSelected(true);
    bindings::Application& app = coreApp();
    app.getDayTimeManager().setTimeSimulationSpeed(speed);
    app.getDayTimeManager().setTimeSimulationRunning(running);
    // Comes after both setters, so that the update already works with the new speed and running
    // state.
    app.update(kSpeedUpdate);
    for (SpeedButton* other : {speedZeroButton_.data(), speedOneButton_.data(), speedTwoButton_.data()})
        if (other != chosen) other->setSelected(false);
}

void SettingsView::speedZeroButtonTouched() {
    selectSpeed(speedZeroButton_, defaultTimeSimulationSpeedZero_, false);
}

void SettingsView::speedOneButtonTouched() {
    selectSpeed(speedOneButton_, defaultTimeSimulationSpeedOne_, true);
}

void SettingsView::speedTwoButtonTouched() {
    selectSpeed(speedTwoButton_, defaultTimeSimulationSpeedTwo_, true);
}

// Derives the selection from the core's speed. A speed that matches neither constant falls to
// speedZeroButton_, which is how the 0 set by setDayTime is normally shown.
void SettingsView::updateSpeedButtons() {
    const int speed = coreApp().getDayTimeManager().getTimeSimulationSpeed();
    SpeedButton* chosen = speedZeroButton_;
    if (speed == defaultTimeSimulationSpeedTwo_)
        chosen = speedTwoButton_;
    else if (speed == defaultTimeSimulationSpeedOne_)
        chosen = speedOneButton_;
    for (SpeedButton* button : {speedZeroButton_.data(), speedOneButton_.data(), speedTwoButton_.data()})
        button->setSelected(button == chosen);
}

// ---- Wall defaults

toolkit::FloatSlider* SettingsView::sliderOf(const toolkit::TextField* field) const {
    // Null means the field has no wall default behind it; commitTextField then does nothing.
    if (field == thicknessTextField_) return thicknessSlider_;
    if (field == heightTextField_) return heightSlider_;
    return nullptr;
}

// The inverse of sliderOf, so the two must change together. A third pair would also need its own
// branch in applySliderValue, which takes whatever is not thickness for height.
toolkit::TextField* SettingsView::fieldOf(const toolkit::FloatSlider* slider) const {
    if (slider == thicknessSlider_) return thicknessTextField_;
    if (slider == heightSlider_) return heightTextField_;
    return nullptr;
}

// Rewrites both fields from the stored defaults in the current unit. The sliders are not moved, so
// callers that change a default set its slider themselves.
void SettingsView::updateWallDefaultText() {
    bindings::Application& app = coreApp();
    const bool inMeters = app.getSettings().getInMeters();
    bindings::Architecture& architecture = app.getArchitecture();
    thicknessTextField_->setText(
        QString::fromStdString(app.localizeDimensions(architecture.getDefaultWallThickness(), inMeters)));
    heightTextField_->setText(
        QString::fromStdString(app.localizeDimensions(architecture.getDefaultWallHeight(), inMeters)));
}

void SettingsView::onSliderValChanged(SettingsWallSlider* slider, toolkit::FloatSlider::Phase phase) {
    // Only while the thumb moves with the pointer: not the press, not the release, nor
    // the thumb's jump to a clicked track.
    if (phase != toolkit::FloatSlider::Phase::Move || slider->isStill()) return;
    applySliderValue(slider);
}

// The core stores the slider's value as it is, and only the text is rounded. A value of 0.127 is
// stored as 0.127, while the field gets 12.7, rounded to 13, and so 0.13.
void SettingsView::applySliderValue(toolkit::FloatSlider* slider) {
    toolkit::TextField* field = fieldOf(slider);
    if (field == nullptr) return;
    bindings::Application& app = coreApp();
    const float value = slider->value();
    if (slider == thicknessSlider_)
        app.getArchitecture().setDefaultWallThickness(value);
    else
        app.getArchitecture().setDefaultWallHeight(value);
    const float rounded = std::round(value * 100.0f) / 100.0f;
    field->setText(QString::fromStdString(app.localizeDimensions(rounded, app.getSettings().getInMeters())));
}

// Unlike onSliderValChanged there is no phase check here: each call stores the height and rewrites
// the text.
void SettingsView::heightSliderValueChanged() {
    applySliderValue(heightSlider_);
}

// The typed length goes to the slider first, and applySliderValue then stores what the slider
// holds. An empty field returns early, leaving the stored default and the empty text as they are.
void SettingsView::commitTextField(toolkit::TextField* field) {
    toolkit::FloatSlider* slider = sliderOf(field);
    if (slider == nullptr || field->text().isEmpty()) return;
    bindings::Application& app = coreApp();
    // Read with the same unit flag that formats the text, so a number means the same typed as
    // shown.
    const float length = app.evaluateDimensions(field->text().toStdString(), app.getSettings().getInMeters());
    if (!std::isfinite(length)) {
        // Not a length: nothing is stored, and the field shows the default again.
        updateWallDefaultText();
        return;
    }
    slider->setValue(length);
    applySliderValue(slider);
}

// Deferred so that the caret moves after the event that began the editing. The field may be
// destroyed before then, hence the QPointer.
void SettingsView::textFieldDidBeginEditing(toolkit::TextField* field) {
    QPointer<toolkit::TextField> guarded = field;
    runOnMainQueue([guarded] {
        if (guarded) guarded->end(false);
    });
}

bool SettingsView::textFieldShouldReturn(toolkit::TextField* field) {
    // Focus goes before the text is read, so a handler for the end of editing must leave the typed
    // text in place for commitTextField.
    field->clearFocus();
    commitTextField(field);
    return true;
}

// The slider is set from the value read back, so it shows what the core holds.
// updateWallDefaultText rewrites both fields, so text typed but not committed in the height field
// is replaced too.
void SettingsView::thicknessButtonTouched() {
    bindings::Architecture& architecture = coreApp().getArchitecture();
    architecture.setDefaultWallThickness(kDefaultWallThickness);
    updateWallDefaultText();
    thicknessSlider_->setValue(architecture.getDefaultWallThickness());
}

// Same order as thicknessButtonTouched: store, rewrite the texts, then move the slider to the
// value read back.
void SettingsView::heightButtonTouched() {
    bindings::Architecture& architecture = coreApp().getArchitecture();
    architecture.setDefaultWallHeight(kDefaultWallHeight);
    updateWallDefaultText();
    heightSlider_->setValue(architecture.getDefaultWallHeight());
}

// ---- Units and theme

void SettingsView::themesChanged() {
    // The fallback for index 0 and for an index outside 1 and 2, so a skin is set whatever is
    // selected.
    const char* theme = kCansonTheme;
    if (themesSegmentedControl_->selectedIndex() == 2)
        theme = kBlueprintTheme;
    else if (themesSegmentedControl_->selectedIndex() == 1)
        theme = kMilliTheme;
    coreApp().getSettings().setSkin(theme);
}

void SettingsView::measureUnitsChanged() {
    bindings::Settings& settings = coreApp().getSettings();
    const int index = measureUnitsSegmentedControl_->selectedIndex();
    // Only 0 and 1 change the unit; with another index the texts and the delegate are still
    // refreshed.
    if (index == 0) settings.setInMeters(true);
    if (index == 1) settings.setInMeters(false);
    // Has to follow setInMeters, whose flag it reads. The stored lengths do not change, only their
    // text.
    updateWallDefaultText();
    if (SettingsDelegate* receiver = delegate())
        receiver->didTapMeasureUnitsSegmentedControl(measureUnitsSegmentedControl_);
}

// ---- Switches

void SettingsView::roomSwitchChanged() {
    coreApp().getSettings().setRoomNameDisplayed(roomSwitch_->isOn());
}

void SettingsView::advancedRenderingSwitchChanged() {
    coreApp().getSettings().setGraphicalQuality(advancedRenderingSwitch_->isOn() ? 1 : 0);
}

void SettingsView::cellShadingSwitchChanged() {
    coreApp().getSettings().setCELShading(cellShadingSwitch_->isOn() ? 1 : 0);
}

void SettingsView::padSwitchChanged() {
    // The setting is stored before the delegate hears of it, so a delegate that reads it back
    // finds the new choice.
    coreApp().getSettings().setCameraControl(padSwitch_->isOn() ? kArrowControl : "");
    if (SettingsDelegate* receiver = delegate()) receiver->didChangeDirectionalPad(padSwitch_);
}

void SettingsView::scaleSwitchChanged() {
    // Kept in the toolkit's defaults, not in the core's settings, and written before the delegate
    // is called.
    toolkit::Defaults::standard().setFlag(kScaleViewShownKey, scaleSwitch_->isOn());
    if (SettingsDelegate* receiver = delegate()) receiver->didChangeScaleView(scaleSwitch_);
}

void SettingsView::vrSwitchChanged() {
    // Only the stored flag changes; no delegate is told, unlike scaleSwitchChanged.
    toolkit::Defaults::standard().setFlag(kVrIndicatorShownKey, vrSwitch_->isOn());
}

void SettingsView::creditsButtonTouched() {
    if (SettingsDelegate* receiver = delegate()) receiver->didTapCreditsButton(creditsButton_);
}

} // namespace editorpanels
