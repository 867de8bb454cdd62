/*
 * Builds a comment element and, when a storey is given, registers it there once its type is set.
 */
#include "Architecture/Comment.h"

#include "Architecture/Storey.h"

namespace arch {

Comment::Comment(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeComment);
    addToTypeMask(eElementTypeComment);
    if (storey != nullptr) storey->registerComment(this);
}

} // namespace arch
