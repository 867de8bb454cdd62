#pragma once
// A reusable, reactive query for the node lists of a storey whose indexed box meets a
// box the owner describes (a room's contour box, say). The box comes from a function the
// owner gives; the result is a computed property, so an owner reading it follows every
// change of the box and of the storey's node-list index (any list's box, a list made or
// deleted) without polling.
//
// Owned by whoever made it; the storey is not owned and must outlive the query. Main
// thread only.

#include <functional>
#include <vector>

#include "Math/AABB2.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {

class NodeList;
class Storey;

class FindCollidingNodeListsQuery : public utilities::PropertyOwner {
public:
    FindCollidingNodeListsQuery(Storey* storey, std::function<math::AABB2<float>()> boxFunction);
    FindCollidingNodeListsQuery(const FindCollidingNodeListsQuery&) = delete;
    FindCollidingNodeListsQuery& operator=(const FindCollidingNodeListsQuery&) = delete;

    // The storey whose node-list index is queried; null gives no list.
    Storey* storey;
    // The box to meet (touching counts). A missing one is logged at ERROR when the result
    // is computed and gives no list; an empty box meets nothing.
    std::function<math::AABB2<float>()> boxFunction;

private:
    std::vector<NodeList*> collidingElementsBinding();

public:
    // In the order the storey's node-list index yields them.
    utilities::Property<std::vector<NodeList*>, FindCollidingNodeListsQuery,
                        &FindCollidingNodeListsQuery::collidingElementsBinding,
                        &FindCollidingNodeListsQuery::emptySlot>
        collidingElements{this};
};

} // namespace arch
