// The editing services of the edition and visitor modes, the storeys and the tools and
// browsers: what the application does when the view switches between the plan and 3D, when
// visitor mode toggles, and the storey and tool requests of the user interface and the
// tools, routed to the current site and the tool manager.
#include "Architecture/Architecture.h"
#include "Architecture/StoreyDesc.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Scene/ArchitectureScene.h"

namespace core {

namespace {

// The tool that visitor mode leaves current (idle) and the default editing tool.
constexpr int kIdleTool = 0;
constexpr int kSelectionTool = 1;

} // namespace

// ---- Edition and visitor modes ----

void Application::onEditionModeStateChanged() {
    const EEditionModeState mode = editionModeState.mutableValue();
    const bool settled = mode == arch::eEditionModePlan || mode == arch::eEditionMode3D;
    if (settled) switchToTool(isInVisitorMode() ? kIdleTool : kSelectionTool);
    broadcast([mode](ApplicationListener& listener) { listener.enterEditionModeState(mode); });
    if (architectureScene != nullptr) architectureScene->setClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    const bool plan = mode == arch::eEditionModePlan || mode == arch::eEditionModeSwitchingToPlan;
    ProjectManager* projects = getProjectManager();
    if (Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr) {
        // The view the project reopens in.
        project->setCameraMode(plan ? "2D" : "3D");
        project->saveMetaData(false);
    }
    if (mode == arch::eEditionModePlan && tutorialStep == eGo2D) tutorialStepFinished(eSuccess);
    if (mode == arch::eEditionMode3D && tutorialStep == eGo3D) tutorialStepFinished(eSuccess);
}

void Application::onIsInVisitorModeChanged() {
    if (isInVisitorModeProperty.mutableValue()) resetBrowser(0);
    switchToDefaultTool();
    broadcast([this](ApplicationListener& listener) { listener.isInVisitorModeChanged(this); });
}

void Application::toggleEditionMode() {
    const EEditionModeState mode = editionModeState.get();
    if (mode == arch::eEditionModePlan) {
        activateEditionMode3D(false);
        finishWallCotationEdition();
    } else if (mode == arch::eEditionMode3D) {
        activateEditionMode2D(false);
    }
}

// ---- Storeys ----

namespace {

bool inTutorialProject(ProjectManager* projects) {
    const Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr;
    return project != nullptr && project->getIsTutoProject();
}

} // namespace

bool Application::changeCurrentStoreyUpper() {
    if (ArchitectureSite* site = currentSite()) site->selectStoreyAbove();
    if (inTutorialProject(getProjectManager()))
        broadcast([](ApplicationListener& listener) { listener.storeyUp(); });
    return true;
}

void Application::changeCurrentStoreyLower() {
    if (ArchitectureSite* site = currentSite()) site->selectStoreyBelow();
    if (inTutorialProject(getProjectManager()))
        broadcast([](ApplicationListener& listener) { listener.storeyDown(); });
}

void Application::setCurrentStoreyByIndex(int index) {
    if (ArchitectureSite* site = currentSite()) site->selectStorey(index);
}

float Application::getCurrentStoreyAltitude() const {
    ArchitectureSite* site = currentSite();
    return site != nullptr ? site->currentStoreyAltitude() : 0.0f;
}

// ---- Tools and browsers ----

void Application::switchCurrentTool(int tool) {
    if (ToolManager* tools = ToolManager::instance()) tools->requestTool(tool);
}

void Application::switchCurrentBrowser(int browser) {
    ToolManager* tools = ToolManager::instance();
    if (tools == nullptr) return;
    tools->requestBrowser(0);
    tools->requestBrowser(browser);
}

void Application::resetBrowser(int browser) {
    ToolManager* tools = ToolManager::instance();
    if (tools != nullptr && tools->currentBrowserIndex() != browser) switchCurrentBrowser(browser);
}

void Application::notifyCurrentToolChanged(int tool) {
    broadcast([this, tool](ApplicationListener& listener) { listener.currentToolChanged(this, tool); });
}

void Application::notifyCurrentBrowserChanged(int browser) {
    broadcast(
        [this, browser](ApplicationListener& listener) { listener.currentBrowserChanged(this, browser); });
}

} // namespace core
