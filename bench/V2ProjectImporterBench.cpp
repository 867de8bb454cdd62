// Converting previous-generation projects of the grid houses: 4 m cells walled all round,
// every cell a room of four walls (shared with its neighbours), a door in each cell's south
// wall and a table in its middle; 10 × 10 cells on 2 levels (440 walls) and 30 × 30 on 3
// (5,580 walls). The old format has one flat plan, so the levels lie side by side.
//
// Each iteration builds the scene state and serialises it (what the import writes as its
// scene entry), without the package's file writes. Reports milliseconds per conversion and
// `per_wall`; the growth is the ratio of the per-wall times.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

#include "Core/Projects/V2ProjectImporter.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "HouseSizes.h"

namespace v2_project_importer_bench {

namespace {

constexpr float kCell = 4.0f;

struct OldGrid {
    archi_pb::Project project;
    std::size_t walls = 0;
};

OldGrid oldGridHouse(int n, int levels) {
    OldGrid grid;
    archi_pb::Project& project = grid.project;
    project.mutable_camera_2d()->mutable_position()->set_x(0);
    project.mutable_camera_2d()->mutable_position()->set_y(0);
    project.mutable_camera_2d()->set_zoom(1.0f);
    project.mutable_camera_3d();
    for (int level = 0; level < levels; ++level) {
        const float originX = static_cast<float>(level) * kCell * static_cast<float>(n + 2);
        const int firstPoint = project.ctrl_points_size();
        auto point = [&](int i, int j) { return firstPoint + j * (n + 1) + i; };
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                archi_pb::CtrlPoint* p = project.add_ctrl_points();
                p->set_id(project.ctrl_points_size() - 1);
                p->mutable_point()->set_x(originX + kCell * static_cast<float>(i));
                p->mutable_point()->set_y(kCell * static_cast<float>(j));
            }
        }
        std::map<std::pair<int, int>, int> wallOf;
        auto wall = [&](int a, int b) {
            archi_pb::Wall* w = project.add_walls();
            w->set_id(project.walls_size() - 1);
            w->set_start_point(a);
            w->set_end_point(b);
            w->set_thickness(0.2f);
            w->set_height(2.5f);
            wallOf[{a, b}] = w->id();
            return w;
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                archi_pb::Wall* w = wall(point(i, j), point(i + 1, j));
                if (j < n) {
                    archi_pb::JoineryWork* door = w->add_joinery_works();
                    door->set_database_id("porte_001");
                    door->mutable_position()->set_x(originX + kCell * (static_cast<float>(i) + 0.5f));
                    door->mutable_position()->set_y(kCell * static_cast<float>(j));
                }
            }
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j < n; ++j) wall(point(i, j), point(i, j + 1));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                archi_pb::Room* room = project.add_rooms();
                room->set_id(project.rooms_size() - 1);
                room->add_walls(wallOf.at({point(i, j), point(i + 1, j)}));
                room->add_walls(wallOf.at({point(i + 1, j), point(i + 1, j + 1)}));
                room->add_walls(wallOf.at({point(i, j + 1), point(i + 1, j + 1)}));
                room->add_walls(wallOf.at({point(i, j), point(i, j + 1)}));
                archi_pb::Furniture* table = project.add_furnitures();
                table->set_id(project.furnitures_size() - 1);
                table->set_database_id("table_manger_001");
                table->mutable_position()->set_x(originX + kCell * (static_cast<float>(i) + 0.5f));
                table->mutable_position()->set_y(kCell * (static_cast<float>(j) + 0.5f));
                table->set_rotation(0.0f);
            }
    }
    grid.walls = static_cast<std::size_t>(project.walls_size());
    return grid;
}

void BM_ConvertOldGridHouse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    const OldGrid grid = oldGridHouse(n, levels);
    for (auto _ : state) {
        proto::core::SceneManager scene;
        V2ProjectImporter::convert(grid.project, scene);
        std::string bytes;
        scene.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    bench::reportPerWall(state, grid.walls);
}
BENCHMARK(BM_ConvertOldGridHouse)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);

} // namespace

} // namespace v2_project_importer_bench
