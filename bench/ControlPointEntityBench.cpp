// The control-point entities of the generated houses of 120 and 936 wall pieces, loaded into
// a site whose first frame has made an entity per control point, under a plan camera.
//
// - BM_ControlPointSteadyFrame: the per-frame update of every control-point entity while
//   nothing changes: each reads its bindings, all clean.
// - BM_ControlPointSelectRoom: one room is selected in place of the other of a pair of
//   neighbouring rooms in the house's middle, through the selection tool's model as the
//   tool manager holds it, then every control-point entity gets its frame. Only the
//   points of the two rooms should run their bindings again: `rerun` counts the entities
//   whose grips were sized again per step, `room_points` the points of the two rooms.
//
// Both report `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace control_point_entity_bench {

namespace {

using velmora_test::GeneratedHouse;

// The engine over the shipped shaders, made once per process.
bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

// A loaded house, its first frame run, seen from a plan camera above its middle. The site
// is the site manager's current one and the tool manager answers the entities' questions,
// so that the selection is the selection tool's own model.
struct LoadedHouse {
    explicit LoadedHouse(int k) : house(k) {
        proto::core::ArchitectureSite message;
        house.architecture.save(message.mutable_architecture());
        plan.setView(20.0f);
        plan.moveTo({static_cast<float>(k) * 2.0f, static_cast<float>(k) * 2.0f, 50.0f});

        site = siteManager.createSite();
        host.setArchitecture(site->architecture());
        scene.site.set(site);
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        velmora_test::SiteFrameDriver(*site).frame();
        velmora_test::SiteFrameDriver(*site).frame();
        entities = site->currentStoreyNode()->controlPointEntities.get();
    }
    ~LoadedHouse() {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        tools.reset();
        siteManager.closeSite();
    }

    void frame() { core::updateEntities(entities, arch::eEditionModePlan, 0.0f, 0.0f); }
    core::SelectionModel& selection() { return *tools->selectionTool()->selectionModel(); }

    GeneratedHouse house;
    engine3D::SceneNode root{"Root"};
    bench::PlanCamera plan;
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    core::ArchitectureSiteManager siteManager{&root};
    core::EditorContext context{&host, &scene};
    std::unique_ptr<core::ToolManager> tools = std::make_unique<core::ToolManager>(context);
    velmora_test::FakeEditorCamera editorCamera{plan.camera, 1024, 1024};
    core::ArchitectureSite* site = nullptr;
    std::vector<core::ControlPointEntity*> entities;
};

void reportPerWall(benchmark::State& state, double walls) {
    state.counters["per_wall"] = benchmark::Counter(walls, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

std::set<arch::ControlPoint*> pointsOf(arch::Room* room) {
    std::set<arch::ControlPoint*> points;
    arch::NodeList* contour = room->contour();
    arch::Node* node = contour->firstNode();
    for (std::uint64_t i = 0; i < contour->nodeCount() && node != nullptr; ++i, node = node->nextNode())
        points.insert(node->controlPoint());
    return points;
}

void BM_ControlPointSteadyFrame(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    LoadedHouse loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) loaded.frame();
    state.counters["walls"] = static_cast<double>(loaded.house.walls);
    state.counters["entities"] = static_cast<double>(loaded.entities.size());
    reportPerWall(state, static_cast<double>(loaded.house.walls));
}

void BM_ControlPointSelectRoom(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    LoadedHouse loaded(static_cast<int>(state.range(0)));
    const std::vector<arch::Room*>& rooms = loaded.site->architecture()->currentStorey()->rooms();
    arch::Room* pair[2] = {rooms[rooms.size() / 2], rooms[rooms.size() / 2 + 1]};
    core::ElementEntity* roomEntities[2] = {loaded.site->elementEntityOf(pair[0]),
                                            loaded.site->elementEntityOf(pair[1])};
    if (roomEntities[0] == nullptr || roomEntities[1] == nullptr) {
        state.SkipWithError("a room without its entity");
        return;
    }
    std::set<arch::ControlPoint*> points = pointsOf(pair[0]);
    for (arch::ControlPoint* point : pointsOf(pair[1])) points.insert(point);
    core::SelectionModel& selection = loaded.selection();
    selection.select(roomEntities[1], false);
    loaded.frame();

    std::vector<std::uint32_t> before(loaded.entities.size());
    std::size_t reruns = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < loaded.entities.size(); ++i)
            before[i] = loaded.entities[i]->scaleDirtyBinding.cachedValue();
        state.ResumeTiming();

        selection.clearSelection();
        selection.select(roomEntities[steps % 2], false);
        loaded.frame();

        state.PauseTiming();
        for (std::size_t i = 0; i < loaded.entities.size(); ++i)
            reruns += loaded.entities[i]->scaleDirtyBinding.cachedValue() != before[i] ? 1 : 0;
        ++steps;
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(loaded.house.walls);
    state.counters["rerun"] = steps > 0 ? static_cast<double>(reruns) / static_cast<double>(steps) : 0.0;
    state.counters["room_points"] = static_cast<double>(points.size());
    reportPerWall(state, static_cast<double>(loaded.house.walls));
}

} // namespace

BENCHMARK(BM_ControlPointSteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_ControlPointSelectRoom)->Apply(bench::atHouseSizes);

} // namespace control_point_entity_bench
