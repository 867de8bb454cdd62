// The roof pan values of ten shipped gable roofs on the generated houses of 120 and 936
// wall pieces (a room per grid cell), each roof over the rooms around one of ten cells
// spread through the grid.
//
// - BM_RoofBooleansAfterAMove: one roof moves by a centimetre (back and forth), then the
//   seven roof values of every roof are read: the moved roof computes them again, the
//   split among them scanning the storey's node lists for the rooms under it; the nine
//   others are clean. With split=0 the split is left unread, which shows its share.
//
// Reports `per_wall`, the time per wall piece of the house: the growth from the small house
// to the large one is the ratio of the two. `rooms_under` is the moved roof's count of
// rooms.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"

namespace roof_booleans_bench {

namespace {

using velmora_test::GeneratedHouse;

constexpr const char* kRoof = "toit_deux_pans_001";
constexpr std::size_t kRoofs = 10;

// The engine with the shipped models, and the boolean manager that takes their volumes,
// made once per process.
struct Engine {
    Engine() : environment(64, 64) {
        if (!environment.context) return;
        environment.locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
    }
    bench::EngineEnvironment environment;
    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
};

Engine& engine() {
    static Engine made;
    return made;
}

// The house of side k with ten roofs made through a storey node, which makes their entities.
struct RoofedHouse {
    explicit RoofedHouse(int k) : house(k), node(house.storey, nullptr) {
        const std::size_t step = house.rooms.size() / kRoofs > 0 ? house.rooms.size() / kRoofs : 1;
        for (std::size_t i = 0; i < house.rooms.size() && roofs.size() < kRoofs; i += step) {
            const math::Vector2<float> corner = house.rooms[i]->contour()->firstNode()->position();
            arch::ObjectSnapshot snapshot;
            snapshot.typeName = kRoof;
            snapshot.constraintType = core::ObjectEntity::kTypeRoof;
            snapshot.transform.position = {corner.x + 1.5f, corner.y + 1.5f, 2.5f};
            arch::Object* roof = node.createObject(snapshot, false);
            core::ElementEntity* entity = core::ElementEntity::of(roof);
            if (entity != nullptr && entity->asObjectEntity() != nullptr)
                roofs.push_back(entity->asObjectEntity());
        }
    }

    // Reads the seven values of every roof (without the split when `split` is false); the
    // count of values read, for the optimiser.
    std::size_t read(bool split = true) {
        std::size_t count = 0;
        for (core::ObjectEntity* roof : roofs) {
            count += roof->roofBooleansBinding.get().size();
            count += roof->roofBooleans2DUnifiedBinding.get().size();
            count += roof->roofBooleans3DTrianglesWorldBinding.get().size();
            count += roof->roofBooleans3DTrianglesWorldSmallerBinding.get().size();
            count += roof->roofOverhangsLocalBinding.get().size();
            count += roof->roofOverhangsWorldBinding.get().size();
            if (split) count += roof->roofBooleansByRoomBinding.get().size();
        }
        return count;
    }

    GeneratedHouse house;
    core::StoreyNode node;
    std::vector<core::ObjectEntity*> roofs;
};

void BM_RoofBooleansAfterAMove(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RoofedHouse house(static_cast<int>(state.range(0)));
    if (house.roofs.size() != kRoofs || house.roofs[0]->modelBooleans().empty()) {
        state.SkipWithError("the shipped roof did not load with its pans");
        return;
    }
    const bool split = state.range(1) != 0;
    benchmark::DoNotOptimize(house.read());
    arch::Object* moved = house.roofs[0]->object();
    const math::Transform3<float> start = moved->transform();
    int turn = 0;
    for (auto _ : state) {
        math::Transform3<float> placed = start;
        placed.position.x += (turn++ % 2) != 0 ? 0.01f : 0.0f;
        moved->forceTransform(placed);
        benchmark::DoNotOptimize(house.read(split));
    }
    state.counters["rooms_under"] =
        static_cast<double>(house.roofs[0]->roofBooleansByRoomBinding.get().size() - 1);
    bench::reportPerWall(state, house.house.walls);
}

} // namespace

BENCHMARK(BM_RoofBooleansAfterAMove)
    ->ArgNames({"k", "split"})
    ->Args({GeneratedHouse::kAbout100Walls, 1})
    ->Args({GeneratedHouse::kAbout1000Walls, 1})
    ->Args({GeneratedHouse::kAbout100Walls, 0})
    ->Args({GeneratedHouse::kAbout1000Walls, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace roof_booleans_bench
