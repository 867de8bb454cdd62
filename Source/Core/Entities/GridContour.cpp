// The grid's outline of the current level in the 3D view: the floors of the level, the
// selected ones left out, merged into their outer boundary and drawn as line segments at
// the level's altitude.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/EditorHost.h"
#include "Math/PolygonBooleans.h"
#include "Platform/Logger.h"

namespace core {

namespace {

// The overlay layer, drawn over the 3D view.
constexpr std::uint16_t kOverlayLayerMask = 64;
// What one vertex data can address.
constexpr std::size_t kMostContourVertices = 65536;

using NodeLists = std::vector<arch::NodeList*>;

ArchitectureSite* currentSite() {
    EntityScene* scene = EntityScene::getInstance();
    return scene != nullptr ? scene->currentSite() : nullptr;
}

// A sorted copy, for membership tests in logarithmic time.
NodeLists sorted(NodeLists lists) {
    std::sort(lists.begin(), lists.end());
    return lists;
}

bool holds(const NodeLists& sortedLists, arch::NodeList* list) {
    return std::binary_search(sortedLists.begin(), sortedLists.end(), list);
}

// The segments P(j) to P(j + 1) of every outer ring, closing each, at height z; holes are
// not drawn.
void appendOuterSegments(const math::MultiPolygon<>& areas, float z, std::vector<float>& out) {
    std::size_t points = 0;
    for (const math::Polygon<>& area : areas) points += area.outer.size();
    out.clear();
    out.reserve(points * 6);
    for (const math::Polygon<>& area : areas) {
        const math::Ring2<float>& ring = area.outer;
        const std::size_t n = ring.size();
        if (n < 2) continue;
        for (std::size_t j = 0; j < n; ++j) {
            const math::Vector2<float>& a = ring[j];
            const math::Vector2<float>& b = ring[(j + 1) % n];
            out.insert(out.end(), {a.x, a.y, z, b.x, b.y, z});
        }
    }
}

} // namespace

Grid::FloorPolygons Grid::floorWithoutSelectionMultiPolygonsBindingFunction() {
    FloorPolygons floors;
    mLevelLists.clear();
    mFloorLists.clear();
    ArchitectureSite* site = currentSite();
    arch::StoreyDesc* level = site != nullptr ? site->currentStoreyDesc() : nullptr;
    if (level == nullptr) return floors;
    EntityTools* tools = EntityTools::getInstance();
    const NodeLists selected = sorted(tools != nullptr ? tools->getSelectedNodeLists() : NodeLists{});
    mLevelLists = level->nodeLists.get();
    const NodeLists& all = mLevelLists;
    const NodeLists fromBelow = sorted(level->nodeListsFromBelow.get());
    const NodeLists atAltitude = sorted(level->nodeListsAtAltitude.get());
    floors.reserve(all.size());
    for (arch::NodeList* list : all) {
        if (holds(selected, list)) continue;
        // The floor of a room standing on this level is its outline with the walls around
        // it; that of a room below reaching up here is the top of its slab.
        math::Polygon<> floor;
        if (holds(fromBelow, list)) floor.outer = list->topSlabPolygon();
        if (holds(atAltitude, list)) floor.outer = list->externalPolygon();
        floors.push_back(std::move(floor));
        mFloorLists.push_back(list);
    }
    return floors;
}

// One area per node list of the level, so that a rebuild merges again only above the
// floors that changed (a selected room, an edited wall); a node list without a floor (a
// selected one) gives an empty area.
const math::MultiPolygon<>& Grid::mergeFloors(const FloorPolygons& floors) {
    mFloorUnion.begin(mLevelLists.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < mLevelLists.size(); ++i) {
        const math::Polygon<>* floor = nullptr;
        if (next < mFloorLists.size() && next < floors.size() && mFloorLists[next] == mLevelLists[i])
            floor = &floors[next++];
        mFloorUnion.setArea(i, floor);
    }
    return mFloorUnion.merge();
}

std::uint32_t Grid::subEntity3DDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    ArchitectureSite* site = currentSite();
    // The outline does not follow a gesture: it waits until the group closes.
    const bool groupOpen = host != nullptr && host->hasCommandGroup();
    mContourWaitsForGroup = groupOpen;
    if (mode != arch::eEditionModePlan && site != nullptr && !groupOpen) rebuildContour();
    return subEntity3DDirtyBinding.nextCount();
}

void Grid::rebuildContour() {
    ArchitectureSite* site = currentSite();
    const float z = site->currentStoreyAltitude();
    const math::MultiPolygon<>& merged = mergeFloors(floorWithoutSelectionMultiPolygonsBinding.get());
    appendOuterSegments(merged, z, mContourScratch);
    if (mContourScratch.size() / 3 > kMostContourVertices) {
        VMR_LOG_WARNING("Grid: the floor outline has %zu segments; the first %zu are drawn",
                        mContourScratch.size() / 6, kMostContourVertices / 2);
        mContourScratch.resize(kMostContourVertices * 3);
    }
    fillLines(*mContour, kContourName, kOverlayLayerMask, 0, mContourScratch);
}

} // namespace core
