// Picking in the architecture scene, end to end: which renderables can be picked, how
// owners are weighed and ordered, what hides what (depth, faces, the overlay), the world
// point under the finger, gap filling across thin lines, and geometry too thin for the
// grid.
//
// Most cases look straight down −z through an orthographic camera 6 m tall in a 600 × 600
// view: 100 pixels per metre, the touch point at the view's centre, (0, 0) in the world.
// On a screen of 326 dpi at scale 2 the tolerance E is 51.34 pixels, the pick window 308
// pixels (R = 154) and a grid cell C = 308 / 61 pixels, so a world x lands on grid column
// 30.5 + 100 x / C. Rectangles below are given by their edges in grid units, put halfway
// between grid points so that the cells they cover are plain to count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ArchitectureSceneTestSupport.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Scene/PickConstants.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace {

using engine3D::ArchitectureScene;
using engine3D::Camera;
using engine3D::Frustum;
using engine3D::Renderable;
using engine3D::SceneNode;
using engine3D::VertexData;
using engine3D::WeightedPickResult;
using engine3D::testing::ArchitectureSceneGL;
using engine3D::testing::boxTriangles;
using engine3D::testing::maskOf;
using engine3D::testing::opaqueMaterial;
using engine3D::testing::Vec3;
using Results = std::vector<std::unique_ptr<WeightedPickResult>>;

constexpr float kTolerance = 51.33858f; // E
constexpr float kRadius = 154;          // R
constexpr float kCell = 2 * kRadius / 61;
constexpr int kView = 600;
constexpr float kPixelsPerMetre = 100;

class PhoneScreen : public engine3D::ScreenMetrics {
public:
    double getDpi() const override { return 326; }
    double getScreenScale() const override { return 2; }
    std::int32_t getDeviceType() const override { return kDevicePhone; }
};

// What results are grouped by in these tests.
struct Owner {
    std::string name;
};

// The world x (or y) of grid coordinate g in the plan view.
float metres(float g) {
    return (g - 30.5f) * kCell / kPixelsPerMetre;
}

// A grid point lying exactly on the diagonal shared by a rectangle's two triangles belongs
// to neither (points count only strictly inside). Rectangles drawn here keep their lower
// and upper edges a twentieth of a cell inside the given ones, so that no diagonal runs
// through a grid point.
constexpr float kEdgeNudge = 0.05f;

// Two triangles facing +z (towards the plan camera): the rectangle of grid edges
// [gx0, gx1] × [gy0, gy1] at height z.
std::vector<Vec3> gridRectangle(float gx0, float gx1, float gy0, float gy1, float z) {
    gy0 += kEdgeNudge;
    gy1 -= kEdgeNudge;
    const Vec3 a{metres(gx0), metres(gy0), z}, b{metres(gx1), metres(gy0), z};
    const Vec3 c{metres(gx1), metres(gy1), z}, d{metres(gx0), metres(gy1), z};
    return {a, b, c, a, c, d};
}

std::vector<Vec3> reversed(std::vector<Vec3> triangles) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
    return triangles;
}

// A box whose top face covers the grid rectangle, from z0 up to z1.
std::vector<Vec3> gridBox(float gx0, float gx1, float gy0, float gy1, float z0, float z1) {
    return boxTriangles({metres(gx0), metres(gy0 + kEdgeNudge), z0},
                        {metres(gx1), metres(gy1 - kEdgeNudge), z1});
}

class ArchitectureScenePickingGL : public ArchitectureSceneGL {
protected:
    void SetUp() override {
        ArchitectureSceneGL::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scene->setScreenMetrics(&screen);
        usePlanView();
    }
    void TearDown() override {
        meshes.clear();
        ArchitectureSceneGL::TearDown();
    }

    void usePlanView() {
        camera.setFrustum(Frustum::orthographic(1.2f, kView / kPixelsPerMetre, 1.0f, 0.1f, 100.0f));
    }

