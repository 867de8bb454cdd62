#pragma once
// The entity of one wall piece (a chunk, a slab or a gable between two control points).
// For now it is the bare structure entity: bound to its wall, hanging under the site's
// node, selectable when made on the active storey node; it shows nothing yet. The storey
// node pools it when its wall goes and rebinds it to a new wall with setWall.
//
// Made, pooled and deleted by the storey node. Main thread only.

#include "Core/Entities/StructureEntity.h"

namespace arch {
class Wall;
}

namespace core {

class WallEntity : public StructureEntity {
public:
    WallEntity(arch::Wall* wall, StoreyNode* storeyNode);

    WallEntity* asWallEntity() override { return this; }
    const WallEntity* asWallEntity() const override { return this; }

    // Binds another wall, or none (pooled).
    void setWall(arch::Wall* wall);
    // The bound wall, null when none (read with dependency recording).
    arch::Wall* wall();
};

} // namespace core
