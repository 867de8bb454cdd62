// What objects cut out of the room's two slabs: the plan outlines of their model's floor and
// ceiling boolean volumes, for the objects that pass through the slab.

#include <cmath>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Math/PolygonBooleans.h"
#include "Math/Quaternion.h"
#include "Math/Units.h"

namespace core {

namespace {} // namespace

bool RoomEntity::isDraggedByItsGrip() {
    EntityTools* tools = EntityTools::getInstance();
    EntityScene* scene = EntityScene::getInstance();
    if (tools == nullptr || scene == nullptr) return false;
    Entity* pressed = tools->pressedEntity();
    return pressed != nullptr && pressed == scene->roomMoveGrip();
}

RoomEntity::MultiPolygon2D RoomEntity::objectsBooleansBetween(float lower, float upper) {
    MultiPolygon2D result;
    arch::Room* bound = room();
    ArchitectureSite* site = architectureSite();
    if (bound == nullptr || site == nullptr) return result;

    // While the room is dragged as a whole its own objects travel with it; otherwise the
    // objects the storey's index finds around it.
    const std::vector<arch::Object*>& candidates =
        isDraggedByItsGrip() ? bound->objects() : collidingObjectsQuery.collidingElements.get();

    std::vector<math::Polygon<>> outlines;
    MultiPolygon2D united;
    for (arch::Object* object : candidates) {
        const int type = object->constraintType();
        // A dormer opens the roof, never a slab.
        if (type == ObjectEntity::kTypeDormer) continue;
        const float bottom = object->bottomAltitude();
        const bool counts = type == ObjectEntity::kTypeHole
                                ? std::abs(bottom - upper) <= math::kLengthTolerance
                                : bottom + math::kLengthTolerance < lower &&
                                      lower < bottom + object->height() - math::kLengthTolerance;
        if (!counts) continue;
        ObjectEntity* entity = site->objectEntityOf(object);
        if (entity == nullptr) continue;

        outlines.clear();
        const math::Transform3<float> transform = entity->transformBinding.get();
        for (const Boolean3D& volume : entity->modelBooleans())
            if (volume.type() == eBooleanTypeCeiling || volume.type() == eBooleanTypeFloor)
                volume.appendPolygons2D(transform, math::Quaternion<float>::identity(), outlines);
        for (const math::Polygon<>& outline : outlines) {
            if (result.empty()) {
                result.push_back(outline);
                continue;
            }
            united.clear();
            // A union that fails leaves the outlines met so far.
            if (math::union_(result, outline, united)) result.swap(united);
        }
    }
    return result;
}

RoomEntity::MultiPolygon2D RoomEntity::floorObjectsBooleansBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return {};
    const float altitude = contour->altitude();
    return objectsBooleansBetween(altitude - bound->bottomSlabThickness(), altitude);
}

RoomEntity::MultiPolygon2D RoomEntity::ceilingObjectsBooleansBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return {};
    const float ceiling = contour->altitude() + bound->height();
    return objectsBooleansBetween(ceiling, ceiling + bound->topSlabThickness());
}

} // namespace core
