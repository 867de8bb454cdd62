#include "Core/Tools/WallTracer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TracerInput.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

namespace {

// A wall is built only past this length and past 1.5 snap tolerances from the start.
constexpr float kMinimumLength = 0.2f;
constexpr float kToleranceFactor = 1.5f;
// Nodes of traced walls keep their control point when lists are simplified.
constexpr std::uint32_t kTracedNodeFlags = 1;

using TracerInput::refused;
using TracerInput::refusedButtons;
using TracerInput::screenPoint;

// Height, thickness, terrain and visibility of one node of a traced wall; `facing` is the
// anchor towards the other node.
void dressNode(arch::Node* node, arch::ENodeAnchor facing, float height, float thickness) {
    node->anchorSide(facing, arch::eNodeAnchorSideLeft)->setHeight(height);
    node->anchorSide(facing, arch::eNodeAnchorSideRight)->setHeight(height);
    for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
        node->anchor(anchor)->setThickness(thickness);
    for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            node->anchorSide(anchor, side)->setForTerrain(false);
    for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
        node->anchor(anchor)->setVisible(true);
}

arch::Id controlPointIdOf(arch::Node* node) {
    arch::ControlPoint* point = node != nullptr ? node->controlPoint() : nullptr;
    return point != nullptr ? point->id() : arch::Id();
}

} // namespace

WallTracer::WallTracer(EditorContext& context, int kind_) : Tool(context), kind(kind_) {}

WallTracer::~WallTracer() {
    reset();
}

// ---- Gesture end and cancel ----

void WallTracer::cancelGroup() {
    if (commandGroup != nullptr) {
        if (EditorHost* host = context().host()) host->cancelCommandGroup();
    }
    commandGroup = nullptr;
    previewNodeListId = arch::Id();
}

void WallTracer::endGesture() {
    mTracing = false;
    solver.endMerge();
    if (arch::Storey* storey = context().storey()) storey->endValidityCheck();
}

void WallTracer::reset() {
    cancelGroup();
    // A gesture cut short by a tool switch or the tracer's end: the last frame's marks and
    // the validity check would otherwise outlive it on the walls that remain.
    if (mTracing) endGesture();
}

bool WallTracer::tapped(engine3D::GUIGestureEvent* event) {
    if (refusedButtons(event)) return false;
    if (EditorHost* host = context().host()) host->switchToDefaultTool();
    return true;
}

// ---- Gesture ----

bool WallTracer::panBegan(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    SceneManager* scene = context().sceneManager();
    EditorHost* host = context().host();
    arch::Storey* storey = context().storey();
    if (scene == nullptr || host == nullptr || storey == nullptr) return false;
    if (mTracing) reset();

    storey->beginValidityCheck();
    commandGroup = host->beginCommandGroup("WallTracer::panBegan", false);
    solver.beginMerge();
    mTracing = true;
    if (EditorCamera* camera = scene->cameraManager()) camera->autoPanSuspended = true;

    const TracerInput::DragStart start = TracerInput::dragStart(*scene, storey, event);
    startPoint = start.point;
    grabOffset = start.grabOffset;
    heightOffset = start.heightOffset;
    previewNodeListId = arch::Id();
    return true;
}

bool WallTracer::panUpdated(engine3D::GUILocatedEvent* event) {
    if (refused(event)) return false;
    if (SceneManager* scene = context().sceneManager())
        if (EditorCamera* camera = scene->cameraManager())
            camera->updateAutoPan(screenPoint(event->position), false, true);
    return update(event);
}

bool WallTracer::update(engine3D::GUILocatedEvent* event) {
    if (refused(event) || commandGroup == nullptr) return false;
    SceneManager* scene = context().sceneManager();
    ArchitectureSite* site = context().site();
    arch::Storey* storey = context().storey();
    if (scene == nullptr || site == nullptr || storey == nullptr) return false;

    solver.undoFrame();
    {
        // The rollback only undoes: the node-list index is settled once, at its end.
        const arch::Architecture::IndexSettleScope settle(site->architecture());
        commandGroup->rollback();
    }
    previewNodeListId = arch::Id();
    solver.beginFrame();

    const math::Vector3<float> end =
        TracerInput::dragPoint(*scene, {startPoint, grabOffset, heightOffset}, screenPoint(event->position));

    const float length = (end - startPoint).length();
    if (length > kToleranceFactor * scene->snapTolerance(startPoint) && length > kMinimumLength)
        buildPreview(site, storey, end);
    solver.updateValidity();
    return true;
}

void WallTracer::buildPreview(ArchitectureSite* site, arch::Storey* storey, const math::Vector3<float>& end) {
    arch::Architecture* building = site->architecture();
    arch::Node* startNode = nullptr;
    arch::Node* endNode = nullptr;
    arch::NodeList* wall = createWall(startPoint, end, startNode, endNode, building->defaultHeight(),
                                      building->defaultWallThickness());
    if (wall == nullptr) return;
    previewNodeListId = wall->id();
    selectWalls(site, wall);

    // The start is aligned first, never on the wall's own end; then the end, which may
    // align on the start. Each is fused and hooked where it lands, without a pull.
    solver.beginMove({controlPointIdOf(wall->firstNode())}, {previewNodeListId});
    std::vector<arch::ControlPoint*> ownEnd;
    if (arch::ControlPoint* point = wall->lastNode() != nullptr ? wall->lastNode()->controlPoint() : nullptr)
        ownEnd.push_back(point);
    solver.snap(ownEnd, true);
    solver.endMove(false);

    // The first move may have simplified the list: it is looked up again.
    wall = storey->findNodeList(previewNodeListId);
    if (wall == nullptr || wall->lastNode() == nullptr) return;
    solver.beginMove({controlPointIdOf(wall->lastNode())}, {previewNodeListId});
    solver.snap({}, true);
    solver.endMove(false);
}

