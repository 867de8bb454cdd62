// The wall entity's 3D faces, apart from their meshes (WallEntityFaceMeshes.cpp): the
// material each face wears, how each face is lit, the two selection lines along the base
// and the top of a selected piece, and the read-only questions the materials estimate
// asks of the faces.

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/Logger.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

// What the faces wear when their side names no material.
constexpr const char* kDefaultSideMaterial = "beige_006.mat";
constexpr const char* kDefaultTopMaterial = "enduit_004.mat";
// The catalogue category whose materials (fences, meshes) also cover the top of the wall.
constexpr const char* kSeeThroughCategory = "Grillages";

// Render layers: opaque faces are merged into batches, transparent ones drawn apart; the
// selection lines go to the overlay.
constexpr std::uint16_t kOpaqueFaceLayers = 16;
constexpr std::uint16_t kTransparentFaceLayers = 32;
constexpr std::uint16_t kOverlayLayers = 64;

// A face lit from outside: full shadows, the sun's ambient share.
constexpr float kOutdoorShadowFactor = 1.0f;
constexpr float kOutdoorSunAmbientRatio = 0.7f;
// A face lit by the room it bounds: the ambient share of the room light, full shadows, or
// softer ones where the room light casts shadows on it too.
constexpr float kIndoorAmbientRatio = 0.3f;
constexpr float kIndoorShadowFactor = 1.0f;
constexpr float kIndoorCastShadowFactor = 2.0f / 3.0f;

const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

// The material groups, the face whose material decides the group's layer first.
constexpr std::array<int, 3> kLeftGroup = {arch::eWallSideLeft, arch::eWallSideFrontLeft,
                                           arch::eWallSideBackLeft};
constexpr std::array<int, 3> kRightGroup = {arch::eWallSideRight, arch::eWallSideFrontRight,
                                            arch::eWallSideBackRight};
constexpr std::array<int, 1> kTopGroup = {arch::kWallFaceTop};
// The faces the sun lights: all but the bottom.
constexpr std::array<int, 7> kSunLitFaces = {
    arch::eWallSideLeft,     arch::eWallSideRight,     arch::eWallSideFrontLeft, arch::eWallSideFrontRight,
    arch::eWallSideBackLeft, arch::eWallSideBackRight, arch::kWallFaceTop};

EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// The material of the wall's start node-anchor side on that face; `previous` in the plan,
// without a wall or without such a side.
std::string sideMaterialName(WallEntity& entity, arch::EWallSide side, const std::string& previous) {
    arch::Wall* bound = entity.wall();
    // Read so that the names are looked up again when the view changes.
    EditorCamera::currentPerspectiveState();
    const bool plan = editionMode() == arch::eEditionModePlan;
    if (bound == nullptr) return previous;
    // The side is looked up in the plan too, though only the other views use its name: the
    // binding then reads the same properties in every view, so that switching between the
    // plan and 3D keeps its dependency links rather than dropping them and making them again
    // for every wall of the house.
    arch::NodeAnchorSide* anchorSide = bound->nodeAnchorSide(0, side);
    if (anchorSide == nullptr) return previous;
    const std::string& name = anchorSide->material();
    return plan ? previous : name;
}

// Whether the room lights also cast shadows on the walls in the perspective camera's state:
// the visit (2), the whole house (9) and the two views without slab tops (3, 11).
bool roomLightsCastOnWalls(std::int32_t cameraState) {
    switch (cameraState) {
    case 2:
    case 3:
    case 9:
    case 11:
        return true;
    default:
        return false;
    }
}

bool isSeeThrough(const std::string& name) {
    if (name.empty()) return false;
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    if (catalogue == nullptr) return false;
    const MaterialInformation information = catalogue->getMaterialInformation(name);
    return !information.id.empty() && information.categoryId == kSeeThroughCategory;
}

