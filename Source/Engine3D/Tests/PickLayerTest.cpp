// The pieces of picking that need no scene: the pick layer on its viewport, the pick
// constants of a screen, the depth grid that triangles are rasterised into (triangles
// reaching behind the camera, triangles too small to hold a grid point) and the order of
// the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/PickConstants.h"
#include "Engine3D/Scene/PickDepthGrid.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Engine3D/Scene/PickWeighting.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"
#include "Engine3D/Tests/GLTestSupport.h"

namespace {

using engine3D::kPickEmptyDepth;
using engine3D::kPickGridSide;
using engine3D::PickConstants;
using engine3D::PickDepthGrid;
using engine3D::PickLayer;
using engine3D::Viewport;
using engine3D::WeightedPickResult;
using Vec3 = math::Vector3<double>;
using Vertex = PickDepthGrid::Vertex;

class FixedScreen : public engine3D::ScreenMetrics {
public:
    FixedScreen(double dpi_, double scale_) : dpi(dpi_), scale(scale_) {}
    double getDpi() const override { return dpi; }
    double getScreenScale() const override { return scale; }
    std::int32_t getDeviceType() const override { return kDevicePhone; }

    double dpi;
    double scale;
};

// ---- Pick layer ----

using PickLayerGL = engine3D::testing::GLTest;

std::size_t occurrences(const Viewport& viewport, const PickLayer& layer) {
    const auto& listeners = viewport.getListeners();
    return static_cast<std::size_t>(std::count(listeners.begin(), listeners.end(), &layer));
}

TEST_F(PickLayerGL, FollowsOneViewportAtATime) {
    Viewport first, second;
    PickLayer layer(&first);
    EXPECT_EQ(layer.getViewport(), &first);
    EXPECT_EQ(occurrences(first, layer), 1u);

    layer.setViewport(&first); // the current one: no second entry
    EXPECT_EQ(occurrences(first, layer), 1u);

    layer.setViewport(&second);
    EXPECT_EQ(occurrences(first, layer), 0u);
    EXPECT_EQ(occurrences(second, layer), 1u);

    layer.setViewport(nullptr);
    EXPECT_EQ(layer.getViewport(), nullptr);
    EXPECT_EQ(occurrences(second, layer), 0u);
}

// The viewport keeps plain pointers to its listeners: a pick layer destroyed first must not
// stay among them, or the next resize calls into freed memory (ASan sees it).
TEST_F(PickLayerGL, LeavesItsViewportWhenDestroyed) {
    Viewport viewport;
    auto layer = std::make_unique<PickLayer>(&viewport);
    ASSERT_EQ(viewport.getListeners().size(), 1u);
    layer.reset();
    EXPECT_TRUE(viewport.getListeners().empty());
    viewport.resize(320, 200);
}

// ---- Pick constants ----

TEST(PickConstants, AreTheScreenPixelsOfTwoAndSixMillimetres) {
    struct Case {
        double dpi, scale;
        float tolerance, radius, cell;
    };
    const Case cases[] = {
        {326, 2, 51.33858f, 154, 5.0491803f}, // 2 mm = 51.3 px; 6 mm = 154.0 px, truncated
        {264, 2, 41.574802f, 124, 4.0655737f},
        {96, 1, 7.5590553f, 22, 0.72131145f},
    };
    for (const Case& c : cases) {
        const PickConstants k = PickConstants::fromScreen(FixedScreen(c.dpi, c.scale));
        EXPECT_NEAR(k.tolerance, c.tolerance, 1e-5) << c.dpi << " dpi";
        EXPECT_EQ(k.radius, c.radius) << c.dpi << " dpi";
        EXPECT_NEAR(k.cellSize, c.cell, 1e-5) << c.dpi << " dpi";
    }
}

// ---- Depth grid ----

// Pick space for a view of 61 × 61 pick cells filling a 90-degree perspective (near 1, far
// 100) with the touch point in its middle: a view-space point (x, y, z) lands on grid
// coordinates 30.5 · (1 + x / −z), 30.5 · (1 + y / −z).
class PickView {
public:
    static constexpr double kNear = 1.0;
    static constexpr double kHalf = kPickGridSide / 2.0;

    PickView() : frustum(std::numbers::pi_v<float> / 2, 1.0f, static_cast<float>(kNear), 100.0f) {
        frustum.updateMatrices();
        using M = math::Matrix4<float>;
        const M grid = M::makeScale({static_cast<float>(kHalf), static_cast<float>(kHalf), 1}) *
                       M::makeTranslation({1, 1, 1});
        const M pickProjection = grid * frustum.getProjection();
        for (int i = 0; i < 16; ++i) matrix.m[i] = pickProjection.m[i];
    }

