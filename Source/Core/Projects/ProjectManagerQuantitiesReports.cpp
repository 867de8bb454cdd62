// The two quantity reports of the current storey: surfaces per room (with the wall faces
// outside every room in a last record) and surfaces per material.
//
// Which faces a room counts: the face of each contour wall turned towards the room, the
// faces of the walls of a room standing inside it that are turned away from that inner
// room, and both faces of the free walls standing in it. A contour wall of a single room
// gives its other face to the outside record, unless the room itself stands inside
// another room, whose record counts that face already. A slab piece of the contour
// decides its faces on the wall piece below it (else above it, else on itself).
#include <set>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Core/Projects/VisitViewScope.h"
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

int sideNumber(arch::EWallSide side) {
    return side == arch::eWallSideLeft ? ProjectManager::kLeftSide : ProjectManager::kRightSide;
}

// The wall that decides the faces of a contour piece: a slab piece leans on the wall
// piece below it, else on the one above, else on itself.
arch::Wall* sideDecider(arch::Wall* wall) {
    if (!wall->isSlab()) return wall;
    arch::Wall* below = wall->firstBelow(false);
    if (below != nullptr && !below->isSlab()) return below;
    arch::Wall* above = wall->firstAbove(false);
    return above != nullptr ? above : wall;
}

// The rooms whose contour stands inside another room's node list.
std::set<arch::Room*> nestedRooms(arch::Storey& storey) {
    std::set<arch::Room*> nested;
    std::vector<arch::NodeList*> lists;
    for (arch::Room* room : storey.rooms()) {
        lists.clear();
        room->appendNodeLists(lists);
        for (arch::NodeList* list : lists)
            for (arch::NodeList* inner : list->constrainedNodeLists())
                if (inner->room() != nullptr && inner->room() != room) nested.insert(inner->room());
    }
    return nested;
}

// One report's walk over the storey: the wall entities and the outside record.
class RoomsReport {
public:
    explicit RoomsReport(ArchitectureSite& site) : mSite(site) {}

    // The record of the room, or an empty record when it has neither floor nor wall surface.
    DataRecord roomRecord(arch::Room& room, bool nested) {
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

        float wallSurface = 0.0f;
        std::vector<arch::Wall*> walls;
        room.walls(walls, true);
        for (arch::Wall* wall : walls) {
            if (!wall->isVisible()) continue;
            WallEntity* wallEntity = mSite.wallEntityOf(wall);
            if (wallEntity == nullptr) continue;
            arch::Wall* decider = sideDecider(wall);
            wallSurface += merge(materials, *wallEntity, sideNumber(decider->sideFacingRoom(&room)));
            const arch::EWallSide away = decider->sideAwayFromRoom(&room);
            if (!nested && decider->rooms().size() <= 1 && decider->sideFacesAwayFromRoom(away))
                addOutside(*wallEntity, sideNumber(away));
        }

        std::vector<arch::NodeList*> lists;
        room.appendNodeLists(lists);
        for (arch::NodeList* list : lists) {
            for (arch::NodeList* inner : list->constrainedNodeLists()) {
                arch::Room* innerRoom = inner->room();
                if (innerRoom != nullptr && innerRoom != &room) {
                    std::vector<arch::Wall*> innerWalls;
                    innerRoom->walls(innerWalls, true);
                    for (arch::Wall* wall : innerWalls) {
                        WallEntity* wallEntity = wall->isVisible() ? mSite.wallEntityOf(wall) : nullptr;
                        if (wallEntity == nullptr) continue;
                        wallSurface +=
                            merge(materials, *wallEntity, sideNumber(wall->sideAwayFromRoom(innerRoom)));
                    }
                }
                std::vector<arch::Wall*> along;
                inner->appendWalls(along, true);
                for (arch::Wall* wall : along) {
                    if (!wall->isVisible() || !wall->isFreeWall()) continue;
                    WallEntity* wallEntity = mSite.wallEntityOf(wall);
                    if (wallEntity == nullptr) continue;
                    wallSurface += merge(materials, *wallEntity, ProjectManager::kLeftSide);
                    wallSurface += merge(materials, *wallEntity, ProjectManager::kRightSide);
                }
            }
        }

        record.set("wallSurface", wallSurface);
        record.set("materials", materials.take());
        if (record.getFloat("surface") > 0.0f || wallSurface > 0.0f) return record;
        return DataRecord();
    }

    // Both faces of every visible free wall of the storey that stands in no room.
    void addGardenWalls(arch::Storey& storey) {
        for (arch::Wall* wall : storey.walls()) {
            if (!wall->isFreeWall() || !wall->isVisible() || wall->containingRoom() != nullptr) continue;
            WallEntity* wallEntity = mSite.wallEntityOf(wall);
            if (wallEntity == nullptr) continue;
            addOutside(*wallEntity, ProjectManager::kLeftSide);
            addOutside(*wallEntity, ProjectManager::kRightSide);
        }
    }

    // The outside record, or an empty record when no face lies outside.
    DataRecord outsideRecord() {
        if (!(mOutsideSurface > 0.0f)) return DataRecord();
        DataRecord record;
        record.set("name", localize("METRE_OUTSIDE_ROOM_NAME"));
        record.set("surface", 0.0f);
        record.set("wallSurface", mOutsideSurface);
        record.set("materials", mOutside.take());
        return record;
    }

private:
    // Merges the side's record into the list; its surface.
    static float merge(QuantityList& list, WallEntity& entity, int side) {
        return list.mergeWallSide(entity, side);
    }
    void addOutside(WallEntity& entity, int side) { mOutsideSurface += merge(mOutside, entity, side); }

    ArchitectureSite& mSite;
    QuantityCatalogue mCatalogue;
    QuantityList mOutside{mCatalogue};
    float mOutsideSurface = 0.0f;
};

} // namespace

std::vector<DataRecord> ProjectManager::getCurrentProjectRoomsSurfaces() {
    // The wall meshes are measured as the 3D visit view shows them.
    const VisitViewScope view(mHost, false);
    std::vector<DataRecord> report;
    const CurrentStorey current = currentStorey();
    if (current.site != nullptr) {
        RoomsReport rooms(*current.site);
        const std::set<arch::Room*> nested = nestedRooms(*current.storey);
        for (arch::Room* room : current.storey->rooms()) {
            DataRecord record = rooms.roomRecord(*room, nested.count(room) != 0);
            if (!record.empty()) report.push_back(std::move(record));
        }
        rooms.addGardenWalls(*current.storey);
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
        for (arch::Wall* wall : current.storey->walls()) {
            if (!wall->isVisible()) continue;
            WallEntity* entity = current.site->wallEntityOf(wall);
            if (entity == nullptr) continue;
            materials.mergeWallSide(*entity, kLeftSide);
            materials.mergeWallSide(*entity, kRightSide);
        }
        for (arch::Room* room : current.storey->rooms()) {
            RoomEntity* entity = current.site->roomEntityOf(room);
            materials.merge(floorRecord(entity, *room, nullptr));
            if (room->isCeilingVisible()) materials.merge(ceilingRecord(entity, *room, nullptr));
        }
    }
    return materials.take();
}

} // namespace core