// Loads the material `name` (with ".mat"; `fallback` for no name) into the faces of one
// group, then puts the group's renderables in the layer its first face's material asks
// for. A name that is not a plain file name, or a file the manager cannot read, leaves the
// faces as they are.
template <std::size_t N>
void loadGroupMaterial(WallEntity& entity, const std::array<int, N>& group, const std::string& name,
                       const char* fallback) {
    // The name comes from a stored project: one that is not a plain file name would reach
    // outside the material folders.
    if (!name.empty() && !engine3D::MaterialFiles::isPlainFileName(name)) {
        VMR_LOG_WARNING("Wall face material \"%s\" is not a plain file name", name.c_str());
        return;
    }
    // Read aside first: a failed load must not reset what the faces wear.
    thread_local std::shared_ptr<engine3D::Material> loaded;
    if (!loaded) loaded = std::make_shared<engine3D::Material>();
    if (!engine3D::MaterialManager::instance().getMaterial(
            name.empty() ? std::string(fallback) : name + ".mat", loaded))
        return;

    std::array<bool, N> wasCaster{};
    for (std::size_t i = 0; i < N; ++i) {
        SubEntity* face = entity.face(group[i]);
        engine3D::Renderable* first = face->renderable(0);
        wasCaster[i] = first != nullptr && first->isShadowCaster();
        // The faces keep their material objects: the renderables hold them.
        face->material()->copyFrom(*loaded);
    }
    const bool transparent = entity.face(group[0])->material()->isTransparent();
    for (std::size_t i = 0; i < N; ++i)
        for (engine3D::Renderable* renderable : entity.face(group[i])->renderables()) {
            if (renderable == nullptr) continue;
            renderable->setRenderLayers(transparent ? kTransparentFaceLayers : kOpaqueFaceLayers);
            renderable->updateShadowCasterLists(wasCaster[i]);
        }
}

// Gives the face both lighting marks in one change of its flags (the flags' readers, the
// face meshes among them, are marked once), then sends the material the face's state when
// a mark changed; true when one did.
bool setLightingMarks(SubEntity& face, bool sceneAmbient, bool outdoor) {
    constexpr std::uint32_t kMarks = SubEntity::ePropertySceneAmbient | SubEntity::ePropertyOutdoorMark;
    const std::uint32_t current = face.flags.mutableValue();
    std::uint32_t next = current & ~kMarks;
    if (sceneAmbient) next |= SubEntity::ePropertySceneAmbient;
    if (outdoor) next |= SubEntity::ePropertyOutdoorMark;
    if (next == current) return false;
    face.flags.set(next);
    face.applyMaterial();
    return true;
}

// The room entity of the room on that face, when its ceiling shows; else null.
RoomEntity* closedRoomOnSide(ArchitectureSite* site, arch::Wall& bound, arch::EWallSide side) {
    arch::Room* room = bound.roomOnSide(side);
    RoomEntity* entity = room != nullptr && site != nullptr ? site->roomEntityOf(room) : nullptr;
    return entity != nullptr && entity->isCeilingVisible.get() ? entity : nullptr;
}

} // namespace

// ---- Materials ----

std::string WallEntity::faceLeftMaterialNameBinding() {
    return sideMaterialName(*this, arch::eWallSideLeft, faceLeftMaterialName.cachedValue());
}

std::string WallEntity::faceRightMaterialNameBinding() {
    return sideMaterialName(*this, arch::eWallSideRight, faceRightMaterialName.cachedValue());
}

std::string WallEntity::faceTopMaterialNameBinding() {
    const std::string& left = faceLeftMaterialName.get();
    if (isSeeThrough(left)) return left;
    const std::string& right = faceRightMaterialName.get();
    if (isSeeThrough(right)) return right;
    return std::string();
}

void WallEntity::onFaceLeftMaterialNameChanged() {
    loadGroupMaterial(*this, kLeftGroup, faceLeftMaterialName.cachedValue(), kDefaultSideMaterial);
    facesChanged();
}

void WallEntity::onFaceRightMaterialNameChanged() {
    loadGroupMaterial(*this, kRightGroup, faceRightMaterialName.cachedValue(), kDefaultSideMaterial);
    facesChanged();
}

void WallEntity::onFaceTopMaterialNameChanged() {
    loadGroupMaterial(*this, kTopGroup, faceTopMaterialName.cachedValue(), kDefaultTopMaterial);
    facesChanged();
}

// ---- Lights ----