    Vertex project(const Vec3& p) const { return matrix.transform({p.x, p.y, p.z, 1.0}); }
    // The view-space point at depth −z (z < 0) that lands on grid coordinates (gx, gy).
    static Vec3 onGrid(double gx, double gy, double z) {
        return {-z * (gx / kHalf - 1), -z * (gy / kHalf - 1), z};
    }
    // The grid's depth of a point at view depth z: z / w of the projection plus 1.
    double depthOf(double z) const {
        const Vertex v = project({0, 0, z});
        return v.z / v.w;
    }

    void add(PickDepthGrid& grid, const Vec3& a, const Vec3& b, const Vec3& c) const {
        grid.addTriangle(project(a), project(b), project(c), false, GL_BACK);
    }

private:
    engine3D::Frustum frustum;
    math::Matrix4<double> matrix;
};

int coveredCells(const PickDepthGrid& grid) {
    int count = 0;
    for (int row = 0; row < kPickGridSide; ++row)
        for (int column = 0; column < kPickGridSide; ++column)
            count += grid.depthAt(row, column) < kPickEmptyDepth;
    return count;
}

Vec3 cutAtNearPlane(const Vec3& inFront, const Vec3& behind) {
    const double t = (-PickView::kNear - inFront.z) / (behind.z - inFront.z);
    return inFront + (behind - inFront) * t;
}

// A triangle reaching behind the camera is rasterised exactly like its part beyond the near
// plane, cut by hand here; the part behind never marks a cell, and a vertex on the eye's
// own plane (w = 0) is no trouble.
TEST(PickDepthGrid, TrianglesThroughTheCameraPlaneCountByTheirPartInFront) {
    struct Case {
        std::string name;
        Vec3 a, b;  // beyond the near plane
        Vec3 c;     // behind the camera, or on its plane
        bool touch; // the part in front covers the touch point
    };
    const Case cases[] = {
        {"front part under the touch", {-2.13, -1.07, -4.1}, {1.91, -0.93, -3.9}, {0.17, 2.9, 2.3}, true},
        {"vertex on the eye plane", {-2.07, -1.11, -4.05}, {2.03, -0.97, -3.95}, {0.13, 3.1, 0}, true},
        // Seen through the eye, the part behind would land on the touch point; the part in
        // front lies right of the pick window.
        {"part behind projects onto the touch", {3.1, -1.2, -4.2}, {2.9, 1.1, -3.8}, {-1.2, 0.1, 3.3}, false},
    };
    const PickView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickDepthGrid crossing;
        view.add(crossing, c.a, c.b, c.c);

        const Vec3 cutB = cutAtNearPlane(c.b, c.c);
        const Vec3 cutA = cutAtNearPlane(c.a, c.c);
        PickDepthGrid cut;
        view.add(cut, c.a, c.b, cutB);
        view.add(cut, c.a, cutB, cutA);

        EXPECT_EQ(crossing.depthAt(30, 30) < kPickEmptyDepth, c.touch);
        int differences = 0;
        for (int row = 0; row < kPickGridSide; ++row) {
            for (int column = 0; column < kPickGridSide; ++column) {
                const float got = crossing.depthAt(row, column);
                const float want = cut.depthAt(row, column);
                if (want == kPickEmptyDepth ? got != kPickEmptyDepth : std::abs(got - want) > 1e-5f * want)
                    ++differences;
            }
        }
        EXPECT_EQ(differences, 0);
    }
    // Wholly behind the camera: nothing, though the mirror image would cover the grid.
    PickDepthGrid behind;
    view.add(behind, {-2, -2, 3}, {2, -2, 3}, {0, 2, 3});
    view.add(behind, {-2, -2, 3}, {0, 2, 3}, {2, -2, 3});
    EXPECT_TRUE(behind.isEmpty());
    EXPECT_EQ(coveredCells(behind), 0);
}

// A triangle that holds no grid point marks the grid point nearest the centre of its part
// inside the grid, at its depth; one outside the grid, in front of the near plane or
// facing away from a culling renderable marks nothing.
TEST(PickDepthGrid, ATriangleBetweenGridPointsMarksTheNearestOne) {
    struct Case {
        std::string name;
        Vec3 a, b, c; // grid x, grid y, view z
        bool cull;
        int row, column; // the marked cell, or -1
    };
    const Case cases[] = {
        {"speck inside one cell", {10.2, 20.1, -2}, {10.45, 20.1, -2}, {10.3, 20.4, -2}, false, 20, 10},
        {"sliver across the grid between two rows",
         {-100, 30.2, -2},
         {160, 30.2, -2},
         {30, 30.8, -2},
         false,
         30,
         30},
        {"sliver between two columns, centre off the grid",
         {44.2, -300, -3},
         {44.7, -300, -3},
         {44.7, 40, -3},
         false,
         -1,
         45},
        {"speck outside the grid", {70.2, 20.1, -2}, {70.45, 20.1, -2}, {70.3, 20.4, -2}, false, -1, -1},
        {"speck in front of the near plane",
         {10.2, 20.1, -0.5},
         {10.45, 20.1, -0.5},
         {10.3, 20.4, -0.5},
         false,
         -1,
         -1},
        {"speck facing away", {10.2, 20.1, -2}, {10.3, 20.4, -2}, {10.45, 20.1, -2}, true, -1, -1},
    };
    const PickView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = [](const Vec3& g) { return PickView::onGrid(g.x, g.y, g.z); };
        PickDepthGrid grid;
        grid.addTriangle(view.project(at(c.a)), view.project(at(c.b)), view.project(at(c.c)), c.cull,
                         GL_BACK);
        if (c.column < 0) {
            EXPECT_TRUE(grid.isEmpty());
            continue;
        }
        ASSERT_EQ(coveredCells(grid), 1);
        if (c.row >= 0) {
            EXPECT_NEAR(grid.depthAt(c.row, c.column), view.depthOf(c.a.z), 1e-6);
        } else {
            // Only the column is known: the cut sliver's centre lies low in the grid.
            int marked = -1;
            for (int row = 0; row < kPickGridSide; ++row)
                if (grid.depthAt(row, c.column) < kPickEmptyDepth) marked = row;
            EXPECT_GE(marked, 0);
            EXPECT_LT(marked, 30);
        }
    }
}

