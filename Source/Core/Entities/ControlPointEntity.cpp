#include "Core/Entities/ControlPointEntity.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector4.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

// The overlay layer, drawn last without depth test.
constexpr std::uint16_t kOverlayMask = 64;
// Within the overlay: the vertical line, then the grip, then the alignment lines.
constexpr std::uint32_t kGrip3DOrder = 6;
constexpr std::uint32_t kGrip2DOrder = 8;
constexpr std::uint32_t kSnapLineOrder = 10;
constexpr float kGrip3DLineWidth = 4.0f;
constexpr float kSnapLineWidth = 2.0f;
constexpr float kGrip3DAlpha = 0.3f;

const char* const kGrip2DName = "ControlPointEntity_grip2D";
const char* const kGrip3DName = "controlPointGrip3D";
const char* const kSnapLineRenderableName = "gridline";
const char* const kGripImage = "controlPoint.webp";

const std::uint32_t kPositionsOnly = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);

engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

// A renderable of the overlay around `vertexData`, added to `part`. Lines that only mark
// a place keep the empty local box, so that they never widen their entity's box.
engine3D::Renderable* addOverlayRenderable(SubEntity& part, const char* name,
                                           std::unique_ptr<engine3D::VertexData> vertexData,
                                           std::uint32_t drawOrder, bool emptyBox) {
    auto owned = std::make_unique<engine3D::Renderable>(name);
    engine3D::Renderable* r = owned.get();
    r->setVertexData(vertexData.release(), true);
    if (emptyBox) r->setAABB(math::AABB3<float>{});
    part.addRenderable(std::move(owned));
    // The layers first, so that joining the scene puts it straight into them.
    r->setRenderLayers(kOverlayMask);
    r->setScene(architectureScene());
    r->sortOrder = drawOrder;
    return r;
}

std::unique_ptr<engine3D::VertexData> lineVertexData(const std::array<Vec3, 2>& ends) {
    auto vertexData = std::make_unique<engine3D::VertexData>(
        kPositionsOnly, GL_LINES, GL_DYNAMIC_DRAW, engine3D::VertexDataOptions{.useGLBuffers = true});
    vertexData->setVertices(ends.size(), ends.data());
    return vertexData;
}

bool selectedEntity(ElementEntity* entity) {
    return entity != nullptr && entity->isSelected();
}

ElementEntity* entityOf(ArchitectureSite* site, arch::Wall* wall) {
    if (site != nullptr) return site->wallEntityOf(wall);
    return ElementEntity::of(wall);
}

ElementEntity* entityOf(ArchitectureSite* site, arch::Room* room) {
    if (site != nullptr) return site->roomEntityOf(room);
    return ElementEntity::of(room);
}

// The distinct rooms of the node lists through the point, each with the list it was
// reached by (whose altitude is the room's base here).
std::vector<std::pair<arch::Room*, arch::NodeList*>> roomsThrough(arch::ControlPoint& point) {
    std::vector<std::pair<arch::Room*, arch::NodeList*>> rooms;
    for (arch::Node* node : point.nodes()) {
        arch::NodeList* list = node->nodeList();
        arch::Room* room = list != nullptr ? list->room() : nullptr;
        if (room == nullptr) continue;
        const auto seen = std::find_if(rooms.begin(), rooms.end(),
                                       [room](const auto& entry) { return entry.first == room; });
        if (seen == rooms.end()) rooms.emplace_back(room, list);
    }
    return rooms;
}

bool showsLeftSide(arch::Node& node) {
    arch::NodeAnchor* outgoing = node.anchor(arch::eNodeAnchorNext);
    arch::NodeAnchorSide* left = outgoing != nullptr ? outgoing->side(arch::eNodeAnchorSideLeft) : nullptr;
    return left != nullptr && left->isVisible();
}

// Whether the path shows a wall: a node with a following node whose outgoing left side is
// visible. A closed list counts every node, an open one all but its last (a single node
// counts). The walk is bounded by the node count, so a broken chain cannot loop.
bool showsWall(arch::NodeList& list) {
    const std::uint64_t count = list.nodeCount();
    const std::uint64_t counted = list.isClosed() || count <= 1 ? count : count - 1;
    arch::Node* first = list.firstNode();
    arch::Node* node = first;
    for (std::uint64_t i = 0; node != nullptr && i < counted; ++i) {
        if (showsLeftSide(*node)) return true;
        node = node->nextNode();
        if (node == first) break;
    }
    return false;
}

} // namespace

