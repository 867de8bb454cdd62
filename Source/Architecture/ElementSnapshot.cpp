/*
 * Takes the values through the element's accessors and keeps no reference to it.
 */
#include "Architecture/ElementSnapshot.h"

#include "Architecture/Element.h"

namespace arch {

ElementSnapshot::ElementSnapshot(const Element& element)
    : id(element.id()), type(element.type()), storey(element.storey()) {}

} // namespace arch
