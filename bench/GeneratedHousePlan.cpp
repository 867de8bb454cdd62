/*
 * Holds a fixed two-storey house as literal tables, built afresh and returned by value on each
 * call. Both storeys start from the same four outer lines and append their own partitions. The
 * tables are tied together only by matching values: an opening lies on a wall line of its storey,
 * room rectangles share their edges with the wall lines, and furniture lists find their room by
 * name. Nothing checks these links, so moving a partition means editing the openings and rooms
 * along it too.
 */
#include "GeneratedHousePlan.h"

namespace bench::house {

// Every line, here and in the partitions, runs from its lower coordinate to its higher one, so the
// four sides do not form a head-to-tail loop: the third goes from (0, 10) to (12, 10).
std::vector<WallLine> exteriorLines() {
    return {{{0, 0}, {kWidth, 0}, true},
            {{kWidth, 0}, {kWidth, kDepth}, true},
            {{0, kDepth}, {kWidth, kDepth}, true},
            {{0, 0}, {0, kDepth}, true}};
}

std::vector<WallLine> groundFloorLines() {
    std::vector<WallLine> lines = exteriorLines();
    // Lines may meet part-way along one another: the kitchen's line starts at (7, 5.5), in the
    // middle of the x = 7 line. The ends listed here are therefore not all the junctions. The two
    // storage lines close a 3 by 3.5 corner against the outer walls.
    const std::vector<WallLine> partitions = {
        {{7, 0}, {7, 10}, false},         // living room | the east rooms
        {{7, 5.5f}, {12, 5.5f}, false},   // kitchen | hall and bathroom
        {{9.5f, 0}, {9.5f, 5.5f}, false}, // hall and WC | bathroom
        {{7, 2.5f}, {9.5f, 2.5f}, false}, // WC | hall
        {{0, 6.5f}, {3, 6.5f}, false},    // storage
        {{3, 6.5f}, {3, 10}, false},
    };
    // Appending keeps the outer walls at indices 0 to 3, followed by the six partitions.
    lines.insert(lines.end(), partitions.begin(), partitions.end());
    return lines;
}

std::vector<WallLine> firstFloorLines() {
    std::vector<WallLine> lines = exteriorLines();
    // The line y = 5.5 stops at x = 8, which leaves the landing undivided from y = 4 to 10. Each
    // alcove needs just two lines because existing walls close its other sides: bedroom 1's is the
    // 1.2 by 1.2 square from (0, 2.8) to (1.2, 4).
    const std::vector<WallLine> partitions = {
        {{0, 4}, {12, 4}, false},      // bedrooms 1, 2 and the bathroom | corridor and landing
        {{0, 5.5f}, {8, 5.5f}, false}, // corridor | bedrooms 3 and 4
        {{4, 0}, {4, 4}, false},
        {{8, 0}, {8, 4}, false},
        {{4, 5.5f}, {4, 10}, false},
        {{8, 4}, {8, 10}, false}, // landing
        // A wardrobe alcove in a corner of each bedroom.
        {{0, 2.8f}, {1.2f, 2.8f}, false},
        {{1.2f, 2.8f}, {1.2f, 4}, false},
        {{6.8f, 2.8f}, {8, 2.8f}, false},
        {{6.8f, 2.8f}, {6.8f, 4}, false},
        {{0, 6.7f}, {1.2f, 6.7f}, false},
        {{1.2f, 5.5f}, {1.2f, 6.7f}, false},
        {{6.8f, 6.7f}, {8, 6.7f}, false},
        {{6.8f, 5.5f}, {6.8f, 6.7f}, false},
    };
    lines.insert(lines.end(), partitions.begin(), partitions.end());
    return lines;
}

// An opening stores no direction; it follows from the wall line under its centre. Each one fits
// between the junctions of its wall: the hall door at (7, 4), 0.9 wide, spans y = 3.55 to 4.45,
// between the walls meeting at 2.5 and 5.5. Keep that margin when moving either.
std::vector<Opening> openings() {
    return {
        // Ground floor doors: front door, living room to hall, WC, bathroom, kitchen from
        // the hall and from the living room, storage, the kitchen's garden door.
        {0, {3.5f, 0}, 1.0f, true},
        {0, {7, 4}, 0.9f, true},
        {0, {8.25f, 2.5f}, 0.8f, true},
        {0, {9.5f, 4}, 0.8f, true},
        {0, {8.25f, 5.5f}, 0.9f, true},
        {0, {7, 7.75f}, 1.2f, true},
        {0, {3, 7.5f}, 0.8f, true},
        {0, {10.5f, 10}, 2.0f, true},
        // Ground floor windows.
        {0, {1.5f, 0}, 1.4f, false},
        {0, {5.5f, 0}, 1.4f, false},
        {0, {0, 3}, 1.2f, false},
        {0, {12, 7.75f}, 1.2f, false},
        {0, {12, 2.75f}, 0.6f, false},
        {0, {8.25f, 0}, 0.5f, false},
        // First floor doors: four bedrooms, the bathroom, corridor to landing.
        {1, {2.6f, 4}, 0.8f, true},
        {1, {5.4f, 4}, 0.8f, true},
        {1, {10, 4}, 0.8f, true},
        {1, {2.6f, 5.5f}, 0.8f, true},
        {1, {5.4f, 5.5f}, 0.8f, true},
        {1, {8, 4.75f}, 0.9f, true},
        // First floor windows.
        {1, {2, 0}, 1.2f, false},
        {1, {6, 0}, 1.2f, false},
        {1, {10, 0}, 0.8f, false},
        {1, {2.5f, 10}, 1.2f, false},
        {1, {6, 10}, 1.2f, false},
        {1, {12, 7}, 1.2f, false},
        {1, {10, 10}, 1.0f, false},
    };
}

// On each storey the rectangles cover the 12 by 10 plan without gaps or overlaps, 120 in area. The
// living room is L-shaped around the storage, hence its two rectangles touching at y = 6.5.
// Bedroom rectangles still include their wardrobe alcoves.
std::vector<Room> rooms() {
    return {
        {"living room", 0, {{{0, 0}, {7, 6.5f}}, {{3, 6.5f}, {7, 10}}}, false},
        {"kitchen", 0, {{{7, 5.5f}, {12, 10}}}, true},
        {"hall", 0, {{{7, 2.5f}, {9.5f, 5.5f}}}, false},
        {"WC", 0, {{{7, 0}, {9.5f, 2.5f}}}, true},
        {"bathroom 1", 0, {{{9.5f, 0}, {12, 5.5f}}}, true},
        {"storage", 0, {{{0, 6.5f}, {3, 10}}}, true},
        {"bedroom 1", 1, {{{0, 0}, {4, 4}}}, false},
        {"bedroom 2", 1, {{{4, 0}, {8, 4}}}, false},
        {"bathroom 2", 1, {{{8, 0}, {12, 4}}}, true},
        {"bedroom 3", 1, {{{0, 5.5f}, {4, 10}}}, false},
        {"bedroom 4", 1, {{{4, 5.5f}, {8, 10}}}, false},
        {"corridor", 1, {{{0, 4}, {8, 5.5f}}}, false},
        {"landing", 1, {{{8, 4}, {12, 10}}}, false},
    };
}

// Relies on the enum's order: eFabricGrey (8) passes, while eLinen (9) shares its value with the
// count and fails. A new material must go on the right side of that boundary, with its colour
// added to kFurnitureColours, since a missing last entry would be zero-filled.
bool isBatchable(const CatalogueItem& item) {
    return item.material < eBatchableMaterialCount;
}

// Sizes of the catalogue's items.
const CatalogueItem kSofa{"canape_001", 2.1f, 0.9f, 0.85f, 0, eLinen};
const CatalogueItem kArmchair{"fauteuil_001", 0.8f, 0.8f, 0.8f, 0, eLeather};
const CatalogueItem kCoffeeTable{"table_basse_001", 1.1f, 0.6f, 0.42f, 0, eOak};
const CatalogueItem kTvUnit{"meuble_tv_001", 1.6f, 0.45f, 0.5f, 0, eLacquer};
const CatalogueItem kDiningTable{"table_manger_001", 1.8f, 0.9f, 0.75f, 0, eDarkWood};
const CatalogueItem kChair{"chaise_001", 0.45f, 0.5f, 0.9f, 0, eDarkWood};
const CatalogueItem kSideboard{"buffet_001", 1.6f, 0.45f, 0.85f, 0, eWalnut};
const CatalogueItem kPiano{"piano_droit_001", 1.5f, 0.6f, 1.25f, 0, ePianoBlack};
const CatalogueItem kFloorLamp{"lampadaire_001", 0.35f, 0.35f, 1.7f, 0, eChrome};
const CatalogueItem kRug{"tapis_001", 2.0f, 1.4f, 0.01f, 0, eTextileRed};
const CatalogueItem kRoundRug{"tapis_rond_001", 1.6f, 1.6f, 0.01f, 0, eTextileGreen};
const CatalogueItem kFridge{"refrigerateur_005", 0.9f, 0.7f, 1.8f, 0, eSteel};
const CatalogueItem kCooker{"cuisiniere_001", 0.9f, 0.6f, 0.9f, 0, eSteel};
const CatalogueItem kDishwasher{"lave_vaisselle_001", 0.6f, 0.6f, 0.85f, 0, eLacquer};
const CatalogueItem kBaseUnit{"meuble_bas_cuisine_001", 0.6f, 0.6f, 0.85f, 0, eLacquer};
// The base at 1.45 leaves 0.6 above the 0.85 high base units, and the top reaches 2.15.
const CatalogueItem kWallUnit{"meuble_haut_cuisine_001", 0.6f, 0.35f, 0.7f, 1.45f, eLacquer};
const CatalogueItem kSink{"evier_001", 1.2f, 0.6f, 0.85f, 0, eLacquer};
const CatalogueItem kIsland{"ilot_central_001", 1.8f, 0.9f, 0.9f, 0, eOak};
const CatalogueItem kBarStool{"tabouret_bar_001", 0.4f, 0.4f, 0.75f, 0, eChrome};
const CatalogueItem kHood{"hotte_001", 0.9f, 0.5f, 0.6f, 1.6f, eSteel};
const CatalogueItem kBathtub{"baignoire_001", 1.7f, 0.75f, 0.55f, 0, eCeramic};
const CatalogueItem kShower{"douche_italienne_001", 1.2f, 0.9f, 0.05f, 0, eCeramic};
const CatalogueItem kVanity{"meuble_vasque_001", 0.8f, 0.5f, 0.85f, 0, eLightWood};
const CatalogueItem kToilet{"wc_suspendu_001", 0.37f, 0.55f, 0.4f, 0, eCeramic};
const CatalogueItem kMirror{"miroir_001", 0.8f, 0.03f, 0.6f, 1.1f, eChrome};
const CatalogueItem kTowelRadiator{"seche_serviettes_001", 0.5f, 0.1f, 1.2f, 0.2f, eSteel};
const CatalogueItem kDoubleBed{"lit_double_001", 1.64f, 2.02f, 0.9f, 0, eLightWood};
const CatalogueItem kBedside{"table_chevet_001", 0.45f, 0.4f, 0.5f, 0, eLightWood};
// The elevation equals kBedside's height, so the lamp stands on the table; change both together.
const CatalogueItem kBedsideLamp{"lampe_chevet_001", 0.2f, 0.2f, 0.4f, 0.5f, eLinen};
const CatalogueItem kChest{"commode_001", 1.0f, 0.5f, 0.85f, 0, ePine};
const CatalogueItem kWardrobe{"armoire_001", 1.0f, 0.6f, 2.0f, 0, ePine};
const CatalogueItem kBunkBeds{"lit_superpose_001", 1.0f, 2.0f, 1.6f, 0, ePine};
const CatalogueItem kCot{"lit_bebe_001", 0.66f, 1.26f, 0.9f, 0, eLacquer};
const CatalogueItem kToyChest{"coffre_jouets_001", 0.8f, 0.45f, 0.5f, 0, eFabricBlue};
const CatalogueItem kDesk{"bureau_010", 1.2f, 0.6f, 0.75f, 0, eOak};
const CatalogueItem kOfficeChair{"chaise_bureau_001", 0.6f, 0.6f, 1.0f, 0, eLeather};
const CatalogueItem kPendant{"suspension_001", 0.4f, 0.4f, 0.5f, 1.9f, eBlackIron};
// The top is at 2.38 + 0.1 = 2.48, just under the 2.5 wall height.
const CatalogueItem kCeilingLight{"plafonnier_001", 0.4f, 0.4f, 0.1f, 2.38f, eFabricGrey};
const CatalogueItem kPrint{"tableau_001", 0.6f, 0.03f, 0.8f, 1.3f, eWalnut};
const CatalogueItem kCurtains{"rideaux_001", 1.4f, 0.1f, 2.2f, 0.1f, eLinen};
const CatalogueItem kClock{"horloge_001", 0.35f, 0.05f, 0.35f, 1.8f, eBlackIron};
const CatalogueItem kGuitar{"guitare_001", 0.4f, 0.1f, 1.0f, 0, eWalnut};
// Raised by kSideboard's height, 0.85; both rooms that list a vase also list a sideboard.
const CatalogueItem kVase{"vase_001", 0.2f, 0.2f, 0.35f, 0.85f, eTextileGreen};

// A repeated item means several pieces, such as the living room's six chairs. The rooms come in a
// different order from rooms(), where bathroom 2 precedes bedroom 3, so match them by name,
// comparing the text and not the pointers. The lists give no positions.
std::vector<std::pair<const char*, std::vector<CatalogueItem>>> furniture() {
    return {
        {"living room", {kSofa,      kArmchair,    kArmchair, kCoffeeTable, kTvUnit,  kRug,   kFloorLamp,
                         kFloorLamp, kDiningTable, kChair,    kChair,       kChair,   kChair, kChair,
                         kChair,     kSideboard,   kPiano,    kPendant,     kPendant, kPrint, kPrint,
                         kCurtains,  kCurtains,    kCurtains, kVase}},
        {"kitchen", {kFridge,   kCooker,   kDishwasher, kSink,         kBaseUnit, kBaseUnit, kBaseUnit,
                     kBaseUnit, kWallUnit, kWallUnit,   kWallUnit,     kWallUnit, kHood,     kIsland,
                     kBarStool, kBarStool, kBarStool,   kCeilingLight, kClock,    kPrint}},
        {"hall", {kWardrobe, kToyChest, kMirror, kCeilingLight}},
        {"WC", {kToilet, kVanity, kCeilingLight}},
        {"bathroom 1", {kBathtub, kVanity, kToilet, kMirror, kTowelRadiator, kCeilingLight}},
        {"storage", {kWardrobe, kWardrobe, kCeilingLight}},
        {"bedroom 1",
         {kDoubleBed, kBedside, kBedside, kBedsideLamp, kBedsideLamp, kWardrobe, kChest, kRug, kCeilingLight,
          kCurtains}},
        {"bedroom 2",
         {kDoubleBed, kBedside, kBedside, kBedsideLamp, kBedsideLamp, kWardrobe, kDesk, kOfficeChair,
          kCeilingLight, kCurtains}},
        {"bedroom 3",
         {kBunkBeds, kToyChest, kDesk, kOfficeChair, kWardrobe, kCeilingLight, kRoundRug, kGuitar}},
        {"bedroom 4", {kCot, kChest, kArmchair, kWardrobe, kCeilingLight, kRug, kCurtains}},
        {"bathroom 2", {kShower, kVanity, kVanity, kToilet, kMirror, kMirror, kTowelRadiator, kCeilingLight}},
        {"corridor", {kPendant, kPendant, kPendant, kPrint, kPrint}},
        {"landing",
         {kWardrobe, kWardrobe, kArmchair, kArmchair, kFloorLamp, kRug, kCeilingLight, kPrint, kClock,
          kSideboard, kVase}},
    };
}

} // namespace bench::house
