// The grid's outline of the current level in the 3D view: the floors of the level, the
// selected ones left out, merged into their outer boundary and drawn as line segments at
// the level's altitude.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorHost.h"
#include "Math/PolygonBooleans.h"
#include "Platform/Logger.h"

namespace core {

namespace {

// The overlay layer, drawn over the 3D view.
constexpr std::uint16_t kOverlayLayerMask = 64;
// What one vertex data can address.
constexpr std::size_t kMostContourVertices = 65536;

using NodeLists = std::vector<arch::NodeList*>;

// A sorted copy, for membership tests in logarithmic time.
NodeLists sorted(NodeLists lists) {
    std::sort(lists.begin(), lists.end());
    return lists;
}

bool holds(const NodeLists& sortedLists, arch::NodeList* list) {
    return std::binary_search(sortedLists.begin(), sortedLists.end(), list);
}

constexpr std::uint32_t kNoFloor = ~std::uint32_t{0};
// The middle of a list without a floor on the level.
const math::Vector2<float> kNoMiddle{std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::infinity()};

// The middle of the box of a ring (which has points); the origin for a ring with a point
// that is not finite, so that the leaves are still placed by a strict order.
math::Vector2<float> boxMiddle(const math::Ring2<float>& ring) {
    math::Vector2<float> low = ring.front();
    math::Vector2<float> high = low;
    for (const math::Vector2<float>& p : ring) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const math::Vector2<float> middle{0.5f * (low.x + high.x), 0.5f * (low.y + high.y)};
    if (!std::isfinite(middle.x) || !std::isfinite(middle.y)) return {0.0f, 0.0f};
    return middle;
}

struct LeafPlace {
    math::Vector2<float> middle;
    std::uint32_t list;
};

// Gives the places [first, last) (at most `capacity`, a power of two) the leaves from `lo`
// on: split in two halves across the longer side of the box of their middles, the first
// half into the first half of the leaves, and so on down to single leaves. Every subtree
// of the merge then holds a compact block of floors, as many on each side as can be.
// Ties are broken by list index, so the same middles always give the same leaves.
void placeLeaves(LeafPlace* first, LeafPlace* last, std::size_t lo, std::size_t capacity,
                 std::vector<std::uint32_t>& leaves) {
    const auto count = static_cast<std::size_t>(last - first);
    if (count == 0) return;
    if (capacity == 1) {
        leaves[lo] = first->list;
        return;
    }
    math::Vector2<float> low = first->middle;
    math::Vector2<float> high = low;
    for (const LeafPlace* p = first; p != last; ++p) {
        low = {std::min(low.x, p->middle.x), std::min(low.y, p->middle.y)};
        high = {std::max(high.x, p->middle.x), std::max(high.y, p->middle.y)};
    }
    const bool alongX = high.x - low.x >= high.y - low.y;
    const auto before = [alongX](const LeafPlace& a, const LeafPlace& b) {
        const float u = alongX ? a.middle.x : a.middle.y;
        const float v = alongX ? b.middle.x : b.middle.y;
        return u < v || (u == v && a.list < b.list);
    };
    LeafPlace* middle = first + (count + 1) / 2;
    std::nth_element(first, middle, last, before);
    placeLeaves(first, middle, lo, capacity / 2, leaves);
    placeLeaves(middle, last, lo + capacity / 2, capacity / 2, leaves);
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
    mLevelMiddles.clear();
    mLevelMiddles.reserve(all.size());
    for (arch::NodeList* list : all) {
        // The floor of a room standing on this level is its outline with the walls around
        // it; that of a room below reaching up here is the top of its slab.
        const math::Ring2<float>* outline = nullptr;
        if (holds(fromBelow, list)) outline = &list->topSlabPolygon();
        if (holds(atAltitude, list)) outline = &list->externalPolygon();
        mLevelMiddles.push_back(outline != nullptr && !outline->empty() ? boxMiddle(*outline) : kNoMiddle);
        if (holds(selected, list)) continue;
        math::Polygon<> floor;
        if (outline != nullptr) floor.outer = *outline;
        floors.push_back(std::move(floor));
        mFloorLists.push_back(list);
    }
    return floors;
}

// One slot per node list of the level (a selected list's empty), so that a rebuild looks
// again only at the floors around those that changed (a selected room, an edited wall). Where
// the union from the edges declines, the merge tree: one area per node list of the level that
// has a floor (selected or not), so that a rebuild merges again only above the floors that
// changed; a selected list gives an empty area. The leaves are placed again only when a
// floor moved, came or went from the level.
const math::MultiPolygon<>& Grid::mergeFloors(const FloorPolygons& floors) {
    const std::size_t count = mLevelLists.size();
    mFloorOfList.assign(count, kNoFloor);
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (next < mFloorLists.size() && next < floors.size() && mFloorLists[next] == mLevelLists[i])
            mFloorOfList[i] = static_cast<std::uint32_t>(next++);
    }
    mFloorEdges.begin(count);
    for (std::size_t i = 0; i < count; ++i)
        mFloorEdges.setRing(i, mFloorOfList[i] != kNoFloor ? &floors[mFloorOfList[i]].outer : nullptr);
    if (const math::MultiPolygon<>* merged = mFloorEdges.unite()) return *merged;
    if (mLevelMiddles != mPlacedMiddles) {
        mPlacedMiddles = mLevelMiddles;
        std::vector<LeafPlace> places;
        places.reserve(mLevelMiddles.size());
        for (std::size_t i = 0; i < mLevelMiddles.size(); ++i)
            if (mLevelMiddles[i] != kNoMiddle)
                places.push_back({mLevelMiddles[i], static_cast<std::uint32_t>(i)});
        std::size_t capacity = 1;
        while (capacity < places.size()) capacity *= 2;
        mLeafLists.assign(capacity, kNoFloor);
        placeLeaves(places.data(), places.data() + places.size(), 0, capacity, mLeafLists);
    }
    mFloorUnion.begin(mLeafLists.size());
    for (std::size_t leaf = 0; leaf < mLeafLists.size(); ++leaf) {
        const std::uint32_t list = mLeafLists[leaf];
        const std::uint32_t floor = list < count ? mFloorOfList[list] : kNoFloor;
        mFloorUnion.setArea(leaf, floor != kNoFloor ? &floors[floor] : nullptr);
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
