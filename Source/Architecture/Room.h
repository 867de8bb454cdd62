#pragma once
// A room standing on a closed node list (its contour), with a floor, a ceiling and
// slabs. Owned by its storey. Main thread only.

#include "Architecture/ConstraintSurface.h"
#include "Architecture/Structure.h"

namespace arch {

class Room : public Structure {
public:
    const Room* asRoom() const override { return this; }
    Room* asRoom() override { return this; }

    // The top of the room's top slab as it stands now (where objects rest on it), as
    // polygons at the slab-top altitude; empty while the room has no geometry.
    const ConstraintSurface::Shape& clippedTopSlabTop() { return clippedTopSlabTop_; }

protected:
    Room(Storey* storey, Id id);

private:
    ConstraintSurface::Shape clippedTopSlabTop_;
};

} // namespace arch
