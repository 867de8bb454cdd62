// The wall entities of the generated houses of 120 and 936 wall pieces, loaded into a site
// and seen from above in the plan view, with the shipped skin. Headless GL on Mesa.
//
// - BM_WallEntityFirstPlanFrame: the storey node makes the wall entities and their first frame runs:
//   every piece placed against the level, its parts shown or hidden, its colours set, its
//   fill, stroke and grip nodes built. Loading the site and deleting it are not timed.
// - BM_WallEntitySteadyFrame: the per-frame update of every wall entity with nothing changed.
//   `allocations` counts operator new calls per frame.
// - BM_WallEntityControlPointMove: one junction in the house's middle moves a little (back and
//   forth), then the wall entities' frame runs. `walls_rebuilt` counts the entities whose
//   fill was built again per move, `bindings_rerun` the dirty-counter bindings that ran
//   again: the pieces at the junction and those joined to them, whatever the house's size.
//
// All report `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSite.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace wall_entity_bench {

namespace {

constexpr int kTargetSize = 256;

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

// The dirty counters of one entity, summed: each advances once per run of its binding.
std::uint64_t bindingRuns(core::WallEntity& entity) {
    return std::uint64_t{entity.subEntititesVisibleDirty.cachedValue()} +
           entity.fillEntityDirty.cachedValue() + entity.strokeEntityDirty.cachedValue() +
           entity.invisibleStrokeEntityDirty.cachedValue() + entity.thumbnailStrokeEntityDirty.cachedValue() +
           entity.gripSceneNodeDirty.cachedValue() + entity.renderingStateDirty.cachedValue() +
           entity.wallFacesDirty.cachedValue() + entity.threeDSelectionLinesDirty.cachedValue() +
           entity.selectionLineSubEntityDirty.cachedValue() + entity.dimensionEntitiesDirty.cachedValue() +
           entity.dimensionsVisibleDirty.cachedValue();
}

// A generated house that a site loads (the shared house site), seen from above, with the
// shipped skin.
class WalledHouse {
public:
    explicit WalledHouse(int k) : mHouse(k) {
        mHouse.host.scene = &mScene;
        mScene.setCamera(&mCamera.camera);
        mCamera.setView(40.0f);
        mCamera.moveTo({18.0f, 18.0f, 50.0f});
    }
    ~WalledHouse() { unload(); }
    WalledHouse(const WalledHouse&) = delete;
    WalledHouse& operator=(const WalledHouse&) = delete;

    void load() { mHouse.load(mScene.getRootNode()); }
    void unload() {
        if (!mHouse.site) return;
        mHouse.host.setArchitecture(nullptr);
        mHouse.scene.site.set(nullptr);
        mHouse.site.reset();
    }

    // The storey node brings its wall entities up to date, then each runs its frame, as the
    // scene manager does.
    const std::vector<core::WallEntity*>& frame() {
        const std::vector<core::WallEntity*>& walls = mHouse.site->currentStoreyNode()->wallEntities.get();
        core::updateEntities(walls, arch::eEditionModePlan, 0.016f, 0.0f);
        return walls;
    }

    // A junction in the house's middle: the control point of a corner of the middle room.
    arch::ControlPoint* middlePoint() {
        const std::vector<arch::Room*> rooms = mHouse.site->architecture()->currentStorey()->rooms();
        return rooms[rooms.size() / 2]->contour()->firstNode()->controlPoint();
    }

    std::size_t walls() const { return mHouse.walls(); }

private:
    engine3D::ArchitectureScene mScene;
    bench::HouseSite mHouse;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, kTargetSize, kTargetSize};
    core::SkinManager mSkin;
};

void report(benchmark::State& state, const WalledHouse& house) {
    bench::reportPerWall(state, house.walls());
}

bool haveContext(benchmark::State& state) {
    if (environment().context) return bench::haveShippedMaterials(state);
    state.SkipWithError("no headless OpenGL ES 3 context");
    return false;
}

void BM_WallEntityFirstPlanFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    WalledHouse house(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        house.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(house.frame().size());
        state.PauseTiming();
        house.unload();
        state.ResumeTiming();
    }
    report(state, house);
}

void BM_WallEntitySteadyFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    WalledHouse house(static_cast<int>(state.range(0)));
    house.load();
    house.frame();
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    report(state, house);
}

void BM_WallEntityControlPointMove(benchmark::State& state) {
    if (!haveContext(state)) return;
    WalledHouse house(static_cast<int>(state.range(0)));
    house.load();
    house.frame();
    house.frame();
    arch::ControlPoint* point = house.middlePoint();
    const std::vector<arch::Node*> nodes = point->nodes();
    const math::Vector2<float> start = nodes.front()->position();
    // Every node of the junction moves, so the junction does.
    const auto moveTo = [&nodes](const math::Vector2<float>& at) {
        for (arch::Node* node : nodes) node->setPositionWithoutCommand(at);
    };
    std::unordered_map<core::WallEntity*, std::pair<std::uint32_t, std::uint64_t>> before;
    std::int64_t rebuilt = 0;
    std::int64_t reruns = 0;
    bool moved = false;
    for (auto _ : state) {
        state.PauseTiming();
        before.clear();
        for (core::WallEntity* entity : house.frame())
            before[entity] = {entity->fillEntityDirty.cachedValue(), bindingRuns(*entity)};
        state.ResumeTiming();
        moved = !moved;
        moveTo(moved ? start + math::Vector2<float>{0.05f, 0.05f} : start);
        const std::vector<core::WallEntity*>& walls = house.frame();
        state.PauseTiming();
        for (core::WallEntity* entity : walls) {
            const auto it = before.find(entity);
            if (it == before.end()) continue;
            rebuilt += entity->fillEntityDirty.cachedValue() != it->second.first ? 1 : 0;
            reruns += static_cast<std::int64_t>(bindingRuns(*entity) - it->second.second);
        }
        state.ResumeTiming();
    }
    moveTo(start);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["walls_rebuilt"] = static_cast<double>(rebuilt) / iterations;
    state.counters["bindings_rerun"] = static_cast<double>(reruns) / iterations;
    report(state, house);
}

} // namespace

BENCHMARK(BM_WallEntityFirstPlanFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WallEntitySteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WallEntityControlPointMove)->Apply(bench::atHouseSizes);

} // namespace wall_entity_bench
