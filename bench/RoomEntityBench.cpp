// The room entities of the generated houses of 120 and 936 wall pieces (16 and 144 rooms,
// one per grid cell), with the engine on a headless context so that their parts get real
// materials and programs.
//
// - BM_ConstructRoomEntities: making the entity of every room (parts, renderables, label,
//   light, nodes and queries); deleting them is outside the timing.
// - BM_RoomEntitySteadyFrame: the per-frame update of every room entity with nothing changed.
//   `allocations` counts operator new calls per frame.
// - BM_LevelChange: the level the rooms are classified against moves (the contextual
//   menu's wall-top altitude, which every room reads beside the current storey altitude,
//   goes from 0 to the top slabs' top and back), then every room's visibility is read and
//   its frame runs: every room is classified again.
//
// All report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Rooms/Room.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "MeasuredStep.h"

namespace room_entity_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::EngineEnvironment& engine() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

// The application, scene manager and tools around the entities of one house's rooms.
class HouseRooms {
public:
    explicit HouseRooms(int k) : house(k) {}
    ~HouseRooms() { clear(); }
    HouseRooms(const HouseRooms&) = delete;
    HouseRooms& operator=(const HouseRooms&) = delete;

    void build() {
        entities.reserve(house.rooms.size());
        for (arch::Room* room : house.rooms) entities.push_back(new core::RoomEntity(room, nullptr));
    }
    void clear() {
        for (core::RoomEntity* entity : entities) delete entity;
        entities.clear();
    }
    void frame(core::EEditionModeState mode) { core::updateEntities(entities, mode, 0.016f, 0.0f); }

    GeneratedHouse house;
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::vector<core::RoomEntity*> entities;
};

void reportPerWall(benchmark::State& state, const GeneratedHouse& house) {
    state.counters["rooms"] = static_cast<double>(house.rooms.size());
    bench::reportPerWall(state, house.walls);
}

bool haveContext(benchmark::State& state) {
    if (engine().context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void BM_ConstructRoomEntities(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseRooms rooms(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rooms.build();
        state.PauseTiming();
        rooms.clear();
        state.ResumeTiming();
    }
    reportPerWall(state, rooms.house);
}

void BM_RoomEntitySteadyFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseRooms rooms(static_cast<int>(state.range(0)));
    rooms.build();
    rooms.host.mode.set(arch::eEditionMode3D);
    rooms.frame(arch::eEditionMode3D);
    rooms.frame(arch::eEditionMode3D);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) rooms.frame(arch::eEditionMode3D);
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    reportPerWall(state, rooms.house);
}

void BM_LevelChange(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseRooms rooms(static_cast<int>(state.range(0)));
    rooms.build();
    rooms.frame(arch::eEditionModePlan);
    // The generated rooms' top slabs end at 2.5 + their top slab's thickness.
    const float top = rooms.house.rooms.front()->height() + rooms.house.rooms.front()->topSlabThickness();
    bool raised = false;
    int visible = 0;
    for (auto _ : state) {
        bench::measuredStep([&] {
            raised = !raised;
            rooms.tools.wallTopSnapped.set(raised ? top : 0.0f);
            for (core::RoomEntity* entity : rooms.entities) visible += entity->visibility.get() ? 1 : 0;
            rooms.frame(arch::eEditionModePlan);
        });
    }
    benchmark::DoNotOptimize(visible);
    reportPerWall(state, rooms.house);
}

} // namespace

BENCHMARK(BM_ConstructRoomEntities)->Apply(bench::atHouseSizes);
BENCHMARK(BM_RoomEntitySteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_LevelChange)->Apply(bench::atHouseSizes);

} // namespace room_entity_bench
