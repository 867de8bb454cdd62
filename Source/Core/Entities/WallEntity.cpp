/*
 * Builds the parts of a wall piece, keeps the entity registered with its wall and the settings,
 * and moves it from one wall to another. The constructor makes the parts, sets what can be picked
 * and creates the two grip nodes; setWall later reuses all of these for another wall.
 * Notifications from the wall and the settings rebuild nothing here: they mark properties dirty,
 * and the bindings of those properties do the work. The static queries give the bindings the
 * editor's state, with a fixed answer when there is no host.
 */
#include "Core/Entities/WallEntity.h"

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// The plaster the top and the bottom start with (the bottom keeps it for good).
constexpr const char* kPlasterMaterial = "enduit_004.mat";
// The selection lines are drawn thick; the paint preview lines and the capture outline thin.
constexpr float kSelectionLineWidth = 4.0f;
constexpr float kThinLineWidth = 1.0f;

} // namespace

// The parts have to exist before anything else here, since the lines after createParts dereference
// them unchecked. A null wall is allowed: the parts and grip nodes are still made, and setWall can
// supply the wall later.
WallEntity::WallEntity(arch::Wall* bound, StoreyNode* storeyNode) : StructureEntity(bound, storeyNode) {
    if (bound != nullptr) bound->addListener(this);
    createParts();

    // Only the entities of the storey the user edits can be picked and selected.
    const bool editable = isEditable();
    for (SubEntity* sub : mFaces) sub->setPickable(editable);
    mFill->setPickable(editable);
    mStroke->setPickable(editable);
    mLeftDimension = nullptr;
    mRightDimension = nullptr;
    setSelectable(editable);
    mFill->setPickMark(editable);
    mStroke->setPickMark(editable);
    mInvisibleStroke->setPickMark(editable);
    // The axis stroke can be picked on every storey; only its pick mark follows the editable
    // state.
    mInvisibleStroke->setPickable(true);

    // The listener reports later changes only, so the ends the wall already has are announced by
    // hand.
    if (bound != nullptr) controlPointsChanged(bound->peekControlPoint(0), bound->peekControlPoint(1));

    for (SubEntity* sub : mFaces) sub->setPickMark(true);
    setAuxiliaryRenderFlag(true);

    // Without a site the grip nodes are still created, just with no parent. The destructor relies
    // on both existing.
    ArchitectureSite* site = architectureSite();
    engine3D::SceneNode* root = site != nullptr ? site->sceneNode() : nullptr;
    mGripNodeA = std::make_unique<engine3D::SceneNode>();
    mGripNodeA->setParent(root);
    mGripNodeB = std::make_unique<engine3D::SceneNode>();
    mGripNodeB->setParent(root);

    // The same eight parts as mFaces but in another order, so an index into this list is not a
    // wall side.
    for (SubEntity* sub : {mLeft, mFrontLeft, mBackLeft, mRight, mFrontRight, mBackRight, mTop, mBottom})
        bodySubEntities().push_back(sub);
}

WallEntity::~WallEntity() {
    // Each line may be shared with the entity at the other end of its run, so dropping this
    // entity's share alone would not end it.
    destroyDimensionEntities();
    // Covers an entity destroyed while still attached; after onDetached it is a second removal.
    if (SettingsSource* settings = SettingsSource::getInstance()) settings->removeListener(this);
    // Each grip node leaves the site's node before it goes.
    for (std::unique_ptr<engine3D::SceneNode>* grip : {&mGripNodeA, &mGripNodeB}) {
        (*grip)->setParent(nullptr);
        grip->reset();
    }
}

EEditionModeState WallEntity::editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

ECapturingMode WallEntity::capturingMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->capturingMode() : eCapturingNone;
}

std::int32_t WallEntity::perspectiveCameraState() {
    return EditorCamera::currentPerspectiveState(1);
}

bool WallEntity::isInVisitorMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->isInVisitorMode();
}

bool WallEntity::isExporting() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->isExporting();
}

