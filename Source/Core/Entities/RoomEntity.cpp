#include "Core/Entities/RoomEntity.h"

#include <GLES3/gl3.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// Render layers: the plan fill, the 3D surfaces, the label.
constexpr std::uint16_t kFillLayers = 8;
constexpr std::uint16_t kSurfaceLayers = 32;
constexpr unsigned int kLabelLayers = 64;
// Centred on both axes.
constexpr int kLabelAlignment = 2;

// The room light: a weak point light with a fast quadratic fall-off, and a soft shadow
// taken from a little above it.
constexpr float kLightIntensity = 0.015f;
const math::Vector3<float> kLightAttenuation{0.015f, 0.0f, 0.0005f};
constexpr float kLightShadowIntensity = 0.1f;
constexpr float kLightShadowBias = 0.05f;
const math::Vector3<float> kLightShadowOffset{0.0f, 0.0f, 1.2f};
// Brighter while shadows darken the rest of the room.
constexpr float kShadowedLightLevel = 1.3f;
constexpr float kPlainLightLevel = 1.0f;

// The 3D parts under ceilings and slabs let the light in at grazing angles.
constexpr float kSlabShadowCosTheta = -0.1f;

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// A renderable around a vertex data made from `storage`, in the architecture scene.
std::unique_ptr<engine3D::Renderable>
createRenderable(const char* name, const engine3D::DynamicStorage& storage, std::uint16_t layers) {
    auto renderable = std::make_unique<engine3D::Renderable>(name);
    renderable->setVertexData(storage.createVertexData(true, true, false).release(), true);
    renderable->setRenderLayers(layers);
    renderable->setScene(architectureScene());
    return renderable;
}

} // namespace

RoomEntity::RoomEntity(arch::Room* bound, StoreyNode* storeyNode) : StructureEntity(bound, storeyNode) {
    construct();
}

RoomEntity::~RoomEntity() {
    if (SettingsSource* settings = SettingsSource::getInstance()) settings->removeListener(this);
    for (const char* part :
         {kTopSlabTop, kTopSlabOpenings, kCeiling, kFloor, kBottomSlabOpenings, kBottomSlabBottom})
        if (SubEntity* sub = subEntity(part))
            for (engine3D::Renderable* renderable : sub->renderables())
                if (renderable != nullptr) renderable->setScene(nullptr);
    // The label's node is taken off its parent first, so deleting the parent leaves it.
    mLabelTextNode->setParent(nullptr);
    mLabelTextNode->detachMovableObject(mLabel.get());
    while (!mLightNode->movableObjects.mutableValue().empty())
        mLightNode->detachMovableObject(mLightNode->movableObjects.mutableValue().back());
    mLabel->onDetached();
    // Deleted here, before the rest of the entity is torn down: the label, its nodes and the
    // light node, then the light it carried.
    mLabel.reset();
    mLabelNode.reset();
    mLightNode.reset();
    mLabelTextNode.reset();
    mLight.reset();
}

void RoomEntity::construct() {
    setDraggable(false);

    // The label's nodes under the site's node.
    ArchitectureSite* site = architectureSite();
    engine3D::SceneNode* root = site != nullptr ? site->sceneNode() : nullptr;
    mLabelNode = std::make_unique<engine3D::SceneNode>();
    mLabelNode->setParent(root);
    mLabelTextNode = std::make_unique<engine3D::SceneNode>();
    mLabelTextNode->setParent(mLabelNode.get());

    createParts();
    createLabel();
    createLight();
    mLightNode->setParent(root);

    for (const char* part :
         {kTopSlabTop, kTopSlabOpenings, kCeiling, kFloor, kBottomSlabOpenings, kBottomSlabBottom})
        subEntity(part)->setAuxiliaryRenderFlag(true);
    for (const char* part : {kTopSlabTop, kTopSlabOpenings, kCeiling, kBottomSlabOpenings})
        subEntity(part)->setShadowCosTheta(kSlabShadowCosTheta);
    updateLightColor();
    SubEntity* floor = subEntity(kFloor);
    for (engine3D::Renderable* renderable : floor->renderables()) {
        renderable->setScene(architectureScene());
        renderable->setRenderLayers(kSurfaceLayers);
    }

    if (SettingsSource* settings = SettingsSource::getInstance()) settings->addListener(this);
    bodySubEntities().push_back(floor);
    bodySubEntities().push_back(mFloorThickness);

    setUpQueries();
}

