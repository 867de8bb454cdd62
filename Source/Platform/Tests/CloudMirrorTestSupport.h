#pragma once
// Machines for the cloud mirror's tests: each has its own projects root (a fake project
// manager), user defaults, temporary folder, main-thread queue, wall clock and record
// store, and every store works on one shared cloud folder. The queues' timers all run
// on one manual clock that the test moves.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/Tests/CloudRecordStoreTestSupport.h"
#include "Platform/Tests/FakeCloudProjectHost.h"
#include "Platform/Tests/TempFolder.h"
#include "Platform/UserDefaults.h"

namespace velmora_test {

// The n-th project UUID of a test.
inline std::string testUUID(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "6F1C2B3A-%04d-4E5F-8A9B-0C1D2E3F4A5B", n);
    return text;
}

inline uint64_t millisecondsOf(platform::CloudRecord::Date date) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

inline std::string fileBytes(const std::string& path) {
    std::string bytes;
    platform::FileHelper::loadFile(path, bytes);
    return bytes;
}

class MirrorMachine {
public:
    // `cloudFolder` empty: a machine without a cloud account.
    MirrorMachine(const std::string& base, const std::string& name, const platform::Clock& timers,
                  const std::string& cloudFolder, SetClock& wallClock,
                  platform::CloudMirrorOptions options = {})
        : folder(base + "/" + name), wall(wallClock), queue(timers),
          defaults(folder + "/" + platform::UserDefaults::kFileName),
          store(std::make_unique<platform::CloudRecordStore>(cloudFolder, queue,
                                                             storeOptions(name, wallClock))),
          host(folder + "/projects", [&wallClock] { return millisecondsOf(wallClock.now()); }) {
        options.temporaryFolder = folder + "/tmp";
        options.deviceName = name + "'s computer";
        options.dateLocale = "en_US";
        options.dateTimeZone = "UTC";
        options.removeLoadingLabel = [this] { ++labelRemovals; };
        mirror = std::make_unique<platform::CloudMirror>(store.get(), queue, defaults, std::move(options));
        mirror->setProjectHost(&host);
        settle();
    }

    // Pumps the queue until every store operation's completion has run.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (true) {
            queue.pump();
            if (mirror->operationsInFlight() == 0) return;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the cloud operations did not end";
                return;
            }
            queue.waitForWork(std::chrono::milliseconds(20));
        }
    }

    std::optional<platform::CloudRecord::Date> syncedDate(const std::string& uuid) const {
        return defaults.getDate(platform::CloudMirror::kModificationDateKey + uuid);
    }
    std::string temporaryCopy(const std::string& uuid) const { return mirror->temporaryCopyPath(uuid); }

    std::string folder;
    SetClock& wall;
    platform::MainThreadQueue queue;
    platform::UserDefaults defaults;
    std::unique_ptr<platform::CloudRecordStore> store;
    FakeCloudProjectHost host;
    int labelRemovals = 0;
    std::unique_ptr<platform::CloudMirror> mirror;

private:
    static platform::CloudRecordStoreOptions storeOptions(const std::string& name, SetClock& wallClock) {
        platform::CloudRecordStoreOptions options;
        options.clock = wallClock.function();
        options.hostName = name;
        options.lockWaitLimit = std::chrono::seconds(5);
        return options;
    }
};

// A shared cloud folder, one manual clock for the timers, and machines made on demand.
class CloudMirrorWorld {
public:
    CloudMirrorWorld() : cloud(temp / "cloud") { std::filesystem::create_directory(cloud); }

    std::unique_ptr<MirrorMachine> machine(const std::string& name, SetClock& wall,
                                           platform::CloudMirrorOptions options = {},
                                           bool withAccount = true) {
        return std::make_unique<MirrorMachine>(temp.path(), name, timers, withAccount ? cloud : std::string(),
                                               wall, std::move(options));
    }

    // Moves the timers' clock and the given wall clocks on, and runs what fell due.
    template <typename... Machines> void advance(platform::Clock::Duration step, Machines&... machines) {
        timers.advance(step);
        (machines.wall.advance(step), ...);
        (machines.queue.pump(), ...);
    }

    // An update of `m` once its force wait is over, with a delayed processing run too.
    template <typename... Others> void update(MirrorMachine& m, Others&... others) {
        advance(platform::CloudMirror::kForceWait, m, others...);
        m.mirror->iCloudUpdateProjects();
        m.settle();
        if (m.mirror->isUpdatingCloud()) {
            advance(platform::CloudMirror::kProcessingDelay, m, others...);
            m.settle();
        }
    }

    static void upload(MirrorMachine& m, const std::string& uuid, bool testConflict) {
        m.mirror->iCloudUploadProject(uuid, testConflict);
        m.settle();
    }

    TempFolder temp;
    std::string cloud;
    platform::ManualClock timers;
};

} // namespace velmora_test
