// The 3D faces of the wall entities of the generated houses of 120 and 936 wall pieces,
// each room furnished with the shipped door, window and sofa, in a loaded site, with the
// engine on a headless context and the object boolean manager collecting the models'
// opening volumes.
//
// - BM_WallFacesEnter3D: every wall entity's frame on entering 3D again from the plan, nothing
//   edited meanwhile: the faces shown, with the renderables and meshes (cut by the doors
//   and windows, with reveals) they kept while the plan hid them. The first entry, which
//   makes and builds them, and the frames back to the plan are outside the timing.
//   Reports `per_wall` and `face_builds_per_wall`, the runs of each wall's face mesh build
//   in the frame into 3D, and `face_builds_next_frame_per_wall`, those in the untimed 3D
//   frame after it.
// - BM_RebuildFirst120Walls: the faces of the first 120 walls of the house (as many as the
//   small house has) rebuilt in 3D, one after the other. The work does not depend on the
//   house; the time per wall compared between the two houses shows how much of
//   BM_WallFacesEnter3D's growth is only the larger house's memory (every wall's parts, storages and
//   property links) no longer fitting the caches. Reports `per_wall`.
// - BM_WindowDrag/<house>/1: a 10 m wall standing apart from the house, with the shipped
//   window set into it, the window moved 5 cm along the wall and back; each move is
//   followed by that wall entity's frame, which rebuilds its eight faces. /0: the same wall
//   without the window, its faces rebuilt as often: the difference is what the cut and the
//   reveals cost. `allocations` counts operator new calls per move (the build's buffers
//   are kept from one move to the next). The time per move must not grow with the house.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace wall_faces_bench {

namespace {

using velmora_test::GeneratedHouse;

// The engine with the shipped models, and the boolean manager registered before any model
// is read, so that every model's opening volumes are collected.
struct Engine {
    Engine() { engine3D::MeshRegistrar::setInstance(&booleans); }
    ~Engine() { engine3D::MeshRegistrar::setInstance(nullptr); }
    core::ObjectBooleanManager booleans;
    bench::ShippedModelsEngine& models = bench::ShippedModelsEngine::get();
};

Engine& engine() {
    static Engine made;
    return made;
}

// The furnished house of side k loaded into a site, with the application, scene manager and
// tools around it; a free wall 10 m long 20 m south of it; the entities of every wall.
class HouseSite {
public:
    explicit HouseSite(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        proto::core::ArchitectureSite message;
        house.architecture.save(message.mutable_architecture());
        site = std::make_unique<core::ArchitectureSite>(&root);
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        arch::Storey& storey = *site->architecture()->currentStorey();
        addApartWall(storey);
        for (arch::Wall* wall : storey.walls())
            if (core::WallEntity* entity = site->wallEntityOf(wall)) walls.push_back(entity);
    }
    ~HouseSite() {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }
    HouseSite(const HouseSite&) = delete;
    HouseSite& operator=(const HouseSite&) = delete;

    void frame(core::EEditionModeState mode) {
        host.mode.set(mode);
        core::updateEntities(walls, mode, 0.016f, 0.0f);
    }

    // Sets the shipped window into the apart wall, 1.2 m up at `x`.
    arch::Object* setWindow(float x) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = GeneratedHouse::kWindow;
        snapshot.constraintType = core::ObjectEntity::kTypeWall;
        snapshot.transform.position = {x, kApartY, 1.2f};
        arch::Object* window = site->currentStoreyNode()->createObject(snapshot, false);
        window->setConstraints2Value({{apartStart, "eNodeAnchorSideLeft_side", {}}});
        apartStart->addObject(window);
        window->moveConstrained(snapshot.transform);
        return window;
    }
    // The window's constraints that place it at `x` along the apart wall.
    static std::vector<arch::ObjectConstraint2> constraintsAt(arch::Object& window, float x) {
        math::Transform3<float> placement = window.transform();
        placement.position.x = x;
        window.moveConstrained(placement);
        return window.constraints2();
    }

    static constexpr float kApartY = -20.0f;

    GeneratedHouse house;
    engine3D::SceneNode root{"Root"};
    engine3D::ArchitectureScene architectureScene;
    velmora_test::FakeEditorHost host{&architectureScene};
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
    std::vector<core::WallEntity*> walls;
    arch::Node* apartStart = nullptr;
    arch::Wall* apart = nullptr;

private:
    void addApartWall(arch::Storey& storey) {
        arch::NodeList* path = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
            {storey.architecture()->newId(), arch::eElementTypeNodeList, &storey}, false));
        arch::Node* ends[2] = {};
        for (int i = 0; i < 2; ++i) {
            arch::NodeSnapshot snapshot;
            snapshot.element.id = storey.architecture()->newId();
            snapshot.position = {static_cast<float>(i) * 10.0f, kApartY};
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            ends[i] = storey.createNodeWithoutCommand(snapshot);
            storey.createControlPointWithoutCommand(storey.architecture()->newId())->addNode(ends[i]);
            path->addNodeAfterWithoutCommand(ends[i], path->lastNode());
        }
        apartStart = ends[0];
        for (arch::Wall* wall : storey.walls())
            if (wall->connects(ends[0]->controlPoint(), ends[1]->controlPoint())) apart = wall;
    }
};

