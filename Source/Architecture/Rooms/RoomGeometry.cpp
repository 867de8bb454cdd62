// The room's plan and slab geometry, its box, its point test, its snap surfaces, its
// query for the roof objects above it, and its links to the walls and objects around
// it.

#include <utility>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomScratch.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/ObjectBooleans.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Math/PolygonBooleans.h"
#include "Math/TriangleClipping.h"
#include "Math/TriangleSets.h"
#include "Math/Triangulation.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// Rings of at most this area (m²) are slivers that would break the boolean cut.
constexpr float kSliverArea = 0.001f;

// Even-odd crossing test, without tolerance: a point on an edge falls on either side.
bool insideRing(const math::Ring2<float>& ring, const math::Vector2<float>& point) {
    const std::size_t n = ring.size();
    bool inside = false;
    // On an empty ring `n - 1` wraps round to the largest size_t, but the loop ends before `j` is
    // used, so the point counts as outside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const math::Vector2<float>& a = ring[i];
        const math::Vector2<float>& b = ring[j];
        // Counts the edges crossed by a ray running from the point towards larger x. The strict
        // `>` on both ends lets a corner at exactly the point's y count for one side only, and it
        // skips horizontal edges, so the division never has a zero divisor. For the square (0,0)
        // to (4,4) and the point (1,2), the edge at x = 4 flips the flag and the edge at x = 0
        // does not, which leaves it inside.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Room::Polygon2D polygonOf(const math::Ring2<float>& outer) {
    Room::Polygon2D polygon;
    polygon.outer = outer;
    return polygon;
}

} // namespace

