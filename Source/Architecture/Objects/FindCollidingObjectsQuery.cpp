/*
 * Finds colliding objects in two steps, each a computed property built on the one before. The
 * footprint is copied from the owner's function, its bounding box and height span select
 * candidates from the current storey's index, and the filter and an exact footprint test then thin
 * these out. The owner's functions are called during the computation, not at construction, so
 * whatever they refer to must live as long as the query.
 */
#include "Architecture/Objects/FindCollidingObjectsQuery.h"

#include <utility>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// The inverted empty box for an empty footprint, which meets nothing.
math::AABB2<float> boundsOf(const math::Ring2<float>& ring) {
    math::AABB2<float> bounds;
    for (const math::Vector2<float>& p : ring) bounds.extend(p);
    return bounds;
}

} // namespace

template <typename Geometry>
FindCollidingObjectsQuery<Geometry>::FindCollidingObjectsQuery(Architecture* architecture_,
                                                               std::function<const Geometry&()> geometry_,
                                                               std::function<float()> bottom,
                                                               std::function<float()> height,
                                                               std::function<bool(Object*)> filter)
    : architecture(architecture_), geometryFunction(std::move(geometry_)),
      bottomAltitudeFunction(std::move(bottom)), heightFunction(std::move(height)),
      filterFunction(std::move(filter)) {}

// A missing function is a mistake of the owner; it is reported and answered with no
// footprint or no object rather than thrown through the property system.

template <typename Geometry> Geometry FindCollidingObjectsQuery<Geometry>::geometryBinding() {
    if (!geometryFunction) {
        VMR_LOG_ERROR("FindCollidingObjectsQuery: no %s function, no object collides", "geometry");
        return {};
    }
    return geometryFunction();
}

template <typename Geometry>
std::vector<Object*> FindCollidingObjectsQuery<Geometry>::collidingAABBElementsBinding() {
    const math::AABB2<float> box = boundsOf(geometry.get());
    // Calling an empty std::function throws, so both are checked before either is used. When both
    // are missing, the message names the bottom altitude.
    if (!bottomAltitudeFunction || !heightFunction) {
        VMR_LOG_ERROR("FindCollidingObjectsQuery: no %s function, no object collides",
                      !bottomAltitudeFunction ? "bottom altitude" : "height");
        return {};
    }
    const float bottom = bottomAltitudeFunction();
    const float height = heightFunction();
    std::vector<Object*> result;
    // Without a building or a current storey the result is simply empty, and nothing is logged.
    Storey* storey = architecture != nullptr ? architecture->currentStorey() : nullptr;
    if (storey != nullptr) storey->queryObjects(box, result, bottom, height);
    return result;
}

template <typename Geometry>
std::vector<Object*> FindCollidingObjectsQuery<Geometry>::collidingElementsBinding() {
    const Geometry& ring = geometry.get();
    const std::vector<Object*>& candidates = collidingAABBElements.get();
    std::vector<Object*> result;
    result.reserve(candidates.size());
    for (Object* object : candidates) {
        // The filter runs before the geometric test, so it also sees candidates whose box misses
        // the footprint.
        if (filterFunction && !filterFunction(object)) continue;
        const math::AABB3<float>& box = object->aabb();
        // The box's four corners in counter-clockwise order: a box from (1, 2) to (3, 5) gives
        // (1,2), (3,2), (3,5), (1,5). A turned object is thus tested by its axis-aligned box, not
        // by its own outline.
        const math::Ring2<float> footprint{
            {box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y}, {box.min.x, box.max.y}};
        if (math::intersects(ring, footprint)) result.push_back(object);
    }
    return result;
}

// The member definitions live in this file, so another footprint type needs its own line here, and
// a boundsOf that accepts it.
template class FindCollidingObjectsQuery<math::Ring2<float>>;

} // namespace arch