ControlPointEntity::ControlPointEntity(arch::ControlPoint* controlPoint, StoreyNode* storeyNode)
    : ElementEntity(controlPoint, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    kind |= eTypeControlPoint;

    mGrip3D = createSubEntity(kGrip3DName);
    mGrip3D->material()->setShaderProgram("DiffuseColor");
    mGrip3D->material()->setLineWidth(kGrip3DLineWidth);
    addOverlayRenderable(*mGrip3D, kGrip3DName,
                         lineVertexData({Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -1.0f}}), kGrip3DOrder,
                         true);

    if (ArchitectureSite* site = architectureSite()) mNode->setParent(site->sceneNode());
    setSceneNode(mNode.get());

    mGrip2D = createSubEntity(kGrip2DName);
    mGrip2D->material()->setShaderProgram("DiffuseTexture");
    if (SkinManager* skin = SkinManager::getInstance())
        mGrip2D->material()->setDiffuseTexture(skin->getImagePath(kGripImage, true), true, 0);
    engine3D::DynamicStorage quad;
    const float h = kGripHalfSize;
    quad.addQuad({Vec3{-h, -h, kGrip2DZ}, Vec3{h, -h, kGrip2DZ}, Vec3{h, h, kGrip2DZ}, Vec3{-h, h, kGrip2DZ}},
                 {math::Vector2<float>{0.0f, 0.0f}, math::Vector2<float>{0.0f, 1.0f},
                  math::Vector2<float>{1.0f, 1.0f}, math::Vector2<float>{1.0f, 0.0f}});
    addOverlayRenderable(*mGrip2D, kGrip2DName, quad.createVertexData(false, true, false), kGrip2DOrder,
                         false);
    mGrip2D->setPickable(true);
    for (engine3D::Renderable* r : mGrip2D->renderables()) r->cullFaceEnabled = false;

    mSnapLineX = createSubEntity("snap-line-x");
    mSnapLineY = createSubEntity("snap-line-y");
    for (SubEntity* line : {mSnapLineX, mSnapLineY}) {
        line->material()->setShaderProgram("DiffuseColor");
        line->material()->setLineWidth(kSnapLineWidth);
    }
    // Hidden until the first update decides: an entity made during a frame, after the
    // entities were updated, would otherwise be drawn once unscaled at the origin.
    mGrip3D->setVisible(false);
    mGrip2D->setVisible(false);
}

ControlPointEntity::~ControlPointEntity() {
    setSceneNode(nullptr);
    mNode.reset();
}

arch::ControlPoint* ControlPointEntity::controlPoint() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asControlPoint() : nullptr;
}

bool ControlPointEntity::isVisible() {
    return visibleBinding.get();
}

void ControlPointEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                           float spare) {
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    visibleBinding.get();
    positionBinding.get();
    snapLineXSubEntitiesDirtyBinding.get();
    snapLineYSubEntitiesDirtyBinding.get();
    scaleDirtyBinding.get();
    renderingStateDirtyBinding.get();
    gripAltitudeBinding.get();
    ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

// ---- Placement ----

math::Vector3<float> ControlPointEntity::positionBindingFunction() {
    arch::ControlPoint* point = controlPoint();
    if (point == nullptr) return {};
    const Vec3& p = point->position();
    return {p.x, p.y, gripAltitudeBinding.get() + kNodeLift};
}

void ControlPointEntity::onPositionChanged() {
    math::Transform3<float> placed = mNode->transform.mutableValue();
    placed.position = positionBinding.cachedValue();
    mNode->transform.set(placed);
}

ControlPointEntity::SelectedStructures ControlPointEntity::selectedStructuresBindingFunction() {
    SelectedStructures selected;
    arch::ControlPoint* point = controlPoint();
    if (point == nullptr) return selected;
    ArchitectureSite* site = architectureSite();
    float highestBase = -FLT_MAX;
    float highestTop = -FLT_MAX;
    float lowestBase = FLT_MAX;
    const auto take = [&](float base, float height) {
        highestBase = std::max(highestBase, base);
        highestTop = std::max(highestTop, base + height);
        lowestBase = std::min(lowestBase, base);
    };
    for (arch::Wall* wall : point->walls())
        if (selectedEntity(entityOf(site, wall))) take(wall->altitude(), wall->height());
    for (const auto& [room, list] : roomsThrough(*point))
        if (selectedEntity(entityOf(site, room))) take(list->altitude(), room->height());
    if (lowestBase == FLT_MAX) return selected;
    return {true, highestBase, highestTop, lowestBase};
}

float ControlPointEntity::gripAltitudeBindingFunction() {
    arch::ControlPoint* point = controlPoint();
    if (point == nullptr) return 0.0f;

    // Without a selected structure through the point the altitude is 0 whatever the
    // selection's paths, and the selection's node lists are not read, so that a selection
    // change elsewhere runs this again only if the selected structures here change.
    const SelectedStructures& selected = selectedStructuresBinding.get();
    if (!selected.any) return 0.0f;

    // "Tops": a selected path through the point shows a wall, so the grip goes to the top
    // of the selected structures rather than their base.
    bool tops = false;
    if (EntityTools* tools = EntityTools::getInstance()) {
        const std::vector<arch::NodeList*> lists = tools->getSelectedNodeLists();
        for (arch::Node* node : point->nodes()) {
            arch::NodeList* list = node->nodeList();
            if (list == nullptr || std::find(lists.begin(), lists.end(), list) == lists.end()) continue;
            if (showsWall(*list)) {
                tops = true;
                break;
            }
        }
    }
    float altitude = std::max(0.0f, selected.highestBase);
    if (tops) altitude = std::max(altitude, selected.highestTop);
    return altitude;
}

// ---- Visibility ----

bool ControlPointEntity::visibleBindingFunction() {
    bool shown = false;
    EditorHost* host = EditorHost::getInstance();
    arch::ControlPoint* point = controlPoint();
    if (point != nullptr && (host == nullptr || host->capturingMode() == eCapturingNone))
        shown = selectedStructuresBinding.get().any;
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    mGrip2D->setVisible(shown);
    mGrip3D->setVisible(shown && mode != arch::eEditionModePlan);
    return shown;
}

bool ControlPointEntity::snapLineXVisibleBindingFunction() {
    arch::ControlPoint* point = controlPoint();
    return point != nullptr && point->snapX();
}

void ControlPointEntity::onSnapLineXVisibleChanged() {
    mSnapLineX->setVisible(snapLineXVisibleBinding.cachedValue());
}

bool ControlPointEntity::snapLineYVisibleBindingFunction() {
    arch::ControlPoint* point = controlPoint();
    return point != nullptr && point->snapY();
}

void ControlPointEntity::onSnapLineYVisibleChanged() {
    mSnapLineY->setVisible(snapLineYVisibleBinding.cachedValue());
}

// ---- Alignment lines ----

std::uint32_t ControlPointEntity::snapLineXSubEntitiesDirtyBindingFunction() {
    if (snapLineXVisibleBinding.get()) buildSnapLine(mSnapLineX, true);
    return snapLineXSubEntitiesDirtyBinding.nextCount();
}

std::uint32_t ControlPointEntity::snapLineYSubEntitiesDirtyBindingFunction() {
    if (snapLineYVisibleBinding.get()) buildSnapLine(mSnapLineY, false);
    return snapLineYSubEntitiesDirtyBinding.nextCount();
}

void ControlPointEntity::buildSnapLine(SubEntity* line, bool alongY) {
    // Centred on the camera, so that the line runs across whatever part of the plan is in
    // view, however far from the point.
    float centre = 0.0f;
    if (EditorCamera* camera = EditorCamera::getInstance()) {
        const Vec3 eye = camera->getCameraTransform().position;
        centre = alongY ? eye.y : eye.x;
    }
    arch::ControlPoint* point = controlPoint();
    // The node stands at the grip altitude: this brings the line back to the point's own
    // altitude (plus the node's lift).
    const float h = (point != nullptr ? point->position().z : 0.0f) - gripAltitudeBinding.get();
    const float low = centre - kSnapLineHalfLength;
    const float high = centre + kSnapLineHalfLength;
    const std::array<Vec3, 2> ends = alongY ? std::array<Vec3, 2>{Vec3{0.0f, low, h}, Vec3{0.0f, high, h}}
                                            : std::array<Vec3, 2>{Vec3{low, 0.0f, h}, Vec3{high, 0.0f, h}};
    if (engine3D::Renderable* r = line->renderable(0)) {
        r->getVertexData()->setVertices(ends.size(), ends.data());
        r->updateBoundingBox();
        line->renderableChanged(0);
        return;
    }
    addOverlayRenderable(*line, kSnapLineRenderableName, lineVertexData(ends), kSnapLineOrder, true);
}

// ---- Size and colour ----

std::uint32_t ControlPointEntity::scaleDirtyBindingFunction() {
    arch::ControlPoint* point = controlPoint();
    if (point == nullptr || !isVisible()) return scaleDirtyBinding.nextCount();

    // The lowest base of the selected structures through the point.
    const SelectedStructures& selected = selectedStructuresBinding.get();
    const float lowest = selected.any ? selected.lowestBase : FLT_MAX;

    float s = 1.0f;
    if (EditorCamera* camera = EditorCamera::getInstance())
        s = camera->computeGripScale(mNode->worldTransform.get().position, kGripAttenuation);

    const math::Transform3<float> line = mGrip3D->transform.mutableValue();
    mGrip2D->transform.set(math::Transform3<float>{line.position, line.orientation, Vec3{s, s, s}});
    math::Transform3<float> stretched = line;
    stretched.scale.z = gripAltitudeBinding.get() - std::max(lowest, 0.0f);
    mGrip3D->transform.set(stretched);
    return scaleDirtyBinding.nextCount();
}

std::uint32_t ControlPointEntity::renderingStateDirtyBindingFunction() {
    if (SkinManager* skin = SkinManager::getInstance()) {
        const math::Vector4<float> accent = skin->accentuationColor.get();
        mGrip3D->material()->setDiffuseColor(
            math::Vector4<float>{accent.x, accent.y, accent.z, kGrip3DAlpha});
        const math::Vector4<float> snap = skin->snapLineColor.get();
        mSnapLineX->material()->setDiffuseColor(snap);
        mSnapLineY->material()->setDiffuseColor(snap);
    }
    return renderingStateDirtyBinding.nextCount();
}

} // namespace core
