// Feeds fuzzed lock files of the cloud folder (another machine's, or a damaged one) to the
// record lock: its reader must refuse or accept without reading out of bounds, and what it
// accepts must write back to a file that reads as the same holder. A waiter that finds
// such a file in the record's folder takes the lock or says why not, and in both cases
// leaves the folder with no file but the lock it found or none.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/CloudRecordLock.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/Fuzz/FuzzSeeds.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudRecordLock;

constexpr const char* kHost = "fuzz-host";

platform::CloudRecord::Date clockTime() {
    return platform::CloudRecord::Date(std::chrono::seconds(1700000000));
}

velmora_fuzz::Seeds makeSeeds() {
    CloudRecordLock::Holder other{"other-machine.local", 4242, clockTime(), std::string(32, 'b')};
    CloudRecordLock::Holder here{kHost, 999999999, clockTime() - std::chrono::hours(1), std::string(32, 'c')};
    CloudRecordLock::Holder self{kHost, ::getpid(), clockTime(), std::string(32, 'd')};
    return {{"other", CloudRecordLock::format(other)},
            {"dead-here", CloudRecordLock::format(here)},
            {"alive-here", CloudRecordLock::format(self)},
            {"damaged", "host \npid x\n"}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    velmora_fuzz::addSeeds(argc, argv, "CloudRecordLockFuzz", makeSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    if (const auto holder = CloudRecordLock::parse(content)) {
        const auto again = CloudRecordLock::parse(CloudRecordLock::format(*holder));
        if (!again || again->host != holder->host || again->pid != holder->pid ||
            again->time != holder->time || again->token != holder->token)
            std::abort();
    }

    static const std::string base = velmora_fuzz::scratchFolder("velmora-lock-fuzz");
    if (base.empty()) std::abort();
    platform::ScopedLogCapture quiet;
    const std::string folder = base + "/record";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string lockPath = folder + "/" + CloudRecordLock::kFileName;
    platform::FileHelper::saveFile(lockPath, content);
    {
        CloudRecordLock lock(folder, kHost, clockTime);
        const std::string why = lock.acquire(std::chrono::milliseconds(0));
        if (why.empty()) {
            if (!lock.isStillOurs()) std::abort();
            lock.release();
            if (fs::exists(lockPath)) std::abort();
        } else if (platform::FileHelper::exists(lockPath)) {
            // A lock it did not take stays as it was found.
            std::string now;
            platform::FileHelper::loadFile(lockPath, now);
            if (now != content) std::abort();
        }
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename() != CloudRecordLock::kFileName) std::abort();
    return 0;
}
