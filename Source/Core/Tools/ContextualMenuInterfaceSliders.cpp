// The contextual menu's slider edits: wall thickness, wall and room height (snapping the
// top onto the levels around it), object altitude and plan opacity.
//
// A slider gesture is one undoable command group: each value rolls the group back and
// makes its change again, so that the gesture ends as one undo step. Elements are looked
// up through the selection again after each rollback: it may rebuild the walls the
// selection showed.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuSupport.h"

namespace core {

namespace {

// The category of the catalogue's roofs, which the guided tutorial keeps above a height.
const char* const kRoofCategory = "Toits";

void rollback() {
    if (EditorHost* host = EditorHost::getInstance()) host->rollbackCommandGroup();
}

using contextual_menu::catalogueRecord;
using contextual_menu::objectOf;
using contextual_menu::requestRepaint;
using contextual_menu::roomOf;
using contextual_menu::wallOf;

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
} // namespace core
