// A saving process killed at any moment leaves the record readable as its old or its
// new version, byte for byte, and the next save is not held up and clears the leftovers.
//
// VELMORA_CLOUD_CRASH_ROUNDS sets the number of kills (default 50, so the test stays
// short; run it with 200 or more after changing the save path).
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/Tests/CloudRecordStoreTestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::CloudRecord;
using velmora_test::folderEntries;
using velmora_test::patternBytes;

// A megabyte: long enough to write that kills land while the asset is written as well as
// around it; the kills' moments follow the measured save time, whatever the size.
constexpr size_t kAssetSize = 1 << 20;

class CloudRecordStoreCrash : public ::testing::Test, public velmora_test::CloudFolderFixture {
protected:
    static int rounds() {
        const char* text = std::getenv("VELMORA_CLOUD_CRASH_ROUNDS");
        return text && std::atoi(text) > 0 ? std::atoi(text) : 50;
    }

    CloudRecord version(const CloudRecord& from, uint32_t n) {
        CloudRecord next = from;
        next.setAsset(CloudRecord::kProjectAsset, patternBytes(kAssetSize, n));
        next.setText(CloudRecord::kProjectDeviceName, "version " + std::to_string(n));
        return next;
    }

    // Saves `record` in a child process, killed `delay` after it starts saving, or by
    // the atomic writer's hook just before record.json is renamed into place. True when
    // the child was killed before it finished.
    bool saveInChildAndKill(const CloudRecord& record, std::chrono::microseconds delay, bool atRename) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        const pid_t child = ::fork();
        if (child == 0) {
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (atRename)
                platform::AtomicFileWriter::setBeforeRenameHook([](const char*) { ::raise(SIGKILL); });
            velmora_test::SetClock own;
            auto store = makeStore(own, "machine-a");
            (void)::write(ready[1], "r", 1);
            const bool ok = store->save(record).ok();
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char byte;
        (void)::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (!atRename) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's save failed";
        }
        return WIFSIGNALED(status);
    }
};

TEST_F(CloudRecordStoreCrash, KilledSaveLeavesTheOldOrTheNewRecordAndTheNextSaveCleansUp) {
    auto store = makeStore(clock, "machine-a", 2s);
    auto saved = store->save(version(velmora_test::projectRecord("crash", ""), 0));
    ASSERT_TRUE(saved.ok());

    // How long a save takes here, so that kills fall across all of it.
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t n = 1; n <= 3; ++n) saved = store->save(version(saved.value, n));
    ASSERT_TRUE(saved.ok());
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>((std::chrono::steady_clock::now() - start) / 3);

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> when(0,
                                                saveTime.count() * 6 / 5 + 2000); // fork and setup included
    int keptOld = 0, gotNew = 0;
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        const CloudRecord before = store->fetch("Projects", "crash").value;
        const CloudRecord attempt = version(before, 100 + uint32_t(round));
        const bool atRename = round == 0;
        const bool killed = saveInChildAndKill(attempt, std::chrono::microseconds(when(random)), atRename);

        const auto after = store->fetch("Projects", "crash");
        ASSERT_TRUE(after.ok()) << after.status.message();
        const bool isOld = after.value == before;
        const bool isNew = !isOld && after.value.fields() == attempt.fields() &&
                           after.value.changeTag() != before.changeTag();
        ASSERT_TRUE(isOld || isNew) << "neither the old nor the new version";
        if (atRename) {
            EXPECT_TRUE(isOld) << "killed before the rename, yet renamed";
        }
        if (!killed) {
            EXPECT_TRUE(isNew) << "the child finished, yet its save is not there";
        }
        (isOld ? keptOld : gotNew)++;

        // The dead child's lock does not hold the next save up (waiting it out would fail at
        // the store's 2 s limit), and its leftovers go. The bound follows the measured save
        // time, so a disk slowed by other work does not count as a wait.
        const auto t0 = std::chrono::steady_clock::now();
        saved = store->save(version(after.value, 1000 + uint32_t(round)));
        ASSERT_TRUE(saved.ok()) << saved.status.message();
        EXPECT_LT(std::chrono::steady_clock::now() - t0,
                  std::max<std::chrono::steady_clock::duration>(1s, 15 * saveTime));
        EXPECT_EQ(folderEntries(recordFolder("crash")),
                  (std::vector<std::string>{"asset-" + saved.value.changeTag() + ".vmra", "record.json"}));
        EXPECT_EQ(folderEntries(cloud + "/Projects"), (std::vector<std::string>{"crash"}));
    }
    std::cout << "[ crash    ] " << total << " kills: " << keptOld << " kept the old record, " << gotNew
              << " gave the new one (save takes " << saveTime.count() << " us, seed " << seed << ")\n";
}

} // namespace
