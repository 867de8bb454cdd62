// The grid's plan lines: the spacings by zoom and units, the region the lines cover, when
// they wait, the skin's colours, snapping, and the lines over the plan background on the
// headless context.
#include <gtest/gtest.h>

#include "GridTestSupport.h"

namespace {

using namespace grid_test;

// Three fine levels chosen together by the longer side of the view (above 40 m, above
// 15 m, or less) from the metric or imperial table; level "0" stays at 1000 m. Each change
// of zoom or units rebuilds the lines at the next update.
TEST_F(GridFrame, ChoosesTheSpacingsByZoomAndUnits) {
    struct Case {
        float extent;
        bool metric;
        int zoomLevel;
        std::array<float, 4> spacings;
    };
    const Case cases[] = {
        {50.0f, true, 1, {1000.0f, 10.0f, 5.0f, 1.0f}},
        {40.5f, true, 1, {1000.0f, 10.0f, 5.0f, 1.0f}},
        {40.0f, true, 2, {1000.0f, 5.0f, 1.0f, 0.5f}},
        {20.0f, true, 2, {1000.0f, 5.0f, 1.0f, 0.5f}},
        {15.5f, true, 2, {1000.0f, 5.0f, 1.0f, 0.5f}},
        {15.0f, true, 3, {1000.0f, 1.0f, 0.5f, 0.1f}},
        {10.0f, true, 3, {1000.0f, 1.0f, 0.5f, 0.1f}},
        {10.0f, false, 3, {1000.0f, 1.524f, 0.3048f, 0.1524f}},
        {20.0f, false, 2, {1000.0f, 3.048f, 1.524f, 0.3048f}},
        {50.0f, false, 1, {1000.0f, 6.096f, 3.048f, 1.524f}},
        {50.0f, true, 1, {1000.0f, 10.0f, 5.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << (c.metric ? " m" : " ft"));
        viewPlan(c.extent);
        settings->inMeters.set(c.metric);
        update();
        EXPECT_EQ(grid->zoomLevel(), c.zoomLevel);
        EXPECT_EQ(grid->spacings(), std::vector<float>(c.spacings.begin(), c.spacings.end()));
        // The lines drawn follow: the first two vertical lines of each level are one
        // spacing apart.
        for (int level = 0; level < Grid::kLevelCount; ++level) {
            const std::vector<Vec3> points = linePositions(level);
            ASSERT_GE(points.size(), 4u);
            EXPECT_NEAR(points[2].x - points[0].x, c.spacings[static_cast<std::size_t>(level)], 1e-3f)
                << level;
        }
    }
}

// The lines of a level run one spacing beyond the last multiples inside the view, which
// are taken towards zero; every vertex lies 10 m below the plan.
TEST_F(GridFrame, LinesCoverTheViewAroundThePlanCamera) {
    struct Case {
        float x, y;
        int level;
        Bounds expected;
        std::size_t vertices;
    };
    const Case cases[] = {
        // 20 m across: lines every 1 m on level "2" from −11 to 11.
        {0.0f, 0.0f, 2, {-11.0f, 11.0f, -11.0f, 11.0f}, 92},
        // Off centre: −6.7 goes to −6, 13.3 to 13, −17.6 to −17 and 2.4 to 2, each
        // then one further out.
        {3.3f, -7.6f, 2, {-7.0f, 14.0f, -18.0f, 3.0f}, 2 * 22 + 2 * 22},
        {0.0f, 0.0f, 0, {-1000.0f, 1000.0f, -1000.0f, 1000.0f}, 12},
        {0.0f, 0.0f, 1, {-15.0f, 15.0f, -15.0f, 15.0f}, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") level " << c.level);
        viewPlan(20.0f, c.x, c.y);
        update();
        const std::vector<Vec3> points = linePositions(c.level);
        EXPECT_EQ(points.size(), c.vertices);
        const Bounds b = boundsOf(points);
        EXPECT_NEAR(b.left, c.expected.left, 1e-4f);
        EXPECT_NEAR(b.right, c.expected.right, 1e-4f);
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-4f);
        EXPECT_NEAR(b.top, c.expected.top, 1e-4f);
        for (const Vec3& p : points) ASSERT_EQ(p.z, -10.0f);
    }
}

// With another camera in use the lines cover 100 m × 100 m around the origin, wherever
// the plan camera is.
TEST_F(GridFrame, OutsideThePlanCameraTheLinesCoverAFixedRegion) {
    viewPlan(50.0f, 500.0f, 300.0f);
    editorCamera->cameraState.set(1);
    update();
    const Bounds coarse = boundsOf(linePositions(1)); // every 10 m
    EXPECT_EQ(coarse.left, -60.0f);
    EXPECT_EQ(coarse.right, 60.0f);
    EXPECT_EQ(coarse.bottom, -60.0f);
    EXPECT_EQ(coarse.top, 60.0f);
    const Bounds fine = boundsOf(linePositions(3)); // every 1 m
    EXPECT_EQ(fine.left, -51.0f);
    EXPECT_EQ(fine.top, 51.0f);

    editorCamera->cameraState.set(0);
    update();
    EXPECT_EQ(boundsOf(linePositions(1)).left, 460.0f);
}

// Each level's renderable is made once, in the background layer after the plan
// background, and refilled in place; its box follows.
TEST_F(GridFrame, RefillsEachLevelsRenderableInPlace) {
    viewPlan(50.0f);
    update();
    std::array<engine3D::Renderable*, Grid::kLevelCount> made{};
    std::array<engine3D::VertexData*, Grid::kLevelCount> data{};
    for (int level = 0; level < Grid::kLevelCount; ++level) {
        engine3D::Renderable* r = lines(level);
        ASSERT_NE(r, nullptr) << level;
        EXPECT_EQ(r->getName(), std::optional<std::string>("gridline"));
        EXPECT_EQ(r->getRenderLayers(), 4) << level;
        EXPECT_EQ(r->sortOrder, static_cast<std::uint32_t>(level + 1));
        made[static_cast<std::size_t>(level)] = r;
        data[static_cast<std::size_t>(level)] = r->getVertexData();
    }
    EXPECT_EQ(lines(3)->getBoundingBox().max.x, 26.0f);

    viewPlan(10.0f, 100.0f, 0.0f);
    update();
    for (int level = 0; level < Grid::kLevelCount; ++level) {
        EXPECT_EQ(lines(level), made[static_cast<std::size_t>(level)]) << level;
        EXPECT_EQ(lines(level)->getVertexData(), data[static_cast<std::size_t>(level)]) << level;
        EXPECT_EQ(grid->lineLevel(level)->renderables().size(), 1u);
    }
    EXPECT_NEAR(lines(3)->getBoundingBox().max.x, 105.1f, 1e-3f);
}

// The plan lines are rebuilt only in the plan view with a site; they catch up when both
// are there again.
TEST_F(GridFrame, PlanLinesWaitForThePlanViewAndASite) {
    viewPlan(50.0f);
    update();
    ASSERT_EQ(grid->zoomLevel(), 1);

    host->mode.set(arch::eEditionMode3D);
    viewPlan(10.0f);
    update();
    EXPECT_EQ(grid->zoomLevel(), 1);
    host->mode.set(arch::eEditionModePlan);
    update();
    EXPECT_EQ(grid->zoomLevel(), 3);

    entityScene->site.set(nullptr);
    viewPlan(30.0f);
    update();
    EXPECT_EQ(grid->zoomLevel(), 3);
    entityScene->site.set(site.get());
    update();
    EXPECT_EQ(grid->zoomLevel(), 2);
}

TEST_F(GridFrame, FollowsTheSceneItWasMadeOverRatherThanTheRegisteredOne) {
    viewPlan(50.0f);
    update();
    ASSERT_EQ(grid->zoomLevel(), 1);
    {
        // Another scene, without a site, is the process-wide one for a while.
        velmora_test::FakeEntityScene registered;
        viewPlan(10.0f);
        update();
    }
    core::EntityScene::setInstance(entityScene.get());
    EXPECT_EQ(grid->zoomLevel(), 3) << "the lines follow the grid's own scene";
}

// A camera far out (a project file may put it anywhere) does not hang the update: where a
// spacing no longer moves a float the walk along a level stops. The 1000 m lines still
// show there.
TEST_F(GridFrame, AFarCameraDoesNotHangTheUpdate) {
    viewPlan(10.0f, 3.0e7f, -3.0e7f);
    update();
    ASSERT_NE(lines(0), nullptr);
    EXPECT_GE(lines(0)->getVertexData()->getVertexCount(), 8u);
    for (int level = 0; level < Grid::kLevelCount; ++level)
        if (lines(level) != nullptr) {
            EXPECT_LT(lines(level)->getVertexData()->getVertexCount(), 65536u) << level;
        }
}

// Line colours and the outline's colour (the accent at alpha 0.3) come from the skin and
// follow it.
TEST_F(GridFrame, TakesItsColoursFromTheSkin) {
    using Color = core::SkinManager::Color;
    const std::array<Color, 4> divisions{Color{0.1f, 0.2f, 0.3f, 1.0f}, Color{0.2f, 0.3f, 0.4f, 0.9f},
                                         Color{0.3f, 0.4f, 0.5f, 0.8f}, Color{0.4f, 0.5f, 0.6f, 0.7f}};
    skin->gridDivision_0.set(divisions[0]);
    skin->gridDivision_1.set(divisions[1]);
    skin->gridDivision_2.set(divisions[2]);
    skin->gridDivision_3.set(divisions[3]);
    skin->accentuationColor.set(Color{0.9f, 0.5f, 0.1f, 1.0f});
    update();
    for (int level = 0; level < Grid::kLevelCount; ++level)
        EXPECT_EQ(grid->lineLevel(level)->material()->getDiffuseColor(),
                  divisions[static_cast<std::size_t>(level)])
            << level;
    EXPECT_EQ(grid->contour()->material()->getDiffuseColor(), (Color{0.9f, 0.5f, 0.1f, 0.3f}));
    skin->accentuationColor.set(Color{0.1f, 0.8f, 0.2f, 0.6f});
    update();
    EXPECT_EQ(grid->contour()->material()->getDiffuseColor(), (Color{0.1f, 0.8f, 0.2f, 0.3f}));
}

TEST_F(GridFrame, SnapsAsTheSettingsSay) {
    settings->snap.set(true);
    EXPECT_TRUE(Grid::isSnapEnabled());
    settings->snap.set(false);
    EXPECT_FALSE(Grid::isSnapEnabled());
    settings.reset();
    EXPECT_FALSE(Grid::isSnapEnabled());
}

// At 20 m across in metric units (lines every 5, 1 and 0.5 m) the whole and half metres
// show grid lines over the plan background, and the quarter metres between them the
// background's colour.
TEST_F(GridFrame, DrawsItsLinesOverThePlanBackground) {
    using Color = core::SkinManager::Color;
    const Color paper{0.95f, 0.95f, 0.85f, 1.0f};
    skin->view2DBackgroundImage.set(std::string());
    skin->view2DBackgroundColor.set(paper);
    for (auto* division :
         {&skin->gridDivision_0, &skin->gridDivision_1, &skin->gridDivision_2, &skin->gridDivision_3})
        division->set(Color{0.1f, 0.1f, 0.4f, 1.0f});
    core::Background background;
    attach(background);
    viewPlan(20.0f);
    background.updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f);
    update();
    ASSERT_EQ(grid->spacings(), (std::vector<float>{1000.0f, 5.0f, 1.0f, 0.5f}));
    const Picture picture = draw();
    detach(background);

    const auto isPaper = [&paper](const engine3D::testing::Rgba& c) {
        return std::abs(c[0] - paper.x * 255.0f) < 4.0f && std::abs(c[1] - paper.y * 255.0f) < 4.0f &&
               std::abs(c[2] - paper.z * 255.0f) < 4.0f;
    };
    // 12.8 pixels per metre; a row between two horizontal lines.
    const int row = 128 + 3;
    for (int k = -9; k <= 9; ++k) {
        const float line = 128.0f + static_cast<float>(k) * 6.4f;
        const int onLine = static_cast<int>(std::floor(line));
        const int between = static_cast<int>(std::floor(line + 3.2f));
        EXPECT_FALSE(isPaper(picture.at(onLine, row))) << "line at column " << onLine;
        EXPECT_TRUE(isPaper(picture.at(between, row))) << "between lines at column " << between;
    }
}

} // namespace
