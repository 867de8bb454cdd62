// Several machines and processes on one cloud folder: dates travel with the records, a
// change tag lets exactly one of two concurrent saves through, and the record lock is
// taken over only from a dead or stalled holder.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Platform/CloudRecordLock.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/Tests/CloudRecordStoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::CloudError;
using platform::CloudRecord;
using platform::CloudRecordLock;
using velmora_test::folderEntries;
using velmora_test::projectRecord;
using velmora_test::SetClock;

class CloudRecordStoreTwoMachines : public ::testing::Test, public velmora_test::CloudFolderFixture {
protected:
    SetClock clockB{velmora_test::testDate() + 3h + 17ns}; // B's clock is far from A's
    std::unique_ptr<platform::CloudRecordStore> a = makeStore(clock, "machine-a");
    std::unique_ptr<platform::CloudRecordStore> b = makeStore(clockB, "machine-b");
};

TEST_F(CloudRecordStoreTwoMachines, BFetchesARecordWithAsDate) {
    const auto saved = a->save(projectRecord("p1", "from A", "A's laptop"));
    ASSERT_TRUE(saved.ok());
    const auto fetched = b->fetch("Projects", "p1");
    ASSERT_TRUE(fetched.ok());
    EXPECT_EQ(fetched.value.modificationDate(), velmora_test::testDate());
    EXPECT_EQ(*fetched.value.text(CloudRecord::kProjectDeviceName), "A's laptop");

    // B's save is dated by B's clock, and A sees it.
    CloudRecord edited = fetched.value;
    edited.setText(CloudRecord::kProjectDeviceName, "B's desktop");
    ASSERT_TRUE(b->save(edited).ok());
    EXPECT_EQ(a->fetch("Projects", "p1").value.modificationDate(), clockB.now());
}

TEST_F(CloudRecordStoreTwoMachines, OfTwoSavesFromOneChangeTagExactlyOneSucceeds) {
    const auto base = a->save(projectRecord("p1", "base"));
    ASSERT_TRUE(base.ok());
    for (int round = 0; round < 20; ++round) {
        const CloudRecord start = a->fetch("Projects", "p1").value;
        CloudRecord fromA = start, fromB = start;
        fromA.setAsset(CloudRecord::kProjectAsset, "A " + std::to_string(round));
        fromB.setAsset(CloudRecord::kProjectAsset, "B " + std::to_string(round));
        platform::CloudResult<CloudRecord> resultA, resultB;
        std::thread threadA([&] { resultA = a->save(fromA); });
        std::thread threadB([&] { resultB = b->save(fromB); });
        threadA.join();
        threadB.join();
        ASSERT_NE(resultA.ok(), resultB.ok()) << "round " << round;
        const auto& winner = resultA.ok() ? resultA : resultB;
        const auto& loser = resultA.ok() ? resultB : resultA;
        EXPECT_EQ(loser.error(), CloudError::ServerRecordChanged);
        EXPECT_EQ(a->fetch("Projects", "p1").value, winner.value);
    }
}

// Each child saves from the same change tag once they all stand at the start line.
TEST_F(CloudRecordStoreTwoMachines, OfSeveralProcessesSavingFromOneChangeTagExactlyOneSucceeds) {
    ASSERT_TRUE(a->save(projectRecord("p1", "base")).ok());
    constexpr int kChildren = 4;
    for (int round = 0; round < 8; ++round) {
        const CloudRecord start = a->fetch("Projects", "p1").value;
        int startLine[2];
        ASSERT_EQ(::pipe(startLine), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kChildren; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(startLine[1]);
                char go;
                (void)::read(startLine[0], &go, 1); // returns when the parent closes its end
                SetClock own;
                auto store = makeStore(own, "machine-" + std::to_string(i));
                CloudRecord mine = start;
                mine.setAsset(CloudRecord::kProjectAsset, "child " + std::to_string(i));
                const auto result = store->save(mine);
                ::_exit(result.ok() ? 0 : result.error() == CloudError::ServerRecordChanged ? 1 : 2);
            }
            children.push_back(child);
        }
        ::close(startLine[0]);
        ::close(startLine[1]);
        int succeeded = 0, refused = 0;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            succeeded += WEXITSTATUS(status) == 0;
            refused += WEXITSTATUS(status) == 1;
        }
        EXPECT_EQ(succeeded, 1) << "round " << round;
        EXPECT_EQ(refused, kChildren - 1) << "round " << round;
        const CloudRecord stored = a->fetch("Projects", "p1").value;
        EXPECT_EQ(stored.asset(CloudRecord::kProjectAsset)->rfind("child ", 0), 0u);
        EXPECT_EQ(folderEntries(recordFolder("p1")).size(), 2u); // record.json and one asset
    }
}

// Moves `clock` on by `step` every few milliseconds of real time until `done`, at most
// `limit` steps; gives the number of steps taken.
int driveClock(SetClock& clock, std::chrono::seconds step, const std::atomic<bool>& done, int limit) {
    int steps = 0;
    for (; steps < limit && !done; ++steps) {
        std::this_thread::sleep_for(5ms);
        clock.advance(step);
    }
    return steps;
}

