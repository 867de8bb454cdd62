#pragma once
// Shared pieces of the cloud record store tests: a cloud folder in a temporary folder,
// a clock that tests set, project records, and a look at the files on the disk.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace velmora_test {

// A date with nanoseconds that no coarser clock would give.
inline platform::CloudRecord::Date testDate(int64_t nanoseconds = 1'700'000'000'123'456'789) {
    return platform::CloudRecord::Date(std::chrono::nanoseconds(nanoseconds));
}

// A clock that stands at the time tests give it; any thread.
class SetClock {
public:
    explicit SetClock(platform::CloudRecord::Date start = testDate()) { set(start); }
    void set(platform::CloudRecord::Date time) {
        nanoseconds_ = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    }
    void advance(std::chrono::nanoseconds step) { nanoseconds_ += step.count(); }
    platform::CloudRecord::Date now() const {
        return platform::CloudRecord::Date(std::chrono::nanoseconds(nanoseconds_.load()));
    }
    std::function<platform::CloudRecord::Date()> function() {
        return [this] { return now(); };
    }

private:
    std::atomic<int64_t> nanoseconds_{0};
};

// A project record as the mirroring saves it.
inline platform::CloudRecord projectRecord(const std::string& name, std::string package,
                                           const std::string& device = "Workshop PC") {
    platform::CloudRecord record(platform::CloudRecord::kProjectsType, name);
    record.setText(platform::CloudRecord::kProjectUUID, name);
    record.setAsset(platform::CloudRecord::kProjectAsset, std::move(package));
    record.setText(platform::CloudRecord::kProjectRelativePath, "Kitchens/2024");
    record.setText(platform::CloudRecord::kProjectDeviceName, device);
    return record;
}

// `size` bytes that differ for every `seed`, with every byte value present.
// (Written through a pointer: the tests are built unoptimised, where a call to the
// string's operator[] for every byte makes megabytes slow.)
inline std::string patternBytes(std::size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char *out = bytes.data(), *end = out + size; out != end; ++out) {
        state = state * 1664525u + 1013904223u;
        *out = char(state >> 24);
    }
    return bytes;
}

// The names in a folder, sorted; empty when it does not exist.
inline std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A cloud folder and a store on it, with the clock, the queue and a short lock wait.
class CloudFolderFixture {
public:
    CloudFolderFixture() : cloud(temp / "cloud") { std::filesystem::create_directory(cloud); }

    std::unique_ptr<platform::CloudRecordStore>
    makeStore(SetClock& time, const std::string& host = "machine-a",
              std::chrono::milliseconds lockWait = std::chrono::seconds(5)) {
        platform::CloudRecordStoreOptions options;
        options.clock = time.function();
        options.hostName = host;
        options.lockWaitLimit = lockWait;
        return std::make_unique<platform::CloudRecordStore>(cloud, queue, options);
    }

    std::string recordFolder(const std::string& name) const { return cloud + "/Projects/" + name; }

    // Writes a stored record's files directly (no lock, no flush to the disk): many
    // records quickly, for tests of reading.
    platform::CloudRecord plantRecord(platform::CloudRecord record,
                                      platform::CloudRecord::Date date = testDate()) {
        const std::string tag = platform::CloudRecordJson::newChangeTag();
        record.setServerState(tag, date);
        const std::string folder = cloud + "/" + record.recordType() + "/" + record.recordName();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/record.json", std::ios::binary) << platform::CloudRecordJson::write(record);
        if (const std::string* asset = record.asset(platform::CloudRecord::kProjectAsset))
            std::ofstream(folder + "/" + platform::CloudRecordJson::assetFileName(tag), std::ios::binary)
                << *asset;
        return record;
    }

    TempFolder temp;
    std::string cloud;
    platform::MainThreadQueue queue;
    SetClock clock;
};

} // namespace velmora_test