void RoomEntity::createParts() {
    SubEntity* fill = createSubEntity(kFill);
    fill->material()->setShaderProgram("DiffuseColor");
    SubEntity* strokes = createSubEntity(kFillOpeningsStrokes);
    strokes->material()->setShaderProgram("DiffuseColor");
    for (const char* part :
         {kTopSlabTop, kTopSlabOpenings, kCeiling, kFloor, kBottomSlabOpenings, kBottomSlabBottom})
        createSubEntity(part);
    mFloorThickness = createSubEntity(kFloorThickness);
    for (std::size_t i = 0; i < kPartNames.size(); ++i) {
        const auto it = subEntities().find(std::string_view(kPartNames[i]));
        mParts[i] = it != subEntities().end() ? it->second : nullptr;
    }
    engine3D::MaterialManager::instance().getMaterial("gris_001.mat", mFloorThickness->material());

    // The floor and the thickness share one empty layout until the floor is built; the fill
    // has positions only.
    engine3D::DynamicStorage surfaces;
    surfaces.reset(GL_TRIANGLES, 0, true, true, true);
    subEntity(kFloor)->addRenderable(createRenderable("RoomFloorTop", surfaces, kSurfaceLayers));
    engine3D::DynamicStorage positions;
    positions.reset(GL_TRIANGLES, 0, false, false, false);
    std::unique_ptr<engine3D::Renderable> fillRenderable =
        createRenderable("RoomFill", positions, kFillLayers);
    fillRenderable->sortOrder = 0;
    fillRenderable->setEnabled(fill->isVisible());
    fill->addRenderable(std::move(fillRenderable));
    auto thickness = std::make_unique<engine3D::Renderable>("RoomThickness");
    thickness->setVertexData(surfaces.createVertexData(true, true, false).release(), true);
    mFloorThickness->addRenderable(std::move(thickness));

    // Only the fill and the floor are picked with a mark; the slab faces are picked without.
    fill->setPickMark(true);
    fill->setPickable(true);
    strokes->setPickMark(false);
    strokes->setPickable(false);
    for (const char* part :
         {kTopSlabTop, kTopSlabOpenings, kCeiling, kFloor, kBottomSlabOpenings, kBottomSlabBottom}) {
        SubEntity* sub = subEntity(part);
        sub->setPickMark(sub == subEntity(kFloor));
        sub->setPickable(true);
    }
    setSelectable(isEditable());
}

void RoomEntity::createLabel() {
    mLabel = std::make_unique<TextEntity>();
    mLabel->onAttached();
    mLabel->setHorizontalAlignment(kLabelAlignment);
    mLabel->setVerticalAlignment(kLabelAlignment);
    mLabel->setScene(architectureScene());
    mLabel->setRenderLayers(kLabelLayers);
    mLabelTextNode->attachMovableObject(mLabel.get());
    // One metre above the label node, looking down.
    math::Transform3<float> placement;
    placement.lookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    mLabelTextNode->transform.set(placement);
}

void RoomEntity::createLight() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    mLight = std::make_unique<engine3D::Light>();
    mLight->setType(engine3D::Light::eTypePoint);
    mLight->name =
        utilities::StringHelper::format("RoomEntity - %s - %f", bound != nullptr ? bound->name().c_str() : "",
                                        contour != nullptr ? double(contour->altitude()) : 0.0);
    mLight->intensity = kLightIntensity;
    mLight->attenuation = kLightAttenuation;
    mLight->setShadowIntensity(kLightShadowIntensity);
    mLight->shadowBias = kLightShadowBias;
    mLight->shadowOriginOffset = kLightShadowOffset;
    // Switched on by the first frame in a 3D mode.
    mLight->setCastShadows(false);
    mLight->setEnabled(false);
    mLightNode = std::make_unique<engine3D::SceneNode>();
    mLightNode->attachMovableObject(mLight.get());
}

