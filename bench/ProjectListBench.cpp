// The projects menu's lists through the bridge: getProjects and getFolders over 200 and
// 2,000 registered projects spread over a tenth as many folders (and the root), with the
// filter off and on, and the thumbnails of 100 packages. Every list walks all the projects,
// so the time per project and the allocations per project should stay flat as the
// projects grow.
//
// Reports microseconds per call, `per_project` (seconds per registered project) and
// `allocs_per_project` (operator new calls per call and registered project).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "GUI/Bindings/ProjectManager.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageEncoder.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"
#include "ProjectBenchSupport.h"

namespace project_list_bench {

namespace {

// `projects` records in projects / 10 folders and the root, a tenth of them with a name
// beyond ASCII (the filter's Unicode path). Records only: listing reads no package.
struct ListWorld {
    explicit ListWorld(int projects) : facade(folder.path()) {
        const int folders = projects / 10;
        const std::string root = core.getProjectsPath();
        for (int i = 0; i < projects; ++i) {
            const int at = i % (folders + 1);
            const std::string sub = at == 0 ? std::string() : "Folder " + std::to_string(at);
            const std::string name = (i % 10 == 3 ? "Été " : "Kitchen ") + std::to_string(i);
            auto record = std::make_unique<core::Project>();
            record->name.set(name);
            core.registerProject(root + (sub.empty() ? "" : "/" + sub) + "/" + name + ".vmra",
                                 std::move(record));
        }
    }

    velmora_test::TempFolder folder;
    bench::BenchFacade facade;
    core::ProjectManager core;
    bindings::ProjectManager manager{core, facade};
};

void perProject(benchmark::State& state, int projects, std::size_t allocations) {
    state.counters["per_project"] =
        benchmark::Counter(static_cast<double>(projects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_project"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / projects;
}

// Arguments: the number of projects, then 1 for the filter on.
void BM_GetProjects(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    const std::string filter = state.range(1) != 0 ? "ÉTÉ 1" : "";
    ListWorld world(projects);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        std::vector<bindings::Project> list = world.manager.getProjects("Folder 7", filter);
        if (list.empty()) state.SkipWithError("no project listed");
        benchmark::DoNotOptimize(list);
    }
    perProject(state, projects, bench::allocationCount() - before);
}

void BM_GetFolders(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    const std::string filter = state.range(1) != 0 ? "FOLDER 1" : "";
    ListWorld world(projects);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        std::vector<bindings::Folder> list = world.manager.getFolders("", filter);
        if (list.empty()) state.SkipWithError("no folder listed");
        benchmark::DoNotOptimize(list);
    }
    perProject(state, projects, bench::allocationCount() - before);
}

// 100 packages with a 355 × 355 PNG thumbnail, read one after the other.
void BM_ThumbnailImages(benchmark::State& state) {
    velmora_test::TempFolder folder;
    platform::Image picture(355, 355, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    for (std::size_t i = 0; i < picture.byteSize(); ++i) picture.data()[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> png;
    platform::ImageEncoder::encodePng(picture, png);
    std::vector<std::string> packages;
    for (int i = 0; i < 100; ++i) {
        const std::string path = folder / ("Project " + std::to_string(i) + ".vmra");
        if (!platform::FileHelper::writeFileInArchive(path, core::Project::kThumbnailEntry, png.data(),
                                                      png.size(), true, false)) {
            state.SkipWithError("cannot write the packages");
            return;
        }
        packages.push_back(path);
    }
    for (auto _ : state) {
        for (const std::string& path : packages) {
            platform::Image image = bindings::Project::getThumbnailImage(path);
            if (image.width() != 355) state.SkipWithError("a thumbnail did not read");
            benchmark::DoNotOptimize(image);
        }
    }
    state.counters["per_thumbnail"] = benchmark::Counter(
        100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_GetProjects)->ArgsProduct({{200, 2000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetFolders)->ArgsProduct({{200, 2000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThumbnailImages)->Unit(benchmark::kMillisecond);

} // namespace project_list_bench
