// The dimension lines of the wall runs on the generated houses of 120 and 936 wall pieces,
// loaded into a site and seen from above in the plan view with the shipped skin, the
// settings' wall-dimensions flag on, so that every run shows its line. Headless GL on Mesa.
//
// - BM_WallDimensionFirstPlanFrame: at ortho size 20, the storey node makes the wall entities and their
//   first frame runs: each wall entity makes the lines of the runs it ends (each line once
//   more for its second end wall), draws them, and shows them. Loading the site and
//   deleting it are not timed, nor a first round of the whole. `lines` counts the lines
//   held afterwards.
// - BM_WallDimensionZoomStep: the plan zooms from ortho size 20 to 10, then the wall entities' frame
//   runs: every line is drawn again at the new screen scale and its label rescaled. The
//   step back to 20 is not timed. `visibility_reruns` counts the wall entities whose
//   dimension visibility ran again per zoom: 0, since both sizes are below the zoom at
//   which every line shows and only a crossing of it changes the site's flag.
//   `allocations` counts operator new calls per zoom step: a zoom redraws every line in
//   place and should allocate nothing.
//
// Both report `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "EngineEnvironment.h"
#include "HouseSite.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace wall_dimension_bench {

namespace {

constexpr int kTargetSize = 256;
// The two zoom levels: the plan's height in metres.
constexpr float kNear = 10.0f;
constexpr float kFar = 20.0f;

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

// Metric units, the default skin and every wall dimension shown.
class DimensionSettings : public core::SettingsSource {
public:
    DimensionSettings() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    bool getWallCotationsDisplayed() override { return true; }
};

// A generated house that a site loads, seen from above, its wall dimensions shown.
class DimensionedHouse {
public:
    explicit DimensionedHouse(int k) : mHouse(k) {
        mHouse.host.scene = &mScene;
        mHouse.scene.root = mScene.getRootNode();
        mScene.setCamera(&mCamera.camera);
        zoom(kFar);
    }
    ~DimensionedHouse() { unload(); }
    DimensionedHouse(const DimensionedHouse&) = delete;
    DimensionedHouse& operator=(const DimensionedHouse&) = delete;

    void load() { mHouse.load(mScene.getRootNode()); }
    void unload() {
        if (!mHouse.site) return;
        mHouse.host.setArchitecture(nullptr);
        mHouse.scene.site.set(nullptr);
        mHouse.site.reset();
    }
    // The plan camera over the house's middle, `size` metres of view high.
    void zoom(float size) {
        mCamera.setView(size);
        mCamera.moveTo({18.0f, 18.0f, 50.0f});
    }

    // The storey node brings its wall entities up to date, then each runs its frame (with
    // its lines'), as the scene manager does.
    const std::vector<core::WallEntity*>& frame() {
        const std::vector<core::WallEntity*>& walls = mHouse.site->currentStoreyNode()->wallEntities.get();
        for (std::size_t i = 0; i < walls.size(); ++i)
            walls[i]->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        return walls;
    }
    // The lines the wall entities hold, each once.
    std::size_t lines() {
        std::vector<core::WallCotationEntity*> held;
        for (core::WallEntity* entity : mHouse.site->currentStoreyNode()->wallEntities.get())
            for (core::WallCotationEntity* line :
                 {entity->leftDimensionEntity(), entity->rightDimensionEntity()})
                if (line != nullptr && std::find(held.begin(), held.end(), line) == held.end())
                    held.push_back(line);
        return held.size();
    }

    // The runs of every wall entity's dimension visibility binding so far.
    std::uint64_t visibilityRuns() {
        std::uint64_t runs = 0;
        for (core::WallEntity* entity : mHouse.site->currentStoreyNode()->wallEntities.get())
            runs += entity->dimensionsVisibleDirty.cachedValue();
        return runs;
    }

    std::size_t walls() const { return mHouse.walls(); }

private:
    DimensionSettings mSettings;
    core::Localization mLocalization;
    engine3D::ArchitectureScene mScene;
    bench::HouseSite mHouse;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, kTargetSize, kTargetSize};
    core::SkinManager mSkin;
};

// Out of line, so that a profiler can single out the steps (callgrind's --toggle-collect).
[[gnu::noinline]] std::size_t firstFrame(DimensionedHouse& house) {
    return house.frame().size();
}
[[gnu::noinline]] std::size_t zoomStep(DimensionedHouse& house, float size) {
    house.zoom(size);
    return house.frame().size();
}

bool haveContext(benchmark::State& state) {
    if (environment().context) return bench::haveShippedMaterials(state);
    state.SkipWithError("no headless OpenGL ES 3 context");
    return false;
}

void BM_WallDimensionFirstPlanFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    DimensionedHouse house(static_cast<int>(state.range(0)));
    // One untimed round first: the process's first round of a house also pays what any
    // first use costs once (the programs' compilation, the glyphs' rasterisation, the
    // pages the allocator takes from the system), which a house needing a second long
    // round would otherwise count in full and a smaller one spread over its many rounds.
    house.load();
    firstFrame(house);
    house.unload();
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        house.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(firstFrame(house));
        state.PauseTiming();
        lines = house.lines();
        house.unload();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    bench::reportPerWall(state, house.walls());
}

void BM_WallDimensionZoomStep(benchmark::State& state) {
    if (!haveContext(state)) return;
    DimensionedHouse house(static_cast<int>(state.range(0)));
    house.load();
    house.frame();
    house.frame();
    const std::uint64_t before = house.visibilityRuns();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t allocationsBefore = bench::allocationCount();
        benchmark::DoNotOptimize(zoomStep(house, kNear));
        state.PauseTiming();
        allocations += bench::allocationCount() - allocationsBefore;
        zoomStep(house, kFar);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(house.lines());
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["visibility_reruns"] =
        static_cast<double>(house.visibilityRuns() - before) / static_cast<double>(2 * state.iterations());
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_WallDimensionFirstPlanFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WallDimensionZoomStep)->Apply(bench::atHouseSizes);

} // namespace wall_dimension_bench
