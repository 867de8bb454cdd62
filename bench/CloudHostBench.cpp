// The cloud mirror's update through the real project manager (ProjectManagerCloudHost)
// over 100 and 1,000 projects, every record in sync: each record is looked up in the
// manager and skipped on its date, then every project is checked against the records
// seen. The time per project should stay flat as the projects grow. Wall time: the
// store's query runs on its worker thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CloudBenchSupport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudMirrorDigest.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDefaultsCodec.h"

namespace cloud_host_bench {

namespace {

using platform::CloudMirror;
using platform::CloudRecord;

using bench::noise;

std::string uuidOf(int i) {
    return bench::cloudUuidOf(i);
}

// The facade whose application-support folder is the benchmark's.
class BenchFacade : public platform::PlatformSpecificationsLinux {
public:
    explicit BenchFacade(const std::string& folder) { backupPath_ = folder; }
    void log(int, const std::string&) override {}

protected:
    void computeBackupPath() override {}
};

// `count` registered projects of about 4 KB, each with its record and its sync
// bookkeeping as a finished sync leaves them, and a mirror on the manager.
struct World {
    explicit World(int count) : projects(count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp/velmora-bench");
        cloud = folder + "/cloud";
        std::filesystem::create_directories(cloud);
        facade = std::make_unique<BenchFacade>(folder);
        manager = std::make_unique<core::ProjectManager>();
        platform::FileHelper::mkPath(manager->getProjectsPath());
        manager->isReady = true;
        host = std::make_unique<core::ProjectManagerCloudHost>(*manager);

        const CloudRecord::Date date{std::chrono::seconds(1'700'000'000)};
        platform::UserDefaultsCodec::Entries entries;
        for (int i = 0; i < count; ++i) {
            const std::string uuid = uuidOf(i);
            const std::string name = "Project " + std::to_string(i);
            const std::string path = manager->packagePath("", name);
            proto::core::ProjectMetaData meta;
            meta.set_name(name);
            meta.set_description("");
            meta.set_is_public(true);
            meta.set_uuid(uuid);
            meta.set_is_on_cloud(true);
            meta.set_last_modification_date(1'700'000'000'000);
            platform::FileHelper::writeFileInArchive(path, core::Project::kMimetypeEntry,
                                                     std::string(core::Project::kMimetype), false, false);
            platform::FileHelper::writeFileInArchive(path, core::Project::kMetaEntry,
                                                     meta.SerializeAsString(), true, false);
            platform::FileHelper::writeFileInArchive(path, core::Project::kSceneEntry,
                                                     noise(4096, uint32_t(i)), true, false);
            auto record = std::make_unique<core::Project>();
            record->loadMetaData(path);
            manager->registerProject(path, std::move(record));
            bench::plantInSync(cloud, entries, uuid, path, date);
        }
        started = std::make_unique<bench::StartedCloudMirror>(folder, cloud, queue, entries, host.get());
        mirror = started->mirror.get();
        store = started->store.get();
    }
    ~World() {
        started.reset();
        host.reset();
        manager.reset();
        facade.reset();
        std::filesystem::remove_all(folder);
    }

    // Runs one update to its end; false when it did not start.
    bool update() { return bench::runCloudUpdate(*mirror, queue); }

    int projects;
    std::string folder, cloud;
    platform::ManualClock timers;
    platform::MainThreadQueue queue{timers};
    std::unique_ptr<BenchFacade> facade;
    std::unique_ptr<core::ProjectManager> manager;
    std::unique_ptr<core::ProjectManagerCloudHost> host;
    std::unique_ptr<bench::StartedCloudMirror> started;
    CloudMirror* mirror = nullptr;
    platform::CloudRecordStore* store = nullptr;
};

void perProject(benchmark::State& state, int projects) {
    state.SetItemsProcessed(state.iterations() * projects);
    state.counters["time_per_project"] = benchmark::Counter(
        double(state.iterations()) * projects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CloudHostUpdateInSync(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    World world(projects);
    const auto before =
        std::filesystem::last_write_time(world.manager->getProjectsPath() + "/Project 0.vmra");
    for (auto _ : state)
        if (!world.update()) state.SkipWithError("the update did not start");
    if (std::filesystem::last_write_time(world.manager->getProjectsPath() + "/Project 0.vmra") != before ||
        !world.manager->cloudDeletedProjects().empty() || !world.manager->cloudConflictProjects().empty())
        state.SkipWithError("a project in sync was changed");
    perProject(state, projects);
}
BENCHMARK(BM_CloudHostUpdateInSync)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The host's own share: what the update asks of it, without the store's query.
void BM_CloudHostLookUps(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    World world(projects);
    for (auto _ : state) {
        for (int i = 0; i < projects; ++i) benchmark::DoNotOptimize(world.host->projectByUUID(uuidOf(i)));
        benchmark::DoNotOptimize(world.host->projects());
    }
    perProject(state, projects);
}
BENCHMARK(BM_CloudHostLookUps)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the store's query of the same records, in the mirror's pages, which every
// update pays whatever the host.
void BM_CloudHostFloorQuery(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    World world(projects);
    for (auto _ : state) {
        size_t records = 0;
        auto page = world.store->query(CloudRecord::kProjectsType, 100);
        while (page.ok()) {
            records += page.value.records.size();
            if (!page.value.cursor) break;
            page = world.store->query(*page.value.cursor, 100);
        }
        if (records != size_t(projects)) state.SkipWithError("records missing");
    }
    perProject(state, projects);
}
BENCHMARK(BM_CloudHostFloorQuery)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace cloud_host_bench
