// The object entity's display: when it shows in the plan and in 3D (by the level of its
// wall, room, support or own altitude), the plan symbols against the solids, its
// highlight and colours, the bay view of an object set into a wall, and the per-frame
// order of its bindings.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Units.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

using Color = SkinManager::Color;

// The perspective camera's visit state and its automatic moves: every level shows.
constexpr const char* kTopSlabTop = "topSlabTop";
// The bay view's renderable: in the plan symbols' layer, drawn after the plan's fills.
constexpr const char* kBayViewName = "BayView";
constexpr std::uint16_t kBayViewLayers = 8;
constexpr std::uint32_t kBayViewOrder = 6;
constexpr float kHighlightAlpha = 0.5f;
constexpr float kBayViewAlpha = 0.7f;
const Color kShownVolume{1.0f, 1.0f, 1.0f, 0.5f};
const Color kHiddenVolume{1.0f, 1.0f, 1.0f, 0.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

ECapturingMode capturingMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->capturingMode() : eCapturingNone;
}

bool showsEveryLevel() {
    const std::int32_t state = EditorCamera::currentPerspectiveState();
    return state == ePerspectiveVisit || state == ePerspectiveVisitWalkTo;
}

// The level class of a wall or room entity; an element without an entity counts as cut by
// the current level.
StructureEntity::VisibilityByCurrentStoreyAltitude levelOf(arch::Element* element) {
    ElementEntity* entity = ElementEntity::of(element);
    if (entity != nullptr) {
        if (WallEntity* wall = entity->asWallEntity()) return wall->visibilityByCurrentStoreyAltitude.get();
        if (RoomEntity* room = entity->asRoomEntity()) return room->visibilityByCurrentStoreyAltitude.get();
    }
    return StructureEntity::eAltitudeCuts;
}

Color withAlpha(const Color& color, float alpha) {
    return Color{color.x, color.y, color.z, alpha};
}

void setHighlighted(engine3D::Material& material, bool on) {
    material.setFilter(on ? engine3D::Material::eFilterHighlight : engine3D::Material::eFilterNone);
}

} // namespace

// The materials come first (a part filled again takes the highlight at once), then the
// roof meshes (parts that come or go), then the placement and the display of the parts as
// they now are.
void ObjectEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    const utilities::Profiler::Scope scope("ObjectEntity::updateApplicationEditionModeState");
    materialNamesDirtyBinding.get();
    meshesDirtyBinding.get();
    transformBinding.get();
    viewDirtyBinding.get();
    renderingStateDirtyBinding.get();
    ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

void ObjectEntity::setSolidsVisible(bool visible) {
    arch::Object* bound = object();
    showSolids(visible, bound != nullptr ? bound->constraintType() : -1);
}

void ObjectEntity::showSolids(bool visible, int type) {
    const std::uint32_t revision = mMaterialPartsRevision.mutableValue();
    if (!mSolidsShown.holds(visible, revision))
        for (SubEntity* part : mSolidMeshSubEntities) part->setVisible(visible);
    const bool volumes = visible && (type == kTypeWall || type == kTypeHole);
    if (!mVolumesShown.holds(volumes, revision))
        for (SubEntity* part : mBooleanSubEntities) part->setVisible(volumes);
}

