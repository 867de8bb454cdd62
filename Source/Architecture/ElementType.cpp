/*
 * Finds a kind's name by using its value as a table index, so the table must follow the order of
 * EElementType.
 */
#include "Architecture/ElementType.h"

namespace arch {

const char* elementTypeName(EElementType type) {
    static const char* const kNames[] = {
        "eElementTypeElement", "eElementTypeControlPoint", "eElementTypeStructure", "eElementTypeWall",
        "eElementTypeRoom",    "eElementTypeObject",       "eElementTypeNodeList",  "eElementTypeNode",
        "eElementTypePlan",    "eElementTypeWire",         "eElementTypeComment",
    };
    // With 11 names, 10 is the last valid index; -1 and 11 give "".
    if (type < 0 || type >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return "";
    return kNames[type];
}

} // namespace arch
