// The contextual menu's actions: mirroring, visibility, resets, the slider edits of wall
// thickness, wall and room height, object altitude and plan opacity, renaming, comment
// texts, adding a control point, the copy buffer and deleting the selection.
//
// Every change is an undoable command inside the menu's own command group, so that an
// action, or a whole slider gesture, is one undo step. Elements are looked up through the
// selection again after each change rather than kept across one: the commands may
// rebuild the walls the selection showed.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Architecture.h"
#include "Architecture/ElementType.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorHost.h"
#include "Core/Scene/EditorProjects.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/ContextualMenuSupport.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// The category of the catalogue's roofs, which the guided tutorial keeps above a height.
const char* const kRoofCategory = "Toits";

void requestRepaint() {
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

bool applicationHasGroup() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->hasCommandGroup();
}

void rollback() {
    if (EditorHost* host = EditorHost::getInstance()) host->rollbackCommandGroup();
}

SelectionTool* selectionTool() {
    ToolManager* manager = ToolManager::instance();
    return manager != nullptr ? manager->selectionTool() : nullptr;
}

SelectionModel* selectionModel() {
    SelectionTool* tool = selectionTool();
    return tool != nullptr ? tool->selectionModel() : nullptr;
}

ArchitectureSite* currentSite() {
    ArchitectureSiteManager* manager = ArchitectureSiteManager::instance();
    return manager != nullptr ? manager->site.get() : nullptr;
}

using contextual_menu::objectOf;
using contextual_menu::roomOf;
using contextual_menu::wallOf;

const ObjectInformation* catalogueRecord(const std::string& id) {
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    return catalogue != nullptr ? catalogue->getObjectInformation(id) : nullptr;
}

// The analytics event of an action on one object: the joinery name for the catalogue's
// joineries, the other one for the rest; none without a catalogue record.
void sendObjectEvent(const arch::Object& object, const char* joinery, const char* other) {
    const ObjectInformation* record = catalogueRecord(object.typeName());
    if (record == nullptr) {
        VMR_LOG_INFO("NO object information for object '%s'", object.typeName().c_str());
        return;
    }
    const bool isJoinery = DatabaseManager::getInstance()->isJoinery(*record);
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->analyticsLogEvent(isJoinery ? joinery : other, false);
}

bool isTutorialRoof(const arch::Object& object) {
    EditorProjects* projects = EditorProjects::getInstance();
    if (projects == nullptr || !projects->isTutorialProject()) return false;
    const ObjectInformation* record = catalogueRecord(object.typeName());
    return record != nullptr && record->categoryId == kRoofCategory;
}

// ---- Levels a wall or room top snaps to ----

void addLevel(std::vector<float>& levels, float level) {
    for (float known : levels)
        if (std::fabs(known - level) < ContextualMenuInterface::kLevelMergeDistance) return;
    levels.push_back(level);
}

// The floors off the ground and the tops of the storey's rooms, then the tops of its free
// walls, in that order. A room being edited gives none, and neither do the rooms standing
// on it (they move with its top); the pieces of a wall being edited give none either.
std::vector<float> collectLevels(arch::Storey& storey, arch::Wall* editedWall, arch::Room* editedRoom) {
    std::vector<arch::Room*> skippedRooms;
    if (editedRoom != nullptr) {
        skippedRooms.push_back(editedRoom);
        std::vector<arch::NodeList*> standing;
        editedRoom->appendAllNodeListsOnTopSlab(standing, 0.0f);
        for (arch::NodeList* list : standing)
            if (arch::Room* room = list->room()) skippedRooms.push_back(room);
    }
    std::vector<float> levels;
    for (arch::Room* room : storey.rooms()) {
        if (std::find(skippedRooms.begin(), skippedRooms.end(), room) != skippedRooms.end()) continue;
        const float floor = room->contour() != nullptr ? room->contour()->altitude() : 0.0f;
        if (std::fabs(floor) > ContextualMenuInterface::kLevelMergeDistance) addLevel(levels, floor);
        addLevel(levels, floor + room->height() + room->topSlabThickness());
    }
    std::vector<arch::Wall*> editedChunks;
    if (editedWall != nullptr) editedWall->copyAllWallChunks(editedChunks);
    // Every piece of a stack has the same topmost chunk: each stack is weighed once, when
    // the walk first meets one of its pieces, which keeps the levels in the same order.
    std::unordered_set<arch::Wall*> weighed;
    for (arch::Wall* wall : storey.walls()) {
        const std::vector<arch::Wall*>& stack = wall->allWallChunks();
        if (stack.empty() || !weighed.insert(stack.front()).second) continue;
        arch::Wall* chunk = wall->topmostWallChunk(false);
        if (chunk == nullptr) continue;
        if (std::find(editedChunks.begin(), editedChunks.end(), chunk) != editedChunks.end()) continue;
        if (chunk->isFreeWall()) addLevel(levels, chunk->altitude() + chunk->height());
    }
    return levels;
}