void WallTracer::selectWalls(ArchitectureSite* site, arch::NodeList* wall) {
    ToolManager* tools = context().tools();
    SelectionTool* selectionTool = tools != nullptr ? tools->selectionTool() : nullptr;
    if (selectionTool == nullptr) return;
    SelectionModel* model = selectionTool->selectionModel();
    model->clearSelection();
    // The runs that selecting each piece's entity would record, in the same order and each
    // once, taken from the pieces themselves: looking the entities up would build the
    // storey's walls and their entities now, before the merge remakes them at the ends.
    std::vector<arch::Wall*> walls;
    wall->appendWalls(walls, false);
    std::vector<std::pair<arch::Id, arch::Id>> runs;
    std::vector<arch::Wall*> chunks;
    std::vector<arch::Node*> nodes;
    StoreyNode* shown = site->currentStoreyNode();
    for (arch::Wall* piece : walls) {
        // Only the shown storey's walls have entities to select.
        if (shown == nullptr || piece->storey() != shown->storey()) continue;
        chunks.clear();
        nodes.clear();
        piece->copyAllWallChunks(chunks);
        for (arch::Wall* chunk : chunks) {
            chunk->alignedNodes(nodes);
            for (arch::Node* node : nodes) {
                arch::Node* next = node->nextNode();
                const std::pair<arch::Id, arch::Id> run{node->id(),
                                                        next != nullptr ? next->id() : arch::Id()};
                if (std::find(runs.begin(), runs.end(), run) != runs.end()) continue;
                runs.push_back(run);
                model->selectSegment(node, false);
            }
        }
    }
}

arch::NodeList* WallTracer::createWall(const math::Vector3<float>& start, const math::Vector3<float>& end,
                                       arch::Node*& startNode, arch::Node*& endNode, float height,
                                       float thickness) {
    arch::Storey* storey = context().storey();
    ArchitectureSite* site = context().site();
    startNode = nullptr;
    endNode = nullptr;
    if (storey == nullptr || site == nullptr) return nullptr;

    arch::NodeList* list = storey->createNodeList();
    startNode = storey->createNode({start.x, start.y}, kTracedNodeFlags);
    dressNode(startNode, arch::eNodeAnchorNext, height, thickness);
    endNode = storey->createNode({end.x, end.y}, kTracedNodeFlags);
    dressNode(endNode, arch::eNodeAnchorPrevious, height, thickness);

    EditorHost* host = context().host();
    const bool plan = host == nullptr || host->editionMode() == arch::eEditionModePlan;
    list->setAltitude(plan ? site->currentStoreyAltitude() : start.z);

    list->addNode(startNode);
    list->addNode(endNode);
    return list;
}

bool WallTracer::panEnded(engine3D::GUILocatedEvent* event) {
    if (refused(event) || !mTracing) return false;
    SceneManager* scene = context().sceneManager();
    if (scene != nullptr)
        if (EditorCamera* camera = scene->cameraManager())
            camera->stopAutoPan(screenPoint(event->position), false);

    arch::Storey* storey = context().storey();
    const bool hadNew = storey != nullptr && storey->hasNewInvalidElements();

    arch::NodeList* wall =
        storey != nullptr && previewNodeListId.isValid() ? storey->findNodeList(previewNodeListId) : nullptr;
    const bool built = wall != nullptr;
    if (wall != nullptr) {
        std::vector<arch::Id> points;
        arch::Node* first = wall->firstNode();
        for (arch::Node* node = first; node != nullptr;) {
            points.push_back(controlPointIdOf(node));
            node = node->nextNode();
            if (node == first) break;
        }
        autoCreateRooms(context(), points, true, "", "", false, true);
    }
    previewNodeListId = arch::Id();
    solver.endMerge();

    // A gesture that stayed too short to build a wall commits nothing: an empty step would
    // only make Undo do nothing visible.
    const bool invalid = hadNew || (storey != nullptr && storey->hasNewInvalidElements());
    if (invalid || !built) {
        cancelGroup();
    } else {
        // A gesture under way began with a host (panBegan refuses without one).
        if (EditorHost* host = requiredHost("WallTracer::panEnded")) host->endCommandGroup();
        if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance())
            platform->analyticsLogEvent("Free_wall_Add_new", false);
    }
    commandGroup = nullptr;
    mTracing = false;
    if (storey != nullptr) storey->endValidityCheck();

    if (EditorHost* host = requiredHost("WallTracer::panEnded")) host->switchToDefaultTool();
    return true;
}

} // namespace core
