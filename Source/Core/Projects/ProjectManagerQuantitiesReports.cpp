// The two quantity reports of the current storey: surfaces per room (with the wall faces
// outside every room in a last record) and surfaces per material. Which sides each record
// counts is decided by the kept walks (QuantityWalks); the reports measure those sides and
// the rooms' floors and ceilings on every run.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Core/Projects/QuantityWalks.h"
#include "Core/Projects/VisitViewScope.h"
#include "Engine3D/Materials/Material.h"
#include "Math/Vector3.h"

namespace core {

namespace {

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

// The scene's current site and its current storey; both null when there is none.
struct CurrentStorey {
    ArchitectureSite* site = nullptr;
    arch::Storey* storey = nullptr;
};

CurrentStorey currentStorey() {
    CurrentStorey current;
    EntityScene* scene = EntityScene::getInstance();
    current.site = scene != nullptr ? scene->currentSite() : nullptr;
    StoreyNode* node = current.site != nullptr ? current.site->currentStoreyNode() : nullptr;
    current.storey = node != nullptr ? node->storey() : nullptr;
    if (current.storey == nullptr) current.site = nullptr;
    return current;
}

// A floor or ceiling record: its surface and material, with the catalogue's information
// when one is given (else a merge is to fill it).
DataRecord roomSurfaceRecord(const std::string& name, const math::Vector3<float>& color, float surface,
                             QuantityCatalogue* withCatalogue) {
    DataRecord record;
    record.set("name", name);
    record.set("overlayColor", ProjectManager::reportedOverlayColor(color.x, color.y, color.z));
    record.set("surface", surface);
    if (withCatalogue == nullptr) return record;
    std::string category;
    std::string fileName;
    withCatalogue->fill(name, category, fileName);
    record.set("category", category);
    record.set("fileName", fileName);
    return record;
}

DataRecord floorRecord(RoomEntity* entity, arch::Room& room, QuantityCatalogue* withCatalogue) {
    std::string name;
    math::Vector3<float> color{-1.0f, -1.0f, -1.0f};
    if (entity != nullptr) entity->floorMaterialInfo(name, color);
    return roomSurfaceRecord(name, color, room.indoorAreaExcludingBooleansSize(), withCatalogue);
}

DataRecord ceilingRecord(RoomEntity* entity, arch::Room& room, QuantityCatalogue* withCatalogue) {
    std::string name;
    math::Vector3<float> color{-1.0f, -1.0f, -1.0f};
    if (entity != nullptr) entity->ceilingMaterialInfo(name, color);
    return roomSurfaceRecord(name, color, room.indoorCeilingAreaExcludingBooleansSize(), withCatalogue);
}

// How many sides ahead of the one measured the memory it reads is asked for: the kept
// side's faces and material first, then (half as far ahead, once the material is in)
// the material's name.
constexpr std::size_t kPrefetchDistance = 16;

void prefetchSide(const QuantityWalks::Side& side) {
    for (SubEntity* face : side.faces) {
        __builtin_prefetch(face);
        __builtin_prefetch(&face->flags);
        __builtin_prefetch(&face->renderables());
    }
    // A material made by make_shared has its use counts just before it; the face's copy
    // of the pointer writes them.
    __builtin_prefetch(reinterpret_cast<const char*>(side.material) - 16);
    __builtin_prefetch(side.material);
    __builtin_prefetch(&side.material->getOverlayColor());
}

void prefetchName(const QuantityWalks::Side& side) {
    __builtin_prefetch(side.material->getName().data());
}

// Measures the kept sides [first, end) of a walk into the list; their surface.
float mergeSides(QuantityList& list, const std::vector<QuantityWalks::Side>& sides, std::size_t first,
                 std::size_t end) {
    float surface = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
        // The entities of a large house lie far apart in memory: ask for the ones a few
        // sides ahead while this one is measured.
        if (i + kPrefetchDistance < end) prefetchSide(sides[i + kPrefetchDistance]);
        if (i + kPrefetchDistance / 2 < end) prefetchName(sides[i + kPrefetchDistance / 2]);
        const QuantityWalks::Side& side = sides[i];
        surface += list.mergeWallSide(*side.entity, side.side, side.length);
    }
    return surface;
}

// One report's replay of the kept walk: the records of the rooms and the outside record.
class RoomsReport {
public:
    explicit RoomsReport(ArchitectureSite& site, const QuantityWalks::RoomsWalk& walk)
        : mSite(site), mWalk(walk) {}