// The height that puts a top starting at `base` onto the levels within reach; each level
// compares with the top as the earlier ones left it.
float snapToLevels(const std::vector<float>& levels, float base, float height) {
    for (float level : levels)
        if (std::fabs(level - (base + height)) <= ContextualMenuInterface::kLevelSnapDistance)
            height = level - base;
    return height;
}

} // namespace

// ---- Frames ----

bool ContextualMenuInterface::beginAction(const char* name, bool resetFirst) {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    if (resetFirst) resetModes();
    beginModification(std::string("ContextualMenuInterface::") + name);
    return true;
}

bool ContextualMenuInterface::beginSlider(const char* name) {
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    beginModification(std::string("ContextualMenuInterface::") + name);
    return true;
}

void ContextualMenuInterface::mergeSelection(bool keepValidity) {
    SelectionModel* model = selectionModel();
    if (model == nullptr) return;
    MergeSolver::mergeAfterMove(false, model->getSelectedControlPointIds(), model->getSelectedNodeListIds(),
                                true, keepValidity);
}

// ---- One-shot actions ----

bool ContextualMenuInterface::switchMirror() {
    if (!beginAction("switchMirror", true)) return false;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Object* object = objectOf(entity);
        if (object == nullptr) continue;
        math::Transform3<float> transform = object->transform();
        transform.scale.x = -transform.scale.x;
        object->moveConstrained(transform);
        sendObjectEvent(*object, "Architecture_Mirorred", "Object_Mirrored");
        notify(&ContextualMenuInterfaceListener::isMirroredChanged);
    }
    endModification();
    return true;
}

bool ContextualMenuInterface::switchVisible() {
    if (!beginAction("switchVisible", true)) return false;
    // Everything is read before anything changes: the pieces are rebuilt from their
    // control points and may not outlive a change.
    struct Switch {
        arch::ControlPoint* start;
        arch::ControlPoint* end;
        bool visible;
        std::vector<arch::Node*> nodes;
    };
    std::vector<Switch> switches;
    switches.reserve(selectedElementEntities().size());
    for (ElementEntity* entity : selectedElementEntities()) {
        arch::Wall* wall = wallOf(entity);
        if (wall == nullptr || wall->isSlab()) continue;
        const bool stacked = std::any_of(switches.begin(), switches.end(), [wall](const Switch& done) {
            return wall->connects(done.start, done.end);
        });
        if (stacked) continue;
        Switch next{wall->controlPoint(0), wall->controlPoint(1), wall->isVisible(), {}};
        wall->alignedNodes(next.nodes);
        switches.push_back(std::move(next));
    }
    for (const Switch& wall : switches) {
        for (arch::Node* node : wall.nodes) {
            arch::Node* next = node->nextNode();
            node->anchor(arch::eNodeAnchorNext)->setVisible(!wall.visible);
            node->setFlags(arch::eNodeFlagKeepControlPoint);
            if (next != nullptr) {
                next->anchor(arch::eNodeAnchorPrevious)->setVisible(!wall.visible);
                next->setFlags(arch::eNodeFlagKeepControlPoint);
            }
        }
    }
    const bool switched = !switches.empty();
    endModification();
    return switched;
}

