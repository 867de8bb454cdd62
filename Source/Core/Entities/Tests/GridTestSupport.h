#pragma once
// The grid tests' fixture: a plan view with a site and a grid, the generated house or an
// empty site loaded into it, and the readings of the drawn lines and outline (their bounds,
// loops and corners, and the floors merged one by one to compare the outline with).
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

namespace grid_test {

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

inline Bounds boundsOf(const std::vector<Vec3>& points) {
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
inline std::vector<Loop> loopsOf(const std::vector<Vec3>& points) {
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
inline Loop cornersOf(const Loop& loop) {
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
inline ::testing::AssertionResult sameBoundary(const std::vector<Loop>& drawn,
                                               const std::vector<Loop>& expected) {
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
inline std::vector<Loop> unionOneByOne(const Grid::FloorPolygons& floors) {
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
        grid = std::make_unique<Grid>(*entityScene);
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
        grid = std::make_unique<Grid>(*entityScene);
        attach(*grid);
        return storey().rooms();
    }

    // A new empty site, seen by a new grid.
    void emptySite() {
        replaceSite();
        grid = std::make_unique<Grid>(*entityScene);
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
        Grid fresh(*entityScene);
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

} // namespace grid_test
