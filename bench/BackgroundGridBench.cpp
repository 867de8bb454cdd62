// The plan's furniture on the generated houses of 120 and 936 wall pieces (a room per grid
// cell, 3 m × 3 m, loaded into a site), drawn into an architecture scene on a headless
// context with the shipped skin (its background image tiled).
//
// - BM_PlanZoomStep: one zoom step of the plan view, as a pinch makes every frame: the plan
//   camera's view size and position change, then the grid (its four levels of lines
//   rebuilt in place) and the background (moved and scaled, its tiled quad rebuilt) get
//   their per-frame update. Nothing of it depends on the house: the time per step should
//   be the same for both.
// - BM_UpperLevelOutline: the outline of the level above the ground floor in the 3D view,
//   built the first time: the floors of the level (every room's top slab) merged and
//   uploaded as line segments (a new grid's first update, without its making). `segments` counts what
//   is drawn, `floor_points` the points of the floors merged; `per_wall` is the time per
//   wall piece of the house, whose growth from the small house to the large one is the
//   ratio of the two.
// - BM_UpperLevelOutlineSelection: the same outline rebuilt because a room was selected or
//   deselected: only the floors around that room are looked at again.
// - BM_UpperLevelOutlineOneByOne: the floors of the first merged into one growing union,
//   one floor after the other, for comparison.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Background.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/SubEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/PlanBackgroundHost.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Math/PolygonBooleans.h"
#include "Support/PlanCamera.h"

namespace background_grid_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

// The house of side k, saved as a site.
struct SavedHouse {
    explicit SavedHouse(int k) : house(k) { house.architecture.save(message.mutable_architecture()); }
    GeneratedHouse house;
    proto::core::ArchitectureSite message;
};

// The editor around the loaded house: the application with its scene and a 1280 × 800
// render target, the scene manager, the tools, the camera manager over a plan camera, the
// skin; the grid and the background on nodes of their own under the scene's root.
struct PlanEditor {
    explicit PlanEditor(const SavedHouse& saved) {
        target.resize(1280, 800);
        host.renderTarget = &target;
        plan.setView(10.0f, 1.6f);
        plan.moveTo({20.0f, 20.0f, 50.0f});
        scene.setCamera(&plan.camera);

        site = std::make_unique<core::ArchitectureSite>(scene.getRootNode());
        host.setArchitecture(site->architecture());
        entityScene.site.set(site.get());
        site->load(saved.message, arch::Architecture::kCurrentProtoVersion);

        gridNode = new engine3D::SceneNode("grid");
        gridNode->setParent(scene.getRootNode());
        gridNode->attachMovableObject(&grid);
        backgroundNode = new engine3D::SceneNode("background");
        backgroundNode->setParent(scene.getRootNode());
        backgroundNode->attachMovableObject(&background);
        engine3D::PlanBackgroundHost::set(&background);
    }
    ~PlanEditor() {
        engine3D::PlanBackgroundHost::set(nullptr);
        backgroundNode->detachMovableObject(&background);
        gridNode->detachMovableObject(&grid);
        host.setArchitecture(nullptr);
        entityScene.site.set(nullptr);
        site.reset();
        host.renderTarget = nullptr;
    }
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    void frame() {
        grid.updateApplicationEditionModeState(host.mode.get(), 0.016f, 0.0f);
        background.updateApplicationEditionModeState(host.mode.get(), 0.016f, 0.0f);
    }

    engine3D::ArchitectureScene scene;
    engine3D::RenderTarget target;
    velmora_test::FakeEditorHost host{&scene};
    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeEntityTools tools;
    bench::PlanCamera plan;
    velmora_test::FakeEditorCamera editorCamera{plan.camera, 1280, 800};
    core::SkinManager skin;
    std::unique_ptr<core::ArchitectureSite> site;
    core::Grid grid{entityScene};
    core::Background background;
    engine3D::SceneNode* gridNode = nullptr;       // owned by the scene's root
    engine3D::SceneNode* backgroundNode = nullptr; // owned by the scene's root
};