bool ContextualMenuInterface::switchCeilingVisible() {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    resetModes();
    arch::Room* room = roomOf(firstEntity());
    if (room == nullptr) return false;
    beginModification("ContextualMenuInterface::switchCeilingVisible");
    room->setCeilingVisible(!room->isCeilingVisible());
    endModification();
    return true;
}

void ContextualMenuInterface::resetDimensions() {
    if (!beginAction("resetDimensions", true)) return;
    ArchitectureSite* site = currentSite();
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Element* element = entity->element.get();
        if (element == nullptr) continue;
        switch (element->type()) {
        case arch::eElementTypeWall:
            if (arch::Wall* wall = element->asWall()) wall->resetThickness();
            break;
        case arch::eElementTypeRoom: {
            RoomEntity* roomEntity = entity->asRoomEntity();
            if (roomEntity != nullptr) {
                std::vector<ElementEntity*> walls;
                roomEntity->appendWallEntities(walls);
                for (ElementEntity* wall : walls)
                    if (arch::Wall* piece = wallOf(wall)) piece->resetThickness();
            }
            arch::Room* room = element->asRoom();
            if (room != nullptr && building != nullptr) room->setHeight(building->defaultHeight());
            break;
        }
        case arch::eElementTypeObject: {
            arch::Object* object = objectOf(entity);
            if (object == nullptr) break;
            math::Transform3<float> transform = object->transform();
            // Each object keeps its own mirroring, whatever the first one's.
            transform.scale = {transform.scale.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f};
            arch::ObjectConstraint constraint = object->constraint();
            constraint.altitude = 0.0f;
            object->setConstraint(constraint);
            transform.position.x =
                std::clamp(transform.position.x, -kResetPositionBound, kResetPositionBound);
            transform.position.y =
                std::clamp(transform.position.y, -kResetPositionBound, kResetPositionBound);
            object->moveConstrained(transform);
            sendObjectEvent(*object, "Architecture_Scale_reset", "Object_Scale_reset");
            break;
        }
        case arch::eElementTypePlan:
            if (PlanEntity* plan = entity->asPlanEntity()) plan->resetRotation();
            break;
        default:
            break;
        }
    }
    endModification();
}

void ContextualMenuInterface::resetMaterials() {
    if (!beginAction("resetMaterials", true)) return;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Element* element = entity->element.get();
        arch::Object* object = objectOf(entity);
        if (element == nullptr || element->type() != arch::eElementTypeObject || object == nullptr) continue;
        std::map<std::string, std::string> materials = object->materials();
        for (auto& slot : materials) slot.second.clear();
        object->setMaterials(materials);
        sendObjectEvent(*object, "Architecture_Material_reset", "Object_Material_reset");
    }
    endModification();
}