    // A pickable renderable of these triangles (CPU-only vertex data with its own indices),
    // registered in the layers of `mask` and grouped under `owner`.
    Renderable* addMesh(const std::vector<Vec3>& triangles, std::uint16_t mask, Owner* owner) {
        auto renderable = std::make_unique<Renderable>();
        auto vertexData =
            std::make_unique<VertexData>(engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D),
                                         GL_TRIANGLES, GL_STATIC_DRAW, engine3D::VertexDataOptions{});
        std::vector<std::uint16_t> indices(triangles.size());
        std::iota(indices.begin(), indices.end(), std::uint16_t{0});
        vertexData->setData(triangles.size(), triangles.data(), indices.size(), indices.data());
        renderable->setVertexData(vertexData.release(), true);
        renderable->setMaterial(opaqueMaterial());
        renderable->setPickable(true);
        if (owner) renderable->setOwner(owner);
        renderable->setRenderLayers(mask);
        renderable->setScene(scene.get());
        meshes.push_back(std::move(renderable));
        return meshes.back().get();
    }

    Results pick(int x = kView / 2, int y = kView / 2, int width = kView, int height = kView,
                 const std::vector<Renderable*>& excluded = {},
                 const std::function<bool(Renderable*)>& exclude = {}) {
        Results results;
        scene->pickRenderables(x, y, {0, 0, width, height}, excluded, exclude, ownerOf, results);
        return results;
    }

    static std::string nameOf(const WeightedPickResult& result) {
        if (result.hits.empty()) return "?";
        const Owner* owner = result.hits[0].renderable->getOwner().as<Owner>();
        return owner ? owner->name : "(none)";
    }
    static std::vector<std::string> names(const Results& results) {
        std::vector<std::string> out;
        for (const auto& r : results) out.push_back(nameOf(*r));
        return out;
    }
    static const WeightedPickResult* find(const Results& results, const std::string& name) {
        for (const auto& r : results)
            if (nameOf(*r) == name) return r.get();
        return nullptr;
    }

    const std::function<void*(Renderable*)> ownerOf = [](Renderable* r) {
        return const_cast<void*>(r->getOwner().pointer);
    };
    PhoneScreen screen;
    std::vector<std::unique_ptr<Renderable>> meshes;
};

// The weight as the terms define it: visibility (up to 1 from a ratio of 0.2 on), size
// (down to −1.05 for a visible square of 35 % of the pick window), distance (−1 at E).
float expectedWeight(float visibilityRatio, int visibleSquareCells, float minDistance) {
    const float visibility = std::clamp(visibilityRatio, 0.0f, 0.2f) * 5;
    const float fraction = static_cast<float>(visibleSquareCells) * kCell / (2 * kRadius);
    const float size = std::clamp(fraction, 0.0f, 0.35f) * -5 * 0.6f;
    return visibility + size - minDistance / kTolerance;
}

// A large box nearer to the eye and closer to the touch point loses to a small, farther one:
// its size term outweighs its distance term.
TEST_F(ArchitectureScenePickingGL, TwoBoxesComeInTheOrderOfTheirWeights) {
    Owner large{"large"}, small{"small"};
    // Columns 32..51, rows 21..40: a 20-cell square 2 cells right of the touch cell.
    addMesh(gridBox(31.5f, 51.5f, 20.5f, 40.5f, -3, -2), maskOf(5), &large);
    // Columns 22..25, rows 28..31: a 4-cell square 5 cells left of it, farther away.
    addMesh(gridBox(21.5f, 25.5f, 27.5f, 31.5f, -6, -5), maskOf(5), &small);

    const Results results = pick();
    ASSERT_EQ(names(results), (std::vector<std::string>{"small", "large"}));
    struct Expected {
        const WeightedPickResult* result;
        int square;
        float minDistance;
        int bestColumn;
    };
    const Expected expected[] = {{results[0].get(), 4, 5 * kCell, 25}, {results[1].get(), 20, 2 * kCell, 32}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(nameOf(*e.result));
        EXPECT_EQ(e.result->visibleSquareCells, e.square);
        EXPECT_EQ(e.result->ownSquareCells, e.square);
        EXPECT_FLOAT_EQ(e.result->visibilityRatio, 1);
        EXPECT_NEAR(e.result->minDistance, e.minDistance, 1e-4);
        EXPECT_EQ(e.result->bestColumn, e.bestColumn);
        EXPECT_EQ(e.result->bestRow, 30);
        EXPECT_NEAR(e.result->weight, expectedWeight(1, e.square, e.minDistance), 1e-5);
        EXPECT_NEAR(e.result->weight, e.result->visibilityTerm + e.result->sizeTerm + e.result->distanceTerm,
                    1e-5);
    }
}

