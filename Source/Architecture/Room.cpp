#include "Architecture/Room.h"

namespace arch {

Room::Room(Storey* storey, Id id) : Structure(storey, id) {
    setType(eElementTypeRoom);
    addToTypeMask(eElementTypeRoom);
}

} // namespace arch
