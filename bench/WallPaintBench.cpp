// Painting walls by dragging a material: one move of the finger near a corner of a room,
// which rolls back the previous preview, walks the room's surface from the face under the
// finger and paints every side it reaches again. Headless GL on Mesa (the entities load
// their materials through the engine).
//
// - BM_DragNearCornerOfContour: a single room whose contour is a regular polygon of 50
//   walls, 3 m each: the walk goes round all 50.
// - BM_DragNearCornerOfHouseRoom: a room in the middle of the generated houses of 120 and
//   936 wall pieces (neighbouring rooms share their walls, four walls meet at each inner
//   junction): the walk stays in the room, so the time per move must not grow with the
//   house. Compare the two sizes' times (not `per_wall`, which only shows the house).
//
// Each reports `sides`, the sides painted per move (50 and 4: checked before timing),
// `commands`, the undoable commands the last move left in the drag's group, and the
// house's `walls`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "EngineEnvironment.h"
#include "HouseSite.h"
#include "HouseSizes.h"
#include "Utilities/UndoCommandGroup.h"

namespace wall_paint_bench {

namespace {

constexpr int kTargetSize = 256;
constexpr int kContourWalls = 50;
// Near the face's start: 2 % of 3 m is 6 cm, well within the reach of 0.4 m the fake
// scene's 100 screen points per metre give.
constexpr float kNearStart = 0.02f;

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

bool haveContext(benchmark::State& state) {
    if (environment().context) return true;
    state.SkipWithError("no headless OpenGL ES 3 context");
    return false;
}

// The side of the wall chunk facing the room (the first found), and the drag over it.
struct Corner {
    core::WallEntity* entity = nullptr;
    int side = 0;
    math::Vector3<float> finger;
};

Corner cornerOf(core::ArchitectureSite& site, arch::Room* room) {
    site.currentStoreyNode()->wallEntities.get();
    for (arch::Wall* wall : site.architecture()->currentStorey()->walls()) {
        if (wall->isSlab()) continue;
        for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
            if (wall->roomOnSideWithoutContaining(side) != room) continue;
            const math::Segment2<float> edge = wall->geometrySegment(side);
            const math::Vector2<float> at = edge.start + (edge.end - edge.start) * kNearStart;
            return {site.wallEntityOf(wall), side, {at.x, at.y, 1.0f}};
        }
    }
    return {};
}

// Enters the face, then moves over it as long as the state runs; leaves at the end, which
// undoes everything.
void dragOver(benchmark::State& state, const Corner& corner, std::size_t expectedSides) {
    if (corner.entity == nullptr) {
        state.SkipWithError("no wall facing the room");
        return;
    }
    std::vector<core::WallEntity::PaintTarget> targets;
    corner.entity->collectPaintTargets(corner.side, targets);
    if (targets.size() != expectedSides) {
        state.SkipWithError("the walk does not go once round the room");
        return;
    }
    auto material = std::make_shared<engine3D::Material>();
    material->setName("parquet_022");
    core::SubEntity* face = corner.entity->face(corner.side);
    corner.entity->dragEntered(face, corner.finger, material, false);
    for (auto _ : state) corner.entity->dragMoved(face, corner.finger, material, false);
    const utilities::UndoCommandGroup* group = corner.entity->dragCommandGroup();
    state.counters["commands"] = group != nullptr ? static_cast<double>(group->children().size()) : 0.0;
    corner.entity->dragExited(face, corner.finger, material, false);
    state.counters["sides"] = static_cast<double>(targets.size());
}

// One room on a regular polygon of 50 walls, in a site of its own.
class ContourSite {
public:
    ContourSite() {
        host.scene = &scene3D;
        site = std::make_unique<core::ArchitectureSite>(scene3D.getRootNode());
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
        arch::Storey& storey = *site->architecture()->currentStorey();
        model_test::PlanBuilder plan(storey);
        // Sides of 3 m: the radius is 1.5 / sin(pi / n).
        const float radius = 1.5f / std::sin(std::numbers::pi_v<float> / kContourWalls);
        std::vector<math::Vector2<float>> points;
        for (int i = 0; i < kContourWalls; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kContourWalls;
            points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        room = model_test::roomOn(storey, plan, 0.0f, 2.5f, points);
    }
    ~ContourSite() {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }
    ContourSite(const ContourSite&) = delete;
    ContourSite& operator=(const ContourSite&) = delete;

    engine3D::ArchitectureScene scene3D;
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
    arch::Room* room = nullptr;
};

void BM_DragNearCornerOfContour(benchmark::State& state) {
    if (!haveContext(state)) return;
    ContourSite contour;
    dragOver(state, cornerOf(*contour.site, contour.room), kContourWalls);
}

void BM_DragNearCornerOfHouseRoom(benchmark::State& state) {
    if (!haveContext(state)) return;
    engine3D::ArchitectureScene scene3D;
    bench::HouseSite house(static_cast<int>(state.range(0)));
    house.host.scene = &scene3D;
    house.load(scene3D.getRootNode());
    const std::vector<arch::Room*> rooms = house.site->architecture()->currentStorey()->rooms();
    dragOver(state, cornerOf(*house.site, rooms[rooms.size() / 2]), 4);
    state.counters["walls"] = static_cast<double>(house.walls());
}

} // namespace

BENCHMARK(BM_DragNearCornerOfContour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragNearCornerOfHouseRoom)->Apply(bench::atHouseSizes);

} // namespace wall_paint_bench