TEST_F(ArchitectureScenePickingGL, AnOwnerHiddenEverywhereIsNotReported) {
    Owner front{"front"}, hidden{"hidden"};
    addMesh(gridBox(20.5f, 40.5f, 20.5f, 40.5f, -3, -2), maskOf(5), &front);
    addMesh(gridBox(25.5f, 35.5f, 25.5f, 35.5f, -9, -8), maskOf(4), &hidden);
    EXPECT_EQ(names(pick()), (std::vector<std::string>{"front"}));

    // Uncovered, the same box is found.
    meshes.erase(meshes.begin());
    EXPECT_EQ(names(pick()), (std::vector<std::string>{"hidden"}));
}

TEST_F(ArchitectureScenePickingGL, BackFacesAreCulledUnlessCullingIsOff) {
    struct Case {
        std::string name;
        bool facingAway, cullFaceEnabled;
        GLenum cullFace;
        bool picked;
    };
    const Case cases[] = {
        {"facing the eye, back faces culled", false, true, GL_BACK, true},
        {"facing away, back faces culled", true, true, GL_BACK, false},
        {"facing away, culling off", true, false, GL_BACK, true},
        {"facing away, front faces culled", true, true, GL_FRONT, true},
        {"facing the eye, front faces culled", false, true, GL_FRONT, false},
    };
    Owner owner{"sheet"};
    for (const Case& c : cases) {
        const std::vector<Vec3> sheet = gridRectangle(20.5f, 40.5f, 20.5f, 40.5f, -4);
        Renderable* r = addMesh(c.facingAway ? reversed(sheet) : sheet, maskOf(5), &owner);
        r->cullFaceEnabled = c.cullFaceEnabled;
        r->cullFace = c.cullFace;
        EXPECT_EQ(pick().size(), c.picked ? 1u : 0u) << c.name;
        meshes.clear();
    }
}

// The overlay is drawn over everything, so it wins the cells of earlier layers even from
// behind them; among ordinary layers the nearer geometry wins.
TEST_F(ArchitectureScenePickingGL, TheOverlayBeatsNearerGeometry) {
    struct Case {
        int farLayer;
        std::string winner;
    };
    const Case cases[] = {{6, "far"}, {5, "near"}, {8, "near"}};
    for (const Case& c : cases) {
        Owner nearOwner{"near"}, farOwner{"far"};
        addMesh(gridRectangle(20.5f, 40.5f, 20.5f, 40.5f, -2), maskOf(5), &nearOwner);
        addMesh(gridRectangle(20.5f, 40.5f, 20.5f, 40.5f, -8), maskOf(c.farLayer), &farOwner);
        EXPECT_EQ(names(pick()), (std::vector<std::string>{c.winner})) << "far one in layer " << c.farLayer;
        meshes.clear();
    }
}

// Layers 1, 3, 4, 5, 6, 7 and 8 are picked; the sky, the background plans and layer 9
// never are, nor renderables that are not pickable or that the caller leaves out.
TEST_F(ArchitectureScenePickingGL, PicksOnlyPickableRenderablesOfThePickedLayers) {
    const std::vector<Vec3> sheet = gridRectangle(20.5f, 40.5f, 20.5f, 40.5f, -4);
    Owner owner{"sheet"};
    for (int layer = 0; layer < ArchitectureScene::kLayerCount; ++layer) {
        addMesh(sheet, maskOf(layer), &owner);
        const bool picked = layer == 1 || layer == 3 || (layer >= 4 && layer <= 8);
        EXPECT_EQ(pick().size(), picked ? 1u : 0u) << "layer " << layer;
        meshes.clear();
    }

    Renderable* r = addMesh(sheet, maskOf(5), &owner);
    ASSERT_EQ(pick().size(), 1u);
    EXPECT_TRUE(pick(kView / 2, kView / 2, kView, kView, {r}).empty());
    EXPECT_TRUE(pick(kView / 2, kView / 2, kView, kView, {}, [r](Renderable* x) { return x == r; }).empty());
    r->setPickable(false);
    EXPECT_TRUE(pick().empty());
}

