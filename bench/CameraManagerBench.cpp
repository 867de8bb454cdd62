// The camera manager's per-frame update: at rest on the plan and in the aerial view (the
// pose recomputed and found unchanged, no frame requested), and during a plan-to-3D
// switch (a blended projection and pose every frame). The goal is 2 µs at rest. No
// application or scene runs: the update's own work only.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "Core/Application/CameraManager.h"

namespace camera_manager_bench {

namespace {

void BM_CameraUpdateAtRest(benchmark::State& state) {
    core::CameraManager manager;
    manager.resized(1600, 900);
    // Without an application the edition mode reads as the plan once, and then stays.
    manager.editionModeState.get();
    if (state.range(0) == 1) manager.cameraState.set(core::CameraState::Perspective);
    manager.update();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) manager.update();
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
    state.SetLabel(state.range(0) == 1 ? "aerial" : "plan");
}
BENCHMARK(BM_CameraUpdateAtRest)->Arg(0)->Arg(1);

void BM_CameraUpdateDuringSwitch(benchmark::State& state) {
    core::CameraManager manager;
    manager.resized(1600, 900);
    // A switch that never ends while measured.
    manager.planToPerspectiveDuration = 1.0e9f;
    manager.editionModeState.get();
    manager.cameraState.set(core::CameraState::PlanToPerspective);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) manager.update();
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
}
BENCHMARK(BM_CameraUpdateDuringSwitch);

} // namespace

} // namespace camera_manager_bench
