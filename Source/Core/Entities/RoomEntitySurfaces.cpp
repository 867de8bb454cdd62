// The room entity's 3D surface rules: the material each surface wears and when the floor,
// the ceiling and the top of the top slab are shown.

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "Architecture/Rooms/Room.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/Logger.h"

namespace core {

namespace {

// The bits of threeDPartsVisibleDirty's value: the 3D parts it shows.
constexpr std::uint32_t kShowsTopSlabTop = 1;
constexpr std::uint32_t kShowsTopSlabOpenings = 2;
constexpr std::uint32_t kShowsCeiling = 4;
constexpr std::uint32_t kShowsBottomSlabOpenings = 8;
constexpr std::uint32_t kShowsBottomSlabBottom = 16;

// Besides the visit (and the walk into it), which show every level, the perspective states
// of earlier versions that change what a room shows: two leave the slab tops out (and light
// the floors of open rooms as indoors); one leaves the floors out.
constexpr std::int32_t kCameraWithoutSlabTops = 3;
constexpr std::int32_t kCameraWithoutFloors = 10;
constexpr std::int32_t kCameraWithoutSlabTopsToo = 11;

// The render layers of the 3D surfaces.
constexpr std::uint16_t kSurfaceLayerMask = 32;

// What a surface wears when the room names nothing for it.
constexpr const char* kDefaultFloor = "parquet_022";
constexpr const char* kDefaultTerrainFloor = "ground_herbe_2";
constexpr const char* kDefaultSlabFace = "enduit_004";
constexpr const char* kDefaultCeilingAndOpenings = "blanc_001";

bool isExporting() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->isExporting();
}

std::string orDefault(const std::string& stored, const char* fallback) {
    return stored.empty() ? std::string(fallback) : stored;
}

// The modes in which the second 3D view is shown or entered.
bool isSecond3DMode(EEditionModeState mode) {
    return mode == arch::eEditionModeSecond3D || mode == arch::eEditionModeSwitchingToSecond3D ||
           mode == arch::eEditionModeOther;
}

} // namespace

// ---- Materials ----

std::string RoomEntity::floorMaterialBinding() {
    arch::Room* bound = room();
    if (bound == nullptr) return kDefaultFloor;
    return orDefault(bound->floorMaterial(), bound->isTerrain() ? kDefaultTerrainFloor : kDefaultFloor);
}

std::string RoomEntity::ceilingMaterialBinding() {
    arch::Room* bound = room();
    return orDefault(bound != nullptr ? bound->ceilingMaterial() : std::string(), kDefaultCeilingAndOpenings);
}

std::string RoomEntity::topSlabTopMaterialBinding() {
    arch::Room* bound = room();
    return orDefault(bound != nullptr ? bound->topSlabTopMaterial() : std::string(), kDefaultSlabFace);
}

std::string RoomEntity::bottomSlabBottomMaterialBinding() {
    arch::Room* bound = room();
    return orDefault(bound != nullptr ? bound->bottomSlabBottomMaterial() : std::string(), kDefaultSlabFace);
}

std::string RoomEntity::topSlabOpeningsMaterialBinding() {
    arch::Room* bound = room();
    return orDefault(bound != nullptr ? bound->topSlabOpeningsMaterial() : std::string(),
                     kDefaultCeilingAndOpenings);
}

std::string RoomEntity::bottomSlabOpeningsMaterialBinding() {
    arch::Room* bound = room();
    return orDefault(bound != nullptr ? bound->bottomSlabOpeningsMaterial() : std::string(),
                     kDefaultCeilingAndOpenings);
}

void RoomEntity::loadSurfaceMaterial(const char* part, const std::string& name) {
    SubEntity* sub = subEntity(part);
    if (sub == nullptr) return;
    // The name comes from a stored project: one that is not a plain file name would reach
    // outside the material folders, so the surface keeps what it wears.
    if (!engine3D::MaterialFiles::isPlainFileName(name)) {
        VMR_LOG_WARNING("Room material \"%s\" of \"%s\" is not a plain file name", name.c_str(), part);
        return;
    }
    // The part keeps its material object: the renderables hold it, only its content changes.
    engine3D::MaterialManager::instance().getMaterial(name + ".mat", sub->material());
    mSurfacesRevision = ++sLastSurfacesRevision;
}

void RoomEntity::onFloorMaterialChanged() {
    loadSurfaceMaterial(kFloor, floorMaterial.get());
}

void RoomEntity::onCeilingMaterialChanged() {
    loadSurfaceMaterial(kCeiling, ceilingMaterial.get());
}

void RoomEntity::onTopSlabTopMaterialChanged() {
    loadSurfaceMaterial(kTopSlabTop, topSlabTopMaterial.get());
}

void RoomEntity::onBottomSlabBottomMaterialChanged() {
    loadSurfaceMaterial(kBottomSlabBottom, bottomSlabBottomMaterial.get());
}

void RoomEntity::onTopSlabOpeningsMaterialChanged() {
    loadSurfaceMaterial(kTopSlabOpenings, topSlabOpeningsMaterial.get());
}

