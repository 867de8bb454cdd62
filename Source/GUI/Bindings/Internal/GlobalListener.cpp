/*
 * Turns the events of three core sources into messages for the screens' delegate. Each override
 * hands tell a small lambda, which tell runs at once, on the caller's stack, if a delegate is
 * registered. Most messages carry no data, so a delegate that needs the new value has to read it
 * elsewhere; the exceptions are the wall cotation's value, the tutorial step with its result and
 * the room cotation's validity. Nothing is queued or merged: two events give two messages.
 */
#include "GUI/Bindings/Internal/GlobalListener.h"

namespace bindings {

// The state is not passed on, so the message is the same whichever state was entered.
void GlobalListener::enterEditionModeState(core::EEditionModeState) {
    tell([](ApplicationDelegate& d) { d.enterEditionModeState(); });
}
void GlobalListener::isUndoableChanged() {
    tell([](ApplicationDelegate& d) { d.isUndoableChanged(); });
}
void GlobalListener::isRedoableChanged() {
    tell([](ApplicationDelegate& d) { d.isRedoableChanged(); });
}
void GlobalListener::repaintRequested(int) {
    tell([](ApplicationDelegate& d) { d.repaintRequested(); });
}
// Sent alike for true and false: the message tells of a change but not of its direction.
void GlobalListener::hasCommandGroupChanged(core::Application*, bool) {
    tell([](ApplicationDelegate& d) { d.hasCommandGroupChanged(); });
}
void GlobalListener::compassCameraOrientationChanged(core::Application*, float) {
    tell([](ApplicationDelegate& d) { d.compassCameraOrientationChanged(); });
}
void GlobalListener::planOrientationChanged(core::Application*, float) {
    tell([](ApplicationDelegate& d) { d.planOrientationChanged(); });
}
void GlobalListener::lastPickedMaterialChanged(core::Application*, const std::string&) {
    tell([](ApplicationDelegate& d) { d.lastPickedMaterialChanged(); });
}
void GlobalListener::lastPickedOverlayColorChanged(core::Application*, const math::Vector2<float>&) {
    tell([](ApplicationDelegate& d) { d.lastPickedOverlayColorChanged(); });
}
// A separate message from the two-component event above; neither sets off the other here.
void GlobalListener::lastPickedOverlayColorIOSChanged(core::Application*, const math::Vector3<float>&) {
    tell([](ApplicationDelegate& d) { d.lastPickedOverlayColorIOSChanged(); });
}
// Visibility, position and both numbers are dropped here, unlike the wall cotation below, whose
// value goes along.
void GlobalListener::editCotationChanged(core::Entity*, const math::Vector2<float>&, bool, float, float) {
    tell([](ApplicationDelegate& d) { d.editCotationChanged(); });
}
void GlobalListener::hideCotationEdition() {
    tell([](ApplicationDelegate& d) { d.hideCotationEdition(); });
}
void GlobalListener::editWallCotationChanged(core::Application*, const math::Vector2<float>&, bool, bool,
                                             float value, float) {
    // Of the two floats only the first is forwarded: with a value of 2.5 and a last argument of
    // 4.0 the delegate gets 2.5. The flags are not tested, so the message goes out whatever they
    // say.
    tell([value](ApplicationDelegate& d) { d.editWallCotationChangedWithValue(value); });
}
void GlobalListener::currentToolChanged(core::Application*, int) {
    tell([](ApplicationDelegate& d) { d.currentToolChanged(); });
}
void GlobalListener::currentStoreyIndexChanged() {
    tell([](ApplicationDelegate& d) { d.currentStoreyIndexChanged(); });
}
void GlobalListener::storeyCountChanged() {
    tell([](ApplicationDelegate& d) { d.storeyCountChanged(); });
}
void GlobalListener::indoorAreaSizeChanged(core::Application*, float) {
    tell([](ApplicationDelegate& d) { d.indoorAreaSizeChanged(); });
}
void GlobalListener::dayTimeSimulationFactorChanged(core::Application*, float) {
    tell([](ApplicationDelegate& d) { d.dayTimeSimulationFactorChanged(); });
}
// Both numbers pass unchanged and in the same order: (3, 1) arrives as step 3, result 1.
void GlobalListener::tutorialStepFinished(int step, int result) {
    tell([step, result](ApplicationDelegate& d) { d.tutorialStepFinishedWithStep(step, result); });
}
void GlobalListener::roomCotationEdited(int validity) {
    // The cast checks no range, so the core's numbers have to agree with those of Validity;
    // renumbering one side alone would change the meaning without a compile error.
    tell([validity](ApplicationDelegate& d) {
        d.roomCotationEditedWithValidity(static_cast<Validity>(validity));
    });
}
void GlobalListener::objectMoved() {
    tell([](ApplicationDelegate& d) { d.objectMoved(); });
}
void GlobalListener::objectRotated() {
    tell([](ApplicationDelegate& d) { d.objectRotated(); });
}
void GlobalListener::objectScaled() {
    tell([](ApplicationDelegate& d) { d.objectScaled(); });
}
void GlobalListener::materialDroped() {
    tell([](ApplicationDelegate& d) { d.materialDroped(); });
}
void GlobalListener::storeyUp() {
    tell([](ApplicationDelegate& d) { d.storeyUp(); });
}
void GlobalListener::storeyDown() {
    tell([](ApplicationDelegate& d) { d.storeyDown(); });
}
void GlobalListener::roofScaled() {
    tell([](ApplicationDelegate& d) { d.roofScaled(); });
}
void GlobalListener::roofLowered() {
    tell([](ApplicationDelegate& d) { d.roofLowered(); });
}
void GlobalListener::roofLoweredFailed() {
    tell([](ApplicationDelegate& d) { d.roofLoweredFailed(); });
}

void GlobalListener::orthoScaleChanged(float) {
    tell([](ApplicationDelegate& d) { d.orthoScaleChanged(); });
}
// The transform is neither copied nor kept, so nothing here depends on the reference after the
// call returns.
void GlobalListener::cameraTransformChanged(const math::Transform3<float>&) {
    tell([](ApplicationDelegate& d) { d.cameraTransformChanged(); });
}
void GlobalListener::perspectiveCameraStateChanged(core::CameraManager*, core::PerspectiveCameraState) {
    tell([](ApplicationDelegate& d) { d.perspectiveCameraStateChanged(); });
}

// As in the three settings events below, the new bool is dropped: switching on and switching off
// give the same message.
void GlobalListener::inMetersChanged(core::SettingsSource*, bool) {
    tell([](ApplicationDelegate& d) { d.inMetersChanged(); });
}
void GlobalListener::wallCotationsDisplayedChanged(core::SettingsSource*, bool) {
    tell([](ApplicationDelegate& d) { d.wallCotationsDisplayedChanged(); });
}
void GlobalListener::snapChanged(core::SettingsSource*, bool) {
    tell([](ApplicationDelegate& d) { d.snapChanged(); });
}
void GlobalListener::multiSelectionChanged(core::SettingsSource*, bool) {
    tell([](ApplicationDelegate& d) { d.multiSelectionChanged(); });
}

} // namespace bindings
