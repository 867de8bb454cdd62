#include "Architecture/Rooms/FindCollidingNodeListsQuery.h"

#include <utility>

#include "Architecture/Storey.h"
#include "Platform/Logger.h"

namespace arch {

FindCollidingNodeListsQuery::FindCollidingNodeListsQuery(Storey* storey_,
                                                         std::function<math::AABB2<float>()> box)
    : storey(storey_), boxFunction(std::move(box)) {}

std::vector<NodeList*> FindCollidingNodeListsQuery::collidingElementsBinding() {
    // A missing function is a mistake of the owner: reported and answered with no list
    // rather than thrown through the property system.
    if (!boxFunction) {
        VMR_LOG_ERROR("FindCollidingNodeListsQuery: no box function, no node list collides");
        return {};
    }
    const math::AABB2<float> box = boxFunction();
    std::vector<NodeList*> result;
    // The storey's query reads its index revision first, which makes it a dependency.
    if (storey != nullptr) storey->queryNodeLists(box, result);
    return result;
}

} // namespace arch
