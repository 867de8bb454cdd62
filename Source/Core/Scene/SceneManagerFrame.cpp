// The scene manager's frame: the per-frame update of its managers and of every entity,
// the plan and 3D looks the edition mode switches between, and the sun's target.
#include <cstddef>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Background.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/LightManager.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Scene/WireGrips.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/AABB3.h"

namespace core {

namespace {

// Modes 1 to 8 count as 3D. Plan mode is 0, and values outside 0 to 8 are refused too, so the sun
// and day time work in the frame update is skipped for them.
bool isThreeDimensional(EEditionModeState mode) {
    const auto value = static_cast<int>(mode);
    return value >= 1 && value <= 8;
}

} // namespace

// Without an editor host the mode falls back to plan, so reading the state never needs a live
// host.
EEditionModeState SceneManager::editionModeStateBinding() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

// Picks the look from the mode's number: 0 gives the plan, 1, 3 and 4 give 3D with the grid's
// visibility left alone, and 2 and 5 to 8 give 3D with the grid hidden. A number outside 0 to 8
// leaves the current look in place.
void SceneManager::onEditionModeStateChanged() {
    const int mode = static_cast<int>(editionModeState.cachedValue());
    if (mode == 0) {
        setup2DView();
    } else if (mode == 1 || mode == 3 || mode == 4) {
        setup3DView();
    } else if (mode >= 2 && mode <= 8) {
        setup3DViewWithoutGrid();
    }
}

void SceneManager::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float extra) {
    // The returned value is dropped: the read is there to bring the state up to date before the
    // rest of the frame runs, which works from the mode argument.
    editionModeState.get();
    if (isThreeDimensional(mode)) {
        // Goes ahead of the day time update, which then runs with the scene centre computed for
        // this frame.
        updateSunTarget();
        mDayTimeManager->update();
        mLightManager->update(elapsed);
    }
    if (mCameraManager) mCameraManager->update(elapsed);
    if (mArchitectureScene) mArchitectureSiteManager->update(elapsed);
    if (ArchitectureSite* site = mArchitectureSiteManager->site.get()) {
        for (auto it = site->storeyNodesBegin(); it != site->storeyNodesEnd(); ++it) {
            StoreyNode& node = *it->second;
            // Walls and control points get their entities lazily: bring them up to date.
            node.wallEntities.get();
            node.updateEntities(mode, elapsed, extra);
        }
        if (GroundEntity* ground = site->groundEntity())
            ground->updateApplicationEditionModeState(mode, elapsed, extra);
    }
    mBackground->updateApplicationEditionModeState(mode, elapsed, extra);
    mGrid->updateApplicationEditionModeState(mode, elapsed, extra);
    // The grips last, the object grips first among them.
    mObjectGrips->updateApplicationEditionModeState(mode, elapsed, extra);
    mWallGrips->updateApplicationEditionModeState(mode, elapsed, extra);
    mRoomGrips->updateApplicationEditionModeState(mode, elapsed, extra);
    mWireGrips->updateApplicationEditionModeState(mode, elapsed, extra);
}

void SceneManager::setup2DView() {
    if (mArchitectureScene) {
        mArchitectureScene->setImpostorMode(true);
        mArchitectureScene->setClearColor({kPlanBackground[0], kPlanBackground[1], kPlanBackground[2], 1.0f});
        engine3D::Light* active = mArchitectureScene->getActiveSunLight();
        active->setEnabled(false);
        active->intensity = 1.0f;
    }
    if (engine3D::SkyDome* sky = mDayTimeManager->getSkyDome()) sky->setEnabled(false);
    mDayTimeManager->setEnabled(false);
}

// Reverses the switches of the plan setup: impostor mode off, then the sun, the sky dome and the
// day time manager on.
void SceneManager::setup3DView() {
    if (mArchitectureScene) {
        mArchitectureScene->setImpostorMode(false);
        mArchitectureScene->restoreImpostorSunLight();
        mArchitectureScene->getActiveSunLight()->setEnabled(true);
    }
    if (engine3D::SkyDome* sky = mDayTimeManager->getSkyDome()) sky->setEnabled(true);
    mDayTimeManager->setEnabled(true);
}

void SceneManager::setup3DViewWithoutGrid() {
    mGrid->setVisible(false);
    setup3DView();
}

// Fits the sun to the current storey. With no site or no current storey it returns early, and the
// bounds and centre set by an earlier frame stay.
void SceneManager::updateSunTarget() {
    ArchitectureSite* site = mArchitectureSiteManager->site.get();
    if (site == nullptr) return;
    arch::Storey* storey = site->architecture()->currentStorey();
    if (storey == nullptr) return;
    // Starts from the empty box rather than a zero one, so the origin isn't drawn into the bounds.
    // Objects all count, walls just when visible.
    math::AABB3<float> box = math::AABB3<float>::empty();
    for (arch::Object* object : storey->objects()) box.merge(object->aabb());
    for (arch::Wall* wall : storey->walls())
        if (wall->isVisible()) box.merge(wall->aabb());
    if (engine3D::Light* sun = sunLight()) sun->shadowBounds = box;
    // A storey with nothing to merge centres on the origin. Otherwise the centre is the box's
    // midpoint: corners (0, 0, 0) and (10, 6, 3) give (5, 3, 1.5).
    mDayTimeManager->setSceneCenter(box.isEmpty() ? math::Vector3<float>{0.0f, 0.0f, 0.0f}
                                                  : (box.min + box.max) * 0.5f);
}

} // namespace core