void WallEntity::createParts() {
    const bool editable = isEditable();
    mLeft = createSubEntity(kLeft);
    mRight = createSubEntity(kRight);
    mFrontLeft = createSubEntity(kFrontLeft);
    mFrontRight = createSubEntity(kFrontRight);
    mBackLeft = createSubEntity(kBackLeft);
    mBackRight = createSubEntity(kBackRight);
    mTop = createSubEntity(kTop);
    mBottom = createSubEntity(kBottom);
    engine3D::MaterialManager::instance().getMaterial(kPlasterMaterial, mTop->material());
    engine3D::MaterialManager::instance().getMaterial(kPlasterMaterial, mBottom->material());
    // The position is the wall side, so this order must match arch::EWallSide: index 1 is the
    // right face and index 4 the left, with the top at 6 and the bottom at 7. The order of
    // creation above is different.
    mFaces = {mFrontRight, mRight, mBackRight, mBackLeft, mLeft, mFrontLeft, mTop, mBottom};
    for (SubEntity* sub : mFaces) sub->setPickable(editable);

    mStroke = createSubEntity(kStroke);
    mStroke->material()->setShaderProgram("DiffuseColor");
    mStroke->setPickable(editable);

    mThumbnailStroke = createSubEntity(kThumbnailStroke);
    mThumbnailStroke->material()->setShaderProgram("DiffuseColor");
    mThumbnailStroke->material()->setDiffuseColor(math::Vector4<float>{0.0f, 0.0f, 0.0f, 1.0f});
    mThumbnailStroke->material()->setLineWidth(kThinLineWidth);
    // Unlike the plan stroke, this outline cannot be picked even on the edited storey.
    mThumbnailStroke->setPickable(false);

    mInvisibleStroke = createSubEntity(kInvisibleStroke);
    mInvisibleStroke->material()->setShaderProgram("DiffuseColor");
    mInvisibleStroke->setPickable(true);

    mSelectionBottomLine = createSubEntity(kSelectionBottomLine);
    mSelectionTopLine = createSubEntity(kSelectionTopLine);
    for (SubEntity* line : {mSelectionBottomLine, mSelectionTopLine}) {
        line->material()->setShaderProgram("DiffuseColor");
        line->material()->setLineWidth(kSelectionLineWidth);
    }

    mFill = createSubEntity(kFill);
    mFill->setPickable(editable);

    mStartPaintLine = createSubEntity(kStartPaintLine);
    mEndPaintLine = createSubEntity(kEndPaintLine);
    for (SubEntity* line : {mStartPaintLine, mEndPaintLine}) {
        line->material()->setShaderProgram("DiffuseColor");
        line->material()->setLineWidth(kThinLineWidth);
        // The guide lines belong to a material drag, so they start hidden.
        line->setVisible(false);
    }
}

void WallEntity::onAttached() {
    StructureEntity::onAttached();
    if (SettingsSource* settings = SettingsSource::getInstance()) settings->addListener(this);
}

void WallEntity::onDetached() {
    // Reverses the order of onAttached, so no settings change arrives while the base class
    // detaches.
    if (SettingsSource* settings = SettingsSource::getInstance()) settings->removeListener(this);
    StructureEntity::onDetached();
}

// The part, the point, the material and the quiet flag play no role, so every part of the piece
// gives the same answer.
bool WallEntity::acceptsDrop(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {
    return isVisible();
}

// The old wall is reached through the current binding, so its listener must be removed before
// setStructure replaces the element. Passing the wall already bound removes the listener and adds
// it again.
void WallEntity::setWall(arch::Wall* bound) {
    // The element is replaced by setElement, which first lets the old one go.
    if (arch::Wall* old = wall()) old->removeListener(this);
    if (bound != nullptr) bound->addListener(this);
    setStructure(bound);
    // Comes after setStructure so that the material names are looked up on the new wall.
    if (bound != nullptr) controlPointsChanged(bound->peekControlPoint(0), bound->peekControlPoint(1));
}

arch::Wall* WallEntity::wall() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asWall() : nullptr;
}

void WallEntity::invalidateDimensionsVisibility() {
    dimensionsVisibleDirty.setDirty();
}

// One end that is not null is enough to mark both sides: with a null start and a valid end, the
// left and right names both become dirty. With two nulls nothing is marked.
void WallEntity::controlPointsChanged(arch::ControlPoint* start, arch::ControlPoint* end) {
    // Either end may bring another node-anchor side onto a face.
    for (arch::ControlPoint* point : {start, end}) {
        if (point == nullptr) continue;
        faceLeftMaterialName.setDirty();
        faceRightMaterialName.setDirty();
    }
}

// The new value is not used; the binding decides again whether the lines show, as after
// invalidateDimensionsVisibility.
void WallEntity::wallCotationsDisplayedChanged(SettingsSource* /*settings*/, bool /*displayed*/) {
    dimensionsVisibleDirty.setDirty();
}

} // namespace core
