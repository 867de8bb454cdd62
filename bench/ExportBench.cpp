// Opening a project and exporting it as OBJ, on the grid houses the package format is
// measured on (4 m cells walled all round, walls 0.2 × 2.5 m, a door and a table per cell;
// 10 × 10 cells on 2 levels = 440 walls, 30 × 30 on 3 = 5,580), with the started
// application on the headless context (llvmpipe here).
//
// BM_OpenAndExportObj: `loadProject` of the house's package, then the OBJ export of every
// storey through the registered export service (objects included, as for the
// augmented-reality view), each written to a scratch folder. Reports `per_wall` (the
// growth from the small house to the large one is the ratio of the per-wall times), the
// faces written, the runs of each wall's face build during the exports
// (`face_builds_per_wall`) and the process's peak resident set (`peak_rss_mb`: run one size per
// process to read it for that size).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Application.h"
#include "Core/Application/SceneExportService.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "HouseSizes.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "StartedGridProject.h"

namespace export_bench {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The application started with the fake camera, the grid house its current project, and a
// folder for the exported files.
class StartedApplication : public bench::StartedGridApplication {
public:
    StartedApplication(int n, int levels) : StartedGridApplication(n, levels, kWidth, kHeight) {
        exports = scratch() / "exports";
        platform::FileHelper::mkPath(exports);
    }

    std::string exports;
};

// How many times the faces of the current storey's walls have been built so far.
std::int64_t currentStoreyFaceBuilds() {
    core::SceneManager* scenes = core::SceneManager::instance();
    core::ArchitectureSite* site = scenes != nullptr ? scenes->currentSite() : nullptr;
    arch::Storey* storey = site != nullptr ? site->architecture()->currentStorey() : nullptr;
    std::int64_t total = 0;
    if (storey != nullptr)
        for (arch::Wall* wall : storey->walls())
            if (core::WallEntity* entity = site->wallEntityOf(wall))
                total += entity->wallFacesDirty.cachedValue();
    return total;
}

double peakResidentMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenAndExportObj(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    core::SceneExportService* service = core::SceneExportService::registered();
    if (service == nullptr) {
        state.SkipWithError("no export service registered");
        return;
    }
    core::SceneExportOptions options;
    options.skipCategories = true;
    options.flipTextureV = true;
    core::Application& application = *started.application;
    int storeys = 0;
    std::int64_t faceBuilds = 0;
    for (auto _ : state) {
        if (!application.loadProject(*started.project)) state.SkipWithError("the load failed");
        storeys = application.storeyCount.get();
        for (int storey = 0; storey < storeys; ++storey) {
            application.setCurrentStoreyByIndex(storey);
            const std::string file = started.exports + "/storey" + std::to_string(storey) + ".obj";
            const std::int64_t builtBefore = currentStoreyFaceBuilds();
            if (!service->exportObj(options, file)) state.SkipWithError("the export failed");
            faceBuilds += currentStoreyFaceBuilds() - builtBefore;
        }
    }
    state.counters["storeys"] = storeys;
    state.counters["face_builds_per_wall"] = static_cast<double>(faceBuilds) /
                                             static_cast<double>(state.iterations()) /
                                             static_cast<double>(started.walls);
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    bench::reportPerWall(state, started.walls);
}

// The two halves apart: the open alone, and the export of every storey of the open house.
void BM_OpenOnly(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    for (auto _ : state)
        if (!started.application->loadProject(*started.project)) state.SkipWithError("the load failed");
    bench::reportPerWall(state, started.walls);
}

void BM_ExportObjOnly(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    core::SceneExportService* service = core::SceneExportService::registered();
    if (service == nullptr) {
        state.SkipWithError("no export service registered");
        return;
    }
    core::Application& application = *started.application;
    if (!application.loadProject(*started.project)) state.SkipWithError("the load failed");
    core::SceneExportOptions options;
    options.skipCategories = true;
    options.flipTextureV = true;
    for (auto _ : state) {
        for (int storey = 0; storey < application.storeyCount.get(); ++storey) {
            application.setCurrentStoreyByIndex(storey);
            const std::string file = started.exports + "/storey" + std::to_string(storey) + ".obj";
            if (!service->exportObj(options, file)) state.SkipWithError("the export failed");
        }
    }
    bench::reportPerWall(state, started.walls);
}

} // namespace

BENCHMARK(BM_OpenOnly)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportObjOnly)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndExportObj)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace export_bench
