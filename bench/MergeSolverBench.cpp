// One pass of the merge solver as a drag runs it on every finger movement (undoFrame,
// beginFrame, beginMove, snap, endMove, updateValidity), moving the junction in the middle
// of the generated houses of 120, 936 and 4,872 wall pieces (a room per grid cell, the
// junction joined to four walls), loaded as the scene manager's site; and, apart, the
// whole-storey reset of the validity marks that every pass makes once. Headless GL on
// Mesa (the scene manager needs a context).
//
// Reports `per_wall`; the growth is the ratio of the times over the ratio of the walls,
// and the reset's share of a pass is the ratio of the two benchmarks at one size.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace merge_solver_bench {

namespace {

constexpr int kTargetSize = 256;
// About 5,000 wall pieces.
constexpr int kAbout5000Walls = 29;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class SolverHouse {
public:
    explicit SolverHouse(int k)
        : mHouse(k), mCentre(mHouse.centre->id()),
          mPlan(mHouse.architecture, bench::PlanScene::View{.targetSize = kTargetSize}) {
        mPlan.frame();
        mStorey = &mPlan.storey();
        mWalls = mStorey->walls().size();
        mPlan.host().beginCommandGroup("MergeSolverBench", false);
    }
    ~SolverHouse() { mPlan.host().cancelCommandGroup(); }
    SolverHouse(const SolverHouse&) = delete;
    SolverHouse& operator=(const SolverHouse&) = delete;

    // One pass, the junction 0.5 m off its place.
    void pass(core::MergeSolver& solver) {
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove({mCentre}, {});
        if (arch::ControlPoint* point = mStorey->findControlPoint(mCentre)) {
            const math::Vector3<float> p = point->position();
            point->setPosition({p.x + 0.5f, p.y + 0.3f, p.z});
        }
        solver.snap({}, false);
        solver.endMove(true);
        solver.updateValidity();
    }
    std::size_t walls() const { return mWalls; }
    core::EditorContext& context() { return mPlan.context(); }

private:
    velmora_test::GeneratedHouse mHouse;
    arch::Id mCentre;
    velmora_test::FakeEntityTools mTools;
    bench::PlanScene mPlan;
    arch::Storey* mStorey = nullptr;
    std::size_t mWalls = 0;
};

void BM_SolverPass(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SolverHouse house(static_cast<int>(state.range(0)));
    core::MergeSolver solver(house.context());
    solver.beginMerge();
    house.pass(solver);
    for (auto _ : state) house.pass(solver);
    solver.endMerge();
    bench::reportPerWall(state, house.walls());
}

void BM_ResetValidity(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SolverHouse house(static_cast<int>(state.range(0)));
    core::MergeSolver solver(house.context());
    for (auto _ : state) solver.resetValidity();
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_SolverPass)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Arg(kAbout5000Walls)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResetValidity)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Arg(kAbout5000Walls)
    ->Unit(benchmark::kMicrosecond);

} // namespace merge_solver_bench
