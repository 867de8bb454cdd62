// The grid: the spacings of its plan lines by zoom and units, the region the lines cover,
// when the lines and the outline of an upper level show, the outline of the level's floors
// without the selection, its wait for an open command group, the skin's colours, and the
// lines over the plan background on the headless context.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/Background.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Materials/Material.h"
#include "Math/PolygonBooleans.h"
#include "PlanViewTestSupport.h"

namespace {

using core::Grid;
using engine3D::testing::Picture;
using plan_view_test::positionsOf;
using Vec3 = math::Vector3<float>;

// The box of a list of points.
struct Bounds {
    float left = 1e30f;
    float right = -1e30f;
    float bottom = 1e30f;
    float top = -1e30f;
};

Bounds boundsOf(const std::vector<Vec3>& points) {
    Bounds b;
    for (const Vec3& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

// A closed ring of plan points.
using Loop = std::vector<math::Vector2<float>>;

// The loops the outline's segments make: each loop's segments follow one another, the
// last one ending where the first starts.
std::vector<Loop> loopsOf(const std::vector<Vec3>& points) {
    std::vector<Loop> loops;
    Loop loop;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        loop.push_back({points[i].x, points[i].y});
        if (points[i + 1].x == loop.front().x && points[i + 1].y == loop.front().y) {
            loops.push_back(loop);
            loop.clear();
        }
    }
    EXPECT_TRUE(loop.empty()) << "an open loop of " << loop.size() << " points";
    return loops;
}

// The corners of a loop: without the points that lie on the line through their neighbours
// (within a tenth of a millimetre), started at its least point (by x, then y, to the tenth
// of a millimetre), so that two loops of the same boundary compare point by point.
Loop cornersOf(const Loop& loop) {
    const auto between = [](const math::Vector2<float>& a, const math::Vector2<float>& p,
                            const math::Vector2<float>& b) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double off = dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x);
        return length == 0.0 || std::abs(off) / length < 1e-4;
    };
    Loop kept;
    for (const math::Vector2<float>& p : loop) {
        while (kept.size() >= 2 && between(kept[kept.size() - 2], kept.back(), p)) kept.pop_back();
        kept.push_back(p);
    }
    // Across the closing point, both ways round.
    bool dropped = true;
    while (dropped && kept.size() >= 3) {
        dropped = false;
        if (between(kept[kept.size() - 2], kept.back(), kept.front())) {
            kept.pop_back();
            dropped = true;
        } else if (between(kept.back(), kept.front(), kept[1])) {
            kept.erase(kept.begin());
            dropped = true;
        }
    }
    const auto key = [](const math::Vector2<float>& p) {
        return std::make_pair(std::lround(double(p.x) * 1e4), std::lround(double(p.y) * 1e4));
    };
    const auto least = std::min_element(kept.begin(), kept.end(),
                                        [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    std::rotate(kept.begin(), least, kept.end());
    return kept;
}

// Whether two sets of loops draw the same boundary: the same corners, loop by loop in any
// order, each within a tenth of a millimetre.
::testing::AssertionResult sameBoundary(const std::vector<Loop>& drawn, const std::vector<Loop>& expected) {
    const auto normalised = [](const std::vector<Loop>& loops) {
        std::vector<Loop> out;
        for (const Loop& loop : loops) out.push_back(cornersOf(loop));
        std::sort(out.begin(), out.end(), [](const Loop& a, const Loop& b) {
            if (a.size() != b.size()) return a.size() < b.size();
            return std::make_pair(a.front().x, a.front().y) < std::make_pair(b.front().x, b.front().y);
        });
        return out;
    };
    const std::vector<Loop> a = normalised(drawn);
    const std::vector<Loop> b = normalised(expected);
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " loops drawn, " << b.size() << " expected";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return ::testing::AssertionFailure()
                   << "loop " << i << ": " << a[i].size() << " corners drawn, " << b[i].size() << " expected";
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (std::abs(a[i][j].x - b[i][j].x) > 1e-4f || std::abs(a[i][j].y - b[i][j].y) > 1e-4f)
                return ::testing::AssertionFailure()
                       << "loop " << i << " corner " << j << ": (" << a[i][j].x << ", " << a[i][j].y
                       << ") drawn, (" << b[i][j].x << ", " << b[i][j].y << ") expected";
    }
    return ::testing::AssertionSuccess();
}

// The outer loops of the union of `floors`, merged one after the other.
std::vector<Loop> unionOneByOne(const Grid::FloorPolygons& floors) {
    math::MultiPolygon<> merged;
    for (const math::Polygon<>& floor : floors) {
        if (floor.outer.empty()) continue;
        math::MultiPolygon<> next;
        EXPECT_TRUE(math::union_(merged, floor, next));
        merged.swap(next);
    }
    std::vector<Loop> loops;
    for (const math::Polygon<>& area : merged) loops.emplace_back(area.outer.begin(), area.outer.end());
    return loops;
}

class GridFrame : public plan_view_test::PlanViewFrame {
protected:
    void SetUp() override {
        PlanViewFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        grid = std::make_unique<Grid>();
        attach(*grid);
    }
    void TearDown() override {
        if (grid) detach(*grid);
        grid.reset();
        PlanViewFrame::TearDown();
    }

