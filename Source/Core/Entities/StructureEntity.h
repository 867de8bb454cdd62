#pragma once
// The common base of the wall and room entities, the entities of the model's structures
// (walls, rooms and terrains). A structure entity hangs directly under its site's scene
// node rather than under a node of its own, gathers the object entities that stand in its
// wall or on its room, and computes for walls the convex volumes by which the boolean
// volumes of the surrounding objects cut the wall (read by the wall's faces).
//
// Made by the storey node as the base of a wall or room entity; attached to the site's
// scene node from construction to destruction. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "Core/Entities/ElementEntity.h"
#include "Math/VolumeClipping.h"
#include "Utilities/Property.h"

namespace arch {
class Element;
class Structure;
} // namespace arch

namespace core {

class ObjectEntity;

class StructureEntity : public ElementEntity {
public:
    // Where a structure lies against the current storey altitude (the wall and room
    // entities compute it).
    enum VisibilityByCurrentStoreyAltitude : std::int32_t {
        // The altitude lies below the structure.
        eAltitudeBelow = 0,
        // The altitude cuts the structure.
        eAltitudeCuts = 1,
        // The structure's top is at the altitude: it belongs to the level below.
        eAltitudeAtTop = 2,
        // The structure lies wholly below the altitude.
        eAltitudeAbove = 3,
    };

    // Two lists of convex volumes: those that cut the structure away, those that keep it.
    using ClipVolumes = std::pair<std::vector<math::ConvexVolume>, std::vector<math::ConvexVolume>>;

    // Bound to `structure` (a wall or a room, or null), then attached to the scene node of
    // the storey node's site.
    StructureEntity(arch::Element* structure, StoreyNode* storeyNode);
    // Detaches from the site's node.
    ~StructureEntity() override;

    StructureEntity* asStructureEntity() override { return this; }
    const StructureEntity* asStructureEntity() const override { return this; }

    void setStructure(arch::Structure* structure);

    // Appends the entities (in the structure's own site) of the structure's objects: for a
    // wall the objects constrained to it, for a room those fastened to the room itself.
    // Nothing without an element, a site or for another kind of element.
    void objectEntities(std::vector<ObjectEntity*>& out);

private:
    ClipVolumes roofClipVolumesBinding();

public:
    // The volumes of the objects around a wall that cut it; empty for anything else.
    // Compared list by list and plane by plane: an equal answer tells nobody.
    utilities::Property<ClipVolumes, StructureEntity, &StructureEntity::roofClipVolumesBinding,
                        &StructureEntity::emptySlot>
        roofClipVolumes{this};
};

} // namespace core