bool ObjectEntity::isOnShownLevel(arch::Object& target, EEditionModeState mode) {
    const bool plan = mode == arch::eEditionModePlan;
    ArchitectureSite* site = architectureSite();
    const float level = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    const arch::ObjectConstraint2* primary = target.primaryConstraint2();
    const bool onTopSlab = primary != nullptr && primary->surfaceId == kTopSlabTop;
    arch::Room* room = target.constrainedRoom();

    if (arch::Wall* wall = target.holdingWall()) {
        // A slab piece takes the level of the wall piece it closes.
        arch::Wall* piece = wall;
        if (wall->isTopWallSlab() && wall->firstBelow(false) != nullptr)
            piece = wall->firstBelow(false);
        else if (wall->isBottomWallSlab() && wall->firstAbove(false) != nullptr)
            piece = wall->firstAbove(false);
        const auto k = room != nullptr && !onTopSlab ? levelOf(room) : levelOf(piece);
        if (plan) return k == StructureEntity::eAltitudeCuts;
        return showsEveryLevel() || k != StructureEntity::eAltitudeBelow;
    }
    if (room != nullptr) {
        const auto k = levelOf(room);
        const bool roof = target.constraintType() == kTypeRoof;
        if (!plan) {
            if (showsEveryLevel() || capturingMode() == eCapturing3D) return true;
            return roof || onTopSlab ? k >= StructureEntity::eAltitudeAtTop
                                     : k != StructureEntity::eAltitudeBelow;
        }
        if (roof) return k == StructureEntity::eAltitudeAtTop || k == StructureEntity::eAltitudeAbove;
        if (!onTopSlab) return k == StructureEntity::eAltitudeCuts;
        if (k == StructureEntity::eAltitudeAtTop) return true;
        arch::NodeList* contour = room->contour();
        const float top = (contour != nullptr ? contour->altitude() : 0.0f) + room->height() +
                          room->topSlabThickness() + target.constraint().altitude;
        return std::fabs(top - level) <= math::kLengthTolerance;
    }
    if (arch::Object* support = target.supportingObject()) {
        ElementEntity* entity = ElementEntity::of(support);
        return entity != nullptr && entity->isVisible();
    }
    const math::Transform3<float> effective = target.transform();
    if (!plan) {
        if (target.constraintType() != kTypeRoof || showsEveryLevel()) return true;
        return level + math::kLengthTolerance >= target.bottomAltitude();
    }
    const float z0 = std::max(target.modelBox().transform(effective).min.z, effective.position.z);
    arch::Architecture* building = target.architecture();
    const float storey = building != nullptr ? building->storeyAltitudeAt(z0) : 0.0f;
    return std::fabs(storey - level) <= math::kLengthTolerance;
}

ObjectEntity::ViewInputs ObjectEntity::viewInputsBindingFunction() {
    ViewInputs inputs;
    arch::Object* bound = object();
    if (bound == nullptr) return inputs;
    inputs.bound = true;
    inputs.type = bound->constraintType();
    inputs.visible = bound->isVisible();
    inputs.onLevelInPlan = shownOnLevelInPlanBinding.get();
    inputs.onLevelIn3D = shownOnLevelIn3DBinding.get();
    inputs.dragging = isDragging();
    if (hasPlanSymbols()) readPlanSymbolsInputs(*bound, inputs);
    if (!inputs.visible) return inputs;
    // The sun and the room's light are read in every mode, though the plan leaves both
    // out: a switch between the plan and 3D then finds them current and linked, instead of
    // taking every object off the scene's sun and putting it back.
    if (EntityScene* scene = EntityScene::getInstance()) inputs.sun = scene->sunLight();
    inputs.roomLight = roomLightBinding.get();
    if (inputs.roomLight != nullptr) inputs.roomLightCasts = showsEveryLevel();
    return inputs;
}

