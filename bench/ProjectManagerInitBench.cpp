// The project manager's start-up over a projects folder of 10, 100 and 1,000 packages (one
// small package each, their names already right): the scan reads every package's meta data
// and registers it. Each iteration is a new manager, as each launch is.
//
// Reports `per_package`; the growth from 10 to 1,000 packages is the ratio of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "ProjectBenchSupport.h"

namespace project_manager_init_bench {

namespace {

using bench::BenchFacade;
using bench::BenchHost;

void BM_InitProjects(benchmark::State& state) {
    velmora_test::TempFolder folder;
    BenchFacade facade(folder.path());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const std::string name = "House " + std::to_string(i);
        proto::core::ProjectMetaData meta;
        meta.set_name(name);
        meta.set_description("");
        meta.set_is_public(true);
        const std::string path = folder.path() + "/projects/" +
                                 (i % 10 == 0 ? "" : "Folder " + std::to_string(i % 10) + "/") + name +
                                 ".vmra";
        platform::FileHelper::mkPath(path.substr(0, path.rfind('/')));
        if (!platform::FileHelper::writeFileInArchive(path, "mimetype", std::string("application/vmra"),
                                                      false, true) ||
            !platform::FileHelper::writeFileInArchive(path, "project.meta", meta.SerializeAsString(), true,
                                                      true)) {
            state.SkipWithError("cannot write the packages");
            return;
        }
    }
    BenchHost host;
    for (auto _ : state) {
        core::ProjectManager manager;
        manager.setHost(&host);
        manager.init();
        if (manager.getProjects().size() != static_cast<size_t>(count))
            state.SkipWithError("not every package read");
    }
    state.counters["per_package"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_InitProjects)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace project_manager_init_bench
