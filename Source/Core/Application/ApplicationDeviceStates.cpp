// Unloading the current project, the device's life-cycle states and the memory warning.
#include "Core/Application/Application.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ToolManager.h"

namespace core {

void Application::unloadProject(bool flag) {
    ToolManager* tools = ToolManager::instance();
    if (tools != nullptr) tools->resetBrowserAndSelection();
    if (applicationDeviceState != 0) saveCurrentProject(flag);
    if (tools != nullptr) switchToDefaultTool();
    if (SceneManager* scene = SceneManager::instance()) scene->clear();
    mUndoStack->clear();
    notifyUndoRedoChanged();
    const bool allowed = canSaveCurrentProject();
    broadcast([&](ApplicationListener& listener) { listener.projectSavingAllowedChanged(this, allowed); });
}

void Application::setApplicationDeviceState(int state) {
    if (state == applicationDeviceState) return;
    const int previous = applicationDeviceState;
    applicationDeviceState = state;
    broadcast(
        [&](ApplicationListener& listener) { listener.applicationDeviceStateChanged(previous, state); });
}

void Application::onMemoryWarning() {
    broadcast([](ApplicationListener& listener) { listener.memoryWarningReceived(); });
}

void Application::switchToTool(int tool) {
    ToolManager* tools = ToolManager::instance();
    if (tools != nullptr && tools->currentToolIndex() != tool) tools->requestTool(tool);
}

void Application::switchToDefaultTool() {
    switchToTool(isInVisitorMode() ? 0 : 1);
}

} // namespace core
