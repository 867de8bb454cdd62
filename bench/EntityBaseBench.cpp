// The entity base on generated houses of 120 and 936 wall pieces (a room per grid cell):
// per wall piece one element entity bound to it, on a node of its own under one site
// node, with 16 parts of one quad each (CPU-only vertex data), as a wall entity carries its
// faces.
//
// - BM_ConstructEntities: making the entities, their parts and renderables (the model is
//   built and the entities deleted outside the timing).
// - BM_EntityBaseSteadyFrame: the scene manager's per-frame update over every entity with nothing
//   changed: each reads its selection binding and its renderables' placements, all
//   current. `allocations` counts operator new calls per frame and must stay 0.
//
// Both report `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"

namespace entity_base_bench {

namespace {

using velmora_test::GeneratedHouse;

constexpr int kPartsPerWall = 16;

// The part names of a wall entity, made once.
const std::vector<std::string>& partNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kPartsPerWall; ++i) made.push_back("face_" + std::to_string(100 + i));
        return made;
    }();
    return names;
}

// The entities of every wall piece of a house, each on its node under `site`.
class HouseEntities {
public:
    explicit HouseEntities(GeneratedHouse& house) : mHouse(house) {}
    ~HouseEntities() { clear(); }
    HouseEntities(const HouseEntities&) = delete;
    HouseEntities& operator=(const HouseEntities&) = delete;

    void build() {
        const std::vector<arch::Wall*>& walls = mHouse.wallPieces();
        mEntities.reserve(walls.size());
        for (arch::Wall* wall : walls) {
            auto* entity = new core::ElementEntity(wall, nullptr);
            auto* node = new engine3D::SceneNode();
            node->setParent(&mSite);
            node->attachMovableObject(entity);
            for (int i = 0; i < kPartsPerWall; ++i) {
                const float x = static_cast<float>(i) * 0.25f;
                entity->createSubEntity(partNames()[static_cast<std::size_t>(i)])
                    ->addRenderable(velmora_test::newQuadRenderable({x, 0.0f, x + 0.2f, 2.5f, 0.0f}));
            }
            mEntities.push_back(entity);
        }
    }
    void clear() {
        for (core::ElementEntity* entity : mEntities) delete entity;
        mEntities.clear();
    }
    void frame() {
        for (core::ElementEntity* entity : mEntities)
            entity->updateApplicationEditionModeState(arch::eEditionMode3D, 0.016f, 0.0f);
    }

private:
    GeneratedHouse& mHouse;
    engine3D::SceneNode mSite{"site"};
    std::vector<core::ElementEntity*> mEntities;
};

void reportPerWall(benchmark::State& state, const GeneratedHouse& house) {
    bench::reportPerWall(state, house.walls);
}

void BM_ConstructEntities(benchmark::State& state) {
    GeneratedHouse house(static_cast<int>(state.range(0)));
    velmora_test::FakeEntityTools tools;
    HouseEntities entities(house);
    for (auto _ : state) {
        entities.build();
        state.PauseTiming();
        entities.clear();
        state.ResumeTiming();
    }
    reportPerWall(state, house);
}

void BM_EntityBaseSteadyFrame(benchmark::State& state) {
    GeneratedHouse house(static_cast<int>(state.range(0)));
    velmora_test::FakeEntityTools tools;
    HouseEntities entities(house);
    entities.build();
    entities.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) entities.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    reportPerWall(state, house);
}

} // namespace

BENCHMARK(BM_ConstructEntities)->Apply(bench::atHouseSizes);
BENCHMARK(BM_EntityBaseSteadyFrame)->Apply(bench::atHouseSizes);

} // namespace entity_base_bench
