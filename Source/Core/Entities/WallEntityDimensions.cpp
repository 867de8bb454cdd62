// The wall entity's share of the dimension lines of the wall runs: which lines it makes and
// when they show.
//
// A run of walls along one side has one line, held in the slots of the wall entities at its
// two ends (see WallCotationEntity). A wall entity makes the line of each side on which its
// wall ends a run each time its binding runs, unless the slot already holds the line of
// that very run (same end entities, ends and sides): the new line's registration destroys
// the one the end walls held. A wall in the middle of a run holds none.

#include <memory>
#include <vector>

#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsSource.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// The plan zoom (ortho size, metres of view height) below which the settings' flag shows
// every dimension line.
constexpr float kDimensionsOrthoSize = 30.0f;

} // namespace

bool ArchitectureSite::dimensionsZoomedIn() {
    if (EditorCamera::getInstance() != mDimensionsCamera) mDimensionsZoomedIn.setDirty();
    return mDimensionsZoomedIn.get();
}

bool ArchitectureSite::dimensionsZoomedInBinding() {
    mDimensionsCamera = EditorCamera::getInstance();
    return mDimensionsCamera != nullptr && mDimensionsCamera->getOrthoSize() < kDimensionsOrthoSize;
}

void WallEntity::setDimensionEntity(arch::EWallSide side, std::shared_ptr<WallCotationEntity> dimension) {
    std::shared_ptr<WallCotationEntity>& slot =
        side == arch::eWallSideLeft ? mLeftDimension : mRightDimension;
    if (slot != nullptr && slot != dimension) {
        // Emptied first: the old line's unregistering comes back here and must find
        // nothing to destroy. Once it has let go of both ends, `old` holds its last share,
        // and it is deleted as this returns.
        const std::shared_ptr<WallCotationEntity> old = std::move(slot);
        old->destroy();
    }
    slot = std::move(dimension);
}

void WallEntity::releaseDimensionEntity(arch::EWallSide side, WallCotationEntity* dimension) {
    std::shared_ptr<WallCotationEntity>& slot =
        side == arch::eWallSideLeft ? mLeftDimension : mRightDimension;
    // A slot holding another line keeps it: that line is still registered here and would
    // otherwise be left without an owner.
    if (slot.get() != dimension || dimension == nullptr) return;
    const std::shared_ptr<WallCotationEntity> released = std::move(slot);
    released->destroy();
}

void WallEntity::destroyDimensionEntities() {
    // Each destroy empties the slots that held the line, so both are read again.
    if (WallCotationEntity* left = mLeftDimension.get()) left->destroy();
    if (WallCotationEntity* right = mRightDimension.get()) right->destroy();
}

void WallEntity::updateDimensionEntities(EEditionModeState mode, float elapsed, float spare) {
    if (WallCotationEntity* left = mLeftDimension.get())
        left->updateApplicationEditionModeState(mode, elapsed, spare);
    // The right slot may hold the same line (a run ending on both sides of one wall).
    if (WallCotationEntity* right = mRightDimension.get(); right != nullptr && right != mLeftDimension.get())
        right->updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t WallEntity::dimensionEntitiesDirtyBinding() {
    if (editionMode() != arch::eEditionModePlan) return dimensionEntitiesDirty.nextCount();
    arch::Wall* piece = wall();
    if (piece == nullptr || piece->isSlab()) {
        const arch::UnrecordedReads unrecorded;
        destroyDimensionEntities();
        return dimensionEntitiesDirty.nextCount();
    }

    for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
        const arch::Wall::CotationRunEnd start = piece->cotationRunEnd(side, 0);
        const arch::Wall::CotationRunEnd end = piece->cotationRunEnd(side, 1);
        EntityScene* scene = EntityScene::getInstance();
        engine3D::SceneNode* root = scene != nullptr ? scene->rootSceneNode() : nullptr;

        // What the new line reads while it is made and drawn belongs to it, not to this
        // binding.
        const arch::UnrecordedReads unrecorded;
        const std::shared_ptr<WallCotationEntity>& slot =
            side == arch::eWallSideLeft ? mLeftDimension : mRightDimension;
        if ((start.wall != piece && end.wall != piece) || root == nullptr) {
            // Not an end of this run, or no scene to show a line in.
            if (WallCotationEntity* held = slot.get()) held->destroy();
            continue;
        }
        WallEntity* startEntity = start.wall == piece ? this : entityOf(start.wall);
        WallEntity* endEntity = end.wall == piece ? this : entityOf(end.wall);
        if (WallCotationEntity* held = slot.get();
            held != nullptr && held->startWallEntity() == startEntity &&
            held->startControlPoint() == start.end && held->startSide() == start.side &&
            held->endWallEntity() == endEntity && held->endControlPoint() == end.end &&
            held->endSide() == end.side) {
            // The line of this very run, still registered at both ends: a new one would
            // draw the same figure from the same ends. It is hidden as a new one starts, and
            // shown again by the visibility below, so that its label and icon come back
            // through the rendering state as a new line's would.
            held->setVisible(false);
            dimensionsVisibleDirty.setDirty();
            continue;
        }
        const std::shared_ptr<WallCotationEntity> dimension =
            WallCotationEntity::make(startEntity, start.end, start.side, endEntity, end.end, end.side);
        dimension->construct();
        root->attachMovableObject(dimension.get());
        dimension->onAttached();
        dimension->setVisible(false);
        dimensionsVisibleDirty.setDirty();
    }
    return dimensionEntitiesDirty.nextCount();
}

std::uint32_t WallEntity::dimensionsVisibleDirtyBinding() {
    bool shown = false;
    arch::Wall* piece = wall();
    if (piece != nullptr && visibilityByCurrentStoreyAltitude.get() == eAltitudeCuts &&
        editionMode() == arch::eEditionModePlan && isVisible()) {
        const ECapturingMode capturing = capturingMode();
        if (capturing != eCapturing3D) {
            // A selection nearby: this piece, a room it bounds or a wall joined at an end.
            bool nearby = false;
            if (capturing == eCapturingNone) {
                nearby = isSelected() || selectedAdjacentRoomEntity() != nullptr;
                std::vector<arch::Wall*> joined;
                for (int end = 0; end < 2 && !nearby; ++end) {
                    piece->connectedWalls(end, joined);
                    for (arch::Wall* other : joined)
                        if (WallEntity* entity = entityOf(other); entity != nullptr && entity->isSelected()) {
                            nearby = true;
                            break;
                        }
                }
            }
            bool everywhere = false;
            SettingsSource* settings = SettingsSource::getInstance();
            if (!nearby && settings != nullptr && settings->getWallCotationsDisplayed()) {
                EditorCamera* camera = EditorCamera::getInstance();
                ArchitectureSite* site = architectureSite();
                bool zoomedIn = false;
                if (capturing != eCapturingPlan && camera != nullptr)
                    zoomedIn = site != nullptr ? site->dimensionsZoomedIn()
                                               : camera->getOrthoSize() < kDimensionsOrthoSize;
                everywhere = capturing == eCapturingPlan || zoomedIn;
            }
            shown = nearby || everywhere;
        }
    }
    {
        // Showing a line marks its own state; none of it is an input here.
        const arch::UnrecordedReads unrecorded;
        if (WallCotationEntity* left = mLeftDimension.get()) left->setVisible(shown);
        if (WallCotationEntity* right = mRightDimension.get()) right->setVisible(shown);
    }
    return dimensionsVisibleDirty.nextCount();
}

} // namespace core
