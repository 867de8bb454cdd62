// The display of the object entities of the generated houses of 120 and 936 wall pieces
// (a room per grid cell), each room furnished with the shipped door, window and sofa: 48
// and 432 objects, with the skin, the tools, the scene manager and the camera faked around
// them. Headless GL on Mesa.
//
// - BM_SteadyDisplayFrame: the per-frame update of every object entity in 3D with nothing
//   changed, run as the scene manager's frame runs it: the last frame found every entity's
//   gate settled and no gate became unsettled since, so the list is not looked at.
//   `allocations` counts operator new calls per frame.
// - BM_PlanTo3DSwitch: the edition mode switched between the plan and 3D, then the frame of
//   every object entity: each entity's visibility, placement, bay view, light and plan
//   symbols run again.
//
// Both report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two. `objects` is the number of entities.
//
// One switch and its frame run out of line in switchModeAndFrame, so that a profiler can
// collect them alone:
//   valgrind --tool=callgrind --toggle-collect='*switchModeAndFrame*' ... --benchmark_filter=PlanTo3D
// and divide by the calls it reports.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Objects/Object.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanCamera.h"

namespace object_display_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k with an entity per object, and what the entities ask of
// the application around them.
class DisplayedHouse {
public:
    explicit DisplayedHouse(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        entities.reserve(house.furniture.size());
        for (arch::Object* object : house.furniture)
            entities.push_back(new core::ObjectEntity(object, nullptr));
    }
    ~DisplayedHouse() {
        for (core::ObjectEntity* entity : entities) delete entity;
    }
    DisplayedHouse(const DisplayedHouse&) = delete;
    DisplayedHouse& operator=(const DisplayedHouse&) = delete;

    void frame() {
        const arch::EditionMode mode = mHost.mode.mutableValue();
        core::updateEntities(entities, mSettled, mode, 0.016f, 0.0f);
    }
    void setMode(arch::EditionMode mode) { mHost.mode.set(mode); }

    GeneratedHouse house;
    std::vector<core::ObjectEntity*> entities;

private:
    // What the storey node keeps of its list between frames.
    core::SettledEntities mSettled;
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    velmora_test::FakeEntityScene mEntityScene;
    velmora_test::FakeEntityTools mTools;
    core::SkinManager mSkin;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, 64, 64};
};

void report(benchmark::State& state, const DisplayedHouse& house) {
    state.counters["walls"] = static_cast<double>(house.house.walls);
    state.counters["objects"] = static_cast<double>(house.entities.size());
    state.counters["per_wall"] =
        benchmark::Counter(static_cast<double>(house.house.walls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Kept out of line for the profiler (see the top of the file).
[[gnu::noinline]] void switchModeAndFrame(DisplayedHouse& house, bool threeD) {
    house.setMode(threeD ? arch::eEditionMode3D : arch::eEditionModePlan);
    house.frame();
}

bool haveContext(benchmark::State& state) {
    if (engine().environment.context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_SteadyDisplayFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    DisplayedHouse house(static_cast<int>(state.range(0)));
    house.setMode(arch::eEditionMode3D);
    house.frame();
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    report(state, house);
}

void BM_PlanTo3DSwitch(benchmark::State& state) {
    if (!haveContext(state)) return;
    DisplayedHouse house(static_cast<int>(state.range(0)));
    house.frame();
    bool threeD = false;
    for (auto _ : state) {
        threeD = !threeD;
        switchModeAndFrame(house, threeD);
    }
    report(state, house);
}

} // namespace

BENCHMARK(BM_SteadyDisplayFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_PlanTo3DSwitch)->Apply(bench::atHouseSizes);

} // namespace object_display_bench