std::uint32_t ObjectEntity::viewDirtyBindingFunction() {
    // A copy: applying the lights and the visibility reads no input, but the value is small.
    const ViewInputs in = viewInputsBinding.get();
    // Read for the dependency: a material part that comes or goes is shown and lit anew.
    mMaterialPartsRevision.get();
    const EEditionModeState mode = editionMode();
    const bool plan = mode == arch::eEditionModePlan;
    engine3D::Light* light = applyLights(in, plan);
    if (!in.bound) return viewDirtyBinding.nextCount();
    if (hasPlanSymbols()) placePlanSymbols(in, plan);

    // A dragged object stays in sight whatever level it crosses.
    const bool shown = (plan ? in.onLevelInPlan : in.onLevelIn3D) || in.dragging;
    const bool hidden = mode == arch::eEditionModeSecond3D || mode == arch::eEditionModeSwitchingToSecond3D ||
                        mode == arch::eEditionModeOther;
    const bool top = shown && in.visible && plan;
    const bool solid = shown && in.visible && !(in.type == kTypeWall && plan) && !hidden;
    setTopViewsVisible(top);
    showSolids(solid, in.type);
    // A ceiling lamp lit by its room's light is left out of the auxiliary pass.
    const bool litCeilingLamp = in.type == kTypeRoomCeiling && light != nullptr;
    const bool auxiliary = solid && !litCeilingLamp;
    if (!mAuxiliaryShown.holds(auxiliary, mMaterialPartsRevision.mutableValue())) {
        // Every part is in one of these groups (the boolean volumes among the solids).
        for (const std::vector<SubEntity*>* group :
             {&mSolidMeshSubEntities, &mTopViewSubEntities, &mBayTopViewSubEntities})
            for (SubEntity* part : *group) part->setAuxiliaryRenderFlag(auxiliary);
        if (mBayViewSubEntity != nullptr) mBayViewSubEntity->setAuxiliaryRenderFlag(auxiliary);
    }
    // The bay view's quad is built in the plan only.
    if (plan && mBayViewSubEntity != nullptr && in.type == kTypeWall) bayViewQuadDirtyBinding.get();

    // A selected object that stopped showing leaves the selection. The selection and the
    // parts' visibility are read last, and only for an object that shows no part: read
    // always, they made this binding a reader of the selection and of every part's flags
    // (and of a different first visible part in the plan and in 3D), which a switch of
    // mode then relinked for every object.
    const bool partsShown = (top && (hasPlanSymbols() || mBayViewSubEntity != nullptr)) ||
                            (solid && !mSolidMeshSubEntities.empty());
    if (!partsShown && !in.dragging && isSelected() && !isVisible())
        if (EntityTools* tools = EntityTools::getInstance()) tools->unselect(this);
    return viewDirtyBinding.nextCount();
}

bool ObjectEntity::shownOnLevelInPlanBindingFunction() {
    arch::Object* bound = object();
    return bound != nullptr && isOnShownLevel(*bound, arch::eEditionModePlan);
}

// Every mode but the plan shows the object as 3D does.
bool ObjectEntity::shownOnLevelIn3DBindingFunction() {
    arch::Object* bound = object();
    return bound != nullptr && isOnShownLevel(*bound, arch::eEditionMode3D);
}

