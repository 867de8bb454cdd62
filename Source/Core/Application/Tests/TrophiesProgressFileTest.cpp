// The progress file: what a missing, damaged or older file reads as, and how saves reach the disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Core/Application/Tests/TrophiesTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using trophies_test::storedTrophyIds;
using trophies_test::Trophies;

TEST_F(Trophies, ProgressFilesThatAreMissingEmptyOrDamagedLeaveTheProgressAtZero) {
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        bool result;
        bool reported;
    };
    const std::vector<Case> cases{
        {"missing", false, "", true, false},
        {"empty", true, "", false, true},
        {"not a message", true, "\xff\xff\xff garbage", true, false},
        {"a required field missing", true, std::string("\x0a\x03\x0a\x01\x61", 5), true, false},
        // At the size bound the file is still read (it holds no message); one byte more is refused.
        {"exactly the largest progress file", true, std::string(core::Trophies::kMaxProgressFileBytes, '\0'),
         true, false},
        {"larger than any progress", true, "oversized", false, true},
    };
    for (const Case& c : cases) {
        writeTable({{"a", 5, 1, 3}});
        std::filesystem::remove(progressPath());
        if (c.write) velmora_test::writeFile(progressPath(), c.bytes);
        if (c.bytes == "oversized")
            std::filesystem::resize_file(progressPath(), core::Trophies::kMaxProgressFileBytes + 1);
        facade->popups.clear();
        platform::ScopedLogCapture log;
        EXPECT_EQ(make().load("en"), c.result) << c.name;
        EXPECT_EQ(trophies->getPoints(), 0) << c.name;
        EXPECT_EQ(count("a"), 0) << c.name;
        const std::vector<std::string> popups = c.reported
                                                    ? std::vector<std::string>{"Error / Can't load trophies."}
                                                    : std::vector<std::string>{};
        EXPECT_EQ(facade->popups, popups) << c.name;
        EXPECT_EQ(log.contains(platform::kLogError, "Can't load trophies from : \"" + progressPath() + "\""),
                  c.reported)
            << c.name;
        EXPECT_EQ(log.at(platform::kLogError).size(), c.reported ? 1u : 0u) << c.name;
    }
}

