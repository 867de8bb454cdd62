// The ground of the generated houses of 120 and 936 wall pieces (16 and 144 rooms, one per
// grid cell, all on the ground) in a loaded site, with the engine on a headless context.
//
// - BM_GroundBuild: a new ground entity's first frame in 3D: the holes of every room
//   gathered and merged from scratch, the square cut, triangulated and uploaded.
// - BM_GroundControlPointMove: in 3D, one control point in the house's middle moves a
//   little (back and forth), then the ground's frame rebuilds it: only the merges above the
//   rooms at the point are done again.
//
// Both report `per_wall`, the time per wall piece of the house (the growth from the small
// house to the large one is the ratio of the two), and `vertices`, the size of the ground
// mesh uploaded (an upload takes at most 65,535).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/GroundEntity.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSite.h"
#include "HouseSizes.h"

namespace ground_bench {

namespace {

bench::EngineEnvironment& engine() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

// The house of side k loaded into a site, seen in 3D.
class GroundSite {
public:
    explicit GroundSite(int k) : loaded(k) {
        loaded.load(&root);
        loaded.host.mode.set(arch::eEditionMode3D);
    }

    core::ArchitectureSite* site() { return loaded.site.get(); }
    static void frame(core::GroundEntity& ground) {
        ground.updateApplicationEditionModeState(arch::eEditionMode3D, 0.016f, 0.0f);
    }

    engine3D::SceneNode root{"Root"};
    bench::HouseSite loaded;
};

void report(benchmark::State& state, const GroundSite& house, std::size_t vertices) {
    state.counters["vertices"] = static_cast<double>(vertices);
    bench::reportPerWall(state, house.loaded.walls());
}

bool haveContext(benchmark::State& state) {
    if (engine().context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_GroundBuild(benchmark::State& state) {
    if (!haveContext(state)) return;
    GroundSite house(static_cast<int>(state.range(0)));
    std::size_t vertices = 0;
    for (auto _ : state) {
        core::GroundEntity ground(house.site());
        GroundSite::frame(ground);
        state.PauseTiming();
        vertices = ground.meshVertexCount();
        state.ResumeTiming();
    }
    report(state, house, vertices);
}

void BM_GroundControlPointMove(benchmark::State& state) {
    if (!haveContext(state)) return;
    GroundSite house(static_cast<int>(state.range(0)));
    core::GroundEntity& ground = *house.site()->groundEntity();
    GroundSite::frame(ground);
    // A corner of the middle room's contour.
    const std::vector<arch::Room*>& rooms = house.site()->architecture()->currentStorey()->rooms();
    arch::Node* point = rooms[rooms.size() / 2]->contour()->firstNode();
    const math::Vector2<float> start = point->position();
    bool moved = false;
    for (auto _ : state) {
        moved = !moved;
        point->setPositionWithoutCommand(moved ? start + math::Vector2<float>{0.05f, 0.05f} : start);
        GroundSite::frame(ground);
    }
    point->setPositionWithoutCommand(start);
    report(state, house, ground.meshVertexCount());
}

} // namespace

BENCHMARK(BM_GroundBuild)->Apply(bench::atHouseSizes);
BENCHMARK(BM_GroundControlPointMove)->Apply(bench::atHouseSizes);

} // namespace ground_bench