    void update() { grid->updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f); }

    engine3D::Renderable* lines(int level) const { return grid->lineLevel(level)->renderable(0); }
    std::vector<Vec3> linePositions(int level) const { return positionsOf(*lines(level)->getVertexData()); }
    engine3D::Renderable* outline() const { return grid->contour()->renderable(0); }
    std::vector<Vec3> outlinePositions() const { return positionsOf(*outline()->getVertexData()); }

    // Rooms of 3 m × 3 m side by side along x from the origin, each sharing a wall with the
    // one before, from the ground up: their top slabs make the floor of the level above.
    std::vector<arch::Room*> buildRoomsInARow(int count, float from = 0.0f) {
        model_test::PlanBuilder plan(storey());
        std::vector<arch::Room*> rooms;
        arch::ControlPoint* bottom = nullptr;
        arch::ControlPoint* top = nullptr;
        for (int i = 0; i < count; ++i) {
            const float x = from + 3.0f * static_cast<float>(i);
            arch::Room* room =
                model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{x, 0}, {x + 3, 0}, {x + 3, 3}, {x, 3}},
                                   {bottom, nullptr, nullptr, top});
            arch::Node* second = room->contour()->firstNode()->nextNode();
            bottom = second->controlPoint();
            top = second->nextNode()->controlPoint();
            rooms.push_back(room);
        }
        return rooms;
    }

    // Two rooms side by side sharing their middle wall; the level above becomes current,
    // seen in the 3D view.
    void buildTwoRooms() {
        const std::vector<arch::Room*> rooms = buildRoomsInARow(2);
        left = rooms[0];
        right = rooms[1];
        goUp();
    }

    void goUp() {
        site->selectStorey(1);
        upper = site->currentStoreyAltitude();
        ASSERT_GT(upper, 2.0f);
        host->mode.set(arch::eEditionMode3D);
    }

    // The generated house of side k loaded into a new site, seen by a new grid; its rooms,
    // from the ground up.
    std::vector<arch::Room*> loadHouse(int k) {
        velmora_test::GeneratedHouse house(k);
        proto::core::ArchitectureSite message;
        house.architecture.save(message.mutable_architecture());
        replaceSite();
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        grid = std::make_unique<Grid>();
        attach(*grid);
        return storey().rooms();
    }

    // A new empty site, seen by a new grid.
    void emptySite() {
        replaceSite();
        grid = std::make_unique<Grid>();
        attach(*grid);
    }

    // The grid dropped and the site replaced by a new empty one; the caller makes the grid.
    void replaceSite() {
        detach(*grid);
        grid.reset();
        host->setArchitecture(nullptr);
        entityScene->site.set(nullptr);
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene->site.set(site.get());
    }

    // The outline a grid made now draws.
    std::vector<Vec3> freshOutline() {
        Grid fresh;
        attach(fresh);
        fresh.updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f);
        std::vector<Vec3> points = positionsOf(*fresh.contour()->renderable(0)->getVertexData());
        detach(fresh);
        return points;
    }

    std::unique_ptr<Grid> grid;
    arch::Room* left = nullptr;
    arch::Room* right = nullptr;
    float upper = 0.0f;
};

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