// False, with the benchmark skipped, where there is no GL here.
bool haveContext(benchmark::State& state) {
    if (environment().context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void reportPerWall(benchmark::State& state, double walls) {
    state.counters["per_wall"] = benchmark::Counter(walls, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_PlanZoomStep(benchmark::State& state) {
    if (!haveContext(state)) return;
    const SavedHouse saved(static_cast<int>(state.range(0)));
    PlanEditor editor(saved);
    editor.frame();
    // A pinch in and out across the three zoom levels, the view drifting a little.
    static constexpr float kSizes[] = {8.0f,  10.0f, 12.5f, 16.0f, 20.0f, 25.0f, 32.0f, 40.0f,
                                       50.0f, 40.0f, 32.0f, 25.0f, 20.0f, 16.0f, 12.5f, 10.0f};
    std::size_t step = 0;
    std::size_t lineVertices = 0;
    for (auto _ : state) {
        const float size = kSizes[step % std::size(kSizes)];
        editor.plan.camera.getFrustum().setOrthoSize(size);
        math::Transform3<float> placement = editor.plan.node.transform.get();
        placement.position.x = 20.0f + 0.1f * static_cast<float>(step % 7);
        editor.plan.node.transform.set(placement);
        editor.frame();
        ++step;
    }
    for (int level = 0; level < core::Grid::kLevelCount; ++level)
        if (engine3D::Renderable* r = editor.grid.lineLevel(level)->renderable(0))
            lineVertices += r->getVertexData()->getVertexCount();
    state.counters["walls"] = static_cast<double>(saved.house.walls);
    state.counters["line_vertices"] = static_cast<double>(lineVertices);
    state.counters["tiled"] = editor.background.form() == core::Background::Form::eTiled ? 1.0 : 0.0;
}

// The site on the level above the ground floor, in the 3D view.
void enterUpperLevel(PlanEditor& editor) {
    editor.host.mode.set(arch::eEditionMode3D);
    editor.site->selectStorey(1);
    editor.frame();
}

// What the outline drew and what it was made from.
void reportOutline(benchmark::State& state, const SavedHouse& saved, PlanEditor& editor) {
    engine3D::Renderable* outline = editor.grid.contour()->renderable(0);
    const core::Grid::FloorPolygons& floors = editor.grid.floorWithoutSelectionMultiPolygonsBinding.get();
    std::size_t points = 0;
    for (const math::Polygon<>& floor : floors) points += floor.outer.size();
    state.counters["walls"] = static_cast<double>(saved.house.walls);
    state.counters["floors"] = static_cast<double>(floors.size());
    state.counters["floor_points"] = static_cast<double>(points);
    state.counters["segments"] =
        outline != nullptr ? static_cast<double>(outline->getVertexData()->getVertexCount() / 2) : 0.0;
    reportPerWall(state, static_cast<double>(saved.house.walls));
}

void BM_UpperLevelOutline(benchmark::State& state) {
    if (!haveContext(state)) return;
    const SavedHouse saved(static_cast<int>(state.range(0)));
    PlanEditor editor(saved);
    enterUpperLevel(editor);
    std::size_t segments = 0;
    for (auto _ : state) {
        // A grid of its own each time: its first update merges every floor.
        state.PauseTiming();
        auto grid = std::make_unique<core::Grid>(editor.entityScene);
        editor.gridNode->attachMovableObject(grid.get());
        state.ResumeTiming();
        grid->updateApplicationEditionModeState(editor.host.mode.get(), 0.016f, 0.0f);
        state.PauseTiming();
        segments = grid->contour()->renderable(0)->getVertexData()->getVertexCount() / 2;
        editor.gridNode->detachMovableObject(grid.get());
        grid.reset();
        state.ResumeTiming();
    }
    reportOutline(state, saved, editor);
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_UpperLevelOutlineSelection(benchmark::State& state) {
    if (!haveContext(state)) return;
    const SavedHouse saved(static_cast<int>(state.range(0)));
    PlanEditor editor(saved);
    enterUpperLevel(editor);
    arch::Room* room = editor.site->architecture()->currentStorey()->rooms().front();
    bool selected = false;
    for (auto _ : state) {
        selected = !selected;
        if (selected)
            editor.tools.select(room);
        else
            editor.tools.unselect(room);
        editor.frame();
    }
    reportOutline(state, saved, editor);
}

void BM_UpperLevelOutlineOneByOne(benchmark::State& state) {
    if (!haveContext(state)) return;
    const SavedHouse saved(static_cast<int>(state.range(0)));
    PlanEditor editor(saved);
    enterUpperLevel(editor);
    const core::Grid::FloorPolygons floors = editor.grid.floorWithoutSelectionMultiPolygonsBinding.get();
    std::size_t polygons = 0;
    for (auto _ : state) {
        math::MultiPolygon<> merged;
        math::MultiPolygon<> next;
        for (const math::Polygon<>& floor : floors) {
            if (floor.outer.empty()) continue;
            next.clear();
            if (math::union_(merged, floor, next)) merged.swap(next);
        }
        polygons = merged.size();
        benchmark::DoNotOptimize(merged.data());
    }
    state.counters["walls"] = static_cast<double>(saved.house.walls);
    state.counters["polygons"] = static_cast<double>(polygons);
    reportPerWall(state, static_cast<double>(saved.house.walls));
}

} // namespace

BENCHMARK(BM_PlanZoomStep)->Apply(bench::atHouseSizes);
BENCHMARK(BM_UpperLevelOutline)->Apply(bench::atHouseSizes);
BENCHMARK(BM_UpperLevelOutlineSelection)->Apply(bench::atHouseSizes);
BENCHMARK(BM_UpperLevelOutlineOneByOne)->Apply(bench::atHouseSizes);

} // namespace background_grid_bench
