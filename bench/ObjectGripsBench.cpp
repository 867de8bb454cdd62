// The scene manager's object grips around a selection of 1, 10 and 100 shipped sofas laid
// out on a grid, seen from above in the plan: the layout of the contour band, the rotation
// and move handles, the ten resize tabs and the dimensions, the way a change of the
// selection, a move or a camera step runs it. Headless GL on Mesa.
//
// - BM_Layout: the layout binding alone, made to run again every iteration. Reports
//   `per_object`; the goal is at most 0.5 ms for 100 objects.
// - BM_ObjectGripsSteadyFrame: the object grips' per-frame update with nothing changed.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace object_grips_bench {

namespace {

constexpr int kTargetSize = 256;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// A scene manager with an empty site, `count` sofas on a 3 m grid, all selected.
class SelectedSofas {
public:
    explicit SelectedSofas(int count)
        : mPlan(bench::PlanScene::View{.cameraAt = math::Vector3<float>{15.0f, 15.0f, 50.0f},
                                       .targetSize = kTargetSize,
                                       .hostTarget = false}) {
        core::ArchitectureSite* site = &mPlan.site();
        mTools = &mPlan.followWithTools();
        frame();

        arch::Storey& storey = *site->architecture()->currentStorey();
        std::vector<arch::Object*> sofas;
        for (int i = 0; i < count; ++i) {
            arch::ObjectSnapshot snapshot;
            snapshot.typeName = "canape_001";
            snapshot.constraintType = 0;
            snapshot.modelBox = math::AABB3<float>({-1.0f, -0.45f, 0.0f}, {1.0f, 0.45f, 0.8f});
            snapshot.transform.position = {3.0f * static_cast<float>(i % 10),
                                           3.0f * static_cast<float>(i / 10), 0.0f};
            sofas.push_back(storey.createObjectWithoutCommand(snapshot));
        }
        frame();
        core::SelectionModel* selection = mTools->selectionTool()->selectionModel();
        for (arch::Object* sofa : sofas) selection->select(site->elementEntityOf(sofa), false);
        frame();
        frame();
    }
    SelectedSofas(const SelectedSofas&) = delete;
    SelectedSofas& operator=(const SelectedSofas&) = delete;

    void frame() { mPlan.frame(); }
    core::SceneManager::ObjectGrips& grips() { return *mPlan.scene().objectGrips(); }

private:
    bench::PlanScene mPlan;
    core::ToolManager* mTools = nullptr;
};

void BM_Layout(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const auto count = static_cast<int>(state.range(0));
    SelectedSofas sofas(count);
    if (sofas.grips().layout().count != static_cast<std::size_t>(count)) {
        state.SkipWithError("the selection was not laid out");
        return;
    }
    for (auto _ : state) {
        sofas.grips().dirty.setDirty();
        benchmark::DoNotOptimize(sofas.grips().dirty.get());
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ObjectGripsSteadyFrame(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SelectedSofas sofas(static_cast<int>(state.range(0)));
    for (auto _ : state)
        sofas.grips().updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
}

} // namespace

BENCHMARK(BM_Layout)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectGripsSteadyFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace object_grips_bench
