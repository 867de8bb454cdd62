// Saving a project package (the package writer, flushes included) of the grid houses the
// package format is compared on: 4 m cells walled all round, walls 0.2 × 2.5 m, a door and a
// table per cell; 10 × 10 cells on 2 levels (440 walls) and 30 × 30 on 3 (5,580 walls),
// loaded as the scene manager's site. Each iteration rewrites the same package, as the
// automatic save after every edit does. Headless GL on Mesa (the site's entities need it).
//
// Reports milliseconds per save and `per_wall`; the growth from the small house to the
// large one is the ratio of the per-wall times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GridHouse.h"
#include "HouseSizes.h"
#include "Platform/FileHelper.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace project_package_bench {

namespace {

constexpr int kTargetSize = 64;

// The grid house of n × n cells on `levels` levels, loaded into the scene manager's site,
// and a registered project whose package goes in a scratch folder.
class PackageHouse {
public:
    PackageHouse(int n, int levels)
        : mHouse(n, levels),
          mPlan(mHouse.architecture, bench::PlanScene::View{.targetSize = kTargetSize, .hostTarget = false}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        mFolder = pattern;
        auto record = std::make_unique<core::Project>();
        record->name.set("Grid");
        project = record.get();
        path = mFolder + "/Grid.vmra";
        mProjects.addProjectEntry(path, std::move(record));
        mProjects.currentProject.set(project);
    }
    ~PackageHouse() {
        mProjects.currentProject.set(nullptr);
        platform::FileHelper::deletePath(mFolder);
    }
    PackageHouse(const PackageHouse&) = delete;
    PackageHouse& operator=(const PackageHouse&) = delete;

    std::size_t walls() const { return mHouse.walls; }
    std::uintmax_t packageSize() const { return std::filesystem::file_size(mFolder + "/Grid.vmra"); }

    core::Project* project = nullptr;
    std::string path;

private:
    velmora_test::GridHouse mHouse;
    velmora_test::FakeEntityTools mTools;
    bench::PlanScene mPlan;
    core::ProjectManager mProjects;
    std::string mFolder;
};

void BM_SavePackage(benchmark::State& state) {
    if (!bench::ShippedModelsEngine::get().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    PackageHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!house.project->savePackage(house.path)) {
        state.SkipWithError("the first save failed");
        return;
    }
    for (auto _ : state)
        if (!house.project->savePackage(house.path)) state.SkipWithError("save failed");
    state.counters["package_bytes"] = static_cast<double>(house.packageSize());
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_SavePackage)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);

} // namespace project_package_bench