std::uint32_t ObjectEntity::bayViewQuadDirtyBindingFunction() {
    arch::Object* bound = object();
    // Read only by viewDirtyBinding, in the plan, which checked both.
    if (bound == nullptr || mBayViewSubEntity == nullptr) return bayViewQuadDirtyBinding.nextCount();

    float x0 = std::numeric_limits<float>::max();
    float x1 = -std::numeric_limits<float>::max();
    for (SubEntity* part : mTopViewSubEntities) {
        part->updateAABB();
        if (part->box().isEmpty()) continue;
        x0 = std::min(x0, part->box().min.x);
        x1 = std::max(x1, part->box().max.x);
    }
    if (x0 > x1) {
        const math::AABB3<float> box = bound->modelBox();
        x0 = box.isEmpty() ? 0.0f : box.min.x;
        x1 = box.isEmpty() ? 0.0f : box.max.x;
    }
    // The gate reads this in the plan only.
    const float z = planSymbolsHeightInPlanBinding.get();
    float w;
    if (arch::Wall* wall = bound->holdingWall()) {
        w = wall->sideThickness(arch::eWallSideLeft);
    } else {
        arch::Architecture* building = bound->architecture();
        w = 0.5f * (building != nullptr ? building->defaultWallThickness() : 0.0f);
    }

    thread_local engine3D::DynamicStorage quad;
    quad.setVertexCount(0);
    quad.addQuad({math::Vector3<float>{x0, w, z}, {x0, -w, z}, {x1, -w, z}, {x1, w, z}},
                 {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    if (engine3D::Renderable* r = mBayViewSubEntity->renderable(0)) {
        quad.uploadTo(*r->getVertexData());
        r->updateBoundingBox();
        mBayViewSubEntity->renderableChanged(0);
    } else {
        auto owned = std::make_unique<engine3D::Renderable>(kBayViewName);
        engine3D::Renderable* renderable = owned.get();
        // Its own indices: a vertex data on the shared ones keeps its first box, and the
        // quad changes size with the wall.
        renderable->setVertexData(quad.createVertexData(true, true, false).release(), true);
        renderable->setMaterial(mBayViewSubEntity->material());
        mBayViewSubEntity->addRenderable(std::move(owned));
        renderable->setRenderLayers(kBayViewLayers);
        renderable->sortOrder = kBayViewOrder;
        EditorHost* host = EditorHost::getInstance();
        renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    }
    mBayViewSubEntity->setPickable(true);
    return bayViewQuadDirtyBinding.nextCount();
}

std::uint32_t ObjectEntity::renderingStateDirtyBindingFunction() {
    arch::Object* bound = object();
    if (bound == nullptr) return renderingStateDirtyBinding.nextCount();
    // Without a skin the colours are white; the volumes still hide and show.
    SkinManager* skin = SkinManager::getInstance();
    const auto skinColor = [skin](SkinManager::ColorProperty SkinManager::*color) {
        return skin != nullptr ? (skin->*color).get() : kWhite;
    };

    const bool selected = isSelected() && capturingMode() == eCapturingNone;
    const bool valid = bound->validity() == arch::eValid;
    const Color invalid = skinColor(&SkinManager::invalidColor);
    const Color highlight =
        withAlpha(valid ? skinColor(&SkinManager::accentuationColor) : invalid, kHighlightAlpha);
    bool highlighted = selected || !valid;
    if (!highlighted) {
        // An object carrying what the user drags lights up as the place it is dragged on.
        for (arch::Object* resting : bound->constrainedObjects()) {
            ElementEntity* entity = ElementEntity::of(resting);
            ObjectEntity* objectEntity = entity != nullptr ? entity->asObjectEntity() : nullptr;
            if (objectEntity != nullptr && objectEntity->isDragging()) {
                highlighted = true;
                break;
            }
        }
    }
    if (EntityScene* scene = EntityScene::getInstance())
        highlighted = scene->objectHasConstraintSurface(bound) || highlighted;

    mMaterialsHighlighted = highlighted;
    mMaterialsHighlightColor = highlight;
    for (SubEntity* part : mMaterialSubEntities) {
        engine3D::Material& material = *part->material();
        setHighlighted(material, highlighted);
        material.setHighlightColor(highlight);
    }
    for (SubEntity* part : mBooleanSubEntities) {
        engine3D::Material& material = *part->material();
        // The lit program blends by the diffuse alpha: the volume is drawn, but seen only
        // while the object is selected or invalid.
        material.setShaderProgram("auto 3D");
        if (selected || !valid) {
            material.setDiffuseColor(kShownVolume);
            setHighlighted(material, true);
            material.setHighlightColor(highlight);
        } else {
            // Drawn, but wholly transparent: the volume keeps its place for picking.
            material.setDiffuseColor(kHiddenVolume);
            setHighlighted(material, false);
        }
    }
    if (mBayViewSubEntity != nullptr)
        mBayViewSubEntity->material()->setDiffuseColor(valid ? Color{1.0f, 1.0f, 1.0f, kBayViewAlpha}
                                                             : invalid);
    const Color topView = skinColor(&SkinManager::objectTopViewColor);
    for (SubEntity* part : mTopViewSubEntities) part->material()->setDiffuseColor(topView);
    const Color bayTopView = skinColor(&SkinManager::objectBayTopViewColor);
    for (SubEntity* part : mBayTopViewSubEntities) part->material()->setDiffuseColor(bayTopView);
    return renderingStateDirtyBinding.nextCount();
}

} // namespace core
