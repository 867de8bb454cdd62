// The room entity's reactive state: the edition mode and the light it switches, where the
// room lies against the level the user works on, whether it is shown at all, the name of a
// new room, and the per-frame order in which all of it is brought up to date.

#include <algorithm>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Localization.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Lights/Light.h"
#include "Math/Units.h"
#include "Utilities/Profiler.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// The perspective camera's visit state, and the state in which the whole house is shown
// from outside; in both a room shows whatever level it is on.

bool isExporting() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->isExporting();
}

} // namespace

EEditionModeState RoomEntity::editionModeStateBinding() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

void RoomEntity::onEditionModeStateChanged() {
    const EEditionModeState mode = editionModeState.get();
    isSecond3DView.set(mode == arch::eEditionModeSecond3D);
    floorSplitsTJunctions.set(mode == arch::eEditionModeSecond3D ||
                              mode == arch::eEditionModeSwitchingToSecond3D ||
                              mode == arch::eEditionModeOther);
    switch (mode) {
    case arch::eEditionMode3D:
    case arch::eEditionModeSwitchingTo3D:
    case arch::eEditionModeSwitchingToPlan:
        mLight->setCastShadows(true);
        mLight->setEnabled(true);
        break;
    case arch::eEditionModeSecond3D:
    case arch::eEditionModeSwitchingToSecond3D:
    case arch::eEditionModeOther:
        // These views light the room by the sun alone.
        mLight->setCastShadows(false);
        mLight->setEnabled(false);
        return;
    case arch::eEditionModePlan:
        mLight->setCastShadows(false);
        mLight->setEnabled(false);
        break;
    default:
        // The transitions out of the second 3D view keep what they find.
        return;
    }
    setSubEntityVisible(mFloorThickness, false);
}

StructureEntity::VisibilityByCurrentStoreyAltitude RoomEntity::visibilityByCurrentStoreyAltitudeBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return eAltitudeBelow;
    const float altitude = contour->altitude();
    const float top = altitude + bound->height() + bound->topSlabThickness();

    // The level the user works on: the current storey's, or the top of the walls the
    // contextual menu snapped to when higher, unless the menu acts on this very room.
    ArchitectureSite* site = architectureSite();
    float level = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    if (EntityTools* tools = EntityTools::getInstance()) {
        const std::vector<arch::NodeList*> selected = tools->getSelectedNodeLists();
        if (std::find(selected.begin(), selected.end(), contour) == selected.end())
            level = std::max(level, tools->wallTopSnappedAltitude());
    }

    if (altitude - math::kLengthTolerance > level) return eAltitudeBelow;
    if (top - math::kLengthTolerance > level) return eAltitudeCuts;
    if (top + math::kLengthTolerance > level) return eAltitudeAtTop;
    return eAltitudeAbove;
}

bool RoomEntity::visibilityBinding() {
    const VisibilityByCurrentStoreyAltitude level = visibilityByCurrentStoreyAltitude.get();
    // Read in the plan too, where it changes nothing, so that the plan and 3D read the same
    // inputs and a switch between them keeps this binding's links.
    const std::int32_t camera = EditorCamera::currentPerspectiveState();
    bool visible;
    if (editionModeState.get() == arch::eEditionModePlan) {
        // The plan shows the level and the one just below it.
        visible = level == eAltitudeCuts || level == eAltitudeAtTop;
    } else {
        visible = camera == ePerspectiveVisit || camera == ePerspectiveVisitWalkTo || level != eAltitudeBelow;
    }
    // An export leaves out the rooms whose ceiling is hidden.
    if (isExporting()) {
        arch::Room* bound = room();
        visible = visible && bound != nullptr && bound->isCeilingVisible();
    }
    return visible;
}

bool RoomEntity::shownInView() {
    visibility.evaluate();
    return lastVisibility.get();
}

std::string RoomEntity::defaultName(ArchitectureSite* site, bool terrain) {
    std::vector<arch::Room*> rooms;
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    arch::Storey* storey = building != nullptr ? building->currentStorey() : nullptr;
    if (storey != nullptr) rooms = storey->rooms();

    const Localization* localization = Localization::getInstance();
    const char* key = terrain ? "2D_VIEW_TERRAIN" : "2D_VIEW_ROOM";
    const std::string word = localization != nullptr ? localization->localize(key) : std::string(key);
    for (int counter = 1;; ++counter) {
        const std::string candidate = utilities::StringHelper::format("%s %02d", word.c_str(), counter);
        const bool taken = std::any_of(rooms.begin(), rooms.end(), [&](arch::Room* other) {
            return other->isTerrain() == terrain && other->name() == candidate;
        });
        if (!taken) return candidate;
    }
}

std::uint32_t RoomEntity::surfaceMaterialsDirtyBinding() {
    const std::uint32_t count = surfaceMaterialsDirty.nextCount();
    floorMaterial.get();
    topSlabTopMaterial.get();
    bottomSlabBottomMaterial.get();
    topSlabOpeningsMaterial.get();
    bottomSlabOpeningsMaterial.get();
    ceilingMaterial.get();
    return count;
}

void RoomEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    const utilities::Profiler::Scope scope("RoomEntity::updateApplicationEditionModeState");
    // Only what acts on the parts, the label or the light: the rules other entities read
    // (the ceiling's and the slab top's visibility, the terrain flag, the cut-outs) are
    // brought up to date by their readers, so that a change of the level that leaves the
    // frame with nothing to do does not mark it through them.
    assignedLight.get();
    editionModeState.get();
    // Before the parts' visibility, which reads what it stored.
    visibility.get();
    textDirty.get();
    labelScaleDirty.get();
    subEntititesVisibleDirty.get();
    fillDrawingDirty.get();
    fillSubEntityDirty.get();
    surfaceMaterialsDirty.get();
    isFloor3DVisible.get();
    threeDSubEntitiesDirty.get();
    renderingStateDirty.get();
    mLabel->updateApplicationEditionModeState(mode, elapsed, spare);
    StructureEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

} // namespace core
