#pragma once
// What the cloud mirror's benchmarks share: project identifiers and package bytes made from
// a number, a record planted in the shared store as a save writes it, and one update of the
// mirror run to its end on the main-thread queue.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/MainThreadQueue.h"

namespace bench {

inline std::string cloudUuidOf(int i) {
    char text[64];
    std::snprintf(text, sizeof text, "6F1C2B3A-%04d-4E5F-8A9B-0C1D2E3F4A5B", i);
    return text;
}

// `size` bytes that do not deflate, the same for the same seed.
inline std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

// A record's files in the store folder `cloud`, as a save writes them.
inline void plantCloudRecord(const std::string& cloud, const std::string& uuid, const std::string& package,
                             platform::CloudRecord::Date date) {
    using platform::CloudRecord;
    CloudRecord record(CloudRecord::kProjectsType, uuid);
    record.setText(CloudRecord::kProjectUUID, uuid);
    record.setAsset(CloudRecord::kProjectAsset, package);
    record.setText(CloudRecord::kProjectRelativePath, "");
    record.setText(CloudRecord::kProjectDeviceName, "Bench machine");
    const std::string tag = platform::CloudRecordJson::newChangeTag();
    record.setServerState(tag, date);
    const std::string dir = cloud + "/Projects/" + uuid;
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/record.json") << platform::CloudRecordJson::write(record);
    std::ofstream(dir + "/" + platform::CloudRecordJson::assetFileName(tag), std::ios::binary) << package;
}

// Runs one update to its end; false when it did not start.
inline bool runCloudUpdate(platform::CloudMirror& mirror, platform::MainThreadQueue& queue) {
    mirror.iCloudUpdateProjects();
    if (!mirror.isUpdatingCloud()) return false;
    while (mirror.isUpdatingCloud()) {
        queue.waitForWork(std::chrono::milliseconds(1));
        queue.pump();
    }
    return true;
}

} // namespace bench