// Nothing within 2 mm of the touch point: no result, and what the caller's vector held
// already is kept.
TEST_F(ArchitectureScenePickingGL, ATouchAwayFromEveryObjectGivesNoResult) {
    Owner owner{"box"};
    addMesh(gridBox(20.5f, 40.5f, 20.5f, 40.5f, -3, -2), maskOf(5), &owner);
    // The box ends 10 cells (50.5 px) right of the centre. Touched 115 px right of the centre,
    // its nearest cell is 13 cells away: beyond E = 51.3 px.
    const int x = kView / 2 + 115;
    EXPECT_TRUE(pick(x).empty());

    Results results;
    results.push_back(std::make_unique<WeightedPickResult>());
    scene->pickRenderables(x, kView / 2, {0, 0, kView, kView}, {}, {}, ownerOf, results);
    EXPECT_EQ(results.size(), 1u);
    // 95 px right of the centre, 9 cells away: within reach.
    EXPECT_EQ(pick(kView / 2 + 95).size(), 1u);
}

// The world point under the best cell, for a view from an arbitrary camera: within one
// cell's footprint on the surface of the point the ray through the touch point hits.
TEST_F(ArchitectureScenePickingGL, ThePickedPointLiesWithinOneCellOfTheRayHit) {
    struct Case {
        std::string name;
        std::vector<Vec3> triangles;
        Vec3 normal; // of the surface, through the origin offset below
        float offset;
        int x, y;
    };
    // A tilted sheet in front of the camera, and a ground triangle so large that it runs
    // far behind the camera: only its part in front of the near plane is seen.
    const Vec3 p0{-2, 3, -1}, p1{4, 3.5f, -1.5f}, p2{1, 6, 3};
    const Vec3 tiltedNormal = (p1 - p0).cross(p2 - p0).normalized();
    const Case cases[] = {
        {"tilted sheet", {p0, p1, p2}, tiltedNormal, tiltedNormal.dot(p0), 350, 260},
        {"ground reaching behind the camera",
         {{-200, -200, 0}, {200, -200, 0}, {0, 300, 0}},
         {0, 0, 1},
         0,
         400,
         420},
    };
    SceneNode rig;
    rig.translate({0.5f, -1.0f, 1.6f});
    engine3D::lookAlong(rig, {0.1f, 1.0f, -0.35f}, {0, 0, 1});
    camera.setFrustum(Frustum(1.2217305f, 800.0f / 600.0f, 0.1f, 150.0f));
    rig.attachMovableObject(&camera);
    Owner owner{"surface"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addMesh(c.triangles, maskOf(1), &owner);
        const auto rayHit = [&](float px, float py) {
            const Frustum::Ray ray = camera.getWorldRay(2 * px / 800 - 1, 1 - 2 * py / 600);
            const float t = (c.offset - c.normal.dot(ray.origin)) / c.normal.dot(ray.direction);
            return ray.origin + ray.direction * t;
        };
        const float fx = static_cast<float>(c.x), fy = static_cast<float>(c.y);
        const Vec3 hit = rayHit(fx, fy);
        const float cellFootprint =
            std::max((rayHit(fx + kCell, fy) - hit).length(), (rayHit(fx, fy + kCell) - hit).length());

        Results results;
        scene->pickRenderables(c.x, c.y, {0, 0, 800, 600}, {}, {}, ownerOf, results);
        ASSERT_EQ(results.size(), 1u);
        const WeightedPickResult& r = *results[0];
        EXPECT_EQ(r.minDistance, 0);
        EXPECT_LE((r.position - hit).length(), cellFootprint)
            << r.position.x << " " << r.position.y << " " << r.position.z;
        const Vec3 toHit = hit - camera.position.get();
        EXPECT_NEAR(r.eyeDepth, toHit.dot(camera.getDirection()), cellFootprint);
        meshes.clear();
    }
    rig.detachMovableObject(&camera);
}

