// Importing a project package from outside the projects folder: the checks of the archive,
// the durable copy into the projects root, the registration and the meta data writes of the
// new identity, each of which rewrites the archive. The packages are the grid houses the
// package format is compared on (4 m cells walled all round, a door and a table per cell):
// 10 × 10 cells on 2 levels (440 walls) and 30 × 30 on 3 (5,580 walls). Each iteration
// deletes its new project again, outside the timing, so the root stays the same.
//
// Reports milliseconds per import, the package's size and `per_wall`.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "HouseSizes.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"
#include "ProjectBenchSupport.h"

namespace project_import_bench {

namespace {

using bench::BenchFacade;
using bench::BenchHost;

// The package of the grid house of n × n cells on `levels` levels, outside the projects
// root, and the manager it is imported into.
struct ImportWorld {
    ImportWorld(int n, int levels) : facade(folder.path()), house(n, levels) {
        manager.setHost(&host);
        platform::FileHelper::mkPath(manager.getProjectsPath());
        proto::core::SceneManager scene;
        house.architecture.save(
            scene.mutable_architecture_site_manager()->add_architecture_sites()->mutable_architecture());
        // The camera's required fields: an import parses the scene as an opening does.
        proto::core::CameraManager* camera = scene.mutable_camera_manager();
        camera->set_perspective_camera_state(1);
        camera->set_ortho_zoom(20.0f);
        camera->set_perspective_yaw(0.0f);
        camera->set_orbit_pitch(0.5f);
        camera->set_orbit_distance(12.0f);
        camera->set_fps_pitch(0.0f);
        proto::core::ProjectMetaData meta;
        meta.set_name("Grid");
        meta.set_description("");
        meta.set_is_public(true);
        meta.set_uuid("grid-uuid");
        source = folder.path() + "/Downloads/Grid.vmra";
        platform::FileHelper::mkPath(folder.path() + "/Downloads");
        ok = platform::FileHelper::writeFileInArchive(source, core::Project::kMimetypeEntry,
                                                      std::string(core::Project::kMimetype), false, true) &&
             platform::FileHelper::writeFileInArchive(source, core::Project::kMetaEntry,
                                                      meta.SerializeAsString(), true, true) &&
             platform::FileHelper::writeFileInArchive(source, core::Project::kSceneEntry,
                                                      scene.SerializePartialAsString(), true, true);
    }
    ~ImportWorld() { manager.setHost(nullptr); }

    velmora_test::TempFolder folder;
    BenchFacade facade;
    BenchHost host;
    core::ProjectManager manager;
    velmora_test::GridHouse house;
    std::string source;
    bool ok = false;
};

void BM_ImportPackage(benchmark::State& state) {
    ImportWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!world.ok) {
        state.SkipWithError("cannot write the package");
        return;
    }
    for (auto _ : state) {
        const int index = world.manager.importCompressedProject("file://" + world.source, true);
        state.PauseTiming();
        core::Project* imported = world.manager.getProjectByIndex(index);
        if (index < 0 || !world.manager.deleteProject(imported, false)) state.SkipWithError("not imported");
        state.ResumeTiming();
    }
    state.counters["package_bytes"] = static_cast<double>(std::filesystem::file_size(world.source));
    bench::reportPerWall(state, world.house.walls);
}

} // namespace

BENCHMARK(BM_ImportPackage)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);

} // namespace project_import_bench
