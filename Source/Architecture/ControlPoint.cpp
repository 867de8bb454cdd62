/*
 * Builds a control point, setting its type without adding to the type mask.
 */
#include "Architecture/ControlPoint.h"

namespace arch {

ControlPoint::ControlPoint(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeControlPoint);
}

} // namespace arch
