// The quantity reports of the current storey of the generated houses of 100 and 900 rooms
// (11 × 11 and 31 × 31 control points: 660 and 5,580 wall pieces, floor slabs, walls and
// ceiling slabs), loaded into a site whose wall entities have their 3D meshes, with the
// shipped catalogue.
//
// - BM_RoomsReport/<k>: the report per room and the outside record.
// - BM_MaterialsReport/<k>: the report per material.
// - BM_FaceAreas/<k>: only the surfaces of the six side faces of every wall entity, read
//   from their meshes as the reports read them: the share of the reports' time that is
//   the meshes' memory rather than the reports' walk and records.
// All without the view framing (no host: the site stays in 3D, the meshes built once
// before), so that what is timed is the walk, the surfaces and the merges. Each reports
// `per_wall`; the goal is a time per wall within 1.5 times between the two houses (the
// record search grows with the number of materials, which the houses share).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Architecture/Storey.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace quantity_report_bench {

namespace {

using velmora_test::GeneratedHouse;

// The house of side k loaded into a site, with the application, scene manager and tools
// around it, its wall entities shown in 3D.
class HouseSite {
public:
    explicit HouseSite(int k) : house(k) {
        proto::core::ArchitectureSite message;
        house.architecture.save(message.mutable_architecture());
        site = std::make_unique<core::ArchitectureSite>(&root);
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        for (arch::Wall* wall : site->architecture()->currentStorey()->walls())
            if (core::WallEntity* entity = site->wallEntityOf(wall)) walls.push_back(entity);
        host.mode.set(arch::eEditionMode3D);
        core::updateEntities(walls, arch::eEditionMode3D, 0.016f, 0.0f);
    }
    ~HouseSite() {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }
    HouseSite(const HouseSite&) = delete;
    HouseSite& operator=(const HouseSite&) = delete;

    GeneratedHouse house;
    engine3D::SceneNode root{"Root"};
    engine3D::ArchitectureScene architectureScene;
    velmora_test::FakeEditorHost host{&architectureScene};
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
    std::vector<core::WallEntity*> walls;
};

core::DatabaseManager& catalogue() {
    static core::DatabaseManager* made = [] {
        auto* manager = new core::DatabaseManager();
        manager->init("", "en");
        return manager;
    }();
    return *made;
}

bool prepared(benchmark::State& state) {
    if (!bench::ShippedModelsEngine::get().environment.context) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    catalogue();
    return true;
}

template <bool kRooms> void report(benchmark::State& state) {
    if (!prepared(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    core::ProjectManager manager;
    const core::EditorContext context{&house.host, &house.scene};
    std::size_t records = 0;
    for (auto _ : state) {
        const std::vector<core::DataRecord> result =
            kRooms ? manager.getCurrentProjectRoomsSurfaces(context)
                   : manager.getCurrentProjectMaterialsSurfaces(context);
        records = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["rooms"] =
        static_cast<double>(house.site->architecture()->currentStorey()->rooms().size());
    bench::reportPerWall(state, house.walls.size());
}

void BM_RoomsReport(benchmark::State& state) {
    report<true>(state);
}
void BM_MaterialsReport(benchmark::State& state) {
    report<false>(state);
}

void BM_FaceAreas(benchmark::State& state) {
    if (!prepared(state)) return;
    HouseSite house(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float total = 0.0f;
        for (core::WallEntity* entity : house.walls)
            for (int face = 0; face < 6; ++face) total += entity->faceArea(face);
        benchmark::DoNotOptimize(total);
    }
    bench::reportPerWall(state, house.walls.size());
}

} // namespace

BENCHMARK(BM_FaceAreas)->Arg(11)->Arg(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsReport)->Arg(11)->Arg(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialsReport)->Arg(11)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace quantity_report_bench
