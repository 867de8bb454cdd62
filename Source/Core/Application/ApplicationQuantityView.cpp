// The view the projects' quantity reports measure the wall meshes in: the application's
// edition and visitor modes and the camera manager's perspective state, and the update
// that brings the meshes up to date.
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/CameraState.h"

namespace core {

ProjectHost::QuantityViewState Application::quantityViewState() {
    QuantityViewState state;
    state.editionMode = static_cast<std::int32_t>(editionModeState.get());
    if (CameraManager* cameras = CameraManager::getInstance())
        state.perspectiveCameraState = cameras->getPerspectiveCameraState();
    state.visitorMode = isInVisitorModeProperty.get();
    return state;
}

void Application::setQuantityViewState(const QuantityViewState& state) {
    // The properties tell their dependants only of a change.
    editionModeState.set(static_cast<EEditionModeState>(state.editionMode));
    if (CameraManager* cameras = CameraManager::getInstance())
        cameras->setPerspectiveCameraState(state.perspectiveCameraState);
    isInVisitorModeProperty.set(state.visitorMode);
}

void Application::updateQuantityView() {
    update(0.0f);
}

} // namespace core
