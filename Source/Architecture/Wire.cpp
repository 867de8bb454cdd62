/*
 * Sets a wire's element type before handing it to its storey, if any.
 */
#include "Architecture/Wire.h"

#include "Architecture/Storey.h"

namespace arch {

Wire::Wire(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeWire);
    addToTypeMask(eElementTypeWire);
    if (storey != nullptr) storey->registerWire(this);
}

} // namespace arch
