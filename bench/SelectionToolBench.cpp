// The deletion latency: `destroySelection` of one wall piece between two rooms in the
// middle of the generated house of about 1,000 wall pieces (a room per grid cell), loaded
// as the scene manager's site with its entities, the selection tool owned by the tool
// manager. A deletion runs the wall's clean-up and automatic room creation, which joins
// the two rooms; each iteration undoes it and selects the wall again outside the timing.
//
// Reports the time of one deletion, `per_wall`; the goal is one 60 fps frame (16 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace selection_tool_bench {

namespace {

constexpr int kTargetSize = 256;

class WallDeletion {
public:
    explicit WallDeletion(int k) : mHouse(k), mPlan(bench::PlanScene::View{.targetSize = kTargetSize}) {
        mTools = &mPlan.followWithTools();
        mPlan.load(mHouse.architecture);
        frame();
        mStorey = &mPlan.storey();
        mWalls = mStorey->walls().size();
        mRooms = mStorey->rooms().size();

        // The piece between two rooms nearest the middle of the house.
        const math::Vector3<float> middle = mHouse.centre->position();
        float best = 1e30f;
        for (arch::Wall* wall : mStorey->walls()) {
            if (wall->isSlab()) continue;
            if (wall->roomOnSideWithoutContaining(arch::eWallSideLeft) == nullptr ||
                wall->roomOnSideWithoutContaining(arch::eWallSideRight) == nullptr)
                continue;
            std::vector<arch::Node*> nodes;
            wall->alignedNodes(nodes);
            if (nodes.empty()) continue;
            const math::Vector2<float> at = nodes.front()->position();
            const float distance = std::hypot(at.x - middle.x, at.y - middle.y);
            if (distance < best) {
                best = distance;
                mNode = nodes.front()->id();
            }
        }
    }
    WallDeletion(const WallDeletion&) = delete;
    WallDeletion& operator=(const WallDeletion&) = delete;

    // Selects the wall again; false when it is not there.
    bool select() {
        arch::Node* node = mStorey->findNode(mNode);
        if (node == nullptr) return false;
        mTools->selectionTool()->selectionModel()->selectSegment(node, true);
        return mTools->selectionTool()->selectionModel()->getElementEntitySelections().size() == 1;
    }
    void destroy() { mTools->selectionTool()->destroySelection(); }
    // Undoes the deletion and brings the entities up to date.
    void restore() {
        mPlan.host().history.undo();
        frame();
    }
    bool joined() { return mStorey->rooms().size() + 1 == mRooms; }
    std::size_t walls() const { return mWalls; }

private:
    void frame() { mPlan.frame(); }

    velmora_test::GeneratedHouse mHouse;
    bench::PlanScene mPlan;
    core::ToolManager* mTools = nullptr;
    arch::Storey* mStorey = nullptr;
    arch::Id mNode;
    std::size_t mWalls = 0;
    std::size_t mRooms = 0;
};

void BM_DestroyWallBetweenRooms(benchmark::State& state) {
    if (!bench::ShippedModelsEngine::get().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    WallDeletion house(static_cast<int>(state.range(0)));
    if (!house.select()) {
        state.SkipWithError("no wall between two rooms");
        return;
    }
    house.destroy();
    if (!house.joined()) {
        state.SkipWithError("the two rooms were not joined");
        return;
    }
    house.restore();
    for (auto _ : state) {
        state.PauseTiming();
        if (!house.select()) {
            state.SkipWithError("the wall did not come back");
            break;
        }
        state.ResumeTiming();
        house.destroy();
        state.PauseTiming();
        house.restore();
        state.ResumeTiming();
    }
    bench::reportPerWall(state, house.walls());
}

BENCHMARK(BM_DestroyWallBetweenRooms)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace selection_tool_bench