WallEntity::AssignedLight WallEntity::assignedLightBinding() {
    // The marks each face ends with are decided before any is touched: a face's mesh reads
    // its flags (for the visible bit), so switching marks off and on again on every run (a
    // change of mode, camera or selection) would have every shown wall's faces rebuilt.
    // The marks change only where they end different.
    struct Marks {
        bool sceneAmbient = false;
        bool outdoor = false;
        bool lit() const { return sceneAmbient || outdoor; }
    };
    std::array<Marks, kFaceCount> marks{};
    std::array<RoomEntity*, kFaceCount> indoorRoom{};
    arch::Wall* bound = wall();
    const bool placed =
        bound != nullptr && bound->controlPoint(0) != nullptr && bound->controlPoint(1) != nullptr;
    const bool shown = placed && editionMode() != arch::eEditionModePlan;
    // The plan lights no face, yet the rooms, the selection, the sun and the camera are read
    // there as well: the binding then reads the same properties in every view, so that
    // switching between the plan and 3D keeps its dependency links rather than dropping them
    // and making them again for every wall of the house.
    ArchitectureSite* site = placed ? architectureSite() : nullptr;
    EntityScene* scene = EntityScene::getInstance();
    engine3D::Light* sun = nullptr;
    std::int32_t camera = 0;
    if (placed) {
        bool closedRoomBeside = false;
        for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
            RoomEntity* room = closedRoomOnSide(site, *bound, side);
            closedRoomBeside = closedRoomBeside || room != nullptr;
            // A gable, or a slab against the room's floor or ceiling, is outside the room.
            if (room == nullptr || bound->isGable() || bound->isSlabSideAgainstRoom(side))
                marks[side] = {true, true};
            else
                indoorRoom[side] = room;
        }
        marks[arch::kWallFaceTop] = {true, !isSelected() && !closedRoomBeside};
        sun = scene != nullptr ? scene->sunLight() : nullptr;
        camera = EditorCamera::currentPerspectiveState();
    }
    if (!shown) {
        marks = {};
        indoorRoom = {};
    }

    // A face that ends unmarked has its material refreshed as the marks go, with the lights
    // it had; a marked face has it refreshed once its lights are set again, below.
    for (std::size_t i = 0; i < kFaceCount; ++i) {
        SubEntity* face = mFaces[i];
        if (!marks[i].lit()) setLightingMarks(*face, false, false);
        // A face without lights has none on its renderables either (they take the face's
        // lights only) and none counted by its material: clearing it again would only read
        // its renderables, which entering 3D from the plan, where every face was cleared,
        // would do for every face of the house.
        if (!face->lights().empty() || !face->lightLinks().empty()) face->clearLights();
    }
    AssignedLight lights;
    if (!shown) return lights;

    // The sides let the light through where their material is see-through.
    SubEntity* left = mFaces[arch::eWallSideLeft];
    SubEntity* right = mFaces[arch::eWallSideRight];
    left->material()->setAllowTransparency(1);
    right->material()->setAllowTransparency(1);

    if (sun != nullptr)
        for (int index : kSunLitFaces) mFaces[static_cast<std::size_t>(index)]->addLight(sun);

    const bool castsIndoors = roomLightsCastOnWalls(camera);
    for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
        SubEntity* face = mFaces[side];
        RoomEntity* room = indoorRoom[side];
        if (room == nullptr) {
            face->setShadowIntensityFactor(kOutdoorShadowFactor);
            face->setSunLightAmbientRatio(kOutdoorSunAmbientRatio);
            continue;
        }
        engine3D::Light* light = room->light();
        face->addLightLink(light);
        face->setAmbientRatio(kIndoorAmbientRatio);
        if (castsIndoors) {
            face->addLight(light);
            face->setShadowIntensityFactor(kIndoorCastShadowFactor);
        } else {
            face->setShadowIntensityFactor(kIndoorShadowFactor);
        }
        (side == arch::eWallSideLeft ? lights.left : lights.right) = light;
    }

    // The marked faces: their marks (unchanged in the usual case), then the material with the
    // lights and ratios just set, as a change of mark would have sent it.
    for (std::size_t i = 0; i < kFaceCount; ++i) {
        if (!marks[i].lit()) continue;
        SubEntity* face = mFaces[i];
        if (!setLightingMarks(*face, marks[i].sceneAmbient, marks[i].outdoor)) face->applyMaterial();
    }
    return lights;
}

