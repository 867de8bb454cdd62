// The cloud record store: a query of 1,000 project records in pages of 100, against
// reading the same files without checks; and a save of a 5 MB asset, against one
// atomic write of the same bytes (the least a durable save can cost).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/MainThreadQueue.h"

namespace cloud_record_bench {

namespace {

using platform::CloudRecord;
using platform::CloudRecordJson;
using platform::CloudRecordStore;

std::string noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

CloudRecord project(const std::string& name, std::string package) {
    CloudRecord record(CloudRecord::kProjectsType, name);
    record.setText(CloudRecord::kProjectUUID, name);
    record.setAsset(CloudRecord::kProjectAsset, std::move(package));
    record.setText(CloudRecord::kProjectRelativePath, "Kitchens");
    record.setText(CloudRecord::kProjectDeviceName, "Bench machine");
    return record;
}

// A cloud folder in the temporary folder, removed at the end.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    // `count` records with a 4 KiB asset each, written as a save writes them.
    void plant(int count) {
        for (int i = 0; i < count; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "6F1C2B3A-%04d-4E5F-8A9B-0C1D2E3F4A5B", i);
            CloudRecord record = project(name, noise(4096, uint32_t(i)));
            const std::string tag = CloudRecordJson::newChangeTag();
            record.setServerState(tag, std::chrono::system_clock::now());
            const std::string dir = folder + "/Projects/" + name;
            std::filesystem::create_directories(dir);
            std::ofstream(dir + "/record.json") << CloudRecordJson::write(record);
            std::ofstream(dir + "/" + CloudRecordJson::assetFileName(tag))
                << *record.asset(CloudRecord::kProjectAsset);
        }
    }

    std::string folder;
    platform::MainThreadQueue queue;
};

void BM_CloudQuery1000RecordsInPagesOf100(benchmark::State& state) {
    Fixture f;
    f.plant(1000);
    CloudRecordStore store(f.folder, f.queue);
    for (auto _ : state) {
        size_t records = 0;
        auto page = store.query("Projects", 100);
        while (page.ok()) {
            records += page.value.records.size();
            if (!page.value.cursor) break;
            page = store.query(*page.value.cursor, 100);
        }
        if (records != 1000) state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CloudQuery1000RecordsInPagesOf100)->Unit(benchmark::kMillisecond);

// The floor: the same 2,000 files listed and read, nothing parsed or checked.
void BM_ReadThe1000RecordsFilesUnchecked(benchmark::State& state) {
    Fixture f;
    f.plant(1000);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& record : std::filesystem::directory_iterator(f.folder + "/Projects"))
            for (const auto& file : std::filesystem::directory_iterator(record.path())) {
                std::ifstream in(file.path(), std::ios::binary);
                std::ostringstream content;
                content << in.rdbuf();
                bytes += content.str().size();
            }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadThe1000RecordsFilesUnchecked)->Unit(benchmark::kMillisecond);

void BM_CloudSave5MBAsset(benchmark::State& state) {
    Fixture f;
    CloudRecordStore store(f.folder, f.queue);
    auto saved = store.save(project("6F1C2B3A-0000-4E5F-8A9B-0C1D2E3F4A5B", noise(5 << 20, 1)));
    for (auto _ : state) {
        saved = store.save(saved.value); // replaces the record: new asset, record.json, old asset removed
        if (!saved.ok()) state.SkipWithError(saved.status.message().c_str());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(5 << 20));
}
BENCHMARK(BM_CloudSave5MBAsset)->Unit(benchmark::kMillisecond);

// The floor: one durable atomic write of the same 5 MB.
void BM_AtomicWrite5MB(benchmark::State& state) {
    Fixture f;
    const std::string bytes = noise(5 << 20, 1);
    for (auto _ : state)
        if (!platform::AtomicFileWriter::write(f.folder + "/package.vmra", bytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_AtomicWrite5MB)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace cloud_record_bench
