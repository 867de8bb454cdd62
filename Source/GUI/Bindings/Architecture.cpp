#include "GUI/Bindings/Architecture.h"

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"

namespace bindings {

namespace {

arch::Architecture* currentBuilding() {
    core::Application* application = core::Application::getInstance();
    return application ? application->getCurrentArchitecture() : nullptr;
}

} // namespace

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
