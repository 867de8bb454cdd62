// Wire entities on the generated houses of 120 and 936 wall pieces, loaded into a site
// (a room per grid cell, so 16 and 144 rooms): one wire across the middle of every room,
// in the plan view, each with its line and band in the architecture scene's overlay.
// Headless GL on Mesa.
//
// - BM_Construction: the wires are made (each making its entity) and a frame of their
//   updates builds every line and band; taking them away again is not timed.
// - BM_WireEntitySteadyFrame: the per-frame update of every wire entity with nothing changed.
//   `allocations` counts operator new calls per frame.
// - BM_WireEntityZoomStep: the plan zooms (the orthographic size alternates between two values), so
//   every band is rebuilt at the new screen scale; `bands_rebuilt` counts them per step.
//
// All report `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace wire_entity_bench {

namespace {

using velmora_test::GeneratedHouse;

constexpr int kTargetSize = 256;
// The two zoom levels a zoom step alternates between: the plan's height in metres.
constexpr float kOrthoSizes[2] = {40.0f, 44.0f};
// The generated houses' grid step.
constexpr float kCell = 3.0f;

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

// A generated house loaded into a site, seen from above, with the fakes around it.
class WiredHouse {
public:
    explicit WiredHouse(int k) : mHouse(k), mSide(k - 1) {
        mScene.setCamera(&mCamera.camera);
        zoom(0);
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        mSite = std::make_unique<core::ArchitectureSite>(mScene.getRootNode());
        mHost.setArchitecture(mSite->architecture());
        mEntityScene.site.set(mSite.get());
        mSite->load(message, arch::Architecture::kCurrentProtoVersion);
    }
    ~WiredHouse() {
        removeWires();
        mHost.setArchitecture(nullptr);
        mEntityScene.site.set(nullptr);
        mSite.reset();
    }
    WiredHouse(const WiredHouse&) = delete;
    WiredHouse& operator=(const WiredHouse&) = delete;

    // A wire across the middle of every grid cell, 30 cm above the floor.
    void addWires() {
        arch::Storey& storey = *mSite->architecture()->currentStorey();
        for (int i = 0; i < mSide; ++i)
            for (int j = 0; j < mSide; ++j) {
                arch::WireSnapshot snapshot;
                const float y = (static_cast<float>(j) + 0.5f) * kCell;
                snapshot.startPoint = {static_cast<float>(i) * kCell + 0.5f, y, 0.3f};
                snapshot.endPoint = {static_cast<float>(i + 1) * kCell - 0.5f, y, 0.3f};
                arch::Wire* wire = storey.createWireWithoutCommand(snapshot);
                mWires.push_back(wire);
                mEntities.push_back(mSite->wireEntityOf(wire));
            }
    }
    void removeWires() {
        arch::Storey& storey = *mSite->architecture()->currentStorey();
        for (arch::Wire* wire : mWires) storey.destroyWireWithoutCommand(wire);
        mWires.clear();
        mEntities.clear();
    }
    // The plan camera looking down on the house from 50 m, at zoom level 0 or 1.
    void zoom(int level) {
        mCamera.setView(kOrthoSizes[level]);
        mCamera.moveTo({18.0f, 18.0f, 50.0f});
    }
    // The wire entities' per-frame updates, as the scene manager runs them.
    void frame() {
        for (core::WireEntity* entity : mEntities)
            entity->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
    }
    std::uint64_t bandBuilds() const {
        std::uint64_t builds = 0;
        for (core::WireEntity* entity : mEntities) builds += entity->lineEntityDirtyBinding.cachedValue();
        return builds;
    }
    std::size_t walls() const { return mHouse.walls; }
    std::size_t wires() const { return mEntities.size(); }

private:
    GeneratedHouse mHouse;
    int mSide;
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    velmora_test::FakeEntityScene mEntityScene;
    velmora_test::FakeEntityTools mTools;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, kTargetSize, kTargetSize};
    std::unique_ptr<core::ArchitectureSite> mSite;
    std::vector<arch::Wire*> mWires;
    std::vector<core::WireEntity*> mEntities;
};

void report(benchmark::State& state, const WiredHouse& house, std::size_t wires) {
    state.counters["wires"] = static_cast<double>(wires);
    bench::reportPerWall(state, house.walls());
}

void BM_Construction(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    WiredHouse house(static_cast<int>(state.range(0)));
    std::size_t wires = 0;
    for (auto _ : state) {
        house.addWires();
        house.frame();
        state.PauseTiming();
        wires = house.wires();
        house.removeWires();
        state.ResumeTiming();
    }
    report(state, house, wires);
}

void BM_WireEntitySteadyFrame(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    WiredHouse house(static_cast<int>(state.range(0)));
    house.addWires();
    house.frame();
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    report(state, house, house.wires());
}

void BM_WireEntityZoomStep(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    WiredHouse house(static_cast<int>(state.range(0)));
    house.addWires();
    house.frame();
    const std::uint64_t before = house.bandBuilds();
    int level = 0;
    for (auto _ : state) {
        level = 1 - level;
        house.zoom(level);
        house.frame();
    }
    state.counters["bands_rebuilt"] =
        static_cast<double>(house.bandBuilds() - before) / static_cast<double>(state.iterations());
    report(state, house, house.wires());
}

} // namespace

BENCHMARK(BM_Construction)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WireEntitySteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WireEntityZoomStep)->Apply(bench::atHouseSizes);

} // namespace wire_entity_bench
