#pragma once
// A reusable, reactive query for the objects of the building's current storey that
// collide with a footprint within a height span. The footprint, bottom altitude and
// height come from functions the owner gives (a room's contour, its floor altitude and
// height, say); the results are computed properties, so an owner reading them follows
// every change of the footprint, of the current storey and of the storey's object
// index (any object's box) without polling.
//
// `collidingAABBElements` holds the objects whose indexed box meets the footprint's
// bounding box and whose span [bottom, bottom + height] touches the query's span
// (touching counts); `collidingElements` keeps those the optional filter accepts and
// whose x-y box meets the footprint itself.
//
// Built for `math::Ring2<float>` footprints (the only instantiation, made in the .cpp
// so that no geometry library leaks into this header). Owned by whoever made it; the
// building is not owned and must outlive the query. Main thread only.

#include <functional>
#include <vector>

#include "Math/Ring2.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {

class Architecture;
class Object;

template <typename Geometry> class FindCollidingObjectsQuery : public utilities::PropertyOwner {
public:
    FindCollidingObjectsQuery(Architecture* architecture, std::function<const Geometry&()> geometryFunction,
                              std::function<float()> bottomAltitudeFunction,
                              std::function<float()> heightFunction,
                              std::function<bool(Object*)> filterFunction = {});
    FindCollidingObjectsQuery(const FindCollidingObjectsQuery&) = delete;
    FindCollidingObjectsQuery& operator=(const FindCollidingObjectsQuery&) = delete;

    // The building whose current storey is queried.
    Architecture* architecture;
    // The footprint; the lowest altitude of the query; its height above that altitude.
    // A missing one is logged at ERROR when a result is computed and gives no object.
    std::function<const Geometry&()> geometryFunction;
    std::function<float()> bottomAltitudeFunction;
    std::function<float()> heightFunction;
    // Optional: when set, only the objects it accepts are in `collidingElements`.
    std::function<bool(Object*)> filterFunction;

private:
    Geometry geometryBinding();
    std::vector<Object*> collidingAABBElementsBinding();
    std::vector<Object*> collidingElementsBinding();

public:
    // A copy of the footprint.
    utilities::Property<Geometry, FindCollidingObjectsQuery, &FindCollidingObjectsQuery::geometryBinding,
                        &FindCollidingObjectsQuery::emptySlot>
        geometry{this};
    // In the order the storey's object index yields them.
    utilities::Property<std::vector<Object*>, FindCollidingObjectsQuery,
                        &FindCollidingObjectsQuery::collidingAABBElementsBinding,
                        &FindCollidingObjectsQuery::emptySlot>
        collidingAABBElements{this};
    // In the order of collidingAABBElements.
    utilities::Property<std::vector<Object*>, FindCollidingObjectsQuery,
                        &FindCollidingObjectsQuery::collidingElementsBinding,
                        &FindCollidingObjectsQuery::emptySlot>
        collidingElements{this};
};

extern template class FindCollidingObjectsQuery<math::Ring2<float>>;

} // namespace arch
