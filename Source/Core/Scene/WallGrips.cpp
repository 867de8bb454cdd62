/*
 * Moves the two wall tabs to whichever wall comes first in the selection and passes the frame
 * update on to them. The frame update reads dirty, whose binding takes the tabs off their old wall
 * and hangs them on the new one. The tabs and nodes are only borrowed here.
 */
#include "Core/Scene/WallGrips.h"

#include <utility>
#include <vector>

#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Entities/WallEntity.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

SceneManager::WallGrips::~WallGrips() = default;

void SceneManager::WallGrips::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                                float extra) {
    // Read first, so that the tabs update on the wall they now belong to.
    dirty.get();
    if (gripB != nullptr) gripB->updateApplicationEditionModeState(mode, elapsed, extra);
    if (gripA != nullptr) gripA->updateApplicationEditionModeState(mode, elapsed, extra);
}

std::uint32_t SceneManager::WallGrips::dirtyBinding() {
    const std::uint32_t count = dirty.nextCount();
    // Both tabs are cleared before the selection is looked at, so every early return below leaves
    // them hidden and tied to no wall.
    for (TranslateGripWall* grip : {gripB, gripA}) {
        if (grip == nullptr) continue;
        // Read without recording: the binding itself moves the tabs.
        if (engine3D::SceneNode* node = grip->sceneNode.mutableValue()) node->detachMovableObject(grip);
        grip->setVisible(false);
        grip->wallEntity.set(nullptr);
    }

    EntityTools* tools = EntityTools::getInstance();
    if (tools == nullptr) return count;
    // The first wall in selection order; what comes before it is skipped.
    WallEntity* wall = nullptr;
    for (ElementEntity* entity : tools->getElementEntitySelections()) {
        wall = entity != nullptr ? entity->asWallEntity() : nullptr;
        // For a selection of sofa, wall 2, wall 1 this stops at wall 2.
        if (wall != nullptr) break;
    }
    if (wall == nullptr) return count;

    const std::pair<TranslateGripWall*, engine3D::SceneNode*> placements[] = {{gripB, wall->gripNodeB()},
                                                                              {gripA, wall->gripNodeA()}};
    for (const auto& placement : placements) {
        TranslateGripWall* grip = placement.first;
        if (grip == nullptr) continue;
        // Without a node the tab is still shown and tied to the wall.
        if (placement.second != nullptr) placement.second->attachMovableObject(grip);
        grip->setVisible(true);
        grip->wallEntity.set(wall);
    }
    return count;
}

} // namespace core