void RoomEntity::onAttached() {
    StructureEntity::onAttached();
}

void RoomEntity::onDetached() {
    mLabelNode->setParent(nullptr);
    StructureEntity::onDetached();
}

// A material dragged over a surface shows on it at once, inside a command group that the
// drop keeps as one undo step and leaving the surface cancels. A quiet call (a drag the
// catalogue only probes) changes nothing.
bool RoomEntity::dragEntered(SubEntity* sub, const math::Vector3<float>&, const MaterialPtr& material,
                             bool quiet) {
    if (quiet) return true;
    if (isSelected())
        if (EntityTools* tools = EntityTools::getInstance()) tools->clearSelection();
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr)
        mDropCommandGroup =
            host->beginCommandGroup("RoomEntity::dragEntered eDraggedDataTypeMaterial", false);
    arch::Room* bound = room();
    if (bound == nullptr || sub == nullptr || !material) return true;
    using Setter = void (arch::Room::*)(const std::string&, bool);
    static const std::pair<const char*, Setter> kSetters[] = {
        {kFloor, &arch::Room::setFloorMaterial},
        {kCeiling, &arch::Room::setCeilingMaterial},
        {kTopSlabTop, &arch::Room::setTopSlabTopMaterial},
        {kBottomSlabBottom, &arch::Room::setBottomSlabBottomMaterial},
        {kTopSlabOpenings, &arch::Room::setTopSlabOpeningsMaterial},
        {kBottomSlabOpenings, &arch::Room::setBottomSlabOpeningsMaterial},
    };
    for (const auto& [part, setter] : kSetters)
        if (sub->name() == part) (bound->*setter)(material->getName(), true);
    return true;
}

void RoomEntity::dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool quiet) {
    if (quiet) return;
    if (EditorHost* host = EditorHost::getInstance()) host->cancelCommandGroup();
    mDropCommandGroup = nullptr;
}

void RoomEntity::dropped(SubEntity* sub, const math::Vector3<float>& point, const MaterialPtr& material,
                         bool quiet) {
    if (quiet) return;
    if (EditorHost* host = EditorHost::getInstance()) host->endCommandGroup();
    mDropCommandGroup = nullptr;
    StructureEntity::dropped(sub, point, material, false);
}

void RoomEntity::dragMoved(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {}

arch::Room* RoomEntity::room() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asRoom() : nullptr;
}

std::string RoomEntity::name() {
    arch::Room* bound = room();
    return bound != nullptr ? bound->name() : std::string();
}

void RoomEntity::setName(const std::string& value) {
    if (arch::Room* bound = room()) bound->setName(value, true);
}

std::string RoomEntity::areaText() {
    const Localization* localization = Localization::getInstance();
    arch::Room* bound = room();
    if (localization == nullptr || bound == nullptr) return std::string();
    return localization->localizeAreaSize(localization->isInMeters(), bound->indoorAreaSize());
}

void RoomEntity::appendWallEntities(std::vector<ElementEntity*>& out) {
    arch::Room* bound = room();
    if (bound == nullptr) return;
    std::vector<arch::Wall*> walls;
    bound->walls(walls, false);
    out.reserve(out.size() + walls.size());
    ArchitectureSite* site = architectureSite();
    for (arch::Wall* wall : walls)
        out.push_back(site != nullptr ? static_cast<ElementEntity*>(site->wallEntityOf(wall)) : nullptr);
}

math::AABB3<float> RoomEntity::elementBox() {
    arch::Room* bound = room();
    return bound != nullptr ? bound->aabb() : math::AABB3<float>{};
}

void RoomEntity::updateLightColor() {
    const engine3D::RenderEngine* engine = engine3D::RenderEngine::getInstance();
    const bool shadows =
        engine != nullptr && (engine->getFeatureFlags() & engine3D::RenderEngine::eFeatureShadows) != 0;
    const float level = shadows ? kShadowedLightLevel : kPlainLightLevel;
    mLight->color = {level, level, level};
}

