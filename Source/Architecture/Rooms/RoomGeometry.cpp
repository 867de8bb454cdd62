// The room's derived values: its plan and slab geometry, its areas, its height, its
// query for the roof objects above it, and its links to the walls, objects and
// surfaces around it. Apart from the height, each binding gives for now what a room
// without geometry has.

#include <algorithm>
#include <cfloat>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

void Room::construct() {
    collidingObjectsQuery_.architecture = architecture();
    // The footprint becomes the contour's polygon with the room-geometry work.
    collidingObjectsQuery_.geometryFunction = []() -> const math::Ring2<float>& {
        static const math::Ring2<float> noFootprint;
        return noFootprint;
    };
    collidingObjectsQuery_.bottomAltitudeFunction = [this]() { return aabb().min.z; };
    collidingObjectsQuery_.heightFunction = [this]() {
        const math::AABB3<float>& box = aabb();
        return box.max.z - box.min.z;
    };
    collidingObjectsQuery_.filterFunction = [](Object* object) {
        // Roof objects cut the top slab.
        return object != nullptr && object->constraintType() == eObjectConstraintTypeRoof;
    };
}

// Real binding comes with the room-geometry work: the contour's polygon less the closed lists inside.
Room::MultiPolygon2D Room::geometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the contour's floor polygon less the same cut-outs.
Room::MultiPolygon2D Room::fillGeometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the external outline less the inner rooms' floors.
Room::MultiPolygon2D Room::outdoorGeometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the ceiling polygon less the inner rooms reaching it.
Room::MultiPolygon2D Room::ceilingGeometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the contour's top-slab polygon.
Room::Polygon2D Room::topSlabGeometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the contour's bottom-slab polygon.
Room::Polygon2D Room::bottomSlabGeometryBinding() {
    return {};
}

// Real binding comes with the room-geometry work: the triangulated slab top, clipped by roof objects.
ConstraintSurface::Shape Room::clippedTopSlabTopBinding() {
    return {};
}

// Real binding comes with the room-areas work: the area of fillGeometry.
float Room::indoorAreaSizeBinding() {
    return 0.0f;
}

// Real binding comes with the room-areas work: fillGeometry less the objects' floor cut-outs.
float Room::indoorAreaExcludingBooleansSizeBinding() {
    return 0.0f;
}

// Real binding comes with the room-areas work: fillGeometry less the objects' ceiling cut-outs.
float Room::indoorCeilingAreaExcludingBooleansSizeBinding() {
    return 0.0f;
}

// Real binding comes with the room-areas work: the area of outdoorGeometry.
float Room::outdoorAreaSizeBinding() {
    return 0.0f;
}

float Room::heightBinding() {
    float lowest = FLT_MAX;
    if (contour_ == nullptr) return lowest;
    // Nothing read here evaluates another room's height, so one list serves every room.
    thread_local std::vector<Node*> nodes;
    nodes.clear();
    contour_->appendNodes(nodes);
    for (Node* node : nodes)
        for (ENodeAnchor anchor : {eNodeAnchorPrevious, eNodeAnchorNext})
            for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
                lowest = std::min(lowest, node->anchorSide(anchor, side)->height());
    return lowest;
}

// Real binding comes with the room-geometry work: the contour's walls.
void Room::walls(std::vector<Wall*>& out, bool withSlabs) {
    (void)out;
    (void)withSlabs;
}

// Real binding comes with the room-geometry work: the contour's objects without a previous node.
void Room::appendConstrainedObjects(std::vector<Object*>& out) {
    (void)out;
}

// Real body comes with the room-geometry work: inside a polygon of geometry, outside its holes.
bool Room::containsPoint(const math::Vector2<float>& point) {
    (void)point;
    return false;
}

// Real binding comes with the room-geometry work: a copy of the contour's polygon.
void Room::contourPolygon(math::Ring2<float>& out) {
    out.clear();
}

// Real binding comes with the room-geometry work: the centroid of the contour's polygon.
math::Vector2<float> Room::contourCentroid() {
    return {0.0f, 0.0f};
}

// Real binding comes with the room-geometry work: the floor, ceiling and slab-top surfaces.
void Room::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {
    (void)surfaces;
}

} // namespace arch
