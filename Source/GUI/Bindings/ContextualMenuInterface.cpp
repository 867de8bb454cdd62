/*
 * Joins the editor to the core menu in both directions. Calls go through mMenu to the core, which
 * does the work; notifications come back through the relay, added to the menu's listeners at
 * construction, and reach the delegate held in mDelegate. Readings take three routes: stored() for
 * slider values and the name, get() on a core property for availabilities and a few states, and a
 * plain core call for the modes in progress. The operations use mMenu unchecked, so a double made
 * without a menu must override those called on it.
 */
#include "GUI/Bindings/ContextualMenuInterface.h"

#include "Core/Tools/ContextualMenuInterface.h"
#include "GUI/Bindings/Internal/ContextualMenuRelay.h"

namespace bindings {

namespace {

// The value the menu's last update left in the property, without bringing it up to date;
// `fallback` while it has never been computed.
template <typename Property, typename T> T stored(const Property& property, T fallback) {
    // Only the never-computed state selects the fallback; in other states the cached value is
    // handed out, even if its inputs have moved on since. If the last update stored 0.20,
    // wallThickness() can still answer 0.20 just after setWallThickness(0.25). Calling get() here
    // would bring the value up to date at once and let slider values move between two updates.
    return property.state() == utilities::IProperty::State::Uninitialized ? fallback : property.cachedValue();
}

} // namespace

// Defined here because destroying the unique_ptr member needs the complete ContextualMenuRelay,
// which the header only declares. mMenu and mRelay stay null, and the destructor checks for that.
ContextualMenuInterface::ContextualMenuInterface() = default;

// mDelegate is declared before mRelay, so the slot is already built when the relay receives it,
// and it is destroyed after the relay. Keep that member order.
ContextualMenuInterface::ContextualMenuInterface(core::ContextualMenuInterface& menu)
    : mMenu(&menu), mRelay(std::make_unique<ContextualMenuRelay>(mDelegate)) {
    // The menu gets a bare pointer while mRelay keeps the ownership, so the registration must not
    // outlast this object.
    mMenu->addListener(mRelay.get());
}

ContextualMenuInterface::~ContextualMenuInterface() {
    // This runs before the members are destroyed, so the relay is still alive while the menu lets
    // go of it. The menu must also still exist at this point.
    if (mMenu != nullptr && mRelay != nullptr) mMenu->removeListener(mRelay.get());
}

// Only the slot changes; the relay stays registered with the menu, so swapping delegates needs no
// new listener.
DelegateRegistration ContextualMenuInterface::setDelegate(ContextualMenuInterfaceDelegate* delegate) {
    return mDelegate.set(delegate);
}

// ---- Selection ----

std::int32_t ContextualMenuInterface::hasSelection() {
    // Despite the yes-or-no name this is a count: three selected elements give 3, so compare it
    // with 0 and not with 1.
    return static_cast<std::int32_t>(mMenu->selectedElementsCount());
}
void ContextualMenuInterface::removeSelection() {
    mMenu->removeSelection();
}
void ContextualMenuInterface::deleteSelection() {
    mMenu->deleteSelection();
}

// ---- Wall thickness ----

void ContextualMenuInterface::beginWallThicknessModification() {
    // Begin, set and end are forwarded one by one and nothing here checks their order, so the
    // caller has to keep them paired. Wall height, altitude and opacity follow the same pattern.
    mMenu->beginWallThicknessModification();
}
bool ContextualMenuInterface::setWallThickness(float thickness) {
    return mMenu->setWallThickness(thickness);
}
void ContextualMenuInterface::endWallThicknessModification() {
    mMenu->endWallThicknessModification();
}
float ContextualMenuInterface::wallThickness() {
    return stored(mMenu->wallThickness, 0.0f);
}
bool ContextualMenuInterface::isChangingWallThicknessAvailable() {
    return mMenu->isChangingWallThicknessAvailable.get();
}
bool ContextualMenuInterface::isChangingWallThickness() {
    return mMenu->isChangingWallThickness();
}
void ContextualMenuInterface::setIsChangingWallThickness(bool changing) {
    // This layer does not derive the flag from begin and end; each call is forwarded on its own.
    mMenu->setIsChangingWallThickness(changing);
}

// ---- Wall height ----

void ContextualMenuInterface::beginWallHeightModification() {
    mMenu->beginWallHeightModification();
}
bool ContextualMenuInterface::setWallHeight(float height, bool mustSnap) {
    return mMenu->setWallHeight(height, mustSnap);
}
void ContextualMenuInterface::endWallHeightModification() {
    mMenu->endWallHeightModification();
}
float ContextualMenuInterface::wallHeight() {
    return stored(mMenu->wallHeight, 0.0f);
}
bool ContextualMenuInterface::isChangingWallHeightAvailable() {
    // The core property has no "Changing" in its name, and neither does isOpacityAvailable further
    // down.
    return mMenu->isWallHeightAvailable.get();
}
bool ContextualMenuInterface::isChangingWallHeight() {
    return mMenu->isChangingWallHeight();
}
void ContextualMenuInterface::setIsChangingWallHeight(bool changing) {
    mMenu->setIsChangingWallHeight(changing);
}
float ContextualMenuInterface::maximumWallHeight() {
    // Stored like wallHeight, so a slider takes its value and its limit from the same kind of
    // reading. Using get() for just one of them could pair a new limit with an old value.
    return stored(mMenu->maximumWallHeight, 0.0f);
}

// ---- Object altitude ----

void ContextualMenuInterface::beginObjectAltitudeModification() {
    mMenu->beginObjectAltitudeModification();
}
bool ContextualMenuInterface::setObjectAltitude(float altitude) {
    return mMenu->setObjectAltitude(altitude);
}
void ContextualMenuInterface::endObjectAltitudeModification() {
    mMenu->endObjectAltitudeModification();
}
float ContextualMenuInterface::objectAltitude() {
    return stored(mMenu->objectAltitude, 0.0f);
}
bool ContextualMenuInterface::isChangingObjectAltitudeAvailable() {
    return mMenu->isChangingObjectAltitudeAvailable.get();
}
bool ContextualMenuInterface::isChangingObjectAltitude() {
    return mMenu->isChangingObjectAltitude();
}
void ContextualMenuInterface::setIsChangingObjectAltitude(bool changing) {
    mMenu->setIsChangingObjectAltitude(changing);
}
float ContextualMenuInterface::maximumObjectAltitude() {
    // The other stored numbers fall back to 0. Here the limit starts at 2.7 while objectAltitude
    // starts at 0, so the range is not empty.
    return stored(mMenu->maximumObjectAltitude, kMaximumObjectAltitudeBeforeUpdate);
}

// ---- Plan opacity ----

void ContextualMenuInterface::beginOpacityModification() {
    mMenu->beginOpacityModification();
}
bool ContextualMenuInterface::setOpacity(float opacity) {
    return mMenu->setOpacity(opacity);
}
void ContextualMenuInterface::endOpacityModification() {
    mMenu->endOpacityModification();
}
float ContextualMenuInterface::opacity() {
    return stored(mMenu->opacity, 0.0f);
}
bool ContextualMenuInterface::isChangingOpacityAvailable() {
    return mMenu->isOpacityAvailable.get();
}
bool ContextualMenuInterface::isChangingOpacity() {
    return mMenu->isChangingOpacity();
}
void ContextualMenuInterface::setIsChangingOpacity(bool changing) {
    mMenu->setIsChangingOpacity(changing);
}

// ---- Name and comment text ----

void ContextualMenuInterface::beginNameModification() {
    // Name editing uses one core flag, raised here and lowered by endNameModification, where the
    // sliders have separate begin and end calls.
    mMenu->setChangingName(true);
}
void ContextualMenuInterface::rename(const std::string& name) {
    mMenu->rename(name);
}
std::string ContextualMenuInterface::name() {
    // The fallback decides the return type of stored(), so it has to be a std::string; a bare ""
    // would make it const char*.
    return stored(mMenu->name, std::string());
}
void ContextualMenuInterface::endNameModification() {
    mMenu->setChangingName(false);
}
bool ContextualMenuInterface::isRenameAvailable() {
    return mMenu->isRenameAvailable.get();
}
bool ContextualMenuInterface::isChangingName() {
    return mMenu->isChangingName();
}
void ContextualMenuInterface::beginCommentTextModification() {
    mMenu->setChangingCommentText(true);
}
void ContextualMenuInterface::setCommentText(const std::string& text) {
    mMenu->setCommentText(text);
}
void ContextualMenuInterface::endCommentTextModification() {
    mMenu->setChangingCommentText(false);
}
bool ContextualMenuInterface::isChangingCommentTextAvailable() {
    return mMenu->isChangingCommentTextAvailable.get();
}
bool ContextualMenuInterface::isChangingCommentColorAvailable() {
    return mMenu->isChangingCommentColorAvailable.get();
}

// ---- Other actions and states ----

void ContextualMenuInterface::addControlPoint() {
    mMenu->addControlPoint();
}
bool ContextualMenuInterface::isAddControlPointAvailable() {
    return mMenu->isAddControlPointAvailable.get();
}
bool ContextualMenuInterface::activateScaling(bool on) {
    // The caller names the wanted mode through the argument, whereas switchMirror, switchVisible
    // and switchCeilingVisible take no target state.
    return mMenu->activateScaling(on);
}
bool ContextualMenuInterface::isScaling() {
    return mMenu->isScaling();
}
bool ContextualMenuInterface::isScalingAvailable() {
    return mMenu->isScalingAvailable.get();
}
bool ContextualMenuInterface::activateWallDimensionChanging(bool on) {
    return mMenu->activateWallDimensionChanging(on);
}
bool ContextualMenuInterface::isWallDimensionChanging() {
    return mMenu->isWallDimensionChanging();
}
bool ContextualMenuInterface::isWallDimensionAvailable() {
    return mMenu->isWallDimensionAvailable.get();
}
void ContextualMenuInterface::resetDimensions() {
    mMenu->resetDimensions();
}
bool ContextualMenuInterface::isResetDimensionsAvailable() {
    return mMenu->isResetDimensionsAvailable.get();
}
void ContextualMenuInterface::resetMaterials() {
    mMenu->resetMaterials();
}
bool ContextualMenuInterface::isResetMaterialsAvailable() {
    return mMenu->isResetMaterialsAvailable.get();
}
bool ContextualMenuInterface::switchMirror() {
    return mMenu->switchMirror();
}
bool ContextualMenuInterface::isMirroringAvailable() {
    return mMenu->isMirroringAvailable.get();
}
bool ContextualMenuInterface::isMirrored() {
    return mMenu->isMirrored.get();
}
bool ContextualMenuInterface::switchVisible() {
    return mMenu->switchVisible();
}
bool ContextualMenuInterface::isVisibleAvailable() {
    return mMenu->isVisibleAvailable.get();
}
bool ContextualMenuInterface::isVisible() {
    // Backed by the core property isVisible2, as the ceiling is by isCeilingVisible2. Both go
    // through get(), so they can be newer than stored slider values read beside them.
    return mMenu->isVisible2.get();
}
bool ContextualMenuInterface::switchCeilingVisible() {
    return mMenu->switchCeilingVisible();
}
bool ContextualMenuInterface::isCeilingVisibleAvailable() {
    return mMenu->isCeilingVisibleAvailable.get();
}
bool ContextualMenuInterface::isCeilingVisible() {
    return mMenu->isCeilingVisible2.get();
}
void ContextualMenuInterface::copyObject() {
    mMenu->copyObject();
}
bool ContextualMenuInterface::isCopyObjectReady() {
    // Asked of the menu directly, while isCopyObjectAvailable reads a property; they are separate
    // answers and one cannot stand in for the other.
    return mMenu->isCopyObjectReady();
}
std::string ContextualMenuInterface::getCopyObjectTypeName() {
    return mMenu->getCopyObjectTypeName();
}
bool ContextualMenuInterface::isCopyObjectAvailable() {
    return mMenu->isCopyObjectAvailable.get();
}
void ContextualMenuInterface::resetCopyObject() {
    mMenu->resetCopyObject();
}

} // namespace bindings