// The lines show in the settled plan view outside captures; the outline in the settled
// 3D view, outside any capture, visitor mode and the visit camera, on a level above the
// ground.
TEST_F(GridFrame, ShowsTheLinesInThePlanAndTheOutlineAboveTheGroundIn3D) {
    buildTwoRooms();
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        core::ECapturingMode capturing;
        bool visitor;
        std::int32_t perspective;
        int level;
        bool lines;
        bool outline;
    };
    const Case cases[] = {
        {"plan", arch::eEditionModePlan, core::eCapturingNone, false, 1, 1, true, false},
        {"plan, 3D capture", arch::eEditionModePlan, core::eCapturing3D, false, 1, 1, false, false},
        {"plan, plan capture", arch::eEditionModePlan, core::eCapturingPlan, false, 1, 1, false, false},
        {"3D upper level", arch::eEditionMode3D, core::eCapturingNone, false, 1, 1, false, true},
        {"3D, 3D capture", arch::eEditionMode3D, core::eCapturing3D, false, 1, 1, false, false},
        {"3D, plan capture", arch::eEditionMode3D, core::eCapturingPlan, false, 1, 1, false, false},
        {"3D, visitor", arch::eEditionMode3D, core::eCapturingNone, true, 1, 1, false, false},
        {"3D, visit camera", arch::eEditionMode3D, core::eCapturingNone, false, 2, 1, false, false},
        {"3D, ground level", arch::eEditionMode3D, core::eCapturingNone, false, 1, 0, false, false},
        {"switching to 3D", arch::eEditionModeSwitchingTo3D, core::eCapturingNone, false, 1, 1, false, false},
        {"3D upper level again", arch::eEditionMode3D, core::eCapturingNone, false, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        host->mode.set(c.mode);
        host->capturing.set(c.capturing);
        host->visitorMode.set(c.visitor);
        editorCamera->perspectiveCameraState.set(c.perspective);
        site->selectStorey(c.level);
        update();
        for (int level = 0; level < Grid::kLevelCount; ++level)
            EXPECT_EQ(grid->lineLevel(level)->isVisible(), c.lines) << c.name << " level " << level;
        EXPECT_EQ(grid->contour()->isVisible(), c.outline) << c.name;
    }
}

// The outline of two rooms side by side is their merged outer boundary at the level's
// altitude: one loop around both, nothing along the shared wall. It shows from its first
// build.
TEST_F(GridFrame, OutlinesTheMergedFloorOfTheLevel) {
    buildTwoRooms();
    update();
    ASSERT_NE(outline(), nullptr);
    EXPECT_EQ(outline()->getName(), std::optional<std::string>(Grid::kContourName));
    EXPECT_EQ(outline()->getRenderLayers(), 64);
    EXPECT_TRUE(outline()->isEnabled());
    EXPECT_EQ(grid->floorWithoutSelectionMultiPolygonsBinding.get().size(), 2u);

    const std::vector<Vec3> points = outlinePositions();
    ASSERT_GE(points.size(), 8u);
    ASSERT_EQ(points.size() % 2, 0u);
    for (const Vec3& p : points) ASSERT_EQ(p.z, upper);
    const Bounds b = boundsOf(points);
    EXPECT_LE(b.left, 0.0f);
    EXPECT_GE(b.right, 6.0f);
    // Segments chain into one closed loop: each ends where the next starts.
    for (std::size_t i = 0; i + 2 < points.size(); i += 2) EXPECT_EQ(points[i + 1], points[i + 2]) << i;
    EXPECT_EQ(points.back(), points.front());
    // Nothing inside the floors.
    for (std::size_t i = 0; i < points.size(); i += 2) {
        const Vec3 middle = (points[i] + points[i + 1]) * 0.5f;
        EXPECT_FALSE(middle.x > 0.3f && middle.x < 5.7f && middle.y > 0.3f && middle.y < 2.7f)
            << middle.x << ", " << middle.y;
    }
}

// A selected room's floor leaves the outline until it is deselected.
TEST_F(GridFrame, ASelectedRoomLeavesTheOutlineUntilDeselected) {
    buildTwoRooms();
    update();
    tools->select(left);
    update();
    EXPECT_EQ(grid->floorWithoutSelectionMultiPolygonsBinding.get().size(), 1u);
    EXPECT_GE(boundsOf(outlinePositions()).left, 2.8f);
    tools->unselect(left);
    update();
    EXPECT_LE(boundsOf(outlinePositions()).left, 0.0f);
}