    std::size_t roomCount() const { return mWalk.rooms.size(); }

    // The record of the walk's room `index`, or an empty record when it has neither floor
    // nor wall surface.
    DataRecord roomRecord(std::size_t index) {
        arch::Room& room = *mWalk.rooms[index].room;
        RoomEntity* entity = mSite.roomEntityOf(&room);
        QuantityList materials(mCatalogue);
        DataRecord record;
        record.set("name", room.name());
        record.set("surface", room.indoorAreaExcludingBooleansSize());
        record.set("ceilingSurface", 0.0f);
        materials.append(floorRecord(entity, room, &mCatalogue));
        if (room.isCeilingVisible()) {
            record.set("ceilingSurface", room.indoorCeilingAreaExcludingBooleansSize());
            materials.append(ceilingRecord(entity, room, &mCatalogue));
        }
        const std::size_t first = index == 0 ? 0 : mWalk.rooms[index - 1].end;
        const float wallSurface = mergeSides(materials, mWalk.sides, first, mWalk.rooms[index].end);
        record.set("wallSurface", wallSurface);
        record.set("materials", materials.take());
        if (record.getFloat("surface") > 0.0f || wallSurface > 0.0f) return record;
        return DataRecord();
    }

    // The outside record, or an empty record when no face lies outside.
    DataRecord outsideRecord() {
        const float surface = mergeSides(mOutside, mWalk.outside, 0, mWalk.outside.size());
        if (!(surface > 0.0f)) return DataRecord();
        DataRecord record;
        record.set("name", localize("METRE_OUTSIDE_ROOM_NAME"));
        record.set("surface", 0.0f);
        record.set("wallSurface", surface);
        record.set("materials", mOutside.take());
        return record;
    }

private:
    ArchitectureSite& mSite;
    const QuantityWalks::RoomsWalk& mWalk;
    QuantityCatalogue mCatalogue;
    QuantityList mOutside{mCatalogue};
};

} // namespace

QuantityWalks& ProjectManager::quantityWalks() {
    if (!mQuantityWalks) mQuantityWalks = std::make_unique<QuantityWalks>();
    return *mQuantityWalks;
}

std::vector<DataRecord> ProjectManager::getCurrentProjectRoomsSurfaces() {
    // The wall meshes are measured as the 3D visit view shows them.
    const VisitViewScope view(mHost, false);
    std::vector<DataRecord> report;
    const CurrentStorey current = currentStorey();
    if (current.site != nullptr) {
        RoomsReport rooms(*current.site, quantityWalks().roomsWalk(*current.site, *current.storey));
        for (std::size_t i = 0; i < rooms.roomCount(); ++i) {
            DataRecord record = rooms.roomRecord(i);
            if (!record.empty()) report.push_back(std::move(record));
        }
        DataRecord outside = rooms.outsideRecord();
        if (!outside.empty()) report.push_back(std::move(outside));
    }
    return report;
}

std::vector<DataRecord> ProjectManager::getCurrentProjectMaterialsSurfaces() {
    // The wall meshes are measured as the 3D visit view shows them.
    const VisitViewScope view(mHost, false);
    QuantityCatalogue catalogue;
    QuantityList materials(catalogue);
    const CurrentStorey current = currentStorey();
    if (current.site != nullptr) {
        const std::vector<QuantityWalks::Side>& sides =
            quantityWalks().materialsWalk(*current.site, *current.storey);
        mergeSides(materials, sides, 0, sides.size());
        for (arch::Room* room : current.storey->rooms()) {
            RoomEntity* entity = current.site->roomEntityOf(room);
            materials.merge(floorRecord(entity, *room, nullptr));
            if (room->isCeilingVisible()) materials.merge(ceilingRecord(entity, *room, nullptr));
        }
    }
    return materials.take();
}

} // namespace core
