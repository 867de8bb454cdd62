// The previous generation's collection converted at start-up: 50 old projects, each a
// 5 × 5 grid of 4 m rooms (36 control points, 60 walls, 25 rooms, a piece of furniture per
// room), gzip-compressed as it was stored. BM_ImportCollection runs the whole import
// (parse, create each project from the template, convert, write its package); each
// iteration deletes the new projects again, outside the timing. BM_ParseCollection is the
// inflation and parse alone.
//
// Reports `per_project` (seconds per converted project, wall time: the package writes are
// flushed to the disk) and the collection's sizes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Platform/DefaultsValue.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/DeflateTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"
#include "Platform/UserDefaults.h"
#include "ProjectBenchSupport.h"

namespace previous_generation_import_bench {

namespace {

// This count also sets the number of conversions BM_ImportCollection expects and the divisor of
// `per_project`, so a change here carries through to the check and the counters.
constexpr int kProjects = 50;
constexpr int kCells = 5;
constexpr float kCell = 4.0f;

// Analytics events are dropped: the import sends one per project.
class BenchFacade : public bench::BenchFacade {
public:
    using bench::BenchFacade::BenchFacade;
    using RecordingFacade::analyticsLogEvent;
    // The using-declaration above keeps any other overloads of this name visible, which this
    // override alone would hide.
    void analyticsLogEvent(const std::string&, const platform::AnalyticsParameters&, bool) override {}
};

using bench::BenchHost;

// One old project: the grid's control points, its horizontal then vertical walls, and a
// room per cell listing its four walls.
archi_pb::Project oldGridProject(int number) {
    archi_pb::Project project;
    project.set_name("House " + std::to_string(number));
    project.mutable_camera_2d()->mutable_position()->set_x(0.0f);
    project.mutable_camera_2d()->mutable_position()->set_y(0.0f);
    project.mutable_camera_2d()->set_zoom(20.0f);
    // Calling the mutable accessor is enough to mark the 3D camera as present, with none of its
    // fields set.
    project.mutable_camera_3d();
    // Five cells in a row need six control points, so rows of points have a stride of 6 and rows
    // of cells a stride of 5.
    const int side = kCells + 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            archi_pb::CtrlPoint* point = project.add_ctrl_points();
            // Ids run row by row: the point at x = 2, y = 1 has id 8 and lies at (8 m, 4 m). The
            // walls below compute their end points with the same formula.
            point->set_id(y * side + x);
            point->mutable_point()->set_x(x * kCell);
            point->mutable_point()->set_y(y * kCell);
        }
    int wallId = 0;
    // Returns the id it gave the wall, counting from 0 in the order of the calls: the horizontal
    // walls get 0 to 29, the vertical ones 30 to 59.
    const auto addWall = [&](int from, int to) {
        archi_pb::Wall* wall = project.add_walls();
        wall->set_id(wallId);
        wall->set_start_point(from);
        wall->set_end_point(to);
        wall->set_thickness(0.2f);
        wall->set_height(2.5f);
        return wallId++;
    };
    // The strides differ: 6 rows of 5 horizontal walls, but 5 rows of 6 vertical ones.
    std::vector<int> horizontal(side * kCells), vertical(kCells * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < kCells; ++x) horizontal[y * kCells + x] = addWall(y * side + x, y * side + x + 1);
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < side; ++x) vertical[y * side + x] = addWall(y * side + x, (y + 1) * side + x);
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            archi_pb::Room* room = project.add_rooms();
            room->set_id(y * kCells + x);
            // The four walls are listed in order around the cell, and neighbouring rooms name the
            // same wall between them. The cell x = 1, y = 2 (room 11) lists walls 11, 44, 16 and
            // 43.
            room->add_walls(horizontal[y * kCells + x]);
            room->add_walls(vertical[y * side + x + 1]);
            room->add_walls(horizontal[(y + 1) * kCells + x]);
            room->add_walls(vertical[y * side + x]);
            archi_pb::Furniture* furniture = project.add_furnitures();
            furniture->set_id(y * kCells + x);
            furniture->mutable_position()->set_x((x + 0.5f) * kCell);
            furniture->mutable_position()->set_y((y + 0.5f) * kCell);
            furniture->set_rotation(0.0f);
            furniture->set_database_id("table");
        }
    return project;
}

