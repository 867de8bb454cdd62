// The architecture site on the generated houses of 120 and 936 wall pieces (a room per
// grid cell), each room furnished with the shipped door, window and sofa (boxed by their
// models, loaded through the engine on a headless context).
//
// - BM_LoadToFirstFrame: a new site loads the saved house and runs its first frame: the
//   building, the storey node's entities of every element (the objects boxed by their
//   models again), the wall and control-point entities made by the frame. Making the site
//   and tearing it down are outside the timing.
// - BM_WallGesture: one step of a gesture that draws 50 short free walls in the cells
//   around the house's middle, as the plan editor does at every move: the step's group is
//   rolled back (the walls of the step before go) and the walls are made again, then the
//   storey node's update brings the wall and control-point entities up to date (its share
//   of the step is `entities_us`). The frame's update of every entity is the entity base's
//   steady frame, measured on its own.
//   `walls_remade` counts the wall pieces made per step; `new_wall_entities` counts wall
//   entities that were not there before the gesture and must stay 0: the pooled ones are
//   rebound.
//
// Both report `per_wall`, the time per wall piece (of the house for the load, remade for
// the gesture): the growth from the small house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/GridPlan.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace site_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k, saved as a site.
struct SavedHouse {
    explicit SavedHouse(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        house.architecture.save(message.mutable_architecture());
    }
    GeneratedHouse house;
    proto::core::ArchitectureSite message;
};

// The application, scene manager and tools around one site under a root node.
struct Editor {
    Editor() { scene.site.set(nullptr); }

    std::unique_ptr<core::ArchitectureSite> open(const proto::core::ArchitectureSite& message) {
        auto site = std::make_unique<core::ArchitectureSite>(&root);
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        return site;
    }
    void close(std::unique_ptr<core::ArchitectureSite>& site) {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }

    engine3D::SceneNode root{"Root"};
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
};

void reportPerWall(benchmark::State& state, double walls) {
    state.counters["per_wall"] = benchmark::Counter(walls, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_LoadToFirstFrame(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const SavedHouse saved(static_cast<int>(state.range(0)));
    Editor editor;
    std::size_t entities = 0;
    for (auto _ : state) {
        std::unique_ptr<core::ArchitectureSite> site = editor.open(saved.message);
        velmora_test::SiteFrameDriver(*site).frame();
        state.PauseTiming();
        entities = site->currentStoreyNode()->entities().size();
        editor.close(site);
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(saved.house.walls);
    state.counters["objects"] = static_cast<double>(saved.house.furniture.size());
    state.counters["entities"] = static_cast<double>(entities);
    reportPerWall(state, static_cast<double>(saved.house.walls));
}

// Every wall entity of the node, live or pooled.
std::set<core::WallEntity*> wallEntitiesOf(core::StoreyNode& node) {
    std::set<core::WallEntity*> all(node.wallEntities.get().begin(), node.wallEntities.get().end());
    all.insert(node.wallEntityPool().begin(), node.wallEntityPool().end());
    return all;
}

// The free walls a drawing gesture lays down, a few across each of the cells nearest the
// house's middle: kGestureWalls of them, whatever the house's size.
constexpr int kGestureWalls = 50;

std::vector<std::pair<math::Vector2<float>, math::Vector2<float>>> gestureWalls(const GeneratedHouse& house) {
    const int k = static_cast<int>(std::lround(std::sqrt(static_cast<double>(house.rooms.size())))) + 1;
    std::vector<std::pair<math::Vector2<float>, math::Vector2<float>>> walls;
    const int first = (k - 1) / 2 - 2;
    for (int cell = 0; static_cast<int>(walls.size()) < kGestureWalls; ++cell) {
        const float x = 3.0f * static_cast<float>(first + cell % 4);
        const float y = 3.0f * static_cast<float>(first + cell / 4);
        for (int row = 0; row < 4 && static_cast<int>(walls.size()) < kGestureWalls; ++row) {
            const float across = y + 0.6f + 0.6f * static_cast<float>(row);
            walls.push_back({{x + 0.8f, across}, {x + 2.2f, across}});
        }
    }
    return walls;
}

// A node of a drawn wall, 2.5 m high and 0.1 m thick each side, on a new control point.
arch::NodeSnapshot nodeAt(math::Vector2<float> position) {
    arch::NodeSnapshot snapshot;
    snapshot.position = position;
    for (int side = 0; side < 2; ++side)
        snapshot.nextSides[side] = snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
    return snapshot;
}

void BM_WallGesture(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const SavedHouse saved(static_cast<int>(state.range(0)));
    Editor editor;
    std::unique_ptr<core::ArchitectureSite> site = editor.open(saved.message);
    velmora_test::SiteFrameDriver frames(*site);
    frames.frame();
    core::StoreyNode& node = *site->currentStoreyNode();
    arch::Storey& storey = *node.storey();
    const auto drawn = gestureWalls(saved.house);

    velmora_test::CreationCounter made;
    storey.addListener(&made);
    editor.host.beginCommandGroup("draw walls", false);
    double entitySeconds = 0.0;
    // A first step, so that every later one destroys the walls of the one before.
    auto step = [&] {
        editor.host.rollbackCommandGroup();
        for (const auto& wall : drawn) {
            arch::NodeList* list = storey.createNodeList();
            list->addNode(storey.createNode(nodeAt(wall.first)));
            list->addNode(storey.createNode(nodeAt(wall.second)));
        }
        // The model builds the new walls first; the node's update then only sees to the
        // entities.
        storey.walls();
        const auto start = std::chrono::steady_clock::now();
        node.update(0.016f);
        entitySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    step();
    const std::set<core::WallEntity*> before = wallEntitiesOf(node);
    const long madeBefore = made.created;
    entitySeconds = 0.0;
    for (auto _ : state) step();
    const std::set<core::WallEntity*> after = wallEntitiesOf(node);
    std::size_t unknown = 0;
    for (core::WallEntity* entity : after) unknown += before.count(entity) == 0 ? 1 : 0;
    const double perStep = static_cast<double>(made.created - madeBefore) /
                           static_cast<double>(std::max<long>(state.iterations(), 1));
    editor.host.cancelCommandGroup();
    storey.removeListener(&made);
    state.counters["walls"] = static_cast<double>(saved.house.walls);
    state.counters["walls_remade"] = perStep;
    state.counters["entities_us"] = entitySeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["new_wall_entities"] = static_cast<double>(unknown);
    reportPerWall(state, perStep);
    editor.close(site);
}

} // namespace

BENCHMARK(BM_LoadToFirstFrame)
    ->Arg(GeneratedHouse::kAbout100Walls)
    ->Arg(GeneratedHouse::kAbout1000Walls)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallGesture)->Apply(bench::atHouseSizes);

} // namespace site_bench
