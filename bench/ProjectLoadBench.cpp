// Opening and saving a project with the started application, on the grid houses the
// package format is measured on (4 m cells walled all round, walls 0.2 × 2.5 m, a door and
// a table per cell; 10 × 10 cells on 2 levels = 440 walls, 30 × 30 on 3 = 5,580), on the
// headless context (llvmpipe here).
//
// - BM_OpenProject: `loadProject` of the house's package (unload, read, upgrade, parse,
//   build, tidy, view); BM_SaveProject: the save of the loaded house. Both report
//   `per_wall`; the growth from the small house to the large one is the ratio of the
//   per-wall times.
// - BM_ColdStartToLoadedHouse: a new application started (construction to initialize)
//   and the 440-wall house opened; its teardown is not timed.
// - BM_ProjectLoadIdleUpdate: `update(100)` of the loaded 5,580-wall house with nothing to do;
//   BM_IdleUpdateListenersAndScene makes only the calls the update makes to the listeners,
//   the scene and the contextual menu, so the application's own part is the difference;
//   BM_IdleUpdateOwnPart measures that difference iteration by iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "HouseSizes.h"
#include "StartedGridProject.h"

namespace project_load_bench {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The application started with the fake camera, the grid house its current project.
class StartedApplication : public bench::StartedGridApplication {
public:
    StartedApplication(int n, int levels) : StartedGridApplication(n, levels, kWidth, kHeight) {}
};

void BM_OpenProject(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    for (auto _ : state)
        if (!started.application->loadProject(*started.project)) state.SkipWithError("the load failed");
    bench::reportPerWall(state, started.walls);
}

void BM_SaveProject(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    if (!started.application->loadProject(*started.project)) state.SkipWithError("the load failed");
    for (auto _ : state) started.application->saveProject(true, false);
    bench::reportPerWall(state, started.walls);
}

void BM_ColdStartToLoadedHouse(benchmark::State& state) {
    StartedApplication started(10, 2);
    if (!started.usable(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        started.stop();
        state.ResumeTiming();
        started.start();
        if (!started.application->loadProject(*started.project)) state.SkipWithError("the load failed");
    }
    bench::reportPerWall(state, started.walls);
}

void BM_ProjectLoadIdleUpdate(benchmark::State& state) {
    StartedApplication started(30, 3);
    if (!started.usable(state)) return;
    core::Application& application = *started.application;
    if (!application.loadProject(*started.project)) state.SkipWithError("the load failed");
    application.update(100.0f);
    for (auto _ : state) application.update(100.0f);
}

void BM_IdleUpdateListenersAndScene(benchmark::State& state) {
    StartedApplication started(30, 3);
    if (!started.usable(state)) return;
    core::Application& application = *started.application;
    if (!application.loadProject(*started.project)) state.SkipWithError("the load failed");
    application.update(100.0f);
    core::SceneManager* scene = core::SceneManager::instance();
    core::ContextualMenuInterface* menu = application.getContextualMenuInterface();
    for (auto _ : state) {
        for (core::ApplicationListener* listener : application.listeners())
            if (listener != nullptr) listener->update(application.editionModeState.get(), 100.0f);
        scene->updateApplicationEditionModeState(application.editionModeState.get(), 100.0f, 0.0f);
        if (menu != nullptr) menu->update();
    }
}

// The application's own part of each idle update, measured directly: the time of the
// update less the time of the same calls to the listeners, the scene and the menu. The
// first of the two in a frame finds work the second does not (the scene's per-frame
// caches), so each iteration runs two frames, one in each order; `own_us` is the mean of
// half their difference (the iteration time is that of both frames).
void BM_IdleUpdateOwnPart(benchmark::State& state) {
    StartedApplication started(30, 3);
    if (!started.usable(state)) return;
    core::Application& application = *started.application;
    if (!application.loadProject(*started.project)) state.SkipWithError("the load failed");
    application.update(100.0f);
    core::SceneManager* scene = core::SceneManager::instance();
    core::ContextualMenuInterface* menu = application.getContextualMenuInterface();
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    auto update = [&] { application.update(100.0f); };
    auto parts = [&] {
        for (core::ApplicationListener* listener : application.listeners())
            if (listener != nullptr) listener->update(application.editionModeState.get(), 100.0f);
        scene->updateApplicationEditionModeState(application.editionModeState.get(), 100.0f, 0.0f);
        if (menu != nullptr) menu->update();
    };
    // Signed: single differences are noise of either sign around a small mean.
    double ownSeconds = 0.0;
    double bindingSeconds = 0.0;
    for (auto _ : state) {
        parts();
        // The application's bindings as the update reads them after a frame of the scene.
        bindingSeconds += timed([&] {
            application.currentStoreyIndex.get();
            application.storeyCount.get();
            application.indoorAreaSize.get();
        });
        const double updateFirst = timed(update);
        const double partsSecond = timed(parts);
        const double partsFirst = timed(parts);
        const double updateSecond = timed(update);
        ownSeconds += (updateFirst + updateSecond - partsFirst - partsSecond) / 2.0;
    }
    state.counters["own_us"] = benchmark::Counter(ownSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["bindings_us"] =
        benchmark::Counter(bindingSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_OpenProject)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToLoadedHouse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProjectLoadIdleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleUpdateListenersAndScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleUpdateOwnPart)->Unit(benchmark::kMicrosecond);

} // namespace project_load_bench
