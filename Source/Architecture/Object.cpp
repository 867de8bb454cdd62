#include "Architecture/Object.h"

#include "Architecture/Storey.h"

namespace arch {

Object::Object(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    if (storey != nullptr) storey->registerObject(this);
}

} // namespace arch