void RoomEntity::onBottomSlabOpeningsMaterialChanged() {
    loadSurfaceMaterial(kBottomSlabOpenings, bottomSlabOpeningsMaterial.get());
}

// ---- What is shown in 3D ----

bool RoomEntity::isCeilingVisibleBinding() {
    arch::Room* bound = room();
    if (bound == nullptr || !bound->isCeilingVisible() || isTerrain.get()) return false;
    const std::int32_t camera = EditorCamera::currentPerspectiveState();
    return visibilityByCurrentStoreyAltitude.get() != eAltitudeBelow || camera == ePerspectiveVisit ||
           camera == ePerspectiveVisitWalkTo;
}

bool RoomEntity::isTopSlabTopVisibleBinding() {
    arch::Room* bound = room();
    if (bound == nullptr || !bound->isCeilingVisible() || isTerrain.get()) return false;
    const std::int32_t camera = EditorCamera::currentPerspectiveState();
    if (camera == kCameraWithoutSlabTops || camera == kCameraWithoutSlabTopsToo) return false;
    const VisibilityByCurrentStoreyAltitude level = visibilityByCurrentStoreyAltitude.get();
    if (level == eAltitudeAtTop || level == eAltitudeAbove) return true;
    // The camera first: only the visit makes this rule read the edition mode, so that a
    // switch between the plan and 3D does not mark it (nor the walls that read it).
    return (camera == ePerspectiveVisit || camera == ePerspectiveVisitWalkTo) &&
           editionModeState.get() != arch::eEditionModePlan;
}

bool RoomEntity::isFloor3DVisibleBinding() {
    const std::int32_t camera = EditorCamera::currentPerspectiveState();
    const EEditionModeState mode = editionModeState.get();
    if (camera == kCameraWithoutFloors || mode == arch::eEditionModePlan || isSecond3DMode(mode))
        return false;
    if (isExporting()) {
        arch::Room* bound = room();
        if (bound == nullptr || !bound->isCeilingVisible()) return false;
    }
    return visibilityByCurrentStoreyAltitude.get() != eAltitudeBelow || camera == ePerspectiveVisit;
}

void RoomEntity::onIsFloor3DVisibleChanged() {
    const bool visible = isFloor3DVisible.get();
    SubEntity* floor = subEntity(kFloor);
    setSubEntityVisible(floor, visible);
    // The sun lights the floor while it shows (see assignedLightBinding).
    EntityScene* scene = EntityScene::getInstance();
    if (engine3D::Light* sun = scene != nullptr ? scene->sunLight() : nullptr) {
        if (visible)
            floor->addLight(sun);
        else
            floor->removeLight(sun);
    }
    // The thickness part would show only in the second 3D view, where the floor never is.
    setSubEntityVisible(mFloorThickness, visible && isSecond3DMode(editionModeState.get()));
}

// ---- Which parts are shown ----

void RoomEntity::ensure3DRenderable(SubEntity* sub, bool shown, const char* renderableName,
                                    std::uint16_t layers, const engine3D::DynamicStorage& emptyStorage) {
    // A hidden part keeps its renderable (setSubEntityVisible took it out of the scene) and
    // the mesh in it: entering 3D from the plan then shows it without making and filling
    // it again.
    if (sub == nullptr || !shown || !sub->renderables().empty()) return;
    EditorHost* host = EditorHost::getInstance();
    auto renderable = std::make_unique<engine3D::Renderable>(renderableName);
    renderable->setVertexData(emptyStorage.createVertexData(true, true, false).release(), true);
    renderable->setRenderLayers(layers);
    renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    // Both faces of the ceiling cast shadows: seen from above the room is closed by it.
    if (std::string(sub->name()) == kCeiling) renderable->shadowCullFaceEnabled = false;
    sub->addRenderable(std::move(renderable));
}

std::uint32_t RoomEntity::subEntititesVisibleDirtyBinding() {
    const std::uint32_t count = subEntititesVisibleDirty.nextCount();
    arch::Room* bound = room();
    const EEditionModeState mode = editionModeState.get();
    const bool shown = shownInView();
    const bool exportShown = !isExporting() || (bound != nullptr && bound->isCeilingVisible());
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;

    // The plan fill and its opening strokes.
    SubEntity* fill = subEntity(kFill);
    SubEntity* strokes = subEntity(kFillOpeningsStrokes);
    // What each part is told is used again below rather than read back from its flags: a
    // read would link this binding to flags it sets itself, and to a different number of
    // them in the plan and in 3D, so that every switch would unlink and link them again.
    const bool fillShown = shown && mode == arch::eEditionModePlan && exportShown &&
                           capturing != eCapturing3D && capturing != eCapturingPlan;
    fill->setVisible(fillShown);
    const bool strokesShown = !floorObjectsBooleans.get().empty() && fillShown;
    strokes->setVisible(strokesShown);

    // The 3D parts: hidden by the plan, shown by their own counter elsewhere.
    bool threeDPartShown = false;
    if (mode != arch::eEditionModePlan) {
        threeDPartsVisibleDirty.get();
        threeDPartShown = mThreeDPartShown;
    } else {
        for (const char* part :
             {kTopSlabTop, kTopSlabOpenings, kCeiling, kBottomSlabOpenings, kBottomSlabBottom})
            setSubEntityVisible(subEntity(part), false);
    }

    // A room that stopped showing leaves the selection. While a part set here shows, the
    // room shows; only otherwise are the flags read, the floor's among them (its own change
    // member sets it), so that hiding the floor later brings this binding back.
    EntityTools* tools = EntityTools::getInstance();
    const bool partShown = fillShown || strokesShown || threeDPartShown;
    if (tools != nullptr && !partShown && !isVisible() && tools->isSelected(this)) tools->unselect(this);
    return count;
}