// A rebuild redoes only the unions above the floors that changed, and draws what a grid
// merging every floor afresh draws: after a room leaves the outline (leaving two pieces)
// and comes back, and after the level gains a room.
TEST_F(GridFrame, ARebuildDrawsWhatAFreshMergeDraws) {
    const std::vector<arch::Room*> rooms = buildRoomsInARow(3);
    goUp();
    update();
    EXPECT_EQ(outlinePositions(), freshOutline());
    tools->select(rooms[1]);
    update();
    const std::vector<Vec3> apart = outlinePositions();
    EXPECT_EQ(apart, freshOutline());
    // Two loops, one around each end room.
    const Bounds b = boundsOf(apart);
    EXPECT_LE(b.left, 0.0f);
    EXPECT_GE(b.right, 9.0f);
    for (const Vec3& p : apart) EXPECT_FALSE(p.x > 3.2f && p.x < 5.8f) << p.x;
    tools->unselect(rooms[1]);
    update();
    EXPECT_EQ(outlinePositions(), freshOutline());
    buildRoomsInARow(1, 9.0f);
    update();
    EXPECT_GE(boundsOf(outlinePositions()).right, 12.0f);
    EXPECT_EQ(outlinePositions(), freshOutline());
}

// On the generated houses, with rooms selected in the corner, inside (leaving a hole, which
// is not drawn), in a row across the house (leaving two pieces) or scattered, the outline
// is the boundary of the union of the floors merged one after the other: however the merge
// orders the floors, it loses none and draws the same corners.
TEST_F(GridFrame, OutlinesAHouseAsTheFloorsMergedOneByOne) {
    struct Case {
        const char* name;
        int side;
        std::vector<std::size_t> selected;
    };
    const std::vector<Case> cases{
        {"small house", velmora_test::GeneratedHouse::kAbout100Walls, {}},
        {"small house, corner room", velmora_test::GeneratedHouse::kAbout100Walls, {0}},
        {"small house, inner room", velmora_test::GeneratedHouse::kAbout100Walls, {5}},
        {"small house, a row across", velmora_test::GeneratedHouse::kAbout100Walls, {4, 5, 6, 7}},
        {"large house", velmora_test::GeneratedHouse::kAbout1000Walls, {}},
        {"large house, scattered rooms", velmora_test::GeneratedHouse::kAbout1000Walls, {0, 13, 50, 77, 143}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<arch::Room*> rooms = loadHouse(c.side);
        goUp();
        for (std::size_t i : c.selected) {
            ASSERT_LT(i, rooms.size());
            tools->select(rooms[i]);
        }
        update();
        const Grid::FloorPolygons& floors = grid->floorWithoutSelectionMultiPolygonsBinding.get();
        EXPECT_EQ(floors.size(), rooms.size() - c.selected.size());
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()), unionOneByOne(floors)));
        // Deselected, every floor is back.
        for (std::size_t i : c.selected) tools->unselect(rooms[i]);
        update();
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()),
                                 unionOneByOne(grid->floorWithoutSelectionMultiPolygonsBinding.get())));
        EXPECT_EQ(outlinePositions(), freshOutline());
    }
}

// Rooms with walls of their own, placed so that their floors meet otherwise than along a
// shared wall: a room's corner on the middle of another's wall, corners touching, a room
// standing inside another (the floors overlap). However the floors meet, the outline is the
// boundary of their union merged one after the other.
TEST_F(GridFrame, OutlinesFloorsMeetingAtCornersAndInsideOneAnother) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> rooms; // x0, y0, x1, y1
    };
    const std::vector<Case> cases{
        {"a corner on the middle of a wall", {{0, 0, 6, 3}, {1.5f, 3, 4.5f, 6}}},
        {"corners touching", {{0, 0, 3, 3}, {3, 3, 6, 6}}},
        {"a room inside another", {{0, 0, 6, 6}, {2, 2, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySite();
        model_test::PlanBuilder plan(storey());
        for (const auto& [x0, y0, x1, y1] : c.rooms)
            model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        goUp();
        update();
        const Grid::FloorPolygons& floors = grid->floorWithoutSelectionMultiPolygonsBinding.get();
        EXPECT_EQ(floors.size(), c.rooms.size());
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()), unionOneByOne(floors)));
        EXPECT_EQ(outlinePositions(), freshOutline());
    }
}

// While a command group is open the outline is not rebuilt; it catches up once the
// group ends.
TEST_F(GridFrame, TheOutlineWaitsForAnOpenCommandGroup) {
    buildTwoRooms();
    update();
    const std::vector<Vec3> before = outlinePositions();
    host->beginCommandGroup("gesture", false);
    tools->select(right);
    update();
    update();
    EXPECT_EQ(outlinePositions(), before);
    host->endCommandGroup();
    update();
    EXPECT_LE(boundsOf(outlinePositions()).right, 3.2f);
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
