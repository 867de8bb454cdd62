// The cloud mirror's update over 1,000 projects: every record in sync (each skipped on
// its date), and the same with one record changed elsewhere (that package downloaded,
// checked and put in place). The floor is the store's own query of the same records,
// which every update pays. Wall time: the query runs on the store's worker thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CloudBenchSupport.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudMirrorDigest.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/Tests/FakeCloudProjectHost.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDefaultsCodec.h"

namespace cloud_mirror_bench {

namespace {

using platform::CloudMirror;
using platform::CloudRecord;

constexpr int kProjects = 1000;

using bench::noise;

std::string uuidOf(int i) {
    return bench::cloudUuidOf(i);
}

// 1,000 projects of about 4 KB, each with its record and its sync bookkeeping, as a
// finished sync leaves them; and a mirror on them.
struct World {
    // Everything is planted on disk and in the entries first and the mirror is started last, so it
    // finds a finished sync at its first update.
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself, so on success `pattern` already holds
        // the name of the new folder; on failure a fixed path is used.
        folder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp/velmora-bench");
        cloud = folder + "/cloud";
        std::filesystem::create_directories(cloud);
        host = std::make_unique<velmora_test::FakeCloudProjectHost>(folder + "/projects",
                                                                    [] { return uint64_t(0); });

        // The record's date and the project's modification date below are the same instant,
        // 1,700,000,000 s being 1,700,000,000,000 ms. Change one without the other and the records
        // no longer count as in sync.
        const CloudRecord::Date date{std::chrono::seconds(1'700'000'000)};
        const uint64_t milliseconds = 1'700'000'000'000;
        platform::UserDefaultsCodec::Entries entries;
        for (int i = 0; i < kProjects; ++i) {
            const std::string uuid = uuidOf(i);
            const std::string path = host->packagePath("", "Project " + std::to_string(i));
            platform::CloudProject meta;
            meta.name = "Project " + std::to_string(i);
            meta.uuid = uuid;
            meta.lastModificationDate = milliseconds;
            meta.onCloud = true;
            velmora_test::FakeCloudProjectHost::writePackage(path, meta, noise(4096, uint32_t(i)));
            host->registerProject(path);
            bench::plantInSync(cloud, entries, uuid, path, date);
        }
        // `started` owns the mirror and the store; the two raw pointers taken from it are valid
        // only until it is reset.
        started = std::make_unique<bench::StartedCloudMirror>(folder, cloud, queue, entries, host.get());
        mirror = started->mirror.get();
        store = started->store.get();
    }
    ~World() {
        // The members outlive the destructor's body, so without this reset the mirror and its
        // store would still be alive while their folder is deleted.
        started.reset();
        std::filesystem::remove_all(folder);
    }

    // Runs one update to its end; false when it did not start.
    bool update() { return bench::runCloudUpdate(*mirror, queue); }

    std::string folder, cloud;
    platform::ManualClock timers;
    // Built from `timers`, which therefore has to stay declared above it.
    platform::MainThreadQueue queue{timers};
    std::unique_ptr<velmora_test::FakeCloudProjectHost> host;
    std::unique_ptr<bench::StartedCloudMirror> started;
    CloudMirror* mirror = nullptr;
    platform::CloudRecordStore* store = nullptr;
};

void perRecord(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kProjects);
    // A rate inverted gives seconds per record: 10 iterations in 2 s are 10,000 records, 5,000 a
    // second, shown as 200 µs.
    state.counters["time_per_record"] = benchmark::Counter(
        double(state.iterations()) * kProjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CloudMirrorUpdate1000InSync(benchmark::State& state) {
    World world;
    for (auto _ : state)
        if (!world.update()) state.SkipWithError("the update did not start");
    // A record that was not skipped would make the time that of another path, so the run is
    // rejected.
    if (world.host->dataChangedNotifications != 0) state.SkipWithError("a record in sync was processed");
    perRecord(state);
}
BENCHMARK(BM_CloudMirrorUpdate1000InSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CloudMirrorUpdate1000OneChanged(benchmark::State& state) {
    World world;
    platform::MainThreadQueue elsewhereQueue;
    // A second store on the same cloud folder stands for another device. It has its own queue,
    // apart from the one the mirror's update runs on.
    platform::CloudRecordStore elsewhere(world.cloud, elsewhereQueue);
    const std::string uuid = uuidOf(kProjects / 2);
    // Copied out before the loop, because the check after it reads the package at this path.
    const std::string path = world.host->projectByUUID(uuid)->path;
    uint32_t edit = 0;
    for (auto _ : state) {
        // Preparing the change stays outside the measured time; only the update that takes it in
        // is timed.
        state.PauseTiming();
        // Fetched again each round, so that the change builds on the record as it was last saved.
        platform::CloudResult<CloudRecord> record = elsewhere.fetch(CloudRecord::kProjectsType, uuid);
        platform::CloudProject meta = *world.host->projectByUUID(uuid);
        const std::string edited = world.folder + "/edited.vmra";
        // Clears the package of the round before; in the first round there is none, and remove
        // then just returns false.
        std::filesystem::remove(edited);
        // `edit` grows before use, so the seeds run from 100001: different each round and clear of
        // the planted 0 to 999.
        velmora_test::FakeCloudProjectHost::writePackage(edited, meta, noise(4096, 100000 + ++edit));
        std::string package;
        platform::FileHelper::loadFile(edited, package);
        record.value.setAsset(CloudRecord::kProjectAsset, package);
        if (!elsewhere.save(record.value).ok()) state.SkipWithError("the change elsewhere failed");
        state.ResumeTiming();
        if (!world.update()) state.SkipWithError("the update did not start");
    }
    // `edit` still holds the last round's number, so this rebuilds that round's bytes: after three
    // rounds, seed 100003.
    if (velmora_test::FakeCloudProjectHost::scene(path) != noise(4096, 100000 + edit))
        state.SkipWithError("the changed record was not taken");
    // The time is still shared among all 1,000 records: 50 ms spent on the changed one shows as 50
    // µs more per record.
    perRecord(state);
}
BENCHMARK(BM_CloudMirrorUpdate1000OneChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the store's query of the same 1,000 records, in the mirror's pages.
void BM_CloudMirrorFloorQuery1000(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        size_t records = 0;
        auto page = world.store->query(CloudRecord::kProjectsType, 100);
        // A failed page ends the loop like the last one does; the count below then falls short and
        // reports it. A full pass takes ten pages of 100.
        while (page.ok()) {
            records += page.value.records.size();
            if (!page.value.cursor) break;
            page = world.store->query(*page.value.cursor, 100);
        }
        if (records != kProjects) state.SkipWithError("records missing");
    }
    perRecord(state);
}
BENCHMARK(BM_CloudMirrorFloorQuery1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace cloud_mirror_bench
