#include "Core/Entities/StructureEntity.h"

#include <algorithm>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Services/EditorHost.h"

namespace core {

StructureEntity::StructureEntity(arch::Element* structure, StoreyNode* storeyNode)
    : ElementEntity(structure, storeyNode) {
    // Walls and rooms need no placement of their own: their geometry is in world space.
    if (ArchitectureSite* site = architectureSite()) setSceneNode(site->sceneNode());
}

StructureEntity::~StructureEntity() {
    setSceneNode(nullptr);
}

void StructureEntity::setStructure(arch::Structure* structure) {
    setElement(structure);
}

void StructureEntity::objectEntities(std::vector<ObjectEntity*>& out) {
    arch::Element* bound = elementBinding.get();
    if (bound == nullptr) return;
    std::vector<arch::Object*> objects;
    if (arch::Wall* wall = bound->asWall()) {
        wall->copyConstrainedObjects(objects);
    } else if (arch::Room* room = bound->asRoom()) {
        room->appendConstrainedObjects(objects);
    } else {
        return;
    }
    // The entities of the site this structure belongs to, whichever site is current.
    ArchitectureSite* site = architectureSite();
    if (site == nullptr) return;
    out.reserve(out.size() + objects.size());
    for (arch::Object* object : objects)
        if (ObjectEntity* entity = site->objectEntityOf(object)) out.push_back(entity);
}

StructureEntity::ClipVolumes StructureEntity::roofClipVolumesBinding() {
    ClipVolumes volumes;
    arch::Element* bound = elementBinding.get();
    arch::Wall* wall = bound != nullptr ? bound->asWall() : nullptr;
    if (wall == nullptr) return volumes;
    math::AABB3<float> box = wall->aabb();
    if (!wall->isGable()) {
        // The objects that matter stand above the wall's lowest chunk: the slabs below it
        // are not cut by them. Without a chunk the box is flat at the wall's top.
        std::vector<arch::Wall*> chunks;
        wall->copyAllWallChunks(chunks);
        float bottom = box.max.z;
        for (arch::Wall* chunk : chunks)
            if (!chunk->isSlab()) bottom = std::min(bottom, chunk->altitude());
        box.min.z = bottom;
    }
    EntityScene* scene = EntityScene::getInstance();
    if (scene == nullptr) return volumes;
    EditorHost* host = EditorHost::getInstance();
    const bool groupOpen = host != nullptr && host->hasCommandGroup();
    scene->computeObjectBooleans(box, wall->isGable(), wall->isFreeWall(), groupOpen, volumes.first,
                                 volumes.second);
    return volumes;
}

} // namespace core
