#pragma once
// The generated house's plan: its dimensions, wall lines, openings, rooms and the furniture
// of each room with catalogue sizes. GeneratedHouse turns it into geometry.

#include <array>
#include <utility>
#include <vector>

#include "Math/Vector2.h"

namespace bench::house {

using Vec2 = math::Vector2<float>;

constexpr float kWallHeight = 2.5f;
constexpr float kStoreyHeight = 2.7f; // walls and the slab above them
constexpr float kExteriorThickness = 0.3f;
constexpr float kInteriorThickness = 0.1f;
constexpr float kWidth = 12.0f; // along x
constexpr float kDepth = 10.0f; // along y
constexpr float kRidgeRise = 2.5f;
constexpr float kEaveOverhang = 0.5f;
constexpr float kRoofThickness = 0.2f;
constexpr float kTolerance = 1e-4f;

// ---- The plan ----

// An axis-aligned wall line of one storey, between two nodes.
struct WallLine {
    Vec2 a, b;
    bool exterior;
};

// A door or a window: its centre on a wall line, its width along the wall and its height
// range above the storey's floor. Doors reach below the floor so that the cut leaves no sill.
struct Opening {
    int storey;
    Vec2 centre;
    float width;
    bool door;
};

constexpr float kDoorBottom = -1.0f, kDoorTop = 2.1f;
constexpr float kWindowBottom = 0.9f, kWindowTop = 2.1f;

std::vector<WallLine> exteriorLines();

std::vector<WallLine> groundFloorLines();

std::vector<WallLine> firstFloorLines();

std::vector<Opening> openings();

// A room: its storey, its floor as one or two rectangles (min, max) and its floor kind.
struct Room {
    const char* name;
    int storey;
    std::vector<std::pair<Vec2, Vec2>> rectangles;
    bool tiled;
};

std::vector<Room> rooms();

// ---- Furniture ----

// Plain materials of the furniture that goes into the batchable layer, then those of the
// furniture drawn as meshes.
enum FurnitureMaterial : int {
    eLacquer,
    eLightWood,
    eDarkWood,
    ePine,
    eFabricBlue,
    eCeramic,
    eSteel,
    eBlackIron,
    eFabricGrey,
    eBatchableMaterialCount,
    eLinen = eBatchableMaterialCount,
    eLeather,
    eOak,
    eWalnut,
    eChrome,
    eTextileRed,
    eTextileGreen,
    ePianoBlack,
    eFurnitureMaterialCount,
};

constexpr std::array<std::array<float, 3>, eFurnitureMaterialCount> kFurnitureColours = {{
    {0.92f, 0.92f, 0.9f},
    {0.8f, 0.66f, 0.48f},
    {0.4f, 0.27f, 0.17f},
    {0.85f, 0.74f, 0.55f},
    {0.3f, 0.42f, 0.66f},
    {0.96f, 0.96f, 0.96f},
    {0.7f, 0.72f, 0.74f},
    {0.12f, 0.12f, 0.13f},
    {0.55f, 0.55f, 0.57f},
    {0.86f, 0.82f, 0.74f},
    {0.45f, 0.26f, 0.16f},
    {0.72f, 0.58f, 0.4f},
    {0.36f, 0.24f, 0.16f},
    {0.82f, 0.84f, 0.86f},
    {0.66f, 0.18f, 0.16f},
    {0.3f, 0.5f, 0.32f},
    {0.05f, 0.05f, 0.06f},
}};

// A catalogue item's box: width (x), depth (y), height, and the height of its base above
// the floor (wall units, lights, mirrors).
struct CatalogueItem {
    const char* id;
    float width, depth, height, elevation;
    FurnitureMaterial material;
};

bool isBatchable(const CatalogueItem& item);

// The furniture of each room, by the room's name.
std::vector<std::pair<const char*, std::vector<CatalogueItem>>> furniture();

} // namespace bench::house
