#pragma once
// What the cloud mirror's benchmarks share: project identifiers and package bytes made from
// a number, a record planted in the shared store as a save writes it, and one update of the
// mirror run to its end on the main-thread queue.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudMirrorDigest.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDefaultsCodec.h"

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

// The package at `path` planted as the record of `uuid` in the store folder `cloud`, and
// written down in `entries` (the mirror's user defaults) as in sync with it.
inline void plantInSync(const std::string& cloud, platform::UserDefaultsCodec::Entries& entries,
                        const std::string& uuid, const std::string& path, platform::CloudRecord::Date date) {
    std::string package;
    platform::FileHelper::loadFile(path, package);
    plantCloudRecord(cloud, uuid, package, date);
    entries[std::string(platform::CloudMirror::kModificationDateKey) + uuid] = date;
    entries[std::string(platform::CloudMirror::kSyncedDigestKey) + uuid] =
        platform::CloudMirrorDigest::ofPackage(path).value_or("");
}

// The mirror over the store folder `cloud` with `host`, its user defaults `entries` written in
// `folder`, once the account check has enabled it.
struct StartedCloudMirror {
    StartedCloudMirror(const std::string& folder, const std::string& cloud, platform::MainThreadQueue& queue,
                       const platform::UserDefaultsCodec::Entries& entries,
                       platform::CloudProjectHost* host) {
        const std::string defaultsFile = folder + "/defaults.bin";
        platform::AtomicFileWriter::write(defaultsFile, platform::UserDefaultsCodec::encode(entries));
        defaults = std::make_unique<platform::UserDefaults>(defaultsFile);
        store = std::make_unique<platform::CloudRecordStore>(cloud, queue);
        platform::CloudMirrorOptions options;
        options.temporaryFolder = folder + "/tmp";
        options.deviceName = "Bench machine";
        mirror = std::make_unique<platform::CloudMirror>(store.get(), queue, *defaults, options);
        mirror->setProjectHost(host);
        while (!mirror->iCloudIsEnabled() && queue.waitForWork(std::chrono::seconds(5))) queue.pump();
    }
    ~StartedCloudMirror() {
        mirror.reset();
        store.reset();
    }

    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<platform::CloudRecordStore> store;
    std::unique_ptr<platform::CloudMirror> mirror;
};

} // namespace bench
