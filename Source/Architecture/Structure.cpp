/*
 * Tags each instance as a structure in both its type and type mask, and passes saving and loading
 * on to the element part.
 */
#include "Architecture/Structure.h"

#include "Architecture/architecture.pb.h"

namespace arch {

Structure::Structure(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeStructure);
    addToTypeMask(eElementTypeStructure);
}

void Structure::save(proto::arch::Structure* message) const {
    Element::save(message->mutable_super());
}

void Structure::load(const proto::arch::Structure& message) {
    Element::load(message.super());
}

} // namespace arch
