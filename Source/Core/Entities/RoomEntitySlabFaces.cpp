// The outlines of the room's two slab faces, less what the rooms around it cover: the
// underside of the floor slab where no room below closes it, and the top of the top slab
// where no room above stands on it or beside it reaches over it. Each is a cached property:
// it depends on the rooms the storey's index finds around this one and not on the view, so
// switching between the plan and 3D builds the meshes again without these booleans, one
// for each neighbour.

#include <cmath>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonPredicates.h"
#include "Math/Units.h"

namespace core {

namespace {

// Floors of this area or less are slivers left by the booleans.
constexpr double kSliverArea = 1e-6;

} // namespace

bool RoomEntity::isSoundFloor(const MultiPolygon2D& floor) {
    for (const math::Polygon<>& polygon : floor)
        if (math::isSelfIntersecting(polygon.outer, math::kLengthTolerance) ||
            !(polygon.outer.signedArea() > kSliverArea))
            return false;
    return true;
}

RoomEntity::MultiPolygon2D RoomEntity::bottomSlabFaceBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return {};
    MultiPolygon2D slab{bound->bottomSlabGeometry()};
    ArchitectureSite* site = architectureSite();
    if (site == nullptr || isDraggedByItsGrip()) return slab;

    const float underside = contour->altitude() - bound->bottomSlabThickness();
    MultiPolygon2D rest;
    for (arch::NodeList* list : collidingNodeListsQuery.collidingElements.get()) {
        arch::Room* other = list->contourRoom();
        if (other == nullptr || other == bound || other->contour() == nullptr) continue;
        const float otherAltitude = other->contour()->altitude();
        RoomEntity* otherEntity = site->roomEntityOf(other);
        const bool ceilingShown =
            otherEntity != nullptr ? otherEntity->isCeilingVisible.get() : other->isCeilingVisible();
        const bool closedByCeiling =
            ceilingShown && std::fabs(otherAltitude + other->height() - underside) <= math::kLengthTolerance;
        const bool sameUnderside =
            std::fabs(otherAltitude - other->bottomSlabThickness() - underside) <= math::kLengthTolerance;
        if (!closedByCeiling && !sameUnderside) continue;
        rest.clear();
        if (math::difference(slab, math::Polygon<>{list->polygon(), {}}, rest)) slab.swap(rest);
    }
    return slab;
}

RoomEntity::MultiPolygon2D RoomEntity::topSlabFaceBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    if (contour == nullptr) return {};
    MultiPolygon2D slab{bound->topSlabGeometry()};
    ArchitectureSite* site = architectureSite();
    if (site == nullptr || isDraggedByItsGrip()) return slab;

    const float slabTop = contour->altitude() + bound->height() + bound->topSlabThickness();
    MultiPolygon2D covered;
    MultiPolygon2D united;
    const auto unite = [&covered, &united](const MultiPolygon2D& area) {
        if (area.empty()) return;
        if (covered.empty()) {
            covered = area;
            return;
        }
        united.clear();
        if (math::union_(covered, area, united)) covered.swap(united);
    };
    const std::vector<arch::NodeList*>& lists = collidingNodeListsQuery.collidingElements.get();
    // The rooms beside whose slab tops reach this one's level.
    for (arch::NodeList* list : lists) {
        arch::Room* other = list->contourRoom();
        if (other == nullptr || other == bound || other->contour() == nullptr) continue;
        RoomEntity* otherEntity = site->roomEntityOf(other);
        if (otherEntity == nullptr || !otherEntity->isCeilingVisible.get()) continue;
        const float otherCeiling = other->contour()->altitude() + other->height();
        const float otherTop = otherCeiling + other->topSlabThickness();
        if (otherTop == slabTop)
            unite(other->geometry());
        else if (otherCeiling < slabTop && slabTop < otherTop)
            unite(other->outdoorGeometry());
    }
    // The rooms standing on it.
    for (arch::NodeList* list : lists) {
        arch::Room* other = list->contourRoom();
        if (other == nullptr || other == bound || other->contour() == nullptr) continue;
        if (std::fabs(other->contour()->altitude() - slabTop) > math::kLengthTolerance) continue;
        const MultiPolygon2D& floor = other->geometry();
        if (isSoundFloor(floor)) unite(floor);
    }
    if (covered.empty()) return slab;
    MultiPolygon2D rest;
    if (!slab.empty()) math::difference(slab, covered, rest);
    return rest;
}

} // namespace core
