/*
 * Hands each call straight to the core's settings object and keeps no copy, so a read gives what
 * the core holds at that moment. The pointer is followed without a check: an object built by the
 * protected default constructor holds null, so a double must override every method that its test
 * reaches.
 */
#include "GUI/Bindings/Settings.h"

#include "Core/Application/Settings.h"

namespace bindings {

std::string Settings::getSkin() {
    return mSettings->getSkin();
}
void Settings::setSkin(const std::string& skin) {
    mSettings->setSkin(skin);
}
bool Settings::getInMeters() {
    return mSettings->getInMeters();
}
void Settings::setInMeters(bool inMeters) {
    mSettings->setInMeters(inMeters);
}
bool Settings::getRoomNameDisplayed() {
    return mSettings->getRoomNameDisplayed();
}
void Settings::setRoomNameDisplayed(bool displayed) {
    mSettings->setRoomNameDisplayed(displayed);
}
std::int32_t Settings::getGraphicalQuality() {
    return mSettings->getGraphicalQuality();
}
void Settings::setGraphicalQuality(std::int32_t quality) {
    // Goes through the preset, which changes several rendering settings at once;
    // getGraphicalQuality then computes its answer from those.
    mSettings->applyGraphicalPreset(quality, true);
}
std::int32_t Settings::getCELShading() {
    return mSettings->getCELShading();
}
void Settings::setCELShading(std::int32_t level) {
    mSettings->setCELShading(level, true);
}
std::string Settings::getCameraControl() {
    return mSettings->getCameraControl();
}
void Settings::setCameraControl(const std::string& control) {
    mSettings->setCameraControl(control);
}
bool Settings::isFirstLaunch() {
    return mSettings->isFirstLaunch();
}
void Settings::setIsFirstLaunch(bool firstLaunch) {
    mSettings->setIsFirstLaunch(firstLaunch);
}

} // namespace bindings