TEST_F(Trophies, StoredProgressIsRestoredAndAnIdentifierNoLongerDefinedIsDroppedFromTheNextSave) {
    writeTable({{"a", 5, 1, 3}, {"b", 8, 2, 2}});
    writeProgress({storedTrophy("a", 2, 0, false, 0, false), storedTrophy("gone", 9, 9, true),
                   storedTrophy("b", 4, 8, true, 8, true)},
                  130);
    platform::ScopedLogCapture log;
    ASSERT_TRUE(make().load("en"));
    EXPECT_TRUE(log.contains(platform::kLogError, "Trophy \"gone\" doesn't exists"));
    EXPECT_EQ(count("a"), 2);
    const core::TrophyRecord* b = trophies->findTrophy("b");
    EXPECT_EQ(b->count, 4);
    EXPECT_TRUE(b->unlocked);
    EXPECT_TRUE(b->serverUnlocked);
    EXPECT_EQ(b->rewardedPoints, 8);
    EXPECT_EQ(b->serverRewardedPoints, 8);
    EXPECT_EQ(trophies->getPoints(), 130);

    ASSERT_TRUE(trophies->save());
    EXPECT_EQ(trophies_test::storedTrophyIds(storedProgress()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(storedProgress().points(), 130);
}

// Counts and points only grow from 0: a negative one in the file reads as 0 (one WARNING
// for the file) rather than paying a reward again or standing below every rank.
TEST_F(Trophies, NegativeCountsAndPointsInTheProgressFileReadAsZero) {
    writeTable({{"a", 5, 1, 3}, {"b", 8, 2, 2}});
    writeProgress(
        {storedTrophy("a", -7, 0, false, -2, false), storedTrophy("b", 2, -2147483647 - 1, true, 8, true)},
        -40);
    platform::ScopedLogCapture log;
    ASSERT_TRUE(make().load("en"));
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_TRUE(log.contains(platform::kLogWarning, "trophies.proto: 4 negative counts or points read as 0"));
    EXPECT_EQ(count("a"), 0);
    EXPECT_EQ(trophies->findTrophy("a")->serverRewardedPoints, 0);
    // b's reward is paid once, from 0, not from minus two thousand million.
    EXPECT_EQ(trophies->findTrophy("b")->rewardedPoints, 8);
    EXPECT_EQ(trophies->getPoints(), 8);

    // Zeros are the near miss: read as they are, without a word.
    writeProgress({storedTrophy("a", 0, 0, false, 0, false)}, 0);
    platform::ScopedLogCapture quiet;
    ASSERT_TRUE(make().load("en"));
    EXPECT_TRUE(quiet.at(platform::kLogWarning).empty());
}

TEST_F(Trophies, ARewardRaisedInTheTableSinceTheLastSaveIsPaidAtLoadAndALoweredOneTakesNothingBack) {
    writeTable({{"raised", 30, 1, 1}, {"lowered", 5, 2, 1}, {"locked", 40, 3, 9}});
    writeProgress({storedTrophy("raised", 1, 10, true), storedTrophy("lowered", 1, 20, true),
                   storedTrophy("locked", 2, 0, false)},
                  100);
    make().load("en");
    EXPECT_EQ(trophies->getPoints(), 120);
    EXPECT_EQ(trophies->findTrophy("raised")->rewardedPoints, 30);
    EXPECT_EQ(trophies->findTrophy("lowered")->rewardedPoints, 20);
}

TEST_F(Trophies, NothingIsWrittenBeforeTheApplicationHasStarted) {
    writeTable({{"a", 10, 1, 2}});
    for (bool withCheck : {true, false}) {
        make(false);
        if (!withCheck) trophies->setStartedCheck({}); // no check at all: not started either
        trophies->load("en");
        enable();
        trophies->setTrophyValue("a", 5);
        EXPECT_TRUE(trophies->save());
        EXPECT_FALSE(std::filesystem::exists(progressPath()));
    }
    // The default check asks the application, and there is none here.
    trophies = std::make_unique<core::Trophies>(nullptr);
    trophies->load("en");
    EXPECT_TRUE(trophies->save());
    EXPECT_FALSE(std::filesystem::exists(progressPath()));
}

TEST_F(Trophies, AFailedWriteTellsTheUserAndKeepsTheStateForTheNextSave) {
    core::Trophies& t = loaded({{"a", 10, 1, 2}});
    std::filesystem::create_directories(progressPath()); // a folder where the file goes
    platform::ScopedLogCapture log;
    t.setTrophyValue("a", 2);
    EXPECT_FALSE(t.save());
    EXPECT_EQ(facade->popups,
              (std::vector<std::string>(2, "ERROR / Can't save trophies, please free disk space on "
                                           "your storage.")));
    EXPECT_TRUE(
        log.contains(platform::kLogError, "Can't save trophies in file : \"" + progressPath() + "\""));
    EXPECT_EQ(count("a"), 2);
    EXPECT_EQ(t.getPoints(), 10);

    std::filesystem::remove_all(progressPath());
    ASSERT_TRUE(t.save());
    EXPECT_EQ(storedProgress().points(), 10);
    EXPECT_EQ(storedProgress().trophies(0).count(), 2);
}

// A process killed at any moment of a save leaves a progress file that parses, holding
// the last completed save or the one in progress. Each round forks a child that counts
// and saves in a loop, reporting every completed save through a pipe.
TEST_F(Trophies, AProcessKilledWhileSavingAlwaysLeavesAFileThatParses) {
    // The meta trophies defined, so that the loop logs no error.
    core::Trophies& t = loaded({{"a", 1, 1, 2147483647},
                                {"grand_aventurier", 1, 2, 200},
                                {"pluie_de_medailles", 1, 3, 200},
                                {"je_suis_une_legende", 1, 4, 200}});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(t.save());
    const auto saveTime = std::chrono::steady_clock::now() - started;
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed >> 1));
    std::mt19937 random(seed);
    // Kills spread over about three saves once the child runs, so that every step of a
    // save gets hit.
    const long save = std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count();
    std::uniform_int_distribution<long> delay(1000, 1000 + save * 3);
    int interrupted = 0; // rounds whose file holds the save the kill interrupted
    int onDisk = 0;
    for (int round = 0; round < 50; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            for (;;) {
                t.incrementTrophy("a", 1); // saves
                const std::int32_t saved = t.getTrophyCount("a");
                if (::write(pipeEnds[1], &saved, sizeof saved) != sizeof saved) ::_exit(2);
            }
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        std::int32_t completed = onDisk;
        for (std::int32_t value = 0; ::read(pipeEnds[0], &value, sizeof value) == sizeof value;)
            completed = value;
        ::close(pipeEnds[0]);

        proto::core::Trophies stored;
        ASSERT_TRUE(stored.ParseFromString(velmora_test::readFile(progressPath())))
            << "round " << round << ", seed " << seed;
        ASSERT_EQ(stored.trophies_size(), 4);
        const std::int32_t found = stored.trophies(0).count();
        ASSERT_TRUE(found == completed || found == completed + 1)
            << "round " << round << ": " << found << " after " << completed << ", seed " << seed;
        if (found == completed + 1) ++interrupted;
        // The next child goes on from what is on the disk.
        t.resetTrophies();
        t.setTrophyValue("a", found);
        onDisk = found;
    }
    std::cout << "saves on disk after 50 kills: " << onDisk
              << "; holding the interrupted save: " << interrupted << std::endl;
}

} // namespace
