/*
 * Gives each wall piece its element type and type-mask entry.
 */
#include "Architecture/Wall.h"

namespace arch {

Wall::Wall(Storey* storey, Id id) : Structure(storey, id) {
    setType(eElementTypeWall);
    addToTypeMask(eElementTypeWall);
}

} // namespace arch
