// The per-frame update and the three values it brings up to date first: the current
// storey index, the storey count and the indoor area, each a computed property whose
// change tells the listeners.
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/StoreyDesc.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Utilities/Profiler.h"

namespace core {

void Application::update(float frameTime) {
    // Exports and quantity reports call update themselves, possibly from a listener.
    if (mUpdating) return;
    mUpdating = true;

    currentStoreyIndex.get();
    storeyCount.get();
    indoorAreaSize.get();

    if (toBeSaved && applicationDeviceState != 0 && saveRetryDue()) saveCurrentProject(false);

    utilities::Profiler::begin("Application::update");
    ++mBroadcastDepth;
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        // The mode is read afresh for each listener: an earlier one may have changed it.
        const EEditionModeState mode = editionModeState.get();
        if (ApplicationListener* listener = mListeners[i]) listener->update(mode, frameTime);
    }
    endBroadcast();
    if (SceneManager* scene = SceneManager::instance())
        scene->updateApplicationEditionModeState(editionModeState.get(), frameTime, 0.0f);
    if (ContextualMenuInterface* menu = getContextualMenuInterface()) menu->update();
    utilities::Profiler::end("Application::update");

    mUpdating = false;
}

int Application::currentStoreyIndexBinding() {
    ArchitectureSite* site = currentSite();
    if (site == nullptr) return -1;
    const float altitude = site->currentStoreyAltitude();
    const std::vector<arch::StoreyDesc*>& storeys = site->architecture()->storeyDescs();
    for (std::size_t i = 0; i < storeys.size(); ++i)
        if (std::fabs(storeys[i]->altitude - altitude) <= kStoreyAltitudeTolerance)
            return static_cast<int>(i);
    return -1;
}

int Application::storeyCountBinding() {
    ArchitectureSite* site = currentSite();
    return site != nullptr ? static_cast<int>(site->architecture()->storeyDescs().size()) : 0;
}

float Application::indoorAreaSizeBinding() {
    // While a drag runs the area would change under the finger at every move: it stays
    // as it was until the drag ends (the pressed entity is a dependency, so the binding
    // runs again then).
    if (ToolManager* tools = ToolManager::instance())
        if (SelectionTool* selection = tools->selectionTool())
            if (selection->pressedEntity() != nullptr) return indoorAreaSize.cachedValue();
    arch::Architecture* building = getCurrentArchitecture();
    return building != nullptr ? building->indoorAreaSize() : 0.0f;
}

void Application::onCurrentStoreyIndexChanged() {
    broadcast([](ApplicationListener& listener) { listener.currentStoreyIndexChanged(); });
}

void Application::onStoreyCountBindingChanged() {
    broadcast([](ApplicationListener& listener) { listener.storeyCountChanged(); });
}

void Application::onIndoorAreaSizeChanged() {
    const float area = indoorAreaSize.cachedValue();
    broadcast([this, area](ApplicationListener& listener) { listener.indoorAreaSizeChanged(this, area); });
}

} // namespace core