// Outside the plan only. It reads the edition mode although its answer does not depend on
// it but for the second 3D view: the plan hides the parts behind this counter's back, and
// each entry into 3D must show them again. Its value is the set of the parts it shows
// (kShows… bits) rather than a count of its runs: an entry into 3D that shows the same
// parts again then leaves its readers (the meshes' counter among them) unmarked.
std::uint32_t RoomEntity::threeDPartsVisibleDirtyBinding() {
    const EEditionModeState mode = editionModeState.get();
    arch::Room* bound = room();
    const bool shown = shownInView();
    const bool exportShown = !isExporting() || (bound != nullptr && bound->isCeilingVisible());

    // The ceiling and the top slab.
    const bool ceiling = isCeilingVisible.get();
    const bool slabTop = isTopSlabTopVisible.get();
    const VisibilityByCurrentStoreyAltitude level = visibilityByCurrentStoreyAltitude.get();
    const bool levelShows = level == eAltitudeAtTop || level == eAltitudeAbove ||
                            EditorCamera::currentPerspectiveState() == ePerspectiveVisit;
    const bool slabTopShown = exportShown && slabTop;
    const bool slabOpeningsShown = exportShown && levelShows && (slabTop || ceiling);
    const bool ceilingShown = exportShown && ceiling;
    setSubEntityVisible(subEntity(kTopSlabTop), slabTopShown);
    setSubEntityVisible(subEntity(kTopSlabOpenings), slabOpeningsShown);
    setSubEntityVisible(subEntity(kCeiling), ceilingShown);
    // The floor slab's underside and openings.
    const bool underside = exportShown && shown && mode != arch::eEditionModeSecond3D;
    setSubEntityVisible(subEntity(kBottomSlabOpenings), underside);
    setSubEntityVisible(subEntity(kBottomSlabBottom), underside);

    // The parts made on demand: made empty when first shown, their mesh counter fills them.
    // Told whether each part shows rather than reading its flags back: a read would link
    // this binding to the flags it sets.
    thread_local engine3D::DynamicStorage empty;
    if (!empty.isInitialized()) empty.reset(GL_TRIANGLES, 0, true, true, false);
    ensure3DRenderable(subEntity(kTopSlabTop), slabTopShown, "RoomTopSlabTop", kSurfaceLayerMask, empty);
    ensure3DRenderable(subEntity(kTopSlabOpenings), slabOpeningsShown, "RoomTopSlabOpenings",
                       kSurfaceLayerMask, empty);
    ensure3DRenderable(subEntity(kCeiling), ceilingShown, "RoomCeiling", kSurfaceLayerMask, empty);
    ensure3DRenderable(subEntity(kBottomSlabOpenings), underside, "RoomBottomSlabOpenings", kSurfaceLayerMask,
                       empty);
    ensure3DRenderable(subEntity(kBottomSlabBottom), underside, "RoomBottomSlabBottom", kSurfaceLayerMask,
                       empty);
    mThreeDPartShown = slabTopShown || slabOpeningsShown || ceilingShown || underside;
    return (slabTopShown ? kShowsTopSlabTop : 0u) | (slabOpeningsShown ? kShowsTopSlabOpenings : 0u) |
           (ceilingShown ? kShowsCeiling : 0u) |
           (underside ? kShowsBottomSlabOpenings | kShowsBottomSlabBottom : 0u);
}

// The second 3D view draws the fill lit and opaque, like the floor; elsewhere the fill and
// the floor may blend, the strokes never do. Apart from the parts' visibility, which every
// switch between the plan and 3D changes: looking a program up by name costs more than
// the rest of the switch.
std::uint32_t RoomEntity::fillDrawingDirtyBinding() {
    const std::uint32_t count = fillDrawingDirty.nextCount();
    const bool second3D = second3DViewShown();
    // A reload of the floor's material brings the file's blending: set it again after.
    floorMaterial.get();
    engine3D::Material& fill = *subEntity(kFill)->material();
    engine3D::Material& strokes = *subEntity(kFillOpeningsStrokes)->material();
    const char* fillProgram = second3D ? "auto 3D" : "DiffuseColor";
    fill.setShaderProgram(fillProgram);
    strokes.setShaderProgram(fillProgram);
    fill.setAllowTransparency(second3D ? 0 : 1);
    strokes.setAllowTransparency(0);
    subEntity(kFloor)->material()->setAllowTransparency(second3D ? 0 : 1);
    return count;
}

} // namespace core
