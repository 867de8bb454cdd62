// A process killed at any moment of a package save leaves a whole package at the path:
// it opens with libzip's consistency check, every entry reads, both messages parse, and it
// holds the last completed save or the one in progress.
//
// Each round forks a child that saves the same package in a loop, a new counter in its
// scene each time, and reports every completed save through a pipe; the parent kills it
// after a random delay. VELMORA_PROJECT_KILL_ROUNDS sets the rounds (default 50) and
// VELMORA_PROJECT_KILL_SEED the seed (default: drawn, and printed).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "Core/Projects/Tests/ProjectPackageTestSupport.h"
#include "Core/Scene/SceneManager.h"

namespace {

using core::Project;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

class ProjectKilledWhileSaving : public project_test::PackageWorld {
protected:
    // The counter stored in the scene's state, or -1 when the package is not whole.
    int storedCounter(const std::string& path) {
        const auto entries = project_test::archiveEntries(path);
        if (project_test::entryNames(entries) !=
            std::vector<std::string>{"mimetype", "project.meta", "project.proto"})
            return -1;
        proto::core::ProjectMetaData meta;
        proto::core::SceneManager state;
        if (entries[0].bytes != "application/vmra" || !meta.ParseFromString(entries[1].bytes) ||
            !state.ParseFromString(entries[2].bytes) || state.creationversioncode().rfind("counter ", 0) != 0)
            return -1;
        return std::atoi(state.creationversioncode().c_str() + 8);
    }

    void setCounter(int counter) { scene().creationVersionCode = "counter " + std::to_string(counter); }
};

TEST_F(ProjectKilledWhileSaving, ThePathAlwaysHoldsAWholePackageOfTheLastOrTheCurrentSave) {
    const int rounds = fromEnvironment("VELMORA_PROJECT_KILL_ROUNDS", 50);
    const unsigned seed = static_cast<unsigned>(
        fromEnvironment("VELMORA_PROJECT_KILL_SEED", static_cast<int>(std::random_device{}() >> 1)));
    std::cout << "kill rounds " << rounds << ", seed " << seed << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);

    auto record = std::make_unique<Project>();
    record->name.set("Killed");
    Project* project = record.get();
    const std::string path = world->at("Killed.vmra");
    world->manager.addProjectEntry(path, std::move(record));
    setCounter(0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(project->saveProjectAsVMRA());
    const auto saveTime = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(storedCounter(path), 0);
    // Kills spread over about three saves, so that every step of a save gets hit.
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 3);

    int onDisk = 0;
    int damaged = 0;
    int inProgress = 0; // rounds whose package holds the save the kill interrupted
    for (int round = 0; round < rounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const int first = onDisk + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            for (int counter = first;; ++counter) {
                setCounter(counter);
                if (!project->savePackage(path)) ::_exit(1);
                if (::write(pipeEnds[1], &counter, sizeof counter) != sizeof counter) ::_exit(2);
            }
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        int completed = first - 1;
        for (int value = 0; ::read(pipeEnds[0], &value, sizeof value) == sizeof value;) completed = value;
        ::close(pipeEnds[0]);

        const int counter = storedCounter(path);
        if (counter != completed && counter != completed + 1) {
            ++damaged;
            ADD_FAILURE() << "round " << round << ": the package holds " << counter << " after save "
                          << completed << " completed (seed " << seed << ")";
            break;
        }
        if (counter == completed + 1) ++inProgress;
        onDisk = counter;
    }
    std::cout << "damaged packages: " << damaged << " of " << rounds
              << "; holding the interrupted save: " << inProgress << std::endl;

    // The next save in this process goes through and leaves no hidden file.
    setCounter(onDisk + 1);
    ASSERT_TRUE(project->saveProjectAsVMRA());
    EXPECT_EQ(storedCounter(path), onDisk + 1);
    EXPECT_EQ(platform::FileHelper::entryList(world->root(), platform::FileHelper::kEntryFiles),
              std::list<std::string>{"Killed.vmra"});
}

} // namespace