void RoomEntity::ceilingMaterialInfo(std::string& materialName, math::Vector3<float>& overlayColor) {
    materialInfo(kCeiling, materialName, overlayColor);
}

void RoomEntity::floorMaterialInfo(std::string& materialName, math::Vector3<float>& overlayColor) {
    materialInfo(kFloor, materialName, overlayColor);
}

void RoomEntity::materialInfo(const char* part, std::string& materialName,
                              math::Vector3<float>& overlayColor) const {
    const MaterialPtr material = subEntity(part)->material();
    materialName = material->getName();
    overlayColor = material->getOverlayColor();
}

SubEntity* RoomEntity::subEntity(std::string_view partName) const {
    static constexpr auto kNames = [] {
        std::array<std::string_view, kPartNames.size()> names{};
        for (std::size_t i = 0; i < kPartNames.size(); ++i) names[i] = kPartNames[i];
        return names;
    }();
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (partName == kNames[i]) return mParts[i];
    const auto it = subEntities().find(partName);
    return it != subEntities().end() ? it->second : nullptr;
}

void RoomEntity::setSubEntityVisible(SubEntity* sub, bool visible) {
    // A part hidden here has left the scene with all its renderables, and one made since
    // took the hidden bit (SubEntity::setRenderable): hiding it again would only read its
    // renderables, which a house switching views does for thousands of parts. Read as it
    // stands, so that the binding calling this does not come to depend on the bit.
    if (!visible && (sub->flags.mutableValue() & SubEntity::ePropertyVisible) == 0) return;
    sub->setVisible(visible);
    engine3D::Scene* scene = visible ? architectureScene() : nullptr;
    for (engine3D::Renderable* renderable : sub->renderables()) {
        if (renderable == nullptr) continue;
        renderable->setEnabled(visible);
        renderable->setScene(scene);
    }
}

void RoomEntity::setUpQueries() {
    arch::Room* bound = room();
    arch::Storey* storey = bound != nullptr ? bound->storey() : nullptr;

    collidingObjectsQuery.architecture = storey != nullptr ? storey->architecture() : nullptr;
    collidingObjectsQuery.geometryFunction = [this]() -> const math::Ring2<float>& {
        static const math::Ring2<float> noFootprint;
        arch::Room* r = room();
        arch::NodeList* contour = r != nullptr ? r->contour() : nullptr;
        return contour != nullptr ? contour->polygon() : noFootprint;
    };
    // From the bottom of the bottom slab to the top of the top slab.
    collidingObjectsQuery.bottomAltitudeFunction = [this]() {
        arch::Room* r = room();
        arch::NodeList* contour = r != nullptr ? r->contour() : nullptr;
        if (contour == nullptr) return 0.0f;
        return contour->altitude() - r->bottomSlabThickness();
    };
    collidingObjectsQuery.heightFunction = [this]() {
        arch::Room* r = room();
        if (r == nullptr) return 0.0f;
        return r->height() + r->bottomSlabThickness() + r->topSlabThickness();
    };
    // Only objects whose models carry boolean volumes can cut a slab.
    collidingObjectsQuery.filterFunction = [this](arch::Object* object) {
        ArchitectureSite* site = architectureSite();
        ObjectEntity* entity = site != nullptr ? site->objectEntityOf(object) : nullptr;
        return entity != nullptr && !entity->modelBooleans().empty();
    };

    collidingNodeListsQuery.storey = storey;
    collidingNodeListsQuery.boxFunction = [this]() {
        arch::Room* r = room();
        arch::NodeList* contour = r != nullptr ? r->contour() : nullptr;
        if (contour == nullptr) return math::AABB2<float>{};
        const math::AABB3<float>& box = contour->aabb();
        return math::AABB2<float>{{box.min.x, box.min.y}, {box.max.x, box.max.y}};
    };
}

} // namespace core
