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
// colour) changes without any of those reads (a face hidden, a material loaded). Reading it
// from every entity on every run was most of a report's time on a large house (each entity
// lies apart, and only a few bytes of it are wanted), so each walk also keeps its sides'
// measures, each with the stamp its entity's faces had when it was taken
// (WallEntity::facesRevision): a report measures again only the sides whose entity's stamp
// moved, and reads no entity at all while no wall entity took a new stamp. The measures
// are those the reports made from the entities, so every report stays the same.
//
// The rooms are kept the same way: a third computed property lists what a report reads of
// each room (its name, surfaces, ceiling and entity), and the material and colour of each
// room's floor and ceiling are kept with the stamp of the room entity's surfaces
// (RoomEntity::surfacesRevision).
//
// Owned by the project manager; main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Projects/DataValue.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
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
class RoomEntity;
class SubEntity;
class WallEntity;

class QuantityWalks : public utilities::PropertyOwner {
public:
    // One side of a wall to measure.
    struct Side {
        WallEntity* entity = nullptr;
        // The side's three faces (main first) and the main face's material: what its
        // measure reads, for a measure to ask the memory for a few sides ahead. A face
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

    // What one side measured: its three faces' surface (summed main face first), the
    // wallpaper rolls over it, and its main face's material and colour as an index into
    // materials().
    struct Measure {
        float surface = 0.0f;
        float rolls = 0.0f;
        float rollsJoined = 0.0f;
        std::uint32_t material = 0;
    };
    // A material name and its reported overlay colour.
    struct MaterialKey {
        std::string name;
        DataColor color;
    };

    // Both sides of every visible wall of the storey that has an entity, in the storey's
    // order: what the materials report measures.
    const std::vector<Side>& materialsWalk(ArchitectureSite& site, arch::Storey& storey);
    const RoomsWalk& roomsWalk(ArchitectureSite& site, arch::Storey& storey);

    // What the reports read of one room of the storey, in the storey's order: its name, its
    // floor's and ceiling's surfaces, whether its ceiling shows, and its entity (null when
    // none).
    struct RoomRead {
        arch::Room* room = nullptr;
        RoomEntity* entity = nullptr;
        std::string name;
        float surface = 0.0f;
        float ceilingSurface = 0.0f;
        bool ceilingVisible = false;
        bool operator==(const RoomRead&) const = default;
    };
    // The material and colour of a room's floor, and of its ceiling while it shows (else 0),
    // as indexes into materials().
    struct RoomMaterials {
        std::uint32_t floor = 0;
        std::uint32_t ceiling = 0;
    };
    // The rooms of the storey with their floors' and ceilings' materials, up to date.
    struct ReadRooms {
        const std::vector<RoomRead>* rooms = nullptr;
        const std::vector<RoomMaterials>* materials = nullptr;
    };
    ReadRooms readRooms(ArchitectureSite& site, arch::Storey& storey);

    // The measures of the sides of the materials walk, in its order, up to date.
    const std::vector<Measure>& materialsMeasures(ArchitectureSite& site, arch::Storey& storey);
    // The rooms walk with the measures of its sides and of its outside sides, up to date.
    struct MeasuredRooms {
        const RoomsWalk* walk = nullptr;
        const std::vector<Measure>* sides = nullptr;
        const std::vector<Measure>* outside = nullptr;
    };
    MeasuredRooms measuredRoomsWalk(ArchitectureSite& site, arch::Storey& storey);
    // Every material and colour a measure has named so far; an index stays valid for the
    // walks' life.
    const std::vector<MaterialKey>& materials() const { return mMaterialKeys; }

private:
    // The measures kept for one list of sides.
    struct Kept {
        std::vector<Measure> measures;
        // Per side, its entity's faces' stamp when it was measured.
        std::vector<std::uint64_t> revisions;
        // WallEntity::lastFacesRevision() when the measures were last brought up to date.
        std::uint64_t lastRevision = 0;
        // False once the list of sides was made again: every side is measured afresh.
        bool valid = false;
    };

    // The room materials kept for the list of rooms.
    struct KeptRoomMaterials {
        std::vector<RoomMaterials> materials;
        // Per room, its entity's surfaces' stamp when it was read.
        std::vector<std::uint64_t> revisions;
        // RoomEntity::lastSurfacesRevision() when the materials were last brought up to date.
        std::uint64_t lastRevision = 0;
        // False once the list of rooms was made again: every room is read afresh.
        bool valid = false;
    };

    std::vector<Side> materialsBinding();
    RoomsWalk roomsBinding();
    std::vector<RoomRead> roomReadsBinding();
    // Brings the materials of the rooms up to date and returns them.
    const std::vector<RoomMaterials>& refreshRooms(const std::vector<RoomRead>& rooms);
    // The index in mMaterialKeys of the material of the room's part (RoomEntity::floorMaterialInfo
    // or ceilingMaterialInfo); no entity reads as no name and no colour.
    std::uint32_t roomMaterialIndex(RoomEntity* entity, bool ceiling);
    // Points both walks at the site's storey; a walk kept for another one is marked.
    void target(ArchitectureSite& site, arch::Storey& storey);
    // Brings the measures of `sides` up to date and returns them.
    const std::vector<Measure>& refresh(const std::vector<Side>& sides, Kept& kept);
    Measure measure(const Side& side);
    // The index of the material and colour in mMaterialKeys, added when new.
    std::uint32_t materialIndex(const std::string& name, const DataColor& color);

    ArchitectureSite* mSite = nullptr;
    arch::Storey* mStorey = nullptr;
    Kept mMaterialsKept;
    Kept mRoomSidesKept;
    Kept mOutsideKept;
    KeptRoomMaterials mRoomMaterialsKept;
    std::vector<MaterialKey> mMaterialKeys;
    // The side measured last, its name's memory reused.
    WallSideQuantity mScratch;
    utilities::Property<std::vector<Side>, QuantityWalks, &QuantityWalks::materialsBinding,
                        &QuantityWalks::emptySlot>
        mMaterials{this};
    utilities::Property<RoomsWalk, QuantityWalks, &QuantityWalks::roomsBinding, &QuantityWalks::emptySlot>
        mRooms{this};
    utilities::Property<std::vector<RoomRead>, QuantityWalks, &QuantityWalks::roomReadsBinding,
                        &QuantityWalks::emptySlot>
        mRoomReads{this};
};

} // namespace core