void ContextualMenuInterface::addControlPoint() {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return;
    if (selectionElementType() != arch::eElementTypeWall || !isAddControlPointEnabled.get()) return;
    arch::Wall* wall = wallOf(firstEntity());
    arch::Storey* storey = currentStorey();
    if (wall == nullptr || storey == nullptr) return;
    arch::ControlPoint* start = wall->controlPoint(0);
    arch::ControlPoint* end = wall->controlPoint(1);
    if (start == nullptr || end == nullptr) return;
    const math::Vector2<float> middle{(start->position().x + end->position().x) * 0.5f,
                                      (start->position().y + end->position().y) * 0.5f};

    beginModification("ContextualMenuInterface::addControlPoint");
    std::vector<arch::Node*> nodes;
    start->appendNodes(nodes);
    arch::Id lastSplit;
    for (arch::Node* node : nodes) {
        arch::Node* next = node->nextNode();
        arch::Node* previous = node->previousNode();
        arch::Node* before = nullptr;
        arch::NodeAnchor* incoming = nullptr;
        arch::NodeAnchor* outgoing = nullptr;
        if (next != nullptr && next->controlPoint() == end) {
            // The list runs from this node to the wall's end.
            before = node;
            incoming = node->anchor(arch::eNodeAnchorNext);
            outgoing = next->anchor(arch::eNodeAnchorPrevious);
        } else if (previous != nullptr && previous->controlPoint() == end) {
            // The list runs the other way, from the wall's end to this node.
            before = previous;
            incoming = node->anchor(arch::eNodeAnchorPrevious);
            outgoing = previous->anchor(arch::eNodeAnchorNext);
        } else {
            continue;
        }
        lastSplit = before->id();
        arch::Node* added = storey->createNode(middle, arch::eNodeFlagKeepControlPoint);
        if (added == nullptr) continue;
        added->anchor(arch::eNodeAnchorPrevious)->copyFrom(*incoming);
        added->anchor(arch::eNodeAnchorNext)->copyFrom(*outgoing);
        before->nodeList()->addNodeAfter(added, before);
        added->updateObjectConstraintsAfterInsertion();
    }
    mergeSelection(false);
    endModification();

    arch::Node* split = lastSplit.isValid() ? storey->findNode(lastSplit) : nullptr;
    SelectionModel* model = selectionModel();
    if (split != nullptr && model != nullptr) model->selectSegment(split, true);
}

// ---- Wall thickness ----

void ContextualMenuInterface::beginWallThicknessModification() {
    if (!beginSlider("beginWallThicknessModification")) return;
    isModifyingWallThickness = true;
}

bool ContextualMenuInterface::setWallThickness(float thickness) {
    requestRepaint();
    if (selectedElementEntities().empty() || !isModifyingWallThickness) return false;
    const float t = std::clamp(thickness, kMinimumWallThickness, kMaximumWallThickness);
    ElementEntity* first = firstEntity();
    if (arch::Wall* wall = wallOf(first)) {
        if (wall->thickness() != t) {
            rollback();
            // The rollback may have rebuilt the piece: look it up again.
            if (arch::Wall* again = wallOf(firstEntity())) again->setThickness(t);
        }
        return true;
    }
    if (arch::Room* room = roomOf(first)) {
        if (room->wallThickness() != t) {
            rollback();
            arch::Room* again = roomOf(firstEntity());
            arch::NodeList* contour = again != nullptr ? again->contour() : nullptr;
            if (contour != nullptr) {
                std::vector<arch::Node*> nodes;
                contour->appendNodes(nodes);
                for (arch::Node* node : nodes) {
                    node->anchor(arch::eNodeAnchorPrevious)->setThickness(t);
                    node->anchor(arch::eNodeAnchorNext)->setThickness(t);
                }
            }
        }
        return true;
    }
    return false;
}

void ContextualMenuInterface::endWallThicknessModification() {
    if (selectedElementEntities().empty() || !isModifyingWallThickness) return;
    isModifyingWallThickness = false;
    endModification();
}

// ---- Wall and room height ----

void ContextualMenuInterface::beginWallHeightModification() {
    if (!beginSlider("beginWallHeightModification")) return;
    isModifyingWallHeight.set(true);
}

bool ContextualMenuInterface::setWallHeight(float height, bool mustSnap) {
    requestRepaint();
    if (selectedElementEntities().empty() || !isModifyingWallHeight.get()) return false;
    const float h = std::clamp(height, kMinimumWallHeight, kMaximumWallHeight);
    ElementEntity* first = firstEntity();
    if (arch::Wall* wall = wallOf(first)) return setWallChunkHeight(*wall, h, mustSnap);
    if (arch::Room* room = roomOf(first)) return setRoomHeight(*room, h, mustSnap);
    return false;
}