// ---- Selection lines ----

std::uint32_t WallEntity::threeDSelectionLinesDirtyBinding() {
    const std::uint32_t count = threeDSelectionLinesDirty.nextCount();
    if (wall() == nullptr) return count;
    for (SubEntity* line : {mSelectionBottomLine, mSelectionTopLine}) {
        if (!line->isVisible() || !line->renderables().empty()) continue;
        auto owned = std::make_unique<engine3D::Renderable>(
            line == mSelectionBottomLine ? "3DSelectionBottomLine" : "3DSelectionTopLine");
        engine3D::Renderable* renderable = owned.get();
        auto vertexData = std::make_unique<engine3D::VertexData>(
            kPositionsOnly, GL_LINES, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
        const Vec3 ends[2] = {};
        vertexData->setVertices(2, ends);
        renderable->setVertexData(vertexData.release(), true);
        // Until the line is placed it must not widen the entity's box.
        renderable->setAABB(math::AABB3<float>{});
        line->addRenderable(std::move(owned));
        renderable->setRenderLayers(kOverlayLayers);
        renderable->setScene(architectureScene());
    }
    return count;
}

std::uint32_t WallEntity::selectionLineSubEntityDirtyBinding() {
    const std::uint32_t count = selectionLineSubEntityDirty.nextCount();
    arch::Wall* bound = wall();
    if (bound == nullptr || bound->controlPoint(0) == nullptr || bound->controlPoint(1) == nullptr)
        return count;
    const math::Segment2<float> axis = bound->segment();
    const auto place = [&axis](SubEntity* line, float z) {
        engine3D::Renderable* renderable = line->renderable(0);
        if (renderable == nullptr || renderable->getVertexData() == nullptr) return;
        const Vec3 ends[2] = {{axis.start.x, axis.start.y, z}, {axis.end.x, axis.end.y, z}};
        renderable->getVertexData()->setVertices(2, ends);
        renderable->updateBoundingBox();
    };
    if (mSelectionBottomLine->isVisible()) place(mSelectionBottomLine, bound->altitude());
    if (mSelectionTopLine->isVisible()) {
        ArchitectureSite* site = architectureSite();
        ControlPointEntity* start =
            site != nullptr ? site->controlPointEntityOf(bound->controlPoint(0)) : nullptr;
        place(mSelectionTopLine, start != nullptr ? start->gripAltitudeBinding.get() : bound->altitude());
    }
    return count;
}

// ---- Queries ----

void WallEntity::faceMaterial(int index, std::string& name, math::Vector3<float>& overlayColor) {
    const MaterialPtr material = mFaces[static_cast<std::size_t>(index)]->material();
    name = material->getName();
    overlayColor = material->getOverlayColor();
}

float WallEntity::faceArea(int index) {
    SubEntity* face = mFaces[static_cast<std::size_t>(index)];
    if (!face->isVisible() || face->renderables().empty()) return 0.0f;
    return mFaceAreas[static_cast<std::size_t>(index)];
}

void WallEntity::measureFaceAreas() {
    for (std::size_t index = 0; index < kFaceCount; ++index) {
        engine3D::Renderable* renderable = mFaces[index]->renderable(0);
        const engine3D::DynamicStorage* mesh =
            renderable != nullptr ? renderable->getDynamicStorage() : nullptr;
        double doubled = 0.0;
        if (mesh != nullptr)
            for (std::size_t i = 0; i + 2 < mesh->vertexCount(); i += 3) {
                const Vec3 a = mesh->getPosition(i);
                doubled += (mesh->getPosition(i + 1) - a).cross(mesh->getPosition(i + 2) - a).length();
            }
        mFaceAreas[index] = static_cast<float>(doubled / 2.0);
    }
    facesChanged();
}

void WallEntity::sideSegments(math::Segment2<float>& left, math::Segment2<float>& right) {
    arch::Wall* bound = wall();
    if (bound == nullptr) return;
    left = bound->geometrySegment(arch::eWallSideLeft);
    right = bound->geometrySegment(arch::eWallSideRight);
}

} // namespace core
