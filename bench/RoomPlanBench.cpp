// The plan drawing of the rooms of the generated houses of 120 and 936 wall pieces (16 and
// 144 rooms) in a loaded site, with the engine on a headless context.
//
// - BM_RoomPlanFirstPlanFrame: every room entity's first frame in a site just loaded: the fills
//   triangulated and uploaded, the cut-outs' outlines, the labels' text, place and scale,
//   the colours. Loading the site is outside the timing.
// - BM_EnterPlan: every room entity's frame on coming back to the plan from 3D, where
//   nothing of the plan changed: the 3D parts put away, the labels shown again, the fills
//   left as they were. The frame into 3D is outside the timing.
// - BM_RoomPlanZoomStep: in the plan, the camera zooms in or out one step, then every room
//   entity's frame runs: the labels re-scale (`labels_rescaled` per step), their texts and
//   the fills stay as they are (`texts_rewritten`, `fills_rebuilt`, 0).
//
// Both report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "MeasuredStep.h"
#include "RoomBenchSite.h"

namespace room_plan_bench {

namespace {

bench::EngineEnvironment& engine() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

bool haveContext(benchmark::State& state) {
    if (engine().context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_EnterPlan(benchmark::State& state) {
    if (!haveContext(state)) return;
    bench::RoomBenchSite house(static_cast<int>(state.range(0)));
    house.frame(arch::eEditionModePlan);
    for (auto _ : state) {
        state.PauseTiming();
        house.frame(arch::eEditionMode3D);
        state.ResumeTiming();
        bench::measuredStep([&] { house.frame(arch::eEditionModePlan); });
    }
    bench::reportPerWall(state, house);
}

void BM_RoomPlanFirstPlanFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int k = static_cast<int>(state.range(0));
    std::unique_ptr<bench::RoomBenchSite> house;
    for (auto _ : state) {
        state.PauseTiming();
        house.reset();
        house = std::make_unique<bench::RoomBenchSite>(k);
        state.ResumeTiming();
        house->frame(arch::eEditionModePlan);
    }
    bench::reportPerWall(state, *house);
}

void BM_RoomPlanZoomStep(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int k = static_cast<int>(state.range(0));
    bench::RoomBenchSite house(k);
    house.frame(arch::eEditionModePlan);
    house.frame(arch::eEditionModePlan);
    const float wide = static_cast<float>(k) * 4.0f;
    std::vector<std::uint32_t> fills(house.rooms.size());
    std::vector<std::uint32_t> labels(house.rooms.size());
    std::vector<std::uint32_t> texts(house.rooms.size());
    std::int64_t fillsRebuilt = 0;
    std::int64_t labelsRescaled = 0;
    std::int64_t textsRewritten = 0;
    bool zoomedIn = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < house.rooms.size(); ++i) {
            fills[i] = house.rooms[i]->fillSubEntityDirty.cachedValue();
            labels[i] = house.rooms[i]->labelScaleDirty.cachedValue();
            texts[i] = house.rooms[i]->textDirty.cachedValue();
        }
        state.ResumeTiming();
        bench::measuredStep([&] {
            zoomedIn = !zoomedIn;
            house.zoom(zoomedIn ? wide * 0.8f : wide);
            house.frame(arch::eEditionModePlan);
        });
        state.PauseTiming();
        for (std::size_t i = 0; i < house.rooms.size(); ++i) {
            fillsRebuilt += house.rooms[i]->fillSubEntityDirty.cachedValue() != fills[i] ? 1 : 0;
            labelsRescaled += house.rooms[i]->labelScaleDirty.cachedValue() != labels[i] ? 1 : 0;
            textsRewritten += house.rooms[i]->textDirty.cachedValue() != texts[i] ? 1 : 0;
        }
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["fills_rebuilt"] = static_cast<double>(fillsRebuilt) / steps;
    state.counters["labels_rescaled"] = static_cast<double>(labelsRescaled) / steps;
    state.counters["texts_rewritten"] = static_cast<double>(textsRewritten) / steps;
    bench::reportPerWall(state, house);
}

} // namespace

BENCHMARK(BM_RoomPlanFirstPlanFrame)->Apply(bench::atHouseSizes)->Iterations(40);
BENCHMARK(BM_EnterPlan)->Apply(bench::atHouseSizes);
BENCHMARK(BM_RoomPlanZoomStep)->Apply(bench::atHouseSizes);

} // namespace room_plan_bench
