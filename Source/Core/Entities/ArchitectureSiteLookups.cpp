// The architecture site's look-ups from model elements to their entities, through the
// user data by which each element entity marks its element.
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Entities/WireEntity.h"

namespace core {

ObjectEntity* ArchitectureSite::objectEntityOf(arch::Object* object) {
    ElementEntity* entity = ElementEntity::of(object);
    return entity != nullptr ? entity->asObjectEntity() : nullptr;
}

RoomEntity* ArchitectureSite::roomEntityOf(arch::Room* room) {
    ElementEntity* entity = ElementEntity::of(room);
    return entity != nullptr ? entity->asRoomEntity() : nullptr;
}

PlanEntity* ArchitectureSite::planEntityOf(arch::Plan* plan) {
    ElementEntity* entity = ElementEntity::of(plan);
    return entity != nullptr ? entity->asPlanEntity() : nullptr;
}

WireEntity* ArchitectureSite::wireEntityOf(arch::Wire* wire) {
    ElementEntity* entity = ElementEntity::of(wire);
    return entity != nullptr ? entity->asWireEntity() : nullptr;
}

CommentEntity* ArchitectureSite::commentEntityOf(arch::Comment* comment) {
    ElementEntity* entity = ElementEntity::of(comment);
    return entity != nullptr ? entity->asCommentEntity() : nullptr;
}

WallEntity* ArchitectureSite::cachedWallEntityOf(arch::Wall* wall) {
    ElementEntity* entity = ElementEntity::of(wall);
    return entity != nullptr ? entity->asWallEntity() : nullptr;
}

// The look-ups below bring the storey's lazy entity lists up to date first, so that a
// wall or point made since the last frame has its entity. They do not record the lists
// as a dependency of the binding asking: a list changes whenever any wall of the storey
// is remade (every step of a drag), and every wall and point entity asks for its
// neighbours' entities, so each step would mark all of them. What the caller found its
// element through (the walls joined at an end, the walls of a point) is model state
// that it read itself and that tells it when that element is replaced.

WallEntity* ArchitectureSite::wallEntityOf(arch::Wall* wall) {
    if (StoreyNode* node = currentStoreyNode()) {
        const arch::UnrecordedReads unrecorded;
        node->wallEntities.get();
    }
    return cachedWallEntityOf(wall);
}

ControlPointEntity* ArchitectureSite::controlPointEntityOf(arch::ControlPoint* controlPoint) {
    if (StoreyNode* node = currentStoreyNode()) {
        const arch::UnrecordedReads unrecorded;
        node->controlPointEntities.get();
    }
    ElementEntity* entity = ElementEntity::of(controlPoint);
    return entity != nullptr ? entity->asControlPointEntity() : nullptr;
}

ElementEntity* ArchitectureSite::elementEntityOf(arch::Element* element) {
    if (StoreyNode* node = currentStoreyNode()) {
        const arch::UnrecordedReads unrecorded;
        node->wallEntities.get();
        node->controlPointEntities.get();
    }
    return ElementEntity::of(element);
}

void ArchitectureSite::currentStoreyObjectEntities(std::vector<ObjectEntity*>& out) {
    StoreyNode* node = currentStoreyNode();
    if (node == nullptr) return;
    const std::vector<arch::Object*>& objects = node->storey()->objects();
    out.reserve(out.size() + objects.size());
    for (arch::Object* object : objects)
        if (ObjectEntity* entity = objectEntityOf(object)) out.push_back(entity);
}

void ArchitectureSite::currentStoreyRoomEntities(std::vector<RoomEntity*>& out) {
    StoreyNode* node = currentStoreyNode();
    if (node == nullptr) return;
    const std::vector<arch::Room*>& rooms = node->storey()->rooms();
    out.reserve(out.size() + rooms.size());
    for (arch::Room* room : rooms)
        if (RoomEntity* entity = roomEntityOf(room)) out.push_back(entity);
}

void ArchitectureSite::currentStoreyWallEntities(std::vector<WallEntity*>& out) {
    StoreyNode* node = currentStoreyNode();
    if (node == nullptr) return;
    // Settled first, so that no read below rebuilds the walls under the loop.
    node->wallEntities.get();
    const std::vector<arch::Wall*>& walls = node->storey()->walls();
    out.reserve(out.size() + walls.size());
    for (arch::Wall* wall : walls)
        if (WallEntity* entity = wallEntityOf(wall)) out.push_back(entity);
}

void ArchitectureSite::currentStoreyNodeEntities(std::vector<ElementEntity*>& out) {
    if (StoreyNode* node = currentStoreyNode()) node->appendElementEntities(out);
}

} // namespace core