// Holds the serialized backup in both forms: the compressed one is what the benchmarks read, the
// plain one only gives the inflated size.
struct Collection {
    Collection() {
        archi_pb::VelmoraBackup backup;
        for (int i = 0; i < kProjects; ++i) *backup.add_saved_projects_collection() = oldGridProject(i);
        plain = backup.SerializeAsString();
        compressed = velmora_test::deflated(plain);
    }
    std::string plain;
    std::string compressed;
};

// Built on the first call and shared from then on, so both benchmarks work on the same bytes.
const Collection& collection() {
    static const Collection instance;
    return instance;
}

struct ImportWorld {
    ImportWorld() : facade(folder.path()) {
        manager.setHost(&host);
        platform::FileHelper::mkPath(manager.getProjectsPath());
        proto::core::ProjectMetaData meta;
        meta.set_name("");
        meta.set_description("");
        meta.set_is_public(true);
        const std::string path = manager.getTemplatePath();
        // The template has just a mimetype and a meta data entry. The first failed write stops the
        // chain and leaves `ok` false, which the benchmark checks before it starts.
        ok = platform::FileHelper::writeFileInArchive(path, core::Project::kMimetypeEntry,
                                                      std::string(core::Project::kMimetype), false, true) &&
             platform::FileHelper::writeFileInArchive(path, core::Project::kMetaEntry,
                                                      meta.SerializeAsString(), true, true);
    }
    // Runs before any member is destroyed, so the manager no longer points to the host when the
    // two go.
    ~ImportWorld() { manager.setHost(nullptr); }

    // The order of the members matters: the facade is constructed from the folder's path, and the
    // folder, declared first, is destroyed last.
    velmora_test::TempFolder folder;
    BenchFacade facade;
    BenchHost host;
    core::ProjectManager manager;
    bool ok = false;
};

void reportCollection(benchmark::State& state, int perIteration) {
    // The rate is projects per second, and the inversion turns it into seconds per project: 2
    // iterations of 50 projects in 5 s give 20 per second, reported as 0.05.
    state.counters["per_project"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * perIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["compressed_bytes"] = static_cast<double>(collection().compressed.size());
    state.counters["inflated_bytes"] = static_cast<double>(collection().plain.size());
}

void BM_ImportCollection(benchmark::State& state) {
    ImportWorld world;
    if (!world.ok) {
        state.SkipWithError("cannot write the template");
        return;
    }
    // Fetched ahead of the loop, so that building the collection is not timed.
    const std::string& data = collection().compressed;
    const platform::DefaultsValue::Array array{
        platform::DefaultsValue("version"), platform::DefaultsValue(1),
        platform::DefaultsValue(platform::DefaultsValue::Bytes(data.begin(), data.end()))};
    platform::ScopedLogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // Stored again before each import, so that an iteration does not depend on what the
        // previous one left under the key.
        world.facade.getUserDefaults().set(core::PreviousGenerationImport::kCollectionKey, array);
        state.ResumeTiming();
        core::PreviousGenerationImport importer(world.facade, world.manager);
        importer.importV2Projects();
        state.PauseTiming();
        // Reporting the error does not leave the loop body, so the projects that were converted
        // are still deleted below.
        if (importer.convertedCount() != kProjects) state.SkipWithError("not every project was converted");
        for (core::Project* project : world.manager.getProjects())
            world.manager.deleteProject(project, false);
        state.ResumeTiming();
    }
    reportCollection(state, kProjects);
}

void BM_ParseCollection(benchmark::State& state) {
    for (auto _ : state) {
        // A new message for each pass, so parsing starts from an empty one; its destruction is
        // part of the time measured.
        archi_pb::VelmoraBackup backup;
        if (!core::PreviousGenerationImport::parseCollection(collection().compressed, backup))
            state.SkipWithError("does not parse");
        benchmark::DoNotOptimize(backup.saved_projects_collection_size());
    }
    reportCollection(state, kProjects);
}

} // namespace

// With real time, `per_project` includes the waits for the disk, which CPU time would miss. The
// parse below does no such waiting and keeps the default CPU time.
BENCHMARK(BM_ImportCollection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseCollection)->Unit(benchmark::kMillisecond);

} // namespace previous_generation_import_bench