TEST_F(CloudRecordStoreTwoMachines, AStalledHolderLosesItsLockAfterThirtySecondsAndNothingIsOverwritten) {
    const auto base = a->save(projectRecord("p1", "base"));
    ASSERT_TRUE(base.ok());
    auto patientB = makeStore(clockB, "machine-b", 10s);
    platform::CloudResult<CloudRecord> fromB;
    std::atomic<bool> bDone{false};
    int bWaited = 0;
    bool hookRan = false;
    // A stalls while it holds the lock, its new asset on the disk; B saves meanwhile and
    // waits for A's lock, whose time (3 h behind B's clock) does not make it look old.
    a->setBeforeCommitHook([&] {
        if (hookRan) return;
        hookRan = true;
        CloudRecord edited = base.value;
        edited.setAsset(CloudRecord::kProjectAsset, "from B");
        std::thread b([&] {
            fromB = patientB->save(edited);
            bDone = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(bDone) << "B did not wait for A's lock";
        bWaited = driveClock(clockB, 1s, bDone, 200);
        b.join();
    });
    CloudRecord edited = base.value;
    edited.setAsset(CloudRecord::kProjectAsset, "from A");
    const auto fromA = a->save(edited);
    ASSERT_TRUE(hookRan);
    ASSERT_TRUE(fromB.ok()) << fromB.status.message();
    EXPECT_GE(bWaited, 30); // seconds of B's clock with A's lock unchanged
    EXPECT_EQ(fromA.error(), CloudError::ServerRecordChanged);
    EXPECT_EQ(*a->fetch("Projects", "p1").value.asset(CloudRecord::kProjectAsset), "from B");
    EXPECT_EQ(folderEntries(recordFolder("p1")),
              (std::vector<std::string>{"asset-" + fromB.value.changeTag() + ".vmra", "record.json"}));
}

// Locks left in the record's folder by others: only a dead process of this host loses
// its lock at once, whatever time a lock claims.
TEST_F(CloudRecordStoreTwoMachines, OnlyTheLockOfADeadProcessOfThisHostIsTakenOverAtOnce) {
    ASSERT_TRUE(a->save(projectRecord("p1", "base")).ok());
    const std::string host = CloudRecordLock::localHostName();
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);

    struct Case {
        const char* what;
        std::string content;
        bool takenOver;
    };
    auto holder = [&](const std::string& onHost, int64_t pid, std::chrono::hours before) {
        return CloudRecordLock::format({onHost, pid, clock.now() - before, std::string(32, 'e')});
    };
    const Case cases[] = {
        {"a dead process of this host", holder(host, dead, 0h), true},
        {"a live process of this host", holder(host, ::getpid(), 0h), false},
        {"a process of another host, with a time long past", holder("machine-z", dead, 5h), false},
        {"a damaged lock", "garbage", false},
    };
    // The locks that stay are waited for briefly; the one taken over is tried by a store
    // that would wait a minute, so that "at once" stands out from a wait however loaded
    // the machine is.
    auto local = makeStore(clock, host, 300ms);
    auto patient = makeStore(clock, host, 60s);
    for (const Case& c : cases) {
        const std::string lock = recordFolder("p1") + "/.lock";
        std::ofstream(lock) << c.content;
        platform::CloudRecordStore& store = c.takenOver ? *patient : *local;
        const auto start = std::chrono::steady_clock::now();
        const auto result = store.save(store.fetch("Projects", "p1").value);
        EXPECT_EQ(result.ok(), c.takenOver) << c.what << ": " << result.status.message();
        if (c.takenOver) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << c.what; // not held up
            EXPECT_FALSE(fs::exists(lock)) << c.what;
        } else {
            EXPECT_EQ(result.error(), CloudError::IoError) << c.what;
            EXPECT_EQ(result.status.message().rfind("I/O error: the record is locked", 0), 0u)
                << result.status.message();
            fs::remove(lock);
        }
    }
}

TEST(CloudRecordLock, AHolderThatRefreshesKeepsItsLockAndOneThatStopsLosesIt) {
    velmora_test::TempFolder temp;
    SetClock clock;
    CloudRecordLock holder(temp / "p1", "machine-a", clock.function());
    ASSERT_EQ(holder.acquire(1s), "");
    EXPECT_TRUE(holder.isStillOurs());

    std::atomic<bool> waiterDone{false};
    std::string waiterError = "not run";
    CloudRecordLock waiter(temp / "p1", "machine-b", clock.function());
    std::thread waiting([&] {
        waiterError = waiter.acquire(20s);
        waiterDone = true;
    });
    // A minute of working holder: refreshed (written every 5 s), never taken over.
    for (int second = 0; second < 60 && !waiterDone; ++second) {
        std::this_thread::sleep_for(5ms);
        clock.advance(1s);
        holder.refresh();
    }
    EXPECT_FALSE(waiterDone);
    EXPECT_TRUE(holder.isStillOurs());
    // Then it stalls.
    const int waited = driveClock(clock, 1s, waiterDone, 200);
    waiting.join();
    EXPECT_EQ(waiterError, "");
    EXPECT_GE(waited, 25); // 30 s after the last refresh, which was up to 5 s back
    EXPECT_FALSE(holder.isStillOurs());
    holder.release(); // must not remove the new holder's lock
    EXPECT_TRUE(waiter.isStillOurs());
    waiter.release();
    EXPECT_EQ(folderEntries(temp / "p1"), std::vector<std::string>{});
}

} // namespace
