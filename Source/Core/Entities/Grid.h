#pragma once
// The reference grid of the plan. In the settled plan view it draws four levels of lines
// whose spacings follow the zoom and the units: level "0" every 1000 m, levels "1" to "3"
// from the metric (10, 5, 1, 0.5, 0.1 m) or imperial (20, 10, 5 and 1 ft, 6 in) table, three
// consecutive entries chosen by the zoom (the plan camera's longer view side above 40 m,
// above 15 m, or less). The lines lie 10 m below the plan in the background layer (mask
// 4), levels drawn in order over the plan background. In the 3D view, on a level above the
// ground level, it draws the outline of that level's floor ("3dGridInternalContour", in
// the overlay layer, mask 64) as a guide at the level's altitude: the merged outer
// boundary of the floors standing there or reaching up to it, the selected ones left out
// so that they do not hide the selection. The outline waits while a command group is open
// and catches up once the gesture ends.
//
// It only draws: it is neither picked nor edited, and nothing of it is saved. The scene
// manager makes the one grid over itself (the scene whose current site it draws, which
// must outlive it), attaches it to its scene and runs its per-frame update; tests do it
// themselves over their fake scene. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/RingUnion.h"
#include "Math/UnionTree.h"
#include "Math/Vector2.h"
#include "Utilities/Property.h"

namespace arch {
class NodeList;
}

namespace core {

class ArchitectureSite;
class EntityScene;

class Grid : public Entity {
public:
    // The line levels and the outline part.
    static constexpr int kLevelCount = 4;
    static constexpr const char* kContourName = "3dGridInternalContour";

    using FloorPolygons = math::MultiPolygon<math::Polygon<>>;

    // Kind eTypeGrid, the spacing tables, then the five parts with the flat-colour program
    // and their line widths. The levels and the outline follow `scene`'s current site.
    explicit Grid(EntityScene& scene);
    ~Grid() override;

    // Whether dragged objects snap: the settings' snap flag (off without settings).
    static bool isSnapEnabled();

    // Once per frame from the scene manager: visibility, plan lines, outline and colours,
    // in this order, then the renderables are placed.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // The spacing of each line level (metres) and the zoom level (1 to 3) of the last
    // rebuild of the plan lines.
    const std::vector<float>& spacings() const { return mSpacings; }
    int zoomLevel() const { return mZoomLevel; }
    // Line level `level` (0 to 3), and the outline part.
    SubEntity* lineLevel(int level) const { return mLevels[static_cast<std::size_t>(level)]; }
    SubEntity* contour() const { return mContour; }

private:
    // The scene's current site, read with dependency recording; null without.
    ArchitectureSite* currentSite();

    std::uint32_t visibleDirtyBindingFunction();
    std::uint32_t subEntity2DDirtyBindingFunction();
    FloorPolygons floorWithoutSelectionMultiPolygonsBindingFunction();
    std::uint32_t subEntity3DDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();

    // The plan lines of every level (GridLines.cpp).
    void rebuildLines();
    // The outline's segments into the outline part (GridContour.cpp).
    void rebuildContour();
    // The union of the floors: from their edges, or through the kept merge tree where that
    // declines (GridContour.cpp).
    const math::MultiPolygon<>& mergeFloors(const FloorPolygons& floors);
    // Hands `positions` (x, y, z per vertex, GL_LINES) to renderable 0 of `part`, made the
    // first time as `name` in the layers of `mask` at `drawOrder`.
    static void fillLines(SubEntity& part, const char* name, std::uint16_t mask, std::uint32_t drawOrder,
                          const std::vector<float>& positions);

    EntityScene& mScene;
    std::vector<float> mSpacings;
    std::vector<float> mMetricSpacings;
    std::vector<float> mImperialSpacings;
    int mZoomLevel = 1;
    SubEntity* mLevels[kLevelCount] = {};
    SubEntity* mContour = nullptr;
    // An outline rebuild was skipped while a command group was open; the first update
    // after the group closed asks for it again.
    bool mContourWaitsForGroup = false;
    // Reused by every rebuild: one level's line vertices, the outline's segments.
    std::vector<float> mLineScratch;
    std::vector<float> mContourScratch;
    // What the floors were last read from: the level's node lists in order, and the node
    // list of each floor polygon (the unselected ones).
    std::vector<arch::NodeList*> mLevelLists;
    std::vector<arch::NodeList*> mFloorLists;
    // The middle of the box of each node list's floor on the level, by list (taken whether
    // or not the list is selected, so that selecting a room moves no leaf; infinite for a
    // list without a floor there), those the leaves were last placed from, and the list
    // (its index in mLevelLists) at each leaf of the merge tree, or none.
    std::vector<math::Vector2<float>> mLevelMiddles;
    std::vector<math::Vector2<float>> mPlacedMiddles;
    std::vector<std::uint32_t> mLeafLists;
    // Which floor each list of the level has (its index in the floors, or none), by list.
    std::vector<std::uint32_t> mFloorOfList;
    // The pairwise merge of the floors (where the union from the edges declines), one area
    // per leaf of mLeafLists, kept from one outline to the next so that a rebuild redoes
    // only the unions above the floors that changed. Neighbouring leaves hold neighbouring
    // floors, so that each partial union is a compact block whose boundary grows with the
    // square root of its floors rather than a strip as long as the house.
    math::UnionTree mFloorUnion;
    // The union of the floors from their edges, one slot per node list of the level (empty
    // for a selected list), tried before the merge tree: its work grows with the floors and
    // their neighbours only, where the pairwise merge also pays again at every level for the
    // boundaries of ever larger partial unions. The merge tree takes over where it declines.
    math::RingUnion mFloorEdges;

public:
    // Dirty counter: which parts show.
    utilities::Property<std::uint32_t, Grid, &Grid::visibleDirtyBindingFunction, &Grid::emptySlot>
        visibleDirtyBinding{this};
    // Dirty counter: the plan lines.
    utilities::Property<std::uint32_t, Grid, &Grid::subEntity2DDirtyBindingFunction, &Grid::emptySlot>
        subEntity2DDirtyBinding{this};
    // The floors of the current level, one polygon (outer ring only) per node list of the
    // level, empty for a list that is neither standing there nor reaching up to it; the
    // selected lists left out. Empty without a site.
    utilities::Property<FloorPolygons, Grid, &Grid::floorWithoutSelectionMultiPolygonsBindingFunction,
                        &Grid::emptySlot>
        floorWithoutSelectionMultiPolygonsBinding{this};
    // Dirty counter: the outline of the current level in 3D.
    utilities::Property<std::uint32_t, Grid, &Grid::subEntity3DDirtyBindingFunction, &Grid::emptySlot>
        subEntity3DDirtyBinding{this};
    // Dirty counter: the colours of the lines and the outline.
    utilities::Property<std::uint32_t, Grid, &Grid::renderingStateDirtyBindingFunction, &Grid::emptySlot>
        renderingStateDirtyBinding{this};
};

} // namespace core
