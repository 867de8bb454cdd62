// The ownership of the wall dimension lines under a seeded run of model edits: walls drawn
// between points of a grid (joining the walls there), points moved, paths deleted, frames
// in the plan and now and then in 3D, each re-running the bindings of the walls at the ends
// of the runs it changes. After every frame each held line is registered with exactly the
// wall entities it names, and every run of the plan has one line held by the entities of
// its two end walls. Run under AddressSanitizer, it also shows that no line is used after
// it was deleted and none is left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/Tests/WallCotationEntityTestSupport.h"

namespace {

using arch::eWallSideLeft;
using arch::eWallSideRight;
using core::WallEntity;
using Dimension = core::WallCotationEntity;
using Vec2 = math::Vector2<float>;

// The grid the walls are drawn on: 4 × 4 points, 4 m apart.
constexpr int kGrid = 4;
constexpr float kSpacing = 4.0f;

arch::EWallSide slotSide(arch::EWallSide side) {
    return side == eWallSideLeft ? eWallSideLeft : eWallSideRight;
}

class WallCotationEntityOwnership : public cotation_test::CotationFrame {
protected:
    // The line held in the slot of `side`.
    static Dimension* held(WallEntity* entity, arch::EWallSide side) {
        return slotSide(side) == eWallSideLeft ? entity->leftDimensionEntity()
                                               : entity->rightDimensionEntity();
    }

    // Every held line names the holder at one of its ends with that slot's side, and the
    // wall entities it names hold it.
    void expectRegistrationsMatch() {
        for (arch::Wall* piece : storey().walls()) {
            WallEntity* entity = entityOf(piece);
            if (entity == nullptr) continue;
            for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
                Dimension* line = held(entity, side);
                if (line == nullptr) continue;
                EXPECT_FALSE(line->isDestroying());
                const bool named =
                    (line->startWallEntity() == entity && slotSide(line->startSide()) == side) ||
                    (line->endWallEntity() == entity && slotSide(line->endSide()) == side);
                EXPECT_TRUE(named) << "a line held by a wall entity it does not name";
                if (line->startWallEntity() != nullptr) {
                    EXPECT_EQ(held(line->startWallEntity(), line->startSide()), line);
                }
                if (line->endWallEntity() != nullptr && line->endWallEntity() != line->startWallEntity()) {
                    EXPECT_EQ(held(line->endWallEntity(), line->endSide()), line);
                }
            }
        }
    }

    // Every run of every piece has its line, held by the entities of its end walls.
    void expectOneLinePerRun() {
        for (arch::Wall* piece : storey().walls()) {
            if (piece->isSlab()) continue;
            for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
                const arch::Wall::CotationRunEnd start = piece->cotationRunEnd(side, 0);
                const arch::Wall::CotationRunEnd end = piece->cotationRunEnd(side, 1);
                if (start.wall != piece && end.wall != piece) {
                    EXPECT_EQ(held(entityOf(piece), side), nullptr) << "a wall inside a run holds a line";
                    continue;
                }
                Dimension* line = held(entityOf(start.wall), start.side);
                ASSERT_NE(line, nullptr) << "a run without its line";
                // Made from either end wall: its start is one of the run's ends.
                const bool along = line->startWallEntity() == entityOf(start.wall) &&
                                   line->startControlPoint() == start.end &&
                                   line->endWallEntity() == entityOf(end.wall) &&
                                   line->endControlPoint() == end.end;
                const bool against =
                    line->startWallEntity() == entityOf(end.wall) && line->startControlPoint() == end.end &&
                    line->endWallEntity() == entityOf(start.wall) && line->endControlPoint() == start.end;
                EXPECT_TRUE(along || against) << "a line measuring another run";
                EXPECT_EQ(held(entityOf(end.wall), end.side), line);
            }
        }
    }

    // The control point standing at a grid point; null when none.
    arch::ControlPoint* pointAt(Vec2 at) {
        for (const auto& [id, point] : storey().controlPoints()) {
            const math::Vector3<float> p = point->position();
            if (std::fabs(p.x - at.x) < 1e-3f && std::fabs(p.y - at.y) < 1e-3f) return point;
        }
        return nullptr;
    }

    Vec2 gridPoint(std::mt19937& random) {
        std::uniform_int_distribution<int> coordinate(0, kGrid - 1);
        return {kSpacing * static_cast<float>(coordinate(random)),
                kSpacing * static_cast<float>(coordinate(random))};
    }

    // A wall between two grid points, on the control points already there.
    void drawWall(std::mt19937& random) {
        const Vec2 a = gridPoint(random);
        const Vec2 b = gridPoint(random);
        if (a == b) return;
        arch::NodeList* list = plan->list();
        plan->node(list, a, pointAt(a));
        plan->node(list, b, pointAt(b));
    }

    // A control point moved to a free grid point.
    void movePoint(std::mt19937& random) {
        const std::map<arch::Id, arch::ControlPoint*>& points = storey().controlPoints();
        if (points.empty()) return;
        auto it = points.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, points.size() - 1)(random));
        arch::ControlPoint* point = it->second;
        const Vec2 to = gridPoint(random);
        if (pointAt(to) != nullptr) return;
        const std::vector<arch::Node*> nodes = point->nodes();
        for (arch::Node* node : nodes) node->setPositionWithoutCommand(to);
    }

    // A whole path deleted, its straight joints merged.
    void deletePath(std::mt19937& random) {
        const std::vector<arch::NodeList*> lists = storey().nodeLists();
        if (lists.empty()) return;
        storey().destroyNodeList(
            lists[std::uniform_int_distribution<std::size_t>(0, lists.size() - 1)(random)]);
    }
};

TEST_F(WallCotationEntityOwnership, SeededEditsKeepEveryLineHeldByTheWallsItNames) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            if (action < 5)
                drawWall(random);
            else if (action < 8)
                movePoint(random);
            else
                deletePath(random);
            // Now and then the 3D view, a selection or the setting.
            if (std::uniform_int_distribution<int>(0, 5)(random) == 0) frame(arch::eEditionMode3D);
            const std::vector<arch::Wall*>& pieces = storey().walls();
            tools->clearSelection();
            if (!pieces.empty() && std::uniform_int_distribution<int>(0, 2)(random) == 0)
                tools->select(
                    pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)]);
            settings->setDisplayed(std::uniform_int_distribution<int>(0, 1)(random) == 0);
            frame();
            expectRegistrationsMatch();
            expectOneLinePerRun();
            if (HasFailure()) return;
        }
        // Everything goes; the lines go with their walls.
        while (!storey().nodeLists().empty()) storey().destroyNodeList(storey().nodeLists().front());
        frame();
        EXPECT_TRUE(dimensions().empty());
    }
}

} // namespace
