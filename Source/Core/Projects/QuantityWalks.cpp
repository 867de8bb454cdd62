// The kept walks of the quantity reports (see the header).
//
// Which faces a room counts: the face of each contour wall turned towards the room, the
// faces of the walls of a room standing inside it that are turned away from that inner
// room, and both faces of the free walls standing in it. A contour wall of a single room
// gives its other face to the outside record, unless the room itself stands inside
// another room, whose record counts that face already. A slab piece of the contour
// decides its faces on the wall piece below it (else above it, else on itself). Both
// faces of a free wall standing in no room go to the outside record.
#include "Core/Projects/QuantityWalks.h"

#include <set>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"

namespace core {

namespace {

QuantityWalks::Side sideOf(WallEntity& entity, int side) {
    QuantityWalks::Side kept;
    kept.entity = &entity;
    const std::array<int, 3>& faces = side == ProjectManager::kLeftSide ? kLeftWallFaces : kRightWallFaces;
    for (std::size_t i = 0; i < faces.size(); ++i) kept.faces[i] = entity.face(faces[i]);
    kept.material = kept.faces[0]->material().get();
    // The side is measured on the wall the entity shows.
    arch::Wall* wall = entity.wall();
    kept.length = wall != nullptr ? wallSideLength(*wall, side) : 0.0f;
    kept.side = side;
    return kept;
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

// The sides the record of `room` counts, appended to `sides`, and those it gives to the
// outside record, appended to `outside`.
void walkRoom(ArchitectureSite& site, arch::Room& room, bool nested, std::vector<QuantityWalks::Side>& sides,
              std::vector<QuantityWalks::Side>& outside) {
    std::vector<arch::Wall*> walls;
    room.walls(walls, true);
    for (arch::Wall* wall : walls) {
        if (!wall->isVisible()) continue;
        WallEntity* entity = site.wallEntityOf(wall);
        if (entity == nullptr) continue;
        arch::Wall* decider = sideDecider(wall);
        sides.push_back(sideOf(*entity, sideNumber(decider->sideFacingRoom(&room))));
        const arch::EWallSide away = decider->sideAwayFromRoom(&room);
        if (!nested && decider->rooms().size() <= 1 && decider->sideFacesAwayFromRoom(away))
            outside.push_back(sideOf(*entity, sideNumber(away)));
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
                    WallEntity* entity = wall->isVisible() ? site.wallEntityOf(wall) : nullptr;
                    if (entity == nullptr) continue;
                    sides.push_back(sideOf(*entity, sideNumber(wall->sideAwayFromRoom(innerRoom))));
                }
            }
            std::vector<arch::Wall*> along;
            inner->appendWalls(along, true);
            for (arch::Wall* wall : along) {
                if (!wall->isVisible() || !wall->isFreeWall()) continue;
                WallEntity* entity = site.wallEntityOf(wall);
                if (entity == nullptr) continue;
                sides.push_back(sideOf(*entity, ProjectManager::kLeftSide));
                sides.push_back(sideOf(*entity, ProjectManager::kRightSide));
            }
        }
    }
}

} // namespace

void QuantityWalks::target(ArchitectureSite& site, arch::Storey& storey) {
    // Another storey (or a new one where an old one was: the old one's properties marked
    // the walks when they went) is walked afresh.
    if (&site == mSite && &storey == mStorey) return;
    mSite = &site;
    mStorey = &storey;
    mMaterials.setDirty();
    mRooms.setDirty();
}

const std::vector<QuantityWalks::Side>& QuantityWalks::materialsWalk(ArchitectureSite& site,
                                                                     arch::Storey& storey) {
    target(site, storey);
    return mMaterials.get();
}

const QuantityWalks::RoomsWalk& QuantityWalks::roomsWalk(ArchitectureSite& site, arch::Storey& storey) {
    target(site, storey);
    return mRooms.get();
}

std::vector<QuantityWalks::Side> QuantityWalks::materialsBinding() {
    std::vector<Side> sides;
    if (mSite == nullptr || mStorey == nullptr) return sides;
    for (arch::Wall* wall : mStorey->walls()) {
        if (!wall->isVisible()) continue;
        WallEntity* entity = mSite->wallEntityOf(wall);
        if (entity == nullptr) continue;
        sides.push_back(sideOf(*entity, ProjectManager::kLeftSide));
        sides.push_back(sideOf(*entity, ProjectManager::kRightSide));
    }
    return sides;
}

QuantityWalks::RoomsWalk QuantityWalks::roomsBinding() {
    RoomsWalk walk;
    if (mSite == nullptr || mStorey == nullptr) return walk;
    const std::set<arch::Room*> nested = nestedRooms(*mStorey);
    for (arch::Room* room : mStorey->rooms()) {
        walkRoom(*mSite, *room, nested.count(room) != 0, walk.sides, walk.outside);
        walk.rooms.push_back({room, static_cast<std::uint32_t>(walk.sides.size())});
    }
    // Both faces of every visible free wall of the storey that stands in no room.
    for (arch::Wall* wall : mStorey->walls()) {
        if (!wall->isFreeWall() || !wall->isVisible() || wall->containingRoom() != nullptr) continue;
        WallEntity* entity = mSite->wallEntityOf(wall);
        if (entity == nullptr) continue;
        walk.outside.push_back(sideOf(*entity, ProjectManager::kLeftSide));
        walk.outside.push_back(sideOf(*entity, ProjectManager::kRightSide));
    }
    return walk;
}

} // namespace core
