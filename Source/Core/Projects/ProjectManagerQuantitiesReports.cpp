// The two quantity reports of the current storey: surfaces per room (with the wall faces
// outside every room in a last record) and surfaces per material. Which sides each record
// counts is decided by the kept walks (QuantityWalks), which also keep the sides' measures
// up to date; the reports merge those and measure the rooms' floors and ceilings on every run.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Core/Projects/QuantityWalks.h"
#include "Core/Projects/VisitViewScope.h"
#include "Platform/Assert.h"

namespace core {

namespace {

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

// The context's current site and its current storey; both null when there is none.
struct CurrentStorey {
    ArchitectureSite* site = nullptr;
    arch::Storey* storey = nullptr;
};

CurrentStorey currentStorey(const EditorContext& context) {
    CurrentStorey current;
    current.site = context.site();
    StoreyNode* node = current.site != nullptr ? current.site->currentStoreyNode() : nullptr;
    current.storey = node != nullptr ? node->storey() : nullptr;
    if (current.storey == nullptr) current.site = nullptr;
    return current;
}

// Merges the measured sides [first, end) of a walk into the list; their surface.
float mergeSides(QuantityList& list, const QuantityWalks& walks,
                 const std::vector<QuantityWalks::Measure>& sides, std::size_t first, std::size_t end) {
    const std::vector<QuantityWalks::MaterialKey>& keys = walks.materials();
    float surface = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
        const QuantityWalks::Measure& side = sides[i];
        const QuantityWalks::MaterialKey& key = keys[side.material];
        surface += list.mergeMeasured(side.material, key.name, key.color, side.surface, side.rolls,
                                      side.rollsJoined);
    }
    return surface;
}

// One report's replay of the kept walk: the records of the rooms and the outside record.
class RoomsReport {
public:
    RoomsReport(const QuantityWalks& walks, const QuantityWalks::MeasuredRooms& measured,
                const QuantityWalks::ReadRooms& read)
        : mWalks(walks), mWalk(*measured.walk), mSides(*measured.sides), mOutsideSides(*measured.outside),
          mRooms(*read.rooms), mRoomMaterials(*read.materials) {}

    std::size_t roomCount() const { return mWalk.rooms.size(); }

    // The record of the walk's room `index`, or an empty record when it has neither floor
    // nor wall surface.
    DataRecord roomRecord(std::size_t index) {
        // Both lists follow the storey's rooms, in its order.
        VMR_ASSERT(index < mRooms.size() && mRooms[index].room == mWalk.rooms[index].room, DataRecord(),
                   "The rooms read and the rooms walked differ at %zu", index);
        const QuantityWalks::RoomRead& room = mRooms[index];
        const QuantityWalks::RoomMaterials& surfaces = mRoomMaterials[index];
        const std::vector<QuantityWalks::MaterialKey>& keys = mWalks.materials();
        QuantityList& materials = mRoomMaterialsList;
        DataRecord record;
        // Name, surfaces of floor, ceiling and walls, and materials.
        record.reserve(5);
        record.set("name", room.name);
        record.set("surface", room.surface);
        record.set("ceilingSurface", 0.0f);
        materials.appendSurface(keys[surfaces.floor].name, keys[surfaces.floor].color, room.surface);
        if (room.ceilingVisible) {
            record.set("ceilingSurface", room.ceilingSurface);
            materials.appendSurface(keys[surfaces.ceiling].name, keys[surfaces.ceiling].color,
                                    room.ceilingSurface);
        }
        const std::size_t first = index == 0 ? 0 : mWalk.rooms[index - 1].end;
        const float wallSurface = mergeSides(materials, mWalks, mSides, first, mWalk.rooms[index].end);
        record.set("wallSurface", wallSurface);
        record.set("materials", materials.take());
        if (room.surface > 0.0f || wallSurface > 0.0f) return record;
        return DataRecord();
    }

    // The outside record, or an empty record when no face lies outside.
    DataRecord outsideRecord() {
        const float surface = mergeSides(mOutside, mWalks, mOutsideSides, 0, mOutsideSides.size());
        if (!(surface > 0.0f)) return DataRecord();
        DataRecord record;
        // Name, floor and wall surfaces, and materials.
        record.reserve(4);
        record.set("name", localize("METRE_OUTSIDE_ROOM_NAME"));
        record.set("surface", 0.0f);
        record.set("wallSurface", surface);
        record.set("materials", mOutside.take());
        return record;
    }

private:
    const QuantityWalks& mWalks;
    const QuantityWalks::RoomsWalk& mWalk;
    const std::vector<QuantityWalks::Measure>& mSides;
    const std::vector<QuantityWalks::Measure>& mOutsideSides;
    const std::vector<QuantityWalks::RoomRead>& mRooms;
    const std::vector<QuantityWalks::RoomMaterials>& mRoomMaterials;
    QuantityCatalogue mCatalogue;
    QuantityList mOutside{mCatalogue};
    // The list of each room in turn, its memory reused.
    QuantityList mRoomMaterialsList{mCatalogue};
};

} // namespace

QuantityWalks& ProjectManager::quantityWalks() {
    if (!mQuantityWalks) mQuantityWalks = std::make_unique<QuantityWalks>();
    return *mQuantityWalks;
}

std::vector<DataRecord> ProjectManager::getCurrentProjectRoomsSurfaces(const EditorContext& context) {
    // The wall meshes are measured as the 3D visit view shows them.
    const VisitViewScope view(mHost, false);
    std::vector<DataRecord> report;
    const CurrentStorey current = currentStorey(context);
    if (current.site != nullptr) {
        QuantityWalks& walks = quantityWalks();
        const QuantityWalks::MeasuredRooms measured = walks.measuredRoomsWalk(*current.site, *current.storey);
        RoomsReport rooms(walks, measured, walks.readRooms(*current.site, *current.storey));
        for (std::size_t i = 0; i < rooms.roomCount(); ++i) {
            DataRecord record = rooms.roomRecord(i);
            if (!record.empty()) report.push_back(std::move(record));
        }
        DataRecord outside = rooms.outsideRecord();
        if (!outside.empty()) report.push_back(std::move(outside));
    }
    return report;
}

std::vector<DataRecord> ProjectManager::getCurrentProjectMaterialsSurfaces(const EditorContext& context) {
    // The wall meshes are measured as the 3D visit view shows them.
    const VisitViewScope view(mHost, false);
    QuantityCatalogue catalogue;
    QuantityList materials(catalogue);
    const CurrentStorey current = currentStorey(context);
    if (current.site != nullptr) {
        QuantityWalks& walks = quantityWalks();
        const std::vector<QuantityWalks::Measure>& sides =
            walks.materialsMeasures(*current.site, *current.storey);
        mergeSides(materials, walks, sides, 0, sides.size());
        const QuantityWalks::ReadRooms read = walks.readRooms(*current.site, *current.storey);
        const std::vector<QuantityWalks::MaterialKey>& keys = walks.materials();
        for (std::size_t i = 0; i < read.rooms->size(); ++i) {
            const QuantityWalks::RoomRead& room = (*read.rooms)[i];
            const QuantityWalks::RoomMaterials& surfaces = (*read.materials)[i];
            const QuantityWalks::MaterialKey& floor = keys[surfaces.floor];
            materials.mergeSurface(surfaces.floor, floor.name, floor.color, room.surface);
            if (!room.ceilingVisible) continue;
            const QuantityWalks::MaterialKey& ceiling = keys[surfaces.ceiling];
            materials.mergeSurface(surfaces.ceiling, ceiling.name, ceiling.color, room.ceilingSurface);
        }
    }
    return materials.take();
}

} // namespace core
