#pragma once
// The walks of the quantity reports over the current storey, kept between reports.
//
// A report visits every wall of the storey, and on a large house the walls, their node
// lists, rooms and entities lie far apart in memory: deciding which sides a report counts
// (visibility, the room a side faces, nesting, slabs leaning on the wall below) cost more
// cache misses per wall than the measure itself. The walks keep that decision as a short
// contiguous list of wall sides to measure: the wall's entity, the side and its length
// along the footprint. Each walk is a computed property: every read its binding makes
// (the storey's walls and rooms, each wall's visibility, geometry, rooms and node lists,
// the user data binding a wall to its entity) is recorded, so any change to them
// rebuilds the walk at the next report.
//
// What a side measures (its faces' visibility and surfaces, the main face's material and
// colour) changes without any of those reads (a face hidden, a material loaded), so the
// reports read it from the entities on every run; the rooms' floors, ceilings and names
// likewise. The walk only keeps where that lives, so that a report can ask for it a few
// sides ahead.
//
// Owned by the project manager; main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Room;
class Storey;
} // namespace arch

namespace engine3D {
class Material;
}

namespace core {

class ArchitectureSite;
class SubEntity;
class WallEntity;

class QuantityWalks : public utilities::PropertyOwner {
public:
    // One side of a wall to measure.
    struct Side {
        WallEntity* entity = nullptr;
        // The side's three faces (main first) and the main face's material: what its
        // measure reads, for the report to ask the memory for ahead of its walk. A face
        // keeps its parts and its material object for its entity's life.
        std::array<SubEntity*, 3> faces{};
        const engine3D::Material* material = nullptr;
        // Its length along the wall's footprint (0 for a footprint that is not a full ring).
        float length = 0.0f;
        // ProjectManager::kLeftSide or kRightSide.
        std::int32_t side = 0;
        bool operator==(const Side&) const = default;
    };
    struct Room {
        arch::Room* room = nullptr;
        // One past its last side in RoomsWalk::sides (its first is the previous room's end).
        std::uint32_t end = 0;
        bool operator==(const Room&) const = default;
    };
    // The rooms report: per room of the storey (in its order) the sides its record counts,
    // and the sides of the outside record in the order they are added.
    struct RoomsWalk {
        std::vector<Room> rooms;
        std::vector<Side> sides;
        std::vector<Side> outside;
        bool operator==(const RoomsWalk&) const = default;
    };

    // Both sides of every visible wall of the storey that has an entity, in the storey's
    // order: what the materials report measures.
    const std::vector<Side>& materialsWalk(ArchitectureSite& site, arch::Storey& storey);
    const RoomsWalk& roomsWalk(ArchitectureSite& site, arch::Storey& storey);

private:
    std::vector<Side> materialsBinding();
    RoomsWalk roomsBinding();
    // Points both walks at the site's storey; a walk kept for another one is marked.
    void target(ArchitectureSite& site, arch::Storey& storey);

    ArchitectureSite* mSite = nullptr;
    arch::Storey* mStorey = nullptr;
    utilities::Property<std::vector<Side>, QuantityWalks, &QuantityWalks::materialsBinding,
                        &QuantityWalks::emptySlot>
        mMaterials{this};
    utilities::Property<RoomsWalk, QuantityWalks, &QuantityWalks::roomsBinding, &QuantityWalks::emptySlot>
        mRooms{this};
};

} // namespace core
