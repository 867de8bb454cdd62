// The scene manager's idle frame on the generated houses of 120 and 936 wall pieces (a room
// per grid cell), each room furnished with the shipped door, window and sofa, loaded as the
// scene manager's site: its per-frame update in the plan view with nothing changed, which
// visits every entity of every storey node, the ground, the background and the grid.
// Headless GL on Mesa.
//
// Reports `per_entity`, the time per entity visited, and `per_wall`; the growth from the
// small house to the large one is the ratio of either. `allocations` counts operator new
// calls per frame, the entities' own included.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "AllocationCounter.h"
#include "Architecture/Architecture.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "HouseSizes.h"
#include "Math/Vector3.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace scene_frame_bench {

namespace {

constexpr int kTargetSize = 256;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k loaded into the scene manager's site, seen from above.
class SceneHouse {
public:
    explicit SceneHouse(int k) : mHouse(k) {
        {
            core::StoreyNode furnisher(mHouse.storey, nullptr);
            mHouse.furnish(furnisher);
        }
        mPlan.emplace(mHouse.architecture,
                      bench::PlanScene::View{.cameraAt = math::Vector3<float>{18.0f, 18.0f, 50.0f},
                                             .targetSize = kTargetSize,
                                             .hostTarget = false});
    }
    SceneHouse(const SceneHouse&) = delete;
    SceneHouse& operator=(const SceneHouse&) = delete;

    void frame() { mPlan->frame(); }

    // Every entity a frame visits: those of the storey nodes, the ground, background, grid.
    std::size_t entities() {
        core::ArchitectureSite& site = mPlan->site();
        std::size_t count = 3;
        for (auto it = site.storeyNodesBegin(); it != site.storeyNodesEnd(); ++it)
            count += it->second->entities().size() + it->second->wallEntityPool().size() +
                     it->second->controlPointEntityPool().size();
        return count;
    }
    std::size_t walls() const { return mHouse.walls; }
    std::size_t objects() const { return mHouse.furniture.size(); }

private:
    velmora_test::GeneratedHouse mHouse;
    velmora_test::FakeEntityTools mTools;
    std::optional<bench::PlanScene> mPlan;
};

void BM_IdleFrame(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SceneHouse house(static_cast<int>(state.range(0)));
    house.frame();
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    const std::size_t entities = house.entities();
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["objects"] = static_cast<double>(house.objects());
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(entities),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_IdleFrame)->Apply(bench::atHouseSizes);

} // namespace scene_frame_bench
