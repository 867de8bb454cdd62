// The virtual-reality check of the current project (Application::validateExportVR) on the
// grid houses of 440 walls (10 × 10 cells on 2 levels, 400 objects) and 5,580 walls (30 ×
// 30 on 3 levels, 5,400 objects), loaded as the scene manager's site: a door and a dining
// table per cell, all on the one storey the check walks, with the shipped catalogue (whose
// records have no virtual-reality model, so every object is looked up and left out). The
// project is a tutorial project, so that the check's save writes nothing and the figure is
// the check alone. Headless GL on Mesa (the scene manager needs a context).
//
// Reports the objects walked and `per_object`, the time of one check per object; the
// growth is the ratio of the two houses' per-object times. BM_WalkStoreyObjects is the
// floor under it: the same walk reading only each object's visibility and type name, so
// that the growth the memory of the larger house brings can be told from the check's own.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "BareApplication.h"
#include "Core/Application/Application.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/FileHelper.h"
#include "Platform/PlatformSpecifications.h"
#include "ShippedModelsEngine.h"

namespace export_check_bench {

namespace {

constexpr int kTargetSize = 256;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class ExportCheckHouse {
public:
    ExportCheckHouse(int n, int levels) : mHouse(n, levels) {
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        application = mBare.application.get();

        platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
        mCatalogue.init(facade->getResourcePath() + "/Database", "en");
        mProjects = bench::tutorialProjectManager(*application, "ExportCheck");

        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        std::vector<core::ObjectEntity*> entities;
        site->currentStoreyObjectEntities(entities);
        objects = entities.size();
        storey = site->architecture()->currentStorey();
    }
    ~ExportCheckHouse() {
        mScene.reset();
        mProjects->currentProject.set(nullptr);
        mProjects->setHost(nullptr);
        mProjects.reset();
    }
    ExportCheckHouse(const ExportCheckHouse&) = delete;
    ExportCheckHouse& operator=(const ExportCheckHouse&) = delete;

    core::Application* application = nullptr;
    std::size_t objects = 0;
    arch::Storey* storey = nullptr;

private:
    velmora_test::GridHouse mHouse;
    velmora_test::FakeEntityTools mTools;
    core::DatabaseManager mCatalogue;
    // Made before the ones below, taken down after them.
    bench::BareApplication mBare{kTargetSize};
    std::unique_ptr<core::ProjectManager> mProjects;
    std::unique_ptr<core::SceneManager> mScene;
};

void BM_ValidateExportVR(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    ExportCheckHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t skipped = 0;
    for (auto _ : state) {
        const std::vector<core::Application::ExportVRCheckEntry> entries =
            house.application->validateExportVR();
        skipped = entries.back().objects.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["objects"] = static_cast<double>(house.objects);
    state.counters["skipped"] = static_cast<double>(skipped);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(house.objects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WalkStoreyObjects(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    ExportCheckHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::size_t seen = 0;
        for (arch::Object* object : house.storey->objects())
            if (object->isVisible()) seen += object->typeName().size();
        benchmark::DoNotOptimize(seen);
    }
    state.counters["objects"] = static_cast<double>(house.objects);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(house.objects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_WalkStoreyObjects)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateExportVR)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);

} // namespace export_check_bench
