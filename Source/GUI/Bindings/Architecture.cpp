/*
 * Lets the editor read and change the default wall sizes of whichever building is current. Each
 * call looks the building up afresh through currentBuilding and keeps no pointer to it, so a
 * change of building takes effect at the next call.
 */
#include "GUI/Bindings/Architecture.h"

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"

namespace bindings {

Architecture::Architecture(core::Application* core) : mCore(core) {}

arch::Architecture* Architecture::currentBuilding() const {
    // A null result covers both a missing core and a core without a building.
    return mCore ? mCore->getCurrentArchitecture() : nullptr;
}

float Architecture::getDefaultWallThickness() {
    arch::Architecture* building = currentBuilding();
    return building ? building->defaultWallThickness() : 0.0f;
}

void Architecture::setDefaultWallThickness(float thickness) {
    if (arch::Architecture* building = currentBuilding()) building->setDefaultWallThickness(thickness);
}

float Architecture::getDefaultWallHeight() {
    arch::Architecture* building = currentBuilding();
    return building ? building->defaultHeight() : 0.0f;
}

void Architecture::setDefaultWallHeight(float height) {
    if (arch::Architecture* building = currentBuilding()) building->setDefaultHeight(height);
}

} // namespace bindings
