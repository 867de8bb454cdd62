// Unloading the current project, the device's life-cycle states and the memory warning.
//
// The platform reports the device's states (0 suspended, 1 hidden, 2 inactive, 3 active)
// through the bridge; they are the only end-of-run handling there is. Leaving the
// application is usually 2 (project and settings written, crash lock removed) then 0 (the
// package handed to cloud storage, and a bounded wait for that upload); coming back is 3
// (projects refreshed from the cloud, crash lock written again).
#include <chrono>

#include "Core/Application/Application.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ToolManager.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

const char* deviceStateName(int state) {
    switch (state) {
    case 0:
        return "Suspended";
    case 1:
        return "Hidden";
    case 2:
        return "Inactive";
    case 3:
        return "Active";
    default:
        return "Unknown";
    }
}

// Lets `step` pass on the queue's clock while running whatever the queue is handed
// meanwhile (an upload's completion comes that way).
void pumpFor(platform::MainThreadQueue& queue, std::chrono::milliseconds step) {
    bool elapsed = false;
    queue.postAfter(step, [&elapsed] { elapsed = true; });
    // The timer runs before the loop can end, so the flag outlives every use of it.
    while (!elapsed) {
        queue.waitForWork(step);
        queue.pump();
    }
}

// Polls the facade until no cloud save is in progress, at most kCloudWaitPolls times, one
// kCloudWaitStep apart. The upload completes through the main-thread queue, so the queue is
// pumped between polls: a bare sleep would keep the completion from ever clearing the flag.
void waitForCloudSave(platform::PlatformSpecifications& facade) {
    platform::MainThreadQueue& queue = facade.getMainThreadQueue();
    for (int poll = 0; poll < Application::kCloudWaitPolls && facade.isSavingToCloud(); ++poll)
        pumpFor(queue, Application::kCloudWaitStep);
}

} // namespace

void Application::unloadProject(bool flag) {
    ToolManager* tools = ToolManager::instance();
    if (tools != nullptr) tools->resetBrowserAndSelection();
    if (applicationDeviceState != 0) saveCurrentProject(flag);
    if (tools != nullptr) switchToDefaultTool();
    // A group still open here belongs to a gesture cut short (a cloud copy reloading the
    // project mid-gesture). It is forgotten, not undone: the site's teardown would
    // otherwise close it as an undo step and mark the project for saving, and the history
    // below deletes it, which would leave the open group and the building's pointer to it
    // dangling.
    if (currentCommandGroup.get() != nullptr) {
        currentCommandGroup.set(nullptr);
        followOpenGroup();
        broadcast([this](ApplicationListener& listener) { listener.hasCommandGroupChanged(this, false); });
    }
    if (SceneManager* scene = SceneManager::instance()) scene->clear();
    mUndoStack->clear();
    notifyUndoRedoChanged();
    const bool allowed = canSaveCurrentProject();
    broadcast([this, allowed](ApplicationListener& listener) {
        listener.projectSavingAllowedChanged(this, allowed);
    });
}

void Application::closeProject() {
    // The unload writes the project first when it may be saved (not while suspended).
    unloadProject(false);
}

void Application::setApplicationDeviceState(int state) {
    if (state == applicationDeviceState) return;
    const int previous = applicationDeviceState;
    applicationDeviceState = state;
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade != nullptr)
        facade->crashLog("Application::setApplicationDeviceState '%d(%s)'", state, deviceStateName(state));

    switch (state) {
    case 3:
        // The process's first activation has just started: its lock is already written.
        if (previous != -1) {
            if (facade != nullptr) facade->iCloudUpdateProjects();
            mLogger->createCrashLock();
        }
        break;
    case 2:
        if (previous == 3) saveCurrentProject(false);
        if (getDayTimeManager() != nullptr) saveSettings();
        mLogger->removeCrashLock();
        break;
    case 0: {
        if (facade != nullptr) facade->analyticsLogEvent("Application_closed", false);
        ProjectManager* projects = getProjectManager();
        if (facade != nullptr && projects != nullptr && projects->getCurrentProject() != nullptr) {
            // Straight from active, an edit may still wait for the next frame, which no
            // suspended update writes: written now, so the upload carries it and it
            // survives the end of the process.
            if (toBeSaved) saveCurrentProject(false);
            projects->saveCurrentProjectToCloud();
            waitForCloudSave(*facade);
        }
        break;
    }
    default:
        break;
    }
    broadcast([previous, state](ApplicationListener& listener) {
        listener.applicationDeviceStateChanged(previous, state);
    });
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
