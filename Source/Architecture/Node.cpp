/*
 * Constructs a node: an element typed and masked as one.
 */
#include "Architecture/Node.h"

namespace arch {

Node::Node(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeNode);
    addToTypeMask(eElementTypeNode);
}

} // namespace arch
