// One step of the contextual menu's wall-height slider with snapping, on the generated
// houses of about 100 and 1,000 wall pieces loaded as the scene manager's site with the
// tool manager following it: the levels of every room and wall of the storey, the
// rollback of the previous step, the new height and the merge of the selection. One wall
// piece of a room is selected; the steps alternate between two heights so that each one
// changes the wall. Headless GL on Mesa.
//
// - BM_WallHeightStep: with snapping; BM_WallHeightStepWithoutSnap: without, for the
//   cost of the levels.
//
// Reports the time of one step in microseconds, `walls` and `per_wall`.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace contextual_menu_actions_bench {

namespace {

constexpr int kTargetSize = 256;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class SliderHouse {
public:
    explicit SliderHouse(int k)
        : mHouse(k), mPlan(mHouse.architecture, bench::PlanScene::View{.targetSize = kTargetSize}) {
        mSite = &mPlan.site();
        mTools = &mPlan.followWithTools();
        mMenu = std::make_unique<core::ContextualMenuInterface>(mPlan.context());
        mPlan.frame(arch::eEditionMode3D);
        storey = mSite->architecture()->currentStorey();
        walls = storey->walls().size();
    }
    SliderHouse(const SliderHouse&) = delete;
    SliderHouse& operator=(const SliderHouse&) = delete;

    // Selects the first wall piece that is no slab.
    bool selectAWall() {
        core::SelectionModel* model = mTools->selectionTool()->selectionModel();
        for (arch::Wall* wall : storey->walls()) {
            if (wall->isSlab()) continue;
            core::ElementEntity* entity = mSite->elementEntityOf(wall);
            if (entity == nullptr) continue;
            model->select(entity, true);
            return !mMenu->selectedElementEntities().empty();
        }
        return false;
    }

    core::ContextualMenuInterface& menu() { return *mMenu; }

    arch::Storey* storey = nullptr;
    std::size_t walls = 0;

private:
    velmora_test::GeneratedHouse mHouse;
    bench::PlanScene mPlan;
    core::ArchitectureSite* mSite = nullptr;
    core::ToolManager* mTools = nullptr;
    std::unique_ptr<core::ContextualMenuInterface> mMenu;
};

void wallHeightSteps(benchmark::State& state, bool mustSnap) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SliderHouse house(static_cast<int>(state.range(0)));
    if (!house.selectAWall()) {
        state.SkipWithError("no wall to select");
        return;
    }
    core::ContextualMenuInterface& menu = house.menu();
    menu.beginWallHeightModification();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        benchmark::DoNotOptimize(menu.setWallHeight(high ? 2.9f : 2.6f, mustSnap));
    }
    menu.endWallHeightModification();
    bench::reportPerWall(state, house.walls);
}

} // namespace

void BM_WallHeightStep(benchmark::State& state) {
    wallHeightSteps(state, true);
}
// The same without snapping: what the levels cost is the difference.
void BM_WallHeightStepWithoutSnap(benchmark::State& state) {
    wallHeightSteps(state, false);
}

BENCHMARK(BM_WallHeightStep)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WallHeightStepWithoutSnap)->Apply(bench::atHouseSizes);

} // namespace contextual_menu_actions_bench