bool ContextualMenuInterface::setWallChunkHeight(arch::Wall& wall, float height, bool mustSnap) {
    arch::Wall* chunk = wall.topmostWallChunk(true);
    if (chunk == nullptr || chunk->height() == height) return true;
    const float maximum = chunk->maximumHeight();
    // Beneath what stands above there is no room for a wall: it keeps its height rather
    // than taking a degenerate or negative one.
    if (maximum < kMinimumWallHeight) return true;
    float h = height;
    if (mustSnap) {
        if (arch::Storey* storey = currentStorey())
            h = snapToLevels(collectLevels(*storey, chunk, nullptr), chunk->altitude(), h);
    }
    rollback();
    // The rollback may have rebuilt the pieces (they carry no id): found again through the
    // selection, which names the wall by its nodes.
    arch::Wall* again = wallOf(firstEntity());
    arch::Wall* top = again != nullptr ? again->topmostWallChunk(true) : nullptr;
    if (top != nullptr) top->setHeight(std::min(h, maximum));
    mergeSelection(true);
    return true;
}

bool ContextualMenuInterface::setRoomHeight(arch::Room& room, float height, bool mustSnap) {
    if (room.height() == height) return true;
    float h = height;
    if (mustSnap) {
        if (arch::Storey* storey = currentStorey()) {
            const float base = room.contour() != nullptr ? room.contour()->altitude() : 0.0f;
            const float slab = room.topSlabThickness();
            h = snapToLevels(collectLevels(*storey, nullptr, &room), base + slab, h);
        }
    }
    const arch::Id roomId = room.id();
    rollback();
    arch::Storey* storey = currentStorey();
    if (arch::Room* again = storey != nullptr ? storey->findRoom(roomId) : nullptr)
        again->setHeightMovingStack(h);
    mergeSelection(true);
    return true;
}

void ContextualMenuInterface::endWallHeightModification() {
    if (selectedElementEntities().empty() || !isModifyingWallHeight.get()) return;
    isModifyingWallHeight.set(false);
    arch::Storey* storey = currentStorey();
    if (storey != nullptr && mOpenCommandGroup != nullptr && storey->hasNewInvalidElements())
        cancelModification();
    else
        endModification();
}

// ---- Object altitude ----

void ContextualMenuInterface::beginObjectAltitudeModification() {
    if (!beginSlider("beginObjectAltitudeModification")) return;
    isModifyingObjectAltitude = true;
}

bool ContextualMenuInterface::setObjectAltitude(float altitude) {
    requestRepaint();
    if (selectedElementEntities().empty() || !isModifyingObjectAltitude) return false;
    arch::Object* object = objectOf(firstEntity());
    if (object == nullptr) return false;
    float z = altitude;
    if (isTutorialRoof(*object) && z < kTutorialRoofLowestAltitude) z = kTutorialRoofLowestAltitude;
    rollback();
    if (!isChangingObjectAltitudeAvailable.get()) return true;
    object = objectOf(firstEntity());
    if (object == nullptr) return true;

    const arch::Object::AltitudeRange range = object->altitudeRangeForConstraints2();
    math::Transform3<float> transform = object->transform();
    // Puts the bottom of the object at z above the low end of its range.
    transform.position.z = z + range.first - (object->bottomAltitude() - transform.position.z);
    object->moveConstrained(transform);

    const std::vector<arch::ObjectConstraint2>& current = object->constraints2();
    const arch::ConstraintSurface surface = current.empty()
                                                ? arch::ConstraintSurface()
                                                : object->findSurface(current.front(), object->modelBox());
    arch::Object::SnapOptions options;
    options.distance = kAltitudeSnapTolerance;
    options.overlap = true;
    options.anchorToBottom = true;
    std::vector<arch::ConstraintSurface> met;
    std::vector<arch::ObjectConstraint2> constraints;
    object->snap(transform, transform, surface, {}, options, met, constraints);
    object->setConstraints2(constraints);
    if (SceneManager* scene = SceneManager::instance()) scene->setConstraintSurfaces(met);
    return true;
}

