/*
 * Forwards each auto-pan band size to the core camera manager, one edge at a time and unchanged,
 * so altering one edge here sends nothing for the other three.
 */
#include "GUI/Bindings/CameraManager.h"

#include "Core/Application/CameraManager.h"

namespace bindings {

void CameraManager::setAutoPanLeftBorderSize(float size) {
    mManager->setAutoPanLeftBorderSize(size);
}
void CameraManager::setAutoPanRightBorderSize(float size) {
    mManager->setAutoPanRightBorderSize(size);
}
void CameraManager::setAutoPanTopBorderSize(float size) {
    mManager->setAutoPanTopBorderSize(size);
}
void CameraManager::setAutoPanBottomBorderSize(float size) {
    mManager->setAutoPanBottomBorderSize(size);
}

} // namespace bindings
