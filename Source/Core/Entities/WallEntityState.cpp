// The wall entity's reactive state: where the piece lies against the level the user works
// on, whether it shows, which parts show, their colours, the grip nodes, and the per-frame
// order in which all of it is brought up to date.

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Utilities/Profiler.h"

namespace core {

StructureEntity::VisibilityByCurrentStoreyAltitude WallEntity::visibilityByCurrentStoreyAltitudeBinding() {
    return eAltitudeBelow;
}

WallEntity::Visibility WallEntity::visibilityBinding() {
    return eShown;
}

std::uint32_t WallEntity::subEntititesVisibleDirtyBinding() {
    return subEntititesVisibleDirty.nextCount();
}

std::uint32_t WallEntity::renderingStateDirtyBinding() {
    return renderingStateDirty.nextCount();
}

std::uint32_t WallEntity::gripSceneNodeDirtyBinding() {
    return gripSceneNodeDirty.nextCount();
}

void WallEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    const utilities::Profiler::Scope scope("WallEntity::updateApplicationEditionModeState");
    assignedLight.get();
    gripSceneNodeDirty.get();
    dimensionEntitiesDirty.get();
    dimensionsVisibleDirty.get();
    subEntititesVisibleDirty.get();
    fillEntityDirty.get();
    strokeEntityDirty.get();
    invisibleStrokeEntityDirty.get();
    thumbnailStrokeEntityDirty.get();
    faceLeftMaterialName.get();
    faceRightMaterialName.get();
    faceTopMaterialName.get();
    wallFacesDirty.get();
    threeDSelectionLinesDirty.get();
    selectionLineSubEntityDirty.get();
    renderingStateDirty.get();
    StructureEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

} // namespace core
