// The 3D meshes of the rooms of the generated houses of 120 and 936 wall pieces (16 and 144
// rooms, one per grid cell) in a loaded site, with the engine on a headless context.
//
// - BM_RoomMeshesEnter3D: every room entity's frame on entering 3D again from the plan, nothing
//   edited meanwhile: the parts shown, with the renderables and meshes (floor, slabs,
//   ceiling, openings, cut by the objects' volumes) they kept while the plan hid them.
//   The first entry, which makes and builds them, and the frames back to the plan are
//   outside the timing.
// - BM_RoomMeshesControlPointMove: in 3D, one control point in the house's middle moves a little
//   (back and forth), then every room entity's frame runs. `rooms_rebuilt` counts the
//   rooms whose meshes were built again per move: the rooms at the point and their index
//   neighbours, whatever the house's size.
//
// Both report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "EngineEnvironment.h"
#include "MeasuredStep.h"
#include "RoomBenchSite.h"

namespace room_meshes_bench {

namespace {

using velmora_test::GeneratedHouse;
using HouseSite = bench::RoomBenchSite;

bench::EngineEnvironment& engine() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

bool haveContext(benchmark::State& state) {
    if (engine().context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_RoomMeshesEnter3D(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    house.frame(arch::eEditionModePlan);
    house.frame(arch::eEditionMode3D);
    house.frame(arch::eEditionModePlan);
    for (auto _ : state) {
        bench::measuredStep([&] { house.frame(arch::eEditionMode3D); });
        state.PauseTiming();
        house.frame(arch::eEditionModePlan);
        state.ResumeTiming();
    }
    bench::reportPerWall(state, house);
}

void BM_RoomMeshesControlPointMove(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    house.frame(arch::eEditionMode3D);
    house.frame(arch::eEditionMode3D);
    // A corner of the middle room's contour.
    arch::Room* middle = house.rooms[house.rooms.size() / 2]->room();
    arch::Node* point = middle->contour()->firstNode();
    const math::Vector2<float> start = point->position();
    std::vector<std::uint32_t> counts(house.rooms.size());
    std::int64_t rebuilt = 0;
    bool moved = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < house.rooms.size(); ++i)
            counts[i] = house.rooms[i]->threeDSubEntitiesDirty.get();
        state.ResumeTiming();
        moved = !moved;
        point->setPositionWithoutCommand(moved ? start + math::Vector2<float>{0.05f, 0.05f} : start);
        house.frame(arch::eEditionMode3D);
        state.PauseTiming();
        for (std::size_t i = 0; i < house.rooms.size(); ++i)
            rebuilt += house.rooms[i]->threeDSubEntitiesDirty.get() != counts[i] ? 1 : 0;
        state.ResumeTiming();
    }
    point->setPositionWithoutCommand(start);
    state.counters["rooms_rebuilt"] = static_cast<double>(rebuilt) / static_cast<double>(state.iterations());
    bench::reportPerWall(state, house);
}

} // namespace

BENCHMARK(BM_RoomMeshesEnter3D)
    ->Arg(GeneratedHouse::kAbout100Walls)
    ->Arg(GeneratedHouse::kAbout1000Walls)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomMeshesControlPointMove)
    ->Arg(GeneratedHouse::kAbout100Walls)
    ->Arg(GeneratedHouse::kAbout1000Walls)
    ->Unit(benchmark::kMicrosecond);

} // namespace room_meshes_bench
