// The four distance dimensions of one object on the generated houses of 120 and 936 wall
// pieces (a room per grid cell), each room furnished with the shipped door, window and sofa:
// 48 and 432 objects. The measured object is the sofa of the middle room; its dimensions
// hang on a node at its position in an architecture scene on a headless context.
//
// - BM_MeasureFourDistances: `measure` of the axes 3 to 6 once each: every ray leaves the
//   sofa's footprint, asks the storey's index for the wall nodes along it and cuts their
//   outlines, then scans the level's other objects; the figure is drawn again.
//
// Reports `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two. `objects` is the number of objects scanned.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace object_dimension_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k, the middle room's sofa with its entity, and its four
// distance dimensions.
class MeasuredHouse {
public:
    explicit MeasuredHouse(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        host = std::make_unique<velmora_test::FakeEditorHost>(&scene);
        // Each room brings a door, a window and a sofa, in that order.
        sofa = house.furniture.at((house.rooms.size() / 2) * 3 + 2);
        entity = std::make_unique<core::ObjectEntity>(sofa, nullptr);
        node.setParent(scene.getRootNode());
        math::Transform3<float> at;
        at.position = sofa->transform().position;
        node.transform.set(at);
        for (int axis = 3; axis <= 6; ++axis) {
            auto* made = new core::ObjectCotationEntity();
            made->construct(axis, core::ObjectCotationEntity::kKindDistance);
            made->setTarget(entity.get());
            node.attachMovableObject(made);
            made->onAttached();
            dimensions.push_back(made);
        }
    }
    ~MeasuredHouse() {
        for (core::ObjectCotationEntity* dimension : dimensions) {
            dimension->onDetached();
            node.detachMovableObject(dimension);
            delete dimension;
        }
        node.setParent(nullptr);
        entity.reset();
    }
    MeasuredHouse(const MeasuredHouse&) = delete;
    MeasuredHouse& operator=(const MeasuredHouse&) = delete;

    GeneratedHouse house;
    engine3D::ArchitectureScene scene;
    std::unique_ptr<velmora_test::FakeEditorHost> host;
    arch::Object* sofa = nullptr;
    std::unique_ptr<core::ObjectEntity> entity;
    engine3D::SceneNode node{"dimensions"};
    std::vector<core::ObjectCotationEntity*> dimensions;
};

void BM_MeasureFourDistances(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MeasuredHouse house(static_cast<int>(state.range(0)));
    float total = 0.0f;
    for (auto _ : state) {
        for (core::ObjectCotationEntity* dimension : house.dimensions) {
            dimension->measure();
            total += dimension->value();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["objects"] = static_cast<double>(house.house.furniture.size());
    state.counters["distance_sum"] = static_cast<double>(total / static_cast<float>(state.iterations()));
    bench::reportPerWall(state, house.house.walls);
}

} // namespace

BENCHMARK(BM_MeasureFourDistances)->Apply(bench::atHouseSizes);

} // namespace object_dimension_bench
