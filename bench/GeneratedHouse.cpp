#include "GeneratedHouse.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace bench {

namespace {

using engine3D::DynamicStorage;
using engine3D::Material;
using engine3D::Renderable;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Box = math::AABB3<float>;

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

std::vector<WallLine> exteriorLines() {
    return {{{0, 0}, {kWidth, 0}, true},
            {{kWidth, 0}, {kWidth, kDepth}, true},
            {{0, kDepth}, {kWidth, kDepth}, true},
            {{0, 0}, {0, kDepth}, true}};
}

std::vector<WallLine> groundFloorLines() {
    std::vector<WallLine> lines = exteriorLines();
    const std::vector<WallLine> partitions = {
        {{7, 0}, {7, 10}, false},         // living room | the east rooms
        {{7, 5.5f}, {12, 5.5f}, false},   // kitchen | hall and bathroom
        {{9.5f, 0}, {9.5f, 5.5f}, false}, // hall and WC | bathroom
        {{7, 2.5f}, {9.5f, 2.5f}, false}, // WC | hall
        {{0, 6.5f}, {3, 6.5f}, false},    // storage
        {{3, 6.5f}, {3, 10}, false},
    };
    lines.insert(lines.end(), partitions.begin(), partitions.end());
    return lines;
}

std::vector<WallLine> firstFloorLines() {
    std::vector<WallLine> lines = exteriorLines();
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

// A room: its storey, its floor as one or two rectangles (min, max) and its floor kind.
struct Room {
    const char* name;
    int storey;
    std::vector<std::pair<Vec2, Vec2>> rectangles;
    bool tiled;
};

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
const CatalogueItem kBedsideLamp{"lampe_chevet_001", 0.2f, 0.2f, 0.4f, 0.5f, eLinen};
const CatalogueItem kChest{"commode_001", 1.0f, 0.5f, 0.85f, 0, ePine};
const CatalogueItem kWardrobe{"armoire_001", 1.0f, 0.6f, 2.0f, 0, ePine};
const CatalogueItem kBunkBeds{"lit_superpose_001", 1.0f, 2.0f, 1.6f, 0, ePine};
const CatalogueItem kCot{"lit_bebe_001", 0.66f, 1.26f, 0.9f, 0, eLacquer};
const CatalogueItem kToyChest{"coffre_jouets_001", 0.8f, 0.45f, 0.5f, 0, eFabricBlue};
const CatalogueItem kDesk{"bureau_010", 1.2f, 0.6f, 0.75f, 0, eOak};
const CatalogueItem kOfficeChair{"chaise_bureau_001", 0.6f, 0.6f, 1.0f, 0, eLeather};
const CatalogueItem kPendant{"suspension_001", 0.4f, 0.4f, 0.5f, 1.9f, eBlackIron};
const CatalogueItem kCeilingLight{"plafonnier_001", 0.4f, 0.4f, 0.1f, 2.38f, eFabricGrey};
const CatalogueItem kPrint{"tableau_001", 0.6f, 0.03f, 0.8f, 1.3f, eWalnut};
const CatalogueItem kCurtains{"rideaux_001", 1.4f, 0.1f, 2.2f, 0.1f, eLinen};
const CatalogueItem kClock{"horloge_001", 0.35f, 0.05f, 0.35f, 1.8f, eBlackIron};
const CatalogueItem kGuitar{"guitare_001", 0.4f, 0.1f, 1.0f, 0, eWalnut};
const CatalogueItem kVase{"vase_001", 0.2f, 0.2f, 0.35f, 0.85f, eTextileGreen};

// The furniture of each room, by the room's name.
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

// ---- Geometry ----

// The six faces of the box from lo to hi as quads, counter-clockwise seen from outside.
void addBox(DynamicStorage& s, const Vec3& lo, const Vec3& hi) {
    s.addQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
    s.addQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    s.addQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
    s.addQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
    s.addQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    s.addQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
}

math::ConvexVolume boxVolume(const Vec3& lo, const Vec3& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

// Cuts `volumes` out of `source` into `target` and closes the holes, each cap triangle
// with its own face normal. Doors are capped by chaining (their outline runs through the
// wall's base), windows along their edges.
void cutAndCap(const DynamicStorage& source, const std::vector<math::ConvexVolume>& volumes, bool doors,
               DynamicStorage& target) {
    math::CutSegmentLists lists;
    engine3D::subtractVolumes(source, volumes, {}, target, &lists);
    engine3D::CutPlaneSegments planes;
    engine3D::groupSegmentsByPlane(volumes, {}, lists, planes);
    std::vector<Vec3> caps;
    if (doors)
        engine3D::buildCapsByChaining(planes, caps);
    else
        engine3D::buildCapsAlongEdges(planes, caps);
    for (std::size_t i = 0; i + 2 < caps.size(); i += 3)
        target.appendVertices({caps[i], caps[i + 1], caps[i + 2]});
}

// The wall lines of a storey cut at every node where another line ends on them.
std::vector<WallLine> splitAtJunctions(const std::vector<WallLine>& lines) {
    std::vector<WallLine> pieces;
    for (const WallLine& line : lines) {
        const bool alongX = std::fabs(line.a.y - line.b.y) < kTolerance;
        const float from = alongX ? line.a.x : line.a.y, to = alongX ? line.b.x : line.b.y;
        const float at = alongX ? line.a.y : line.a.x;
        std::vector<float> cuts = {from, to};
        for (const WallLine& other : lines) {
            for (const Vec2& p : {other.a, other.b}) {
                const float across = alongX ? p.y : p.x, along = alongX ? p.x : p.y;
                if (std::fabs(across - at) < kTolerance && along > from + kTolerance &&
                    along < to - kTolerance)
                    cuts.push_back(along);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(),
                               [](float u, float v) { return std::fabs(u - v) < kTolerance; }),
                   cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            WallLine piece = line;
            piece.a = alongX ? Vec2{cuts[i], at} : Vec2{at, cuts[i]};
            piece.b = alongX ? Vec2{cuts[i + 1], at} : Vec2{at, cuts[i + 1]};
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::shared_ptr<Material> litMaterial(const std::string& name, const Vec3& colour, float opacity = 1.0f) {
    auto material = std::make_shared<Material>(name);
    material->setShaderProgramAutoSelectionMask(Material::kAuto3DMask);
    material->setDiffuseColor(math::Vector4<float>{colour.x, colour.y, colour.z, 1.0f});
    if (opacity < 1.0f) material->setOpacity(opacity);
    return material;
}

} // namespace

// ---- Building ----

struct GeneratedHouse::Builder {
    GeneratedHouse& house;
    engine3D::Scene& scene;
    bool withGL;

    // Adds a renderable showing `geometry`: with `keepStorage` the renderable takes the
    // storage as its own dynamic storage (batchable, a shadow caster when opaque),
    // otherwise only its vertex data, as meshes are.
    void add(const std::string& name, std::unique_ptr<DynamicStorage> geometry,
             const std::shared_ptr<Material>& material, unsigned layers, bool keepStorage) {
        auto renderable = std::make_unique<Renderable>(name);
        const DynamicStorage* storage = geometry.get();
        if (keepStorage) {
            DynamicStorage* own = renderable->createDynamicStorage();
            own->append(*geometry);
            storage = own;
        }
        renderable->setMaterial(material);
        renderable->setVertexData(storage->createVertexData(false, withGL, true).release(), true);
        house.mCounts.vertices += storage->vertexCount();
        house.mBounds.merge(renderable->getBoundingBox());
        // After the storage and the material: the sun sorts it as a caster or a receiver.
        renderable->addShadowLight(house.mSun);
        renderable->setRenderLayers(static_cast<std::uint16_t>(layers));
        renderable->setScene(&scene);
        house.mRenderableList.push_back(renderable.get());
        house.mRenderables.push_back(std::move(renderable));
        ++house.mCounts.renderables;
    }

    std::shared_ptr<Material> material(const std::string& name, const Vec3& colour, float opacity = 1.0f) {
        house.mMaterials.push_back(litMaterial(name, colour, opacity));
        return house.mMaterials.back();
    }

    static std::unique_ptr<DynamicStorage> newStorage() {
        auto storage = std::make_unique<DynamicStorage>();
        storage->reset(GL_TRIANGLES, 0, true, true, false);
        return storage;
    }

    void walls() {
        const std::shared_ptr<Material> render = material("exterior render", {0.93f, 0.89f, 0.8f});
        const std::shared_ptr<Material> paint = material("interior paint", {0.95f, 0.95f, 0.93f});
        const std::vector<Opening> allOpenings = openings();
        for (int storey = 0; storey < 2; ++storey) {
            const float z0 = kStoreyHeight * static_cast<float>(storey);
            const auto pieces = splitAtJunctions(storey == 0 ? groundFloorLines() : firstFloorLines());
            for (const WallLine& line : pieces) {
                const bool exterior = line.exterior;
                const bool alongX = std::fabs(line.a.y - line.b.y) < kTolerance;
                const float half = (exterior ? kExteriorThickness : kInteriorThickness) / 2;
                // Exterior pieces reach over the house's corners so that the corners close.
                const auto overCorner = [&](float v, float limit) {
                    return exterior && (std::fabs(v) < kTolerance || std::fabs(v - limit) < kTolerance)
                               ? half
                               : 0.0f;
                };
                const float limit = alongX ? kWidth : kDepth;
                const float from = (alongX ? line.a.x : line.a.y), to = (alongX ? line.b.x : line.b.y);
                const float lo = from - overCorner(from, limit), hi = to + overCorner(to, limit);
                const float at = alongX ? line.a.y : line.a.x;
                // Exterior walls also close the slab's edge above them; partitions stop at
                // the ceiling.
                const float wallTop = z0 + (exterior ? kStoreyHeight : kWallHeight);
                const Vec3 boxLo = alongX ? Vec3{lo, at - half, z0} : Vec3{at - half, lo, z0};
                const Vec3 boxHi = alongX ? Vec3{hi, at + half, wallTop} : Vec3{at + half, hi, wallTop};
                DynamicStorage solid;
                solid.reset(GL_TRIANGLES, 0, true, true, false);
                addBox(solid, boxLo, boxHi);

                std::vector<math::ConvexVolume> doors, windows;
                for (const Opening& o : allOpenings) {
                    if (o.storey != storey) continue;
                    const float across = alongX ? o.centre.y : o.centre.x,
                                along = alongX ? o.centre.x : o.centre.y;
                    if (std::fabs(across - at) > kTolerance || along <= from || along >= to) continue;
                    const float bottom = z0 + (o.door ? kDoorBottom : kWindowBottom);
                    const float top = z0 + (o.door ? kDoorTop : kWindowTop);
                    const float w = o.width / 2;
                    const Vec3 vLo =
                        alongX ? Vec3{along - w, at - 1, bottom} : Vec3{at - 1, along - w, bottom};
                    const Vec3 vHi = alongX ? Vec3{along + w, at + 1, top} : Vec3{at + 1, along + w, top};
                    (o.door ? doors : windows).push_back(boxVolume(vLo, vHi));
                    if (o.door) {
                        ++house.mCounts.doors;
                    } else {
                        ++house.mCounts.windows;
                        windowPane(alongX, at, along, w, z0);
                    }
                }
                auto piece = newStorage();
                if (doors.empty() && windows.empty()) {
                    piece->append(solid);
                } else if (windows.empty()) {
                    cutAndCap(solid, doors, true, *piece);
                } else if (doors.empty()) {
                    cutAndCap(solid, windows, false, *piece);
                } else {
                    DynamicStorage doorsCut;
                    cutAndCap(solid, doors, true, doorsCut);
                    cutAndCap(doorsCut, windows, false, *piece);
                }
                add("wall", std::move(piece), exterior ? render : paint, kLayerBatchable, true);
                ++house.mCounts.wallPieces;
            }
        }
        gables(render);
    }

    // The glass of a window, in the middle of the wall's thickness.
    void windowPane(bool alongX, float at, float along, float halfWidth, float z0) {
        if (!mGlass) mGlass = material("window glass", {0.62f, 0.76f, 0.82f}, 0.3f);
        auto pane = newStorage();
        const float t = 0.005f;
        const Vec3 lo = alongX ? Vec3{along - halfWidth, at - t, z0 + kWindowBottom}
                               : Vec3{at - t, along - halfWidth, z0 + kWindowBottom};
        const Vec3 hi = alongX ? Vec3{along + halfWidth, at + t, z0 + kWindowTop}
                               : Vec3{at + t, along + halfWidth, z0 + kWindowTop};
        addBox(*pane, lo, hi);
        add("window glass", std::move(pane), mGlass, kLayerElements, false);
        ++house.mCounts.windowPanes;
    }

    // The two triangular walls under the roof's ends.
    void gables(const std::shared_ptr<Material>& render) {
        const float base = 2 * kStoreyHeight, apex = base + kRidgeRise, half = kExteriorThickness / 2;
        for (const float x : {0.0f, kWidth}) {
            auto gable = newStorage();
            const float x0 = x - half, x1 = x + half;
            const Vec3 a0{x0, -half, base}, b0{x0, kDepth + half, base}, c0{x0, kDepth / 2, apex};
            const Vec3 a1{x1, -half, base}, b1{x1, kDepth + half, base}, c1{x1, kDepth / 2, apex};
            gable->appendVertices({a0, c0, b0}); // faces −x
            gable->appendVertices({a1, b1, c1}); // faces +x
            gable->addQuad(a0, b0, b1, a1);      // underside
            gable->addQuad(a0, a1, c1, c0);      // south slope
            gable->addQuad(b0, c0, c1, b1);      // north slope
            add("gable", std::move(gable), render, kLayerBatchable, true);
            ++house.mCounts.wallPieces;
        }
    }

    void floorsAndCeilings() {
        const std::shared_ptr<Material> wood = material("oak floor", {0.72f, 0.55f, 0.36f});
        const std::shared_ptr<Material> tiles = material("floor tiles", {0.78f, 0.78f, 0.76f});
        const std::shared_ptr<Material> ceilingPaint = material("ceiling paint", {0.98f, 0.98f, 0.98f});
        for (const Room& room : rooms()) {
            const float z0 = kStoreyHeight * static_cast<float>(room.storey);
            auto floor = newStorage();
            auto ceiling = newStorage();
            for (const auto& [lo, hi] : room.rectangles) {
                const float x0 = lo.x + 0.05f, y0 = lo.y + 0.05f, x1 = hi.x - 0.05f, y1 = hi.y - 0.05f;
                floor->addQuad(Vec3{x0, y0, z0}, Vec3{x1, y0, z0}, Vec3{x1, y1, z0}, Vec3{x0, y1, z0});
                const float zc = z0 + kWallHeight;
                ceiling->addQuad(Vec3{x0, y0, zc}, Vec3{x0, y1, zc}, Vec3{x1, y1, zc}, Vec3{x1, y0, zc});
            }
            add(std::string(room.name) + " floor", std::move(floor), room.tiled ? tiles : wood,
                kLayerBatchable, true);
            add(std::string(room.name) + " ceiling", std::move(ceiling), ceilingPaint, kLayerBatchable, true);
            ++house.mCounts.rooms;
            house.mCounts.floorsAndCeilings += 2;
        }
    }

    // Two slopes meeting at the ridge over y = depth / 2, overhanging the walls.
    void roof() {
        const std::shared_ptr<Material> tiles = material("roof tiles", {0.55f, 0.26f, 0.2f});
        const float ridgeZ = 2 * kStoreyHeight + kRidgeRise, slope = kRidgeRise / (kDepth / 2);
        const float eaveZ = 2 * kStoreyHeight - slope * kEaveOverhang;
        const float x0 = -kEaveOverhang, x1 = kWidth + kEaveOverhang;
        for (const bool south : {true, false}) {
            const float eaveY = south ? -kEaveOverhang : kDepth + kEaveOverhang, ridgeY = kDepth / 2;
            // The slab's underside runs from the eave to the ridge; its top is raised by the
            // thickness.
            const float t = kRoofThickness;
            const Vec3 e0{x0, eaveY, eaveZ}, e1{x1, eaveY, eaveZ}, r0{x0, ridgeY, ridgeZ},
                r1{x1, ridgeY, ridgeZ};
            const Vec3 up{0, 0, t};
            auto slab = newStorage();
            if (south) {
                slab->addQuad(e0 + up, e1 + up, r1 + up, r0 + up); // top
                slab->addQuad(e0, r0, r1, e1);                     // underside
                slab->addQuad(e0, e1, e1 + up, e0 + up);           // eave edge
            } else {
                slab->addQuad(e0 + up, r0 + up, r1 + up, e1 + up);
                slab->addQuad(e0, e1, r1, r0);
                slab->addQuad(e0, e0 + up, e1 + up, e1);
            }
            slab->addQuad(e0, e0 + up, r0 + up, r0); // gable ends
            slab->addQuad(e1, r1, r1 + up, e1 + up);
            add(south ? "roof south" : "roof north", std::move(slab), tiles, kLayerBatchable, true);
            ++house.mCounts.roofPieces;
        }
    }

    // Each room's furniture laid out in rows from its south-west corner.
    void furnish() {
        std::vector<std::shared_ptr<Material>> materials;
        for (int m = 0; m < eFurnitureMaterialCount; ++m) {
            const auto& c = kFurnitureColours[static_cast<std::size_t>(m)];
            materials.push_back(material("furniture " + std::to_string(m), {c[0], c[1], c[2]}));
        }
        const std::vector<Room> allRooms = rooms();
        for (const auto& roomFurniture : furniture()) {
            const std::string roomName = roomFurniture.first;
            const std::vector<CatalogueItem>& items = roomFurniture.second;
            const auto room = std::find_if(allRooms.begin(), allRooms.end(),
                                           [&roomName](const Room& r) { return roomName == r.name; });
            if (room == allRooms.end()) continue;
            const Vec2 lo = room->rectangles.front().first, hi = room->rectangles.front().second;
            const float z0 = kStoreyHeight * static_cast<float>(room->storey);
            float x = lo.x + 0.2f, y = lo.y + 0.2f, rowDepth = 0;
            for (const CatalogueItem& item : items) {
                if (x + item.width > hi.x - 0.2f && x > lo.x + 0.2f) {
                    x = lo.x + 0.2f;
                    y += rowDepth + 0.3f;
                    rowDepth = 0;
                }
                auto box = newStorage();
                addBox(*box, {x, y, z0 + item.elevation},
                       {x + item.width, y + item.depth, z0 + item.elevation + item.height});
                const bool batchable = isBatchable(item);
                add(item.id, std::move(box), materials[static_cast<std::size_t>(item.material)],
                    batchable ? kLayerBatchable : kLayerElements, batchable);
                ++house.mCounts.furniture;
                if (batchable) ++house.mCounts.batchableFurniture;
                x += item.width + 0.2f;
                rowDepth = std::max(rowDepth, item.depth);
            }
        }
    }

    // A square of 60 m around the house in 16 × 16 squares, just under the ground floor.
    void ground() {
        const Box houseBox = house.mBounds;
        auto plane = newStorage();
        constexpr int kSquares = 16;
        constexpr float kSize = 60.0f;
        const float x0 = kWidth / 2 - kSize / 2, y0 = kDepth / 2 - kSize / 2, step = kSize / kSquares,
                    z = -0.02f;
        for (int i = 0; i < kSquares; ++i) {
            for (int j = 0; j < kSquares; ++j) {
                const float ax = x0 + step * static_cast<float>(i), ay = y0 + step * static_cast<float>(j);
                plane->addQuad(Vec3{ax, ay, z}, Vec3{ax + step, ay, z}, Vec3{ax + step, ay + step, z},
                               Vec3{ax, ay + step, z});
            }
        }
        add("ground", std::move(plane), material("grass", {0.36f, 0.52f, 0.24f}), kLayerGround, false);
        house.mBounds = houseBox; // the house's bounds leave the ground out
        ++house.mCounts.groundPieces;
    }

    std::shared_ptr<Material> mGlass;
};

GeneratedHouse::GeneratedHouse(engine3D::Scene& scene, const Options& options) {
    if (options.sunLight != nullptr) {
        mSun = options.sunLight;
    } else {
        mOwnSun = std::make_unique<engine3D::Light>();
        mSun = mOwnSun.get();
        mSun->name = "SunLight";
        mSun->shadowBias = 0.15f;
    }
    mSun->setType(engine3D::Light::eTypeDirectional);
    mSun->setEnabled(true);
    mSun->setCastShadows(true);
    if (mSun->sceneNode.mutableValue() == nullptr) {
        // An afternoon sun from the south-west, about 45 degrees high.
        mSunNode = std::make_unique<engine3D::SceneNode>("GeneratedHouseSun");
        engine3D::lookAlong(*mSunNode, Vec3{0.45f, 0.55f, -0.7f}.normalized(), {0, 0, 1});
        mSunNode->attachMovableObject(mSun);
    }
    engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
    mPreviousShadowMapCount = registry.getShadowMapCount();
    registry.setShadowMapCount(1);

    Builder builder{*this, scene, options.withGL};
    builder.walls();
    builder.floorsAndCeilings();
    builder.roof();
    builder.furnish();
    builder.ground();
    mSun->shadowBounds = mBounds;

    if (options.withGL) {
        mSky = std::make_unique<engine3D::SkyDome>();
        mSky->setScene(&scene);
        mCounts.skyParts = engine3D::SkyDome::ePartCount;
        mCounts.renderables += mCounts.skyParts;
    }
}

GeneratedHouse::~GeneratedHouse() {
    if (mSky) mSky->setScene(nullptr);
    mSky.reset();
    // The renderables leave the scene and the sun's lists before the materials go.
    mRenderableList.clear();
    mRenderables.clear();
    mMaterials.clear();
    if (mSunNode && mSun->sceneNode.mutableValue() == mSunNode.get()) mSunNode->detachMovableObject(mSun);
    mSunNode.reset();
    mOwnSun.reset();
    engine3D::LightRegistry::getInstance().setShadowMapCount(mPreviousShadowMapCount);
}

} // namespace bench