// An owner split by a line 1 mm wide (5 cells): across the line, its cells are filled in
// the visible grid, so a touch on the line reaches it at the line's centre, at its own
// depth. Only where the line is farther than the owner and the line's owner is mostly
// hidden (visibility ratio below 0.5).
TEST_F(ArchitectureScenePickingGL, GapFillingCrossesThinLinesOfMostlyHiddenOwners) {
    struct Case {
        std::string name;
        bool ownerSplit;       // the owner has a 5-cell slit at columns 28..32
        float lineZ;           // the line's height (the eye is above)
        bool lineOwnerHasMore; // the line's owner also has a wide part, hidden behind
        bool filled;
    };
    const Case cases[] = {
        {"line seen through a slit, its owner mostly hidden", true, -8, true, true},
        {"line seen through a slit, its owner wholly visible", true, -8, false, false},
        {"line in front, its owner mostly hidden: nearer geometry is never painted over", false, -3, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner split{"split"}, line{"line"};
        if (c.ownerSplit) {
            addMesh(gridRectangle(-40, 27.5f, 10.5f, 50.5f, -5), maskOf(5), &split);
            addMesh(gridRectangle(32.5f, 100, 10.5f, 50.5f, -5), maskOf(5), &split);
        } else {
            addMesh(gridRectangle(-40, 100, 10.5f, 50.5f, -5), maskOf(5), &split);
        }
        addMesh(gridRectangle(27.5f, 32.5f, 10.5f, 50.5f, c.lineZ), maskOf(5), &line);
        if (c.lineOwnerHasMore) addMesh(gridRectangle(-100, 100, -100, 100, -9), maskOf(5), &line);

        const Results results = pick();
        const WeightedPickResult* splitResult = find(results, "split");
        const WeightedPickResult* lineResult = find(results, "line");
        ASSERT_NE(splitResult, nullptr);
        if (c.filled) {
            EXPECT_EQ(splitResult->minDistance, 0);
            EXPECT_EQ(splitResult->bestColumn, 30);
            EXPECT_NEAR(splitResult->position.z, -5, 1e-3);
            EXPECT_NEAR(splitResult->position.x, metres(30), 1e-3);
            // The line kept no visible cell within reach of the touch point.
            EXPECT_EQ(lineResult, nullptr);
        } else {
            // The nearest of its own cells: column 27 or 33, three cells away.
            EXPECT_NEAR(splitResult->minDistance, 3 * kCell, 1e-4);
            ASSERT_NE(lineResult, nullptr);
            EXPECT_EQ(lineResult->minDistance, 0);
            EXPECT_EQ(lineResult->visibilityRatio < 0.5f, c.lineOwnerHasMore);
        }
        meshes.clear();
    }
}

// A band 4 pixels wide lying between two grid rows holds no grid point, yet it is picked at
// the cell next to it.
TEST_F(ArchitectureScenePickingGL, ABandInsideOneGridRowIsPicked) {
    Owner band{"band"};
    // Grid rows 30.1 to 30.9 (0.8 cells, 4.04 px), running far beyond the pick window.
    addMesh(gridRectangle(-300, 300, 30.1f, 30.9f, -4), maskOf(8), &band);
    const Results results = pick();
    ASSERT_EQ(names(results), (std::vector<std::string>{"band"}));
    EXPECT_LE(results[0]->minDistance, kCell);
    EXPECT_NEAR(results[0]->position.z, -4, 1e-3);
    EXPECT_NEAR(results[0]->position.y, 0, kCell / kPixelsPerMetre);
}

// Renderables the caller groups under null (no owner of the kind it picks) form one owner
// like any other: the cells nothing covers are not its cells, so a touch near it, not on
// it, finds nothing.
TEST_F(ArchitectureScenePickingGL, RenderablesGroupedUnderNullAreOneOwner) {
    addMesh(gridBox(20.5f, 40.5f, 20.5f, 40.5f, -3, -2), maskOf(5), nullptr);
    addMesh(gridBox(42.5f, 45.5f, 20.5f, 40.5f, -3, -2), maskOf(5), nullptr);
    const std::function<void*(Renderable*)> toNull = [](Renderable*) -> void* { return nullptr; };
    for (const std::function<void*(Renderable*)>& grouping : {toNull, std::function<void*(Renderable*)>()}) {
        Results results;
        scene->pickRenderables(kView / 2, kView / 2, {0, 0, kView, kView}, {}, {}, grouping, results);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->hits.size(), 2u);
        EXPECT_EQ(results[0]->minDistance, 0);
        EXPECT_NEAR(results[0]->position.z, -2, 1e-3);

        // Beyond the tolerance from both boxes, though they lie in the pick window.
        results.clear();
        scene->pickRenderables(kView / 2 - 115, kView / 2, {0, 0, kView, kView}, {}, {}, grouping, results);
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(ArchitectureScenePickingGL, PicksNothingWithoutAScreen) {
    Owner owner{"box"};
    addMesh(gridBox(20.5f, 40.5f, 20.5f, 40.5f, -3, -2), maskOf(5), &owner);
    scene->setScreenMetrics(nullptr);
    EXPECT_TRUE(pick().empty());
}

} // namespace
