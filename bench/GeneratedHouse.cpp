/*
 * Builds a complete two-storey house as separate renderables in a scene, from the plan's wall
 * lines, openings, rooms and furniture lists. The constructor readies the sun first, because
 * Builder::add links each renderable to it, then runs the builder from walls to ground and gives
 * the sun the finished bounds. Each builder step turns plan data into triangles in a
 * DynamicStorage and passes them to add, which makes the renderable, registers it and updates the
 * shared counts and bounds. The destructor undoes this in dependency order: sky, renderables,
 * materials, then the sun and its node.
 */
#include "GeneratedHouse.h"

#include "GeneratedHousePlan.h"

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

using namespace house;

// ---- Geometry ----

// The six faces of the box from lo to hi as quads, counter-clockwise seen from outside.
void addBox(DynamicStorage& s, const Vec3& lo, const Vec3& hi) {
    // The quads run −x, +x, −y, +y, −z, +z. Their winding relies on lo being below hi on each
    // axis; swapped corners would turn faces inwards.
    s.addQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
    s.addQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    s.addQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
    s.addQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
    s.addQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    s.addQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
}

// The box as six planes with outward normals, where normal · p + offset is negative inside. With
// lo.x = 2 and hi.x = 3, a point at x = 2.5 gives −2.5 + 2 = −0.5 and 2.5 − 3 = −0.5, so it lies
// inside both x planes; at x = 4 the second gives +1, outside.
math::ConvexVolume boxVolume(const Vec3& lo, const Vec3& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

// Cuts `volumes` out of `source` into `target` and closes the holes, each cap triangle
// with its own face normal. Doors are capped by chaining (their outline runs through the
// wall's base), windows along their edges.
void cutAndCap(const DynamicStorage& source, const std::vector<math::ConvexVolume>& volumes, bool doors,
               DynamicStorage& target) {
    // The cut records the segments it leaves on the volumes' planes here. Grouping then reads them
    // together with the same volumes, so both calls must be given the same list.
    math::CutSegmentLists lists;
    engine3D::subtractVolumes(source, volumes, {}, target, &lists);
    engine3D::CutPlaneSegments planes;
    engine3D::groupSegmentsByPlane(volumes, {}, lists, planes);
    std::vector<Vec3> caps;
    if (doors)
        engine3D::buildCapsByChaining(planes, caps);
    else
        engine3D::buildCapsAlongEdges(planes, caps);
    // The caps are a flat list of corners, three to a triangle. Testing i + 2 keeps the unsigned
    // arithmetic from wrapping when nothing was capped, and ignores an incomplete last triple.
    for (std::size_t i = 0; i + 2 < caps.size(); i += 3)
        target.appendVertices({caps[i], caps[i + 1], caps[i + 2]});
}

// The wall lines of a storey cut at every node where another line ends on them.
std::vector<WallLine> splitAtJunctions(const std::vector<WallLine>& lines) {
    // A line from (0, 0) to (12, 0) on which another ends at (5, 0) gives the cuts {0, 12, 5},
    // sorted to 0, 5, 12, hence the pieces 0–5 and 5–12. Two lines that cross without either
    // ending on the other stay whole.
    std::vector<WallLine> pieces;
    for (const WallLine& line : lines) {
        // Lines must be parallel to an axis: whatever does not run along x is handled as running
        // along y.
        const bool alongX = std::fabs(line.a.y - line.b.y) < kTolerance;
        // Point a must be the lower end, because the junction test below looks strictly between
        // from and to.
        const float from = alongX ? line.a.x : line.a.y, to = alongX ? line.b.x : line.b.y;
        const float at = alongX ? line.a.y : line.a.x;
        std::vector<float> cuts = {from, to};
        // The line also meets itself here, but its own ends fail the strict range test and add no
        // cut.
        for (const WallLine& other : lines) {
            for (const Vec2& p : {other.a, other.b}) {
                const float across = alongX ? p.y : p.x, along = alongX ? p.x : p.y;
                if (std::fabs(across - at) < kTolerance && along > from + kTolerance &&
                    along < to - kTolerance)
                    cuts.push_back(along);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        // Partitions meeting the line at the same node from both sides add the same cut twice.
        // Without this step a piece of zero length would come out between them.
        cuts.erase(std::unique(cuts.begin(), cuts.end(),
                               [](float u, float v) { return std::fabs(u - v) < kTolerance; }),
                   cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            // Copying the whole line keeps its exterior flag, which later decides thickness,
            // height and material.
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
    // Transparency goes through setOpacity alone: the diffuse colour has alpha 1 in either case,
    // and opaque materials keep the opacity they were created with.
    if (opacity < 1.0f) material->setOpacity(opacity);
    return material;
}

} // namespace

// ---- Building ----

struct GeneratedHouse::Builder {
    // The builder is a nested type so that it can write the house's private lists, counts and
    // bounds directly. It lives only during the constructor.
    GeneratedHouse& house;
    engine3D::Scene& scene;
    bool withGL;

    // Adds a renderable showing `geometry`: with `keepStorage` the renderable takes the
    // storage as its own dynamic storage (batchable, a shadow caster when opaque),
    // otherwise only its vertex data, as meshes are.
    void add(const std::string& name, std::unique_ptr<DynamicStorage> geometry,
             const std::shared_ptr<Material>& material, unsigned layers, bool keepStorage) {
        auto renderable = std::make_unique<Renderable>(name);
        // Points at whichever storage the vertex data and the vertex count are to come from.
        // Without keepStorage that is the incoming geometry, which is freed when add returns.
        const DynamicStorage* storage = geometry.get();
        if (keepStorage) {
            DynamicStorage* own = renderable->createDynamicStorage();
            own->append(*geometry);
            storage = own;
        }
        renderable->setMaterial(material);
        // The unique_ptr gives up the vertex data here, so from this call on the renderable is
        // what holds it.
        renderable->setVertexData(storage->createVertexData(false, withGL, true).release(), true);
        house.mCounts.vertices += storage->vertexCount();
        // Every added renderable widens the house's bounds, which is why ground() has to restore
        // them afterwards.
        house.mBounds.merge(renderable->getBoundingBox());
        // After the storage and the material: the sun sorts it as a caster or a receiver.
        renderable->addShadowLight(house.mSun);
        // The layers are set before the scene so that the renderable already carries its mask when
        // it joins.
        renderable->setRenderLayers(static_cast<std::uint16_t>(layers));
        renderable->setScene(&scene);
        // The raw pointer is taken before the move empties the unique_ptr. It stays valid when the
        // vectors grow, since the renderable itself does not move, and both lists keep the same
        // order.
        house.mRenderableList.push_back(renderable.get());
        house.mRenderables.push_back(std::move(renderable));
        ++house.mCounts.renderables;
    }

    std::shared_ptr<Material> material(const std::string& name, const Vec3& colour, float opacity = 1.0f) {
        // The house keeps a reference of its own, so materials last until the destructor clears
        // them, after the renderables.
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
                    // Only ends on the footprint's outline, at 0 or at the limit, are lengthened.
                    // An exterior wall from 0 to 12 split at 5 gives boxes from −half to 5 and
                    // from 5 to 12 + half, so the pieces still meet exactly at the junction.
                    return exterior && (std::fabs(v) < kTolerance || std::fabs(v - limit) < kTolerance)
                               ? half
                               : 0.0f;
                };
                const float limit = alongX ? kWidth : kDepth;
                const float from = (alongX ? line.a.x : line.a.y), to = (alongX ? line.b.x : line.b.y);
                // The box uses the lengthened ends lo and hi, while openings are matched against
                // the plan's own ends from and to.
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
                    // An opening belongs to the piece whose line it lies on and whose ends enclose
                    // its centre. The strict comparisons keep it from being cut into two
                    // neighbours, but one centred exactly on a junction would match neither. Its
                    // width is not tested, so the plan must keep openings within a piece.
                    if (std::fabs(across - at) > kTolerance || along <= from || along >= to) continue;
                    const float bottom = z0 + (o.door ? kDoorBottom : kWindowBottom);
                    const float top = z0 + (o.door ? kDoorTop : kWindowTop);
                    const float w = o.width / 2;
                    // The volume reaches 1 m to either side of the wall's centre line, well past
                    // its faces. It therefore cuts right through, and none of its planes coincides
                    // with a wall face.
                    const Vec3 vLo =
                        alongX ? Vec3{along - w, at - 1, bottom} : Vec3{at - 1, along - w, bottom};
                    const Vec3 vHi = alongX ? Vec3{along + w, at + 1, top} : Vec3{at + 1, along + w, top};
                    (o.door ? doors : windows).push_back(boxVolume(vLo, vHi));
                    if (o.door) {
                        ++house.mCounts.doors;
                    } else {
                        ++house.mCounts.windows;
                        // The pane is added at once, so in the list of renderables a window's
                        // glass comes before the wall piece that holds it.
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
                    // Doors and windows need different capping, so a piece with both is cut twice:
                    // the windows are cut from the wall whose door holes are already closed.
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
        // Created for the first window and shared by all later panes, so the house has a single
        // glass material.
        if (!mGlass) mGlass = material("window glass", {0.62f, 0.76f, 0.82f}, 0.3f);
        auto pane = newStorage();
        // Half the pane's thickness: the glass is 1 cm thick, centred on the wall line, and fills
        // the opening's full width and height.
        const float t = 0.005f;
        const Vec3 lo = alongX ? Vec3{along - halfWidth, at - t, z0 + kWindowBottom}
                               : Vec3{at - t, along - halfWidth, z0 + kWindowBottom};
        const Vec3 hi = alongX ? Vec3{along + halfWidth, at + t, z0 + kWindowTop}
                               : Vec3{at + t, along + halfWidth, z0 + kWindowTop};
        addBox(*pane, lo, hi);
        // Glass keeps no dynamic storage and goes to the elements layer, so it is neither batched
        // nor a shadow caster.
        add("window glass", std::move(pane), mGlass, kLayerElements, false);
        ++house.mCounts.windowPanes;
    }

    // The two triangular walls under the roof's ends.
    void gables(const std::shared_ptr<Material>& render) {
        // The gables stand on the first floor's exterior walls, which end at two storey heights.
        // They have the same thickness and reach half of it past the footprint in y, flush with
        // the outer wall faces.
        const float base = 2 * kStoreyHeight, apex = base + kRidgeRise, half = kExteriorThickness / 2;
        for (const float x : {0.0f, kWidth}) {
            auto gable = newStorage();
            const float x0 = x - half, x1 = x + half;
            const Vec3 a0{x0, -half, base}, b0{x0, kDepth + half, base}, c0{x0, kDepth / 2, apex};
            const Vec3 a1{x1, -half, base}, b1{x1, kDepth + half, base}, c1{x1, kDepth / 2, apex};
            gable->appendVertices({a0, c0, b0}); // faces −x
            gable->appendVertices({a1, b1, c1}); // faces +x
            // Together with the two triangles these three quads close the prism, so the gable is a
            // solid like the wall pieces.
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
            // A room gets one floor and one ceiling however many rectangles it has; each rectangle
            // adds a quad to both.
            auto floor = newStorage();
            auto ceiling = newStorage();
            for (const auto& [lo, hi] : room.rectangles) {
                const float x0 = lo.x + 0.05f, y0 = lo.y + 0.05f, x1 = hi.x - 0.05f, y1 = hi.y - 0.05f;
                // Floor and ceiling are single sheets without thickness. The floor's corners run
                // counter-clockwise seen from above and the ceiling's the other way round, so each
                // faces into the room.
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
        // The slope's line is carried on past the wall, so the underside passes through the wall
        // line at two storey heights. A rise of 2 over a half depth of 5, for instance, is a slope
        // of 0.4, and an overhang of 0.5 then puts the eave 0.2 lower.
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
            // No quad closes the slab at the ridge: both slopes use the same ridge points and
            // thickness, so their ends meet there.
            auto slab = newStorage();
            // For the north slope y falls from eave to ridge, which mirrors the shape. The corner
            // order of these three quads is reversed to keep them facing outwards.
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
        // One material per index, in index order, because an item's material number is used below
        // as a position in this list.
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
            // Furniture for a room name the plan does not have is left out, and the furniture
            // count then comes out lower.
            if (room == allRooms.end()) continue;
            // Only the room's first rectangle is furnished, so the plan's order of rectangles
            // decides where the rows go.
            const Vec2 lo = room->rectangles.front().first, hi = room->rectangles.front().second;
            const float z0 = kStoreyHeight * static_cast<float>(room->storey);
            float x = lo.x + 0.2f, y = lo.y + 0.2f, rowDepth = 0;
            for (const CatalogueItem& item : items) {
                // Starts a new row when the item would come within 0.2 m of the east side. In a
                // room from 0 to 4, a 2 m item leaves x at 2.4; a 1.8 m item would end at 4.2,
                // past 3.8, so it wraps. If the row was 0.6 deep, y moves from 0.2 to 1.1. The
                // second test lets an over-wide item stay first in its row instead of leaving an
                // empty one.
                if (x + item.width > hi.x - 0.2f && x > lo.x + 0.2f) {
                    x = lo.x + 0.2f;
                    y += rowDepth + 0.3f;
                    rowDepth = 0;
                }
                auto box = newStorage();
                addBox(*box, {x, y, z0 + item.elevation},
                       {x + item.width, y + item.depth, z0 + item.elevation + item.height});
                // One flag picks both the layer and the storage, which must agree: the batchable
                // layer needs dynamic storages, the elements layer must have none.
                const bool batchable = isBatchable(item);
                add(item.id, std::move(box), materials[static_cast<std::size_t>(item.material)],
                    batchable ? kLayerBatchable : kLayerElements, batchable);
                ++house.mCounts.furniture;
                if (batchable) ++house.mCounts.batchableFurniture;
                x += item.width + 0.2f;
                // The deepest item sets the row's depth, so the next row clears all of this one.
                rowDepth = std::max(rowDepth, item.depth);
            }
        }
    }

    // A square of 60 m around the house in 16 × 16 squares, just under the ground floor.
    void ground() {
        // Saved because add merges the ground into the bounds. Left in, 60 m of grass would also
        // stretch the sun's shadow bounds, which are copied from them.
        const Box houseBox = house.mBounds;
        auto plane = newStorage();
        constexpr int kSquares = 16;
        constexpr float kSize = 60.0f;
        // With the 12 × 10 footprint the plane starts at (−24, −25) and each square is 3.75 m
        // wide. It lies 2 cm below the ground floor so that the two surfaces do not coincide and
        // flicker.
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
    // A light passed in is used but not owned, and must outlive the house, whose renderables are
    // linked to it.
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
    // A light that already hangs on a node keeps its node and direction; only one without a node
    // is given the house's own.
    if (mSun->sceneNode.mutableValue() == nullptr) {
        // An afternoon sun from the south-west, about 45 degrees high.
        mSunNode = std::make_unique<engine3D::SceneNode>("GeneratedHouseSun");
        // The vector is the way the light travels: towards +x and +y and down. Its horizontal
        // length is about 0.71 against a drop of 0.7, hence the 45 degrees.
        engine3D::lookAlong(*mSunNode, Vec3{0.45f, 0.55f, -0.7f}.normalized(), {0, 0, 1});
        mSunNode->attachMovableObject(mSun);
    }
    engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
    // Remembered for the destructor, since the registry is shared by the whole process.
    mPreviousShadowMapCount = registry.getShadowMapCount();
    registry.setShadowMapCount(1);

    Builder builder{*this, scene, options.withGL};
    builder.walls();
    builder.floorsAndCeilings();
    builder.roof();
    builder.furnish();
    builder.ground();
    // Set after building, when the bounds have taken in every part of the house.
    mSun->shadowBounds = mBounds;

    if (options.withGL) {
        mSky = std::make_unique<engine3D::SkyDome>();
        mSky->setScene(&scene);
        mCounts.skyParts = engine3D::SkyDome::ePartCount;
        // With GL the renderable count thus exceeds kRenderables by the sky's parts, which are not
        // in the house's own list.
        mCounts.renderables += mCounts.skyParts;
    }
}

GeneratedHouse::~GeneratedHouse() {
    // The dome leaves the scene before it is destroyed.
    if (mSky) mSky->setScene(nullptr);
    mSky.reset();
    // The renderables leave the scene and the sun's lists before the materials go.
    mRenderableList.clear();
    mRenderables.clear();
    mMaterials.clear();
    // Detaches only if the sun still hangs on the house's node, as it may have been moved to
    // another since. This has to come before the node and the house's own light are destroyed.
    if (mSunNode && mSun->sceneNode.mutableValue() == mSunNode.get()) mSunNode->detachMovableObject(mSun);
    mSunNode.reset();
    mOwnSun.reset();
    engine3D::LightRegistry::getInstance().setShadowMapCount(mPreviousShadowMapCount);
}

} // namespace bench
