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
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "Platform/FileHelper.h"
#include "ShippedModelsEngine.h"

namespace {

constexpr int kTargetSize = 64;

// The grid house of n × n cells on `levels` levels, loaded into the scene manager's site,
// and a registered project whose package goes in a scratch folder.
class PackageHouse {
public:
    PackageHouse(int n, int levels) : mHouse(n, levels) {
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        mCameraNode.attachMovableObject(&mCamera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(mCamera, kTargetSize, kTargetSize);
            made->cameraNode = &mCameraNode;
            return made;
        });
        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        mHost.setArchitecture(site->architecture());
        site->load(message, arch::Architecture::kCurrentProtoVersion);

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
        mHost.setArchitecture(nullptr);
        mScene.reset();
        core::EditorCameraFactory::set({});
        mCameraNode.detachMovableObject(&mCamera);
    }
    PackageHouse(const PackageHouse&) = delete;
    PackageHouse& operator=(const PackageHouse&) = delete;

    std::size_t walls() const { return mHouse.walls; }
    std::uintmax_t packageSize() const { return std::filesystem::file_size(mFolder + "/Grid.vmra"); }

    core::Project* project = nullptr;
    std::string path;

private:
    velmora_test::GridHouse mHouse;
    velmora_test::FakeEditorHost mHost;
    velmora_test::FakeEntityTools mTools;
    engine3D::Camera mCamera;
    engine3D::SceneNode mCameraNode{"camera"};
    std::unique_ptr<core::SceneManager> mScene;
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

BENCHMARK_MAIN();
