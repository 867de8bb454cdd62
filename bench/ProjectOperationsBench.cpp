// Creating a project from the template (the opening form) and copying a project, with 10
// and 1,000 projects registered: both end with a walk of the records in path order for the
// new project's index, and the copy with a search of the free name. Each iteration deletes
// its new project again, outside the timing, so the number of records stays the same.
//
// The other records are registered without packages (their names already match their
// paths): only the registry's size matters here.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"
#include "ProjectBenchSupport.h"

namespace project_operations_bench {

namespace {

using bench::BenchFacade;
using bench::BenchHost;

bool writePackage(const std::string& path, const std::string& name) {
    proto::core::ProjectMetaData meta;
    meta.set_name(name);
    meta.set_description("");
    meta.set_is_public(true);
    platform::FileHelper::mkPath(path.substr(0, path.rfind('/')));
    return platform::FileHelper::writeFileInArchive(path, "mimetype", std::string("application/vmra"), false,
                                                    true) &&
           platform::FileHelper::writeFileInArchive(path, "project.meta", meta.SerializeAsString(), true,
                                                    true);
}

// A manager holding `count` records, the template written, and one real package "Maison".
struct Registry {
    explicit Registry(int count) : facade(folder.path()) {
        manager.setHost(&host);
        ok = writePackage(manager.getTemplatePath(), "") &&
             writePackage(manager.packagePath("", "Maison"), "Maison");
        for (int i = 0; i < count - 1; ++i) {
            const std::string name = "House " + std::to_string(i);
            auto record = std::make_unique<core::Project>();
            record->name.set(name);
            manager.registerProject(
                manager.packagePath(i % 10 == 0 ? "" : "Folder " + std::to_string(i % 10), name),
                std::move(record));
        }
        auto maison = std::make_unique<core::Project>();
        if (!maison->loadMetaData(manager.packagePath("", "Maison"))) ok = false;
        source = maison.get();
        manager.registerProject(manager.packagePath("", "Maison"), std::move(maison));
    }

    velmora_test::TempFolder folder;
    BenchFacade facade;
    BenchHost host;
    core::ProjectManager manager;
    core::Project* source = nullptr;
    bool ok = false;
};

void BM_CreateNewProject(benchmark::State& state) {
    Registry registry(static_cast<int>(state.range(0)));
    if (!registry.ok) {
        state.SkipWithError("cannot write the packages");
        return;
    }
    for (auto _ : state) {
        const int index = registry.manager.createNewProject("New project", "", true, true);
        state.PauseTiming();
        core::Project* created = registry.manager.getProjectByIndex(index);
        if (index < 0 || !registry.manager.deleteProject(created, false)) state.SkipWithError("not created");
        state.ResumeTiming();
    }
}

void BM_CopyProject(benchmark::State& state) {
    Registry registry(static_cast<int>(state.range(0)));
    if (!registry.ok) {
        state.SkipWithError("cannot write the packages");
        return;
    }
    for (auto _ : state) {
        const int index = registry.manager.copyProject(registry.source);
        state.PauseTiming();
        core::Project* copy = registry.manager.getProjectByIndex(index);
        if (index < 0 || !registry.manager.deleteProject(copy, false)) state.SkipWithError("not copied");
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_CreateNewProject)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyProject)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace project_operations_bench