void Room::construct() {
    collidingObjectsQuery_.architecture = architecture();
    collidingObjectsQuery_.geometryFunction = [this]() -> const math::Ring2<float>& {
        // The function returns a reference, so the empty ring has to outlive the call.
        static const math::Ring2<float> noFootprint;
        return contour_ != nullptr ? contour_->polygon() : noFootprint;
    };
    // The span comes from the room's box, which is built from the walls with slabs, so the query
    // also covers the slabs and not just the space between floor and ceiling.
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

// A binding that stops early on an empty contour has read only this, so this read is what gets it
// evaluated again once nodes appear.
bool Room::contourHasNodes() {
    return contour_ != nullptr && contour_->firstNode() != nullptr;
}

// Reads `contour_` unchecked: callers test `contourHasNodes` first.
Room::MultiPolygon2D Room::withInnerListsCutOut(const math::Ring2<float>& start) {
    // Dragging a wall re-evaluates this for the room at every step: the buffers are kept
    // per thread and only cleared.
    RoomScratch<MultiPolygon2D, 0> result;
    RoomScratch<MultiPolygon2D, 1> next;
    RoomScratch<Polygon2D, 2> cut;
    RoomScratch<std::vector<NodeList*>, 3> inner;
    result->push_back(polygonOf(start));
    const float altitude = contour_->altitude();
    *inner = contour_->constrainedNodeLists();
    for (NodeList* list : *inner) {
        if (!list->isClosed()) continue;
        const float level = list->altitude();
        // Both ends count as level. A list constrained to the contour but standing higher or lower
        // leaves this surface whole.
        if (!(altitude - arch::kLengthTolerance <= level && level <= altitude + arch::kLengthTolerance))
            continue;
        const math::Ring2<float>& ring = list->polygon();
        const float area = ring.signedArea();
        // The signed area can have either sign depending on the ring's direction, so both sides of
        // zero are tested. A ring of 0.03 by 0.03 (0.0009) is skipped, one of 0.04 by 0.04
        // (0.0016) is cut out.
        if (-kSliverArea <= area && area <= kSliverArea) {
            VMR_LOG_WARNING("constrainedNodeListContour isAligned %s", ring.toString().c_str());
            continue;
        }
        cut->outer = ring;
        cut->inners.clear();
        next->clear();
        // A failed cut (logged by the boolean) leaves the surface as it was.
        if (math::difference(*result, *cut, *next)) std::swap(*result, *next);
    }
    // Returned as a copy, since the buffer itself is used again by the next evaluation.
    return *result;
}

Room::MultiPolygon2D Room::geometryBinding() {
    if (!contourHasNodes()) return {};
    return withInnerListsCutOut(contour_->polygon());
}

Room::MultiPolygon2D Room::fillGeometryBinding() {
    if (!contourHasNodes()) return {};
    // Only the starting ring differs from `geometryBinding`; the inner lists are cut out along the
    // same `polygon()` outlines in both.
    return withInnerListsCutOut(contour_->floorPolygon());
}

Room::MultiPolygon2D Room::outdoorGeometryBinding() {
    if (!contourHasNodes()) return {};
    MultiPolygon2D result{polygonOf(contour_->externalPolygon())};
    MultiPolygon2D next;
    const std::vector<NodeList*> inner = contour_->constrainedNodeLists();
    for (NodeList* list : inner) {
        if (!list->isClosed()) continue;
        Room* room = list->room();
        if (room == nullptr) continue;
        next.clear();
        // Only the inner room's floor is taken away, so the walls around it stay in the outer
        // area: an outline of 100 m² around a room with a 9 m² floor leaves 91. Unlike in
        // `withInnerListsCutOut`, the altitude of the list plays no part, and closed lists without
        // a room cut nothing.
        if (math::difference(result, room->fillGeometry(), next)) std::swap(result, next);
    }
    return result;
}

Room::MultiPolygon2D Room::ceilingGeometryBinding() {
    if (!contourHasNodes()) return {};
    const Polygon2D ceiling = polygonOf(contour_->ceilingPolygon());
    const float top = contour_->altitude() + height();
    // The outlines of the inner rooms whose slab top reaches this ceiling.
    MultiPolygon2D reaching;
    MultiPolygon2D next;
    const std::vector<NodeList*> inner = contour_->constrainedNodeLists();
    for (NodeList* list : inner) {
        if (!list->isClosed()) continue;
        Room* room = list->room();
        if (room == nullptr) continue;
        // Compared without tolerance, and reaching the ceiling exactly is enough. Under a ceiling
        // at 3.0, an inner room at altitude 0 with a 0.25 slab is ignored at height 2.5 (top 2.75)
        // and cut out at height 2.75 (top 3.0).
        if (list->altitude() + room->height() + room->topSlabThickness() < top) continue;
        next.clear();
        if (math::union_(reaching, room->outdoorGeometry(), next)) std::swap(reaching, next);
    }
    MultiPolygon2D result;
    // When the cut fails, the ceiling is kept whole rather than left empty.
    if (!math::difference(ceiling, reaching, result)) result = {ceiling};
    return result;
}

Room::Polygon2D Room::topSlabGeometryBinding() {
    if (!contourHasNodes()) return {};
    return polygonOf(contour_->topSlabPolygon());
}

Room::Polygon2D Room::bottomSlabGeometryBinding() {
    if (!contourHasNodes()) return {};
    return polygonOf(contour_->bottomSlabPolygon());
}

ConstraintSurface::Shape Room::clippedTopSlabTopBinding() {
    if (contour_ == nullptr) return {};
    RoomScratch<std::vector<math::Triangle2<float>>, 4> triangles;
    math::triangulateMultiPolygon(geometry(), *triangles);
    // A contour without nodes also ends here, because its `geometry` is empty; its `height` would
    // be the largest float and no usable altitude.
    if (triangles->empty()) return {};
    const float top = contour_->altitude() + height() + topSlabThickness();

    // Walked from the last vertex to the first: the triangles come in reverse order,
    // each wound the other way.
    RoomScratch<std::vector<math::Vector3<float>>, 5> corners;
    corners->reserve(triangles->size() * 3);
    // Two triangles abc and def are thus written as f e d, c b a.
    for (auto t = triangles->rbegin(); t != triangles->rend(); ++t)
        for (const math::Vector2<float>& p : {t->c, t->b, t->a}) corners->push_back({p.x, p.y, top});

    const math::AABB3<float> box = aabb();
    RoomScratch<std::vector<math::ConvexVolume>, 6> cutting;
    RoomScratch<std::vector<math::ConvexVolume>, 7> protecting;
    if (ObjectBooleans* booleans = ModelServices::objectBooleans())
        booleans->roofCutVolumes(collidingObjects(), box, *cutting, *protecting);
    RoomScratch<std::vector<math::Vector3<float>>, 8> kept;
    math::clipTriangles(*corners, *cutting, *protecting, *kept);

    // Clipping can change the number of triangles, so the count is taken from the corners kept,
    // three in a row for each: six corners give two shapes, from corners 0 to 2 and 3 to 5.
    ConstraintSurface::Shape shape(kept->size() / 3);
    for (std::size_t k = 0; k < shape.size(); ++k)
        shape[k].outer = {(*kept)[3 * k], (*kept)[3 * k + 1], (*kept)[3 * k + 2]};
    return shape;
}

math::AABB3<float> Room::computeAABB() {
    math::AABB3<float> box;
    std::vector<Wall*> pieces;
    walls(pieces, true);
    for (Wall* wall : pieces) {
        const float bottom = wall->altitude();
        const float top = bottom + wall->height();
        // Each plan corner enters at the bottom and at the top of its own piece, so walls of
        // different heights are all enclosed. Without a contour there are no pieces and the box
        // stays as constructed.
        for (const math::Vector2<float>& p : wall->geometry().outer) {
            box.extend({p.x, p.y, bottom});
            box.extend({p.x, p.y, top});
        }
    }
    return box;
}

bool Room::containsPoint(const math::Vector2<float>& point) {
    for (const Polygon2D& polygon : geometry()) {
        if (!insideRing(polygon.outer, point)) continue;
        bool inHole = false;
        for (const math::Ring2<float>& hole : polygon.inners) {
            if (insideRing(hole, point)) {
                inHole = true;
                break;
            }
        }
        // A point in a hole does not end the search, as another polygon of the set may lie within
        // that hole.
        if (!inHole) return true;
    }
    return false;
}

void Room::walls(std::vector<Wall*>& out, bool withSlabs) {
    if (contour_ != nullptr) contour_->appendWalls(out, withSlabs);
}

void Room::appendConstrainedObjects(std::vector<Object*>& out) {
    if (contour_ == nullptr) return;
    // The contour lists every object attached to it, those against its walls included;
    // an object attached to the room itself names no segment.
    const std::vector<Object*>& attached = contour_->objects();
    out.reserve(out.size() + attached.size());
    for (Object* object : attached) {
        const ObjectConstraint& held = object->constraint();
        // Both conditions are needed: the object must be held by this very contour, and by no
        // segment of it.
        if (held.nodeList == contour_ && held.prevNode == nullptr) out.push_back(object);
    }
}

// Replaces what `out` held, whereas `walls` and `appendConstrainedObjects` add to it.
void Room::contourPolygon(math::Ring2<float>& out) {
    if (contour_ != nullptr)
        out = contour_->polygon();
    else
        out.clear();
}

math::Vector2<float> Room::contourCentroid() {
    math::Ring2<float> ring;
    contourPolygon(ring);
    return ring.centroid();
}

ConstraintSurface Room::horizontalSurface(const char* name, float altitude) {
    ConstraintSurface::Shape shape;
    math::toMultiPolygon3(geometry(), shape, altitude);
    const math::Vector2<float> centre = contourCentroid();
    // The upward normal and `-altitude` describe the plane z - altitude = 0; at altitude 2.5 the
    // offset is -2.5. The reference point is the centroid of the whole contour, cut-outs ignored,
    // so it can lie in a hole of the shape.
    return ConstraintSurface(this, name, {0.0f, 0.0f, 1.0f}, -altitude, std::move(shape),
                             {centre.x, centre.y, altitude});
}

ConstraintSurface Room::floorSurface() {
    const float floor = contour_ != nullptr ? contour_->altitude() : 0.0f;
    return horizontalSurface("floor", floor);
}

ConstraintSurface Room::ceilingSurface() {
    const float floor = contour_ != nullptr ? contour_->altitude() : 0.0f;
    // Without contour nodes `height` is the largest float, so this surface and the slab top then
    // have an empty shape at a huge altitude.
    return horizontalSurface("ceiling", floor + height());
}

ConstraintSurface Room::topSlabTopSurface() {
    const float floor = contour_ != nullptr ? contour_->altitude() : 0.0f;
    // With the contour at 3.0, a height of 2.5 and a slab of 0.25, the surface lies at 5.75, the
    // same sum that `clippedTopSlabTopBinding` uses; the two must stay equal for both to describe
    // one slab top. This one keeps the full shape, without the roof objects' cuts.
    return horizontalSurface(ConstraintSurface::kTopSlabTop, floor + height() + topSlabThickness());
}

void Room::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {
    surfaces.push_back(floorSurface());
    surfaces.push_back(ceilingSurface());
    surfaces.push_back(topSlabTopSurface());
}

} // namespace arch