// Ordinary triangles: strictly inside counts, the nearest depth wins, and the depth is that
// of the point seen there.
TEST(PickDepthGrid, KeepsTheNearestDepthOfTheCoveredPoints) {
    const PickView view;
    PickDepthGrid grid;
    // Grid points 20 to 40 at depth 4 and a smaller square at depth 3 over them. (A point on
    // the diagonal two triangles share would belong to neither: the y edges are nudged so
    // that the diagonal misses every grid point.)
    const auto square = [&](double lo, double hi, double z) {
        const double bottom = lo + 0.05, top = hi - 0.05;
        view.add(grid, PickView::onGrid(lo, bottom, z), PickView::onGrid(hi, bottom, z),
                 PickView::onGrid(hi, top, z));
        view.add(grid, PickView::onGrid(lo, bottom, z), PickView::onGrid(hi, top, z),
                 PickView::onGrid(lo, top, z));
    };
    square(19.5, 40.5, -4);
    square(27.5, 33.5, -3);
    EXPECT_EQ(coveredCells(grid), 21 * 21);
    EXPECT_NEAR(grid.depthAt(30, 30), view.depthOf(-3), 1e-6);
    EXPECT_NEAR(grid.depthAt(20, 40), view.depthOf(-4), 1e-6);
    EXPECT_EQ(grid.depthAt(19, 30), kPickEmptyDepth);

    const std::vector<float> depths = grid.takeDepths();
    EXPECT_EQ(depths.size(), static_cast<std::size_t>(kPickGridSide * kPickGridSide));
    EXPECT_NEAR(depths[30 * kPickGridSide + 30], view.depthOf(-3), 1e-6);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(coveredCells(grid), 0);
}

// ---- Order of the results ----

std::unique_ptr<WeightedPickResult> result(float weight, float minDistance) {
    auto r = std::make_unique<WeightedPickResult>();
    r->weight = weight;
    r->minDistance = minDistance;
    return r;
}

TEST(sortPickResults, CloseWeightsAreOrderedByDistance) {
    struct Case {
        std::string name;
        float weightA, distanceA, weightB, distanceB;
        bool aFirst;
    };
    const Case cases[] = {
        {"0.500 vs 0.5005: the nearer first", 0.500f, 10, 0.5005f, 20, true},
        {"0.500 vs 0.5005, the other way round", 0.500f, 20, 0.5005f, 10, false},
        {"0.50 vs 0.52: the heavier first though farther", 0.50f, 10, 0.52f, 20, false},
        {"0.52 vs 0.50", 0.52f, 20, 0.50f, 10, true},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<WeightedPickResult>> results;
        results.push_back(result(c.weightB, c.distanceB));
        results.push_back(result(c.weightA, c.distanceA));
        WeightedPickResult* a = results[1].get();
        engine3D::sortPickResults(results);
        EXPECT_EQ(results[0].get() == a, c.aFirst) << c.name;
    }
}

// Weights 0.0008 apart chain into a cycle (each ties with its neighbours but not with the
// ones beyond): the sort must stay inside the vector, keep every result and leave no
// neighbour that should come before the one in front of it.
TEST(sortPickResults, StaysInsideTheVectorWhateverTheComparisonAnswers) {
    std::vector<std::unique_ptr<WeightedPickResult>> results;
    for (int i = 0; i < 64; ++i)
        results.push_back(result(0.0008f * static_cast<float>(i % 16), static_cast<float>((i * 37) % 64)));
    std::vector<WeightedPickResult*> before;
    for (const auto& r : results) before.push_back(r.get());

    engine3D::sortPickResults(results);

    std::vector<WeightedPickResult*> after;
    for (const auto& r : results) after.push_back(r.get());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    for (std::size_t i = 1; i < results.size(); ++i)
        EXPECT_FALSE(engine3D::comesBefore(*results[i], *results[i - 1])) << i;
}

} // namespace
