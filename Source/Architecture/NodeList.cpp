/*
 * Constructs a node list: an element typed and masked as one.
 */
#include "Architecture/NodeList.h"

namespace arch {

NodeList::NodeList(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeNodeList);
    addToTypeMask(eElementTypeNodeList);
}

} // namespace arch
