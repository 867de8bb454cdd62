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
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Engine3D/Materials/Material.h"
#include "Math/Vector3.h"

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
    mRoomReads.setDirty();
}

// ---- The measures ----

namespace {

// How many sides ahead of the one measured the memory it reads is asked for.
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

} // namespace

std::uint32_t QuantityWalks::materialIndex(const std::string& name, const DataColor& color) {
    for (std::size_t i = 0; i < mMaterialKeys.size(); ++i)
        if (mMaterialKeys[i].color == color && mMaterialKeys[i].name == name)
            return static_cast<std::uint32_t>(i);
    mMaterialKeys.push_back({name, color});
    return static_cast<std::uint32_t>(mMaterialKeys.size() - 1);
}

QuantityWalks::Measure QuantityWalks::measure(const Side& side) {
    measureWallSide(*side.entity, side.side, side.length, mScratch);
    Measure measured;
    measured.surface = mScratch.surface;
    measured.rolls = mScratch.rolls;
    measured.rollsJoined = mScratch.rollsJoined;
    measured.material = materialIndex(mScratch.name, mScratch.color);
    return measured;
}

const std::vector<QuantityWalks::Measure>& QuantityWalks::refresh(const std::vector<Side>& sides,
                                                                  Kept& kept) {
    const std::uint64_t last = WallEntity::lastFacesRevision();
    if (kept.valid && kept.measures.size() == sides.size() && kept.lastRevision == last) return kept.measures;
    const bool all = !kept.valid || kept.measures.size() != sides.size();
    kept.measures.resize(sides.size());
    kept.revisions.resize(sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // The entities of a large house lie far apart in memory: ask for the ones a few
        // sides ahead while this one is measured.
        if (i + kPrefetchDistance < sides.size()) {
            if (all)
                prefetchSide(sides[i + kPrefetchDistance]);
            else
                __builtin_prefetch(sides[i + kPrefetchDistance].entity);
        }
        const Side& side = sides[i];
        const std::uint64_t revision = side.entity->facesRevision();
        if (!all && kept.revisions[i] == revision) continue;
        kept.measures[i] = measure(side);
        kept.revisions[i] = revision;
    }
    kept.lastRevision = last;
    kept.valid = true;
    return kept.measures;
}

const std::vector<QuantityWalks::Measure>& QuantityWalks::materialsMeasures(ArchitectureSite& site,
                                                                            arch::Storey& storey) {
    const std::vector<Side>& sides = materialsWalk(site, storey);
    return refresh(sides, mMaterialsKept);
}

QuantityWalks::MeasuredRooms QuantityWalks::measuredRoomsWalk(ArchitectureSite& site, arch::Storey& storey) {
    const RoomsWalk& walk = roomsWalk(site, storey);
    MeasuredRooms measured;
    measured.walk = &walk;
    measured.sides = &refresh(walk.sides, mRoomSidesKept);
    measured.outside = &refresh(walk.outside, mOutsideKept);
    return measured;
}

// ---- The rooms ----

std::uint32_t QuantityWalks::roomMaterialIndex(RoomEntity* entity, bool ceiling) {
    mScratch.name.clear();
    math::Vector3<float> color{-1.0f, -1.0f, -1.0f};
    if (entity != nullptr) {
        if (ceiling)
            entity->ceilingMaterialInfo(mScratch.name, color);
        else
            entity->floorMaterialInfo(mScratch.name, color);
    }
    return materialIndex(mScratch.name, ProjectManager::reportedOverlayColor(color.x, color.y, color.z));
}

const std::vector<QuantityWalks::RoomMaterials>&
QuantityWalks::refreshRooms(const std::vector<RoomRead>& rooms) {
    KeptRoomMaterials& kept = mRoomMaterialsKept;
    const std::uint64_t last = RoomEntity::lastSurfacesRevision();
    if (kept.valid && kept.materials.size() == rooms.size() && kept.lastRevision == last)
        return kept.materials;
    const bool all = !kept.valid || kept.materials.size() != rooms.size();
    kept.materials.resize(rooms.size());
    kept.revisions.resize(rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const RoomRead& room = rooms[i];
        const std::uint64_t revision = room.entity != nullptr ? room.entity->surfacesRevision() : 0;
        if (!all && kept.revisions[i] == revision) continue;
        RoomMaterials& materials = kept.materials[i];
        materials.floor = roomMaterialIndex(room.entity, false);
        // A hidden ceiling is not reported, and its part is not read; showing it lists the
        // rooms again.
        materials.ceiling = room.ceilingVisible ? roomMaterialIndex(room.entity, true) : 0;
        kept.revisions[i] = revision;
    }
    kept.lastRevision = last;
    kept.valid = true;
    return kept.materials;
}

QuantityWalks::ReadRooms QuantityWalks::readRooms(ArchitectureSite& site, arch::Storey& storey) {
    target(site, storey);
    const std::vector<RoomRead>& rooms = mRoomReads.get();
    ReadRooms read;
    read.rooms = &rooms;
    read.materials = &refreshRooms(rooms);
    return read;
}

std::vector<QuantityWalks::RoomRead> QuantityWalks::roomReadsBinding() {
    // The rooms are listed again: their materials are read afresh.
    mRoomMaterialsKept.valid = false;
    std::vector<RoomRead> rooms;
    if (mSite == nullptr || mStorey == nullptr) return rooms;
    for (arch::Room* room : mStorey->rooms()) {
        RoomRead read;
        read.room = room;
        read.entity = mSite->roomEntityOf(room);
        read.name = room->name();
        read.surface = room->indoorAreaExcludingBooleansSize();
        read.ceilingVisible = room->isCeilingVisible();
        // Read only when the report does.
        if (read.ceilingVisible) read.ceilingSurface = room->indoorCeilingAreaExcludingBooleansSize();
        rooms.push_back(std::move(read));
    }
    return rooms;
}

// ---- The walks ----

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
    // The sides are listed again: their measures are taken afresh.
    mMaterialsKept.valid = false;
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
    mRoomSidesKept.valid = false;
    mOutsideKept.valid = false;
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