void ContextualMenuInterface::endObjectAltitudeModification() {
    if (selectedElementEntities().empty() || !isModifyingObjectAltitude) return;
    isModifyingObjectAltitude = false;
    endModification();
    if (SceneManager* scene = SceneManager::instance()) scene->setConstraintSurfaces({});
    arch::Object* object = objectOf(firstEntity());
    EditorHost* host = EditorHost::getInstance();
    if (object == nullptr || host == nullptr || !isTutorialRoof(*object)) return;
    if (objectAltitude.get() > kTutorialRoofLoweredAltitude)
        host->roofLoweredFailed();
    else
        host->roofLowered();
}

// ---- Plan opacity ----

void ContextualMenuInterface::beginOpacityModification() {
    if (!beginSlider("beginOpacityModification")) return;
    isModifyingOpacity = true;
}

bool ContextualMenuInterface::setOpacity(float opacity) {
    requestRepaint();
    if (selectedElementEntities().empty() || !isModifyingOpacity) return false;
    ElementEntity* first = firstEntity();
    PlanEntity* plan = first != nullptr ? first->asPlanEntity() : nullptr;
    if (plan == nullptr) return false;
    const float x = std::clamp(opacity, 0.0f, 1.0f);
    if (plan->opacity() != x) {
        rollback();
        plan->setOpacity(x);
    }
    return true;
}

void ContextualMenuInterface::endOpacityModification() {
    if (selectedElementEntities().empty() || !isModifyingOpacity) return;
    isModifyingOpacity = false;
    endModification();
}

// ---- Names and texts ----

void ContextualMenuInterface::rename(const std::string& newName) {
    requestRepaint();
    if (selectedElementEntities().empty() || !mIsChangingName) return;
    if (arch::Room* room = roomOf(firstEntity())) room->setName(newName);
}

void ContextualMenuInterface::setCommentText(const std::string& text) {
    if (selectedElementEntities().empty() || !mIsChangingCommentText) return;
    ElementEntity* first = firstEntity();
    CommentEntity* entity = first != nullptr ? first->asCommentEntity() : nullptr;
    arch::Comment* comment = entity != nullptr ? entity->comment() : nullptr;
    if (comment != nullptr) comment->setText(text);
}

// ---- Copy buffer ----

void ContextualMenuInterface::copyObject() {
    if (selectedElementEntities().empty()) return;
    mCopiedObjects.clear();
    mCopiedObjectMaterials.clear();
    ArchitectureSite* site = currentSite();
    const float storeyAltitude = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        ObjectEntity* objectEntity = entity->asObjectEntity();
        arch::Object* object = objectEntity != nullptr ? objectEntity->object() : nullptr;
        if (object == nullptr) continue;
        arch::ObjectSnapshot snapshot;
        snapshot.transform = object->transform();
        // Only the height is relative to the storey: the plan position stays where it is.
        snapshot.transform.position.z -= storeyAltitude;
        snapshot.modelBox = object->modelBox();
        snapshot.constraintType = object->constraintType();
        snapshot.typeName = object->typeName();
        snapshot.constraint.altitude = object->constraint().altitude;
        mCopiedObjects.push_back(std::move(snapshot));
        mCopiedObjectMaterials.push_back(objectEntity->materialNamesBinding.get());
        sendObjectEvent(*object, "Architecture_Copy", "Object_Copy");
    }
    notify(&ContextualMenuInterfaceListener::isCopyObjectReadyChanged);
}

std::string ContextualMenuInterface::getCopyObjectTypeName() const {
    return mCopiedObjects.empty() ? std::string() : mCopiedObjects.front().typeName;
}

void ContextualMenuInterface::resetCopyObject() {
    mCopiedObjects.clear();
    mCopiedObjectMaterials.clear();
    notify(&ContextualMenuInterfaceListener::isCopyObjectReadyChanged);
}

// ---- Deleting ----

void ContextualMenuInterface::deleteSelection() {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return;
    if (SelectionTool* tool = selectionTool()) tool->destroySelection();
}

void ContextualMenuInterface::removeSelection() {
    if (applicationHasGroup()) return;
    if (SelectionTool* tool = selectionTool()) tool->clearSelection();
}

} // namespace core
