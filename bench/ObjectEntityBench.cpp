// Object entities on the generated houses of 120 and 936 wall pieces (a room per grid
// cell), each room furnished with the shipped door, window and sofa: 48 and 432 objects.
// The entities load the models through the engine's mesh manager on a headless context
// and put their parts into an architecture scene.
//
// - BM_ConstructObjectEntities/cold: every object's entity made with the mesh manager's
//   cache empty (a new render engine before each pass, outside the timing): the three
//   model files are read once, then shared.
// - BM_ConstructObjectEntities/warm: the same with the models already cached.
// - BM_MaterialChangeOnEverySofa: one change of every sofa's material map (its middle
//   seat cushion switched between two shipped fabrics; both maps made beforehand), then
//   the frame's update of every object entity, which gives each sofa's parts their
//   materials again.
//
// All report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two. `objects` is the number of entities.
//
// What is timed runs out of line (FurnishedHouse::build, changeEverySofa), so that a
// profiler can collect it alone:
//   valgrind --tool=callgrind --toggle-collect='*FurnishedHouse::build*' ...
// and divide by the calls it reports.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace object_entity_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k, its objects without entities, and the architecture scene
// the entities draw in.
class FurnishedHouse {
public:
    explicit FurnishedHouse(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        newScene();
    }
    ~FurnishedHouse() { clear(); }
    FurnishedHouse(const FurnishedHouse&) = delete;
    FurnishedHouse& operator=(const FurnishedHouse&) = delete;

    // A new render engine, with an empty mesh cache, and a new scene on it.
    void newEngine() {
        clear();
        host.reset();
        scene.reset();
        bench::EngineEnvironment& environment = engine().environment;
        environment.engine.reset();
        environment.engine = std::make_unique<engine3D::RenderEngine>();
        environment.engine->initialize();
        newScene();
    }
    [[gnu::noinline]] void build() {
        entities.reserve(house.furniture.size());
        for (arch::Object* object : house.furniture)
            entities.push_back(new core::ObjectEntity(object, nullptr));
    }
    void clear() {
        for (core::ObjectEntity* entity : entities) delete entity;
        entities.clear();
    }
    void frame() {
        for (core::ObjectEntity* entity : entities)
            entity->updateApplicationEditionModeState(arch::eEditionMode3D, 0.016f, 0.0f);
    }

    GeneratedHouse house;
    std::unique_ptr<engine3D::ArchitectureScene> scene;
    std::unique_ptr<velmora_test::FakeEditorHost> host;
    std::vector<core::ObjectEntity*> entities;

private:
    void newScene() {
        scene = std::make_unique<engine3D::ArchitectureScene>();
        host = std::make_unique<velmora_test::FakeEditorHost>(scene.get());
    }
};

void report(benchmark::State& state, const FurnishedHouse& house) {
    state.counters["walls"] = static_cast<double>(house.house.walls);
    state.counters["objects"] = static_cast<double>(house.house.furniture.size());
    state.counters["per_wall"] =
        benchmark::Counter(static_cast<double>(house.house.walls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ConstructObjectEntities(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool cold = state.range(1) != 0;
    FurnishedHouse house(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            house.newEngine();
        else
            house.clear();
        state.ResumeTiming();
        house.build();
    }
    house.clear();
    report(state, house);
}

// The change and its frame, kept out of line for the profiler (see the top of the file).
template <typename Change>
[[gnu::noinline]] void changeEverySofa(FurnishedHouse& house, const Change& change) {
    change();
    house.frame();
}

void BM_MaterialChangeOnEverySofa(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    FurnishedHouse house(static_cast<int>(state.range(0)));
    house.build();
    house.frame();
    // Each sofa's two maps, its seat cushion in one fabric or the other, made beforehand.
    struct Sofa {
        arch::Object* object;
        std::map<std::string, std::string> maps[2];
    };
    std::vector<Sofa> sofas;
    for (arch::Object* object : house.house.furniture) {
        if (object->typeName() != GeneratedHouse::kSofa) continue;
        Sofa sofa{object, {object->materials(), object->materials()}};
        sofa.maps[0]["canape_001_tissu_coussin2"] = "tissu_lin_001";
        sofa.maps[1]["canape_001_tissu_coussin2"] = "velours_vert_001";
        sofas.push_back(std::move(sofa));
    }
    int turn = 0;
    for (auto _ : state) {
        const int which = turn++ % 2;
        changeEverySofa(house, [&sofas, which] {
            for (const Sofa& sofa : sofas) sofa.object->setMaterialsWithoutCommand(sofa.maps[which]);
        });
    }
    state.counters["sofas"] = static_cast<double>(sofas.size());
    report(state, house);
}

} // namespace

BENCHMARK(BM_ConstructObjectEntities)
    ->ArgNames({"k", "cold"})
    ->Args({GeneratedHouse::kAbout100Walls, 1})
    ->Args({GeneratedHouse::kAbout1000Walls, 1})
    ->Args({GeneratedHouse::kAbout100Walls, 0})
    ->Args({GeneratedHouse::kAbout1000Walls, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaterialChangeOnEverySofa)->Apply(bench::atHouseSizes);

} // namespace object_entity_bench