void reportPerWall(benchmark::State& state, const HouseSite& house) {
    state.counters["walls"] = static_cast<double>(house.house.walls);
    state.counters["per_wall"] =
        benchmark::Counter(static_cast<double>(house.house.walls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// How many times the walls' face meshes have been built so far, all walls together.
std::int64_t faceBuilds(const HouseSite& house) {
    std::int64_t total = 0;
    for (core::WallEntity* entity : house.walls) total += entity->faceMeshesDirty.cachedValue();
    return total;
}

bool haveContext(benchmark::State& state) {
    if (engine().models.environment.context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

// The timed frame into 3D, kept out of line so that a profiler can collect it alone
// (valgrind --toggle-collect=*timedEnter3D*).
[[gnu::noinline]] void timedEnter3D(HouseSite& house) {
    house.frame(arch::eEditionMode3D);
}

void BM_WallFacesEnter3D(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    house.frame(arch::eEditionModePlan);
    house.frame(arch::eEditionMode3D);
    house.frame(arch::eEditionModePlan);
    std::int64_t builds = 0;
    std::int64_t buildsAfter = 0;
    std::int64_t inPlan = faceBuilds(house);
    for (auto _ : state) {
        timedEnter3D(house);
        state.PauseTiming();
        builds += faceBuilds(house) - inPlan;
        // The frame after, in 3D with nothing changed: no face should be built again.
        const std::int64_t entered = faceBuilds(house);
        house.frame(arch::eEditionMode3D);
        buildsAfter += faceBuilds(house) - entered;
        house.frame(arch::eEditionModePlan);
        inPlan = faceBuilds(house);
        state.ResumeTiming();
    }
    reportPerWall(state, house);
    state.counters["face_builds_per_wall"] = static_cast<double>(builds) /
                                             static_cast<double>(state.iterations()) /
                                             static_cast<double>(house.walls.size());
    state.counters["face_builds_next_frame_per_wall"] = static_cast<double>(buildsAfter) /
                                                        static_cast<double>(state.iterations()) /
                                                        static_cast<double>(house.walls.size());
}

void BM_RebuildFirst120Walls(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    house.frame(arch::eEditionMode3D);
    constexpr std::size_t kWalls = 120;
    const std::vector<core::WallEntity*> first(
        house.walls.begin(),
        house.walls.begin() + static_cast<std::ptrdiff_t>(std::min(kWalls, house.walls.size())));
    for (auto _ : state)
        for (core::WallEntity* entity : first) {
            entity->faceMeshesDirty.setDirty();
            entity->faceMeshesDirty.get();
        }
    state.counters["walls"] = static_cast<double>(house.house.walls);
    state.counters["per_wall"] =
        benchmark::Counter(static_cast<double>(first.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WindowDrag(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    const bool withWindow = state.range(1) != 0;
    arch::Object* window = withWindow ? house.setWindow(5.0f) : nullptr;
    house.frame(arch::eEditionMode3D);
    house.frame(arch::eEditionMode3D);
    core::WallEntity* entity = house.site->wallEntityOf(house.apart);
    if (entity == nullptr) {
        state.SkipWithError("no entity for the apart wall");
        return;
    }
    // The two placements the drag alternates between, as the window's constraints.
    std::vector<arch::ObjectConstraint2> places[2];
    if (window != nullptr) {
        places[1] = HouseSite::constraintsAt(*window, 5.05f);
        places[0] = HouseSite::constraintsAt(*window, 5.0f);
    }
    house.frame(arch::eEditionMode3D);
    bool moved = false;
    std::int64_t rebuilt = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        const std::uint32_t before = entity->faceMeshesDirty.cachedValue();
        moved = !moved;
        if (window != nullptr) {
            window->setConstraints2Value(places[moved ? 1 : 0]);
        } else {
            entity->faceMeshesDirty.setDirty();
        }
        entity->updateApplicationEditionModeState(arch::eEditionMode3D, 0.016f, 0.0f);
        rebuilt += entity->faceMeshesDirty.cachedValue() != before ? 1 : 0;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / iterations;
    state.counters["rebuilds"] = static_cast<double>(rebuilt) / iterations;
    state.counters["walls"] = static_cast<double>(house.house.walls);
    // The left face's area: 25 m² less the window, plus half its reveal, when cut.
    state.counters["left_area"] = entity->faceArea(arch::eWallSideLeft);
}

} // namespace

BENCHMARK(BM_WallFacesEnter3D)->Apply(bench::atHouseSizes);
BENCHMARK(BM_RebuildFirst120Walls)->Apply(bench::atHouseSizes);
BENCHMARK(BM_WindowDrag)
    ->ArgsProduct({{GeneratedHouse::kAbout100Walls, GeneratedHouse::kAbout1000Walls}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace wall_faces_bench
