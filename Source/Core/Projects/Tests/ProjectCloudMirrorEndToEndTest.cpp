// Two machines, A and B, mirroring one project P through a shared cloud folder with the
// real project managers and the package writer. Each machine has its own projects root,
// user defaults and temporary folder; the project manager and the facade are process-wide,
// so every step of a machine runs in a child process of its own, one at a time, as a
// fresh start of that machine would. The facade's queue runs on a manual clock that each
// step moves past the mirror's delays.
//
// The scene's state carries a label (its creation version text), which tells which
// machine's save a package holds.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/Projects/Tests/ProjectPackageTestSupport.h"
#include "Core/Scene/SceneManager.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudMirrorDateFormat.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/UserDefaults.h"

namespace {

using core::Project;
using platform::CloudMirror;
using platform::CloudRecord;

constexpr const char* kUUID = "6F1C2B3A-0082-4E5F-8A9B-0C1D2E3F4A5B";

// A machine's facade: its application-support folder, its device name, and a queue on a
// manual clock.
class MachineFacade : public velmora_test::RecordingFacade {
public:
    MachineFacade(const std::string& folder, std::string device) : device_(std::move(device)), queue_(clock) {
        backupPath_ = folder;
    }
    ~MachineFacade() override { releaseCloudMirror(); }
    std::string getDeviceName() override { return device_; }
    platform::MainThreadQueue& getMainThreadQueue() override { return queue_; }

    platform::ManualClock clock;

protected:
    void computeBackupPath() override {}

private:
    std::string device_;
    platform::MainThreadQueue queue_;
};

// One start of a machine: its facade, its project manager scanning its projects root, and
// the manager registered as the mirror's host.
struct Machine {
    Machine(const std::string& folder, const std::string& name, const std::string& cloud)
        : facade(folder, "machine " + name) {
        env.set(platform::CloudRecordStore::kFolderVariable, cloud);
        env.set("VELMORA_TEMP_PATH", folder + "/tmp");
        manager.setHost(&host);
        manager.setListener(&listener);
        platform::FileHelper::mkPath(manager.getProjectsPath());
        manager.init();
        manager.isReady = true; // the template is the application's; nothing here needs it
        facade.setCloudProjectHost(&cloudHost);
        settle();
        EXPECT_TRUE(facade.getCloudMirror().iCloudIsEnabled());
    }
    ~Machine() {
        facade.setCloudProjectHost(nullptr);
        manager.setListener(nullptr);
        manager.setHost(nullptr);
    }

    // Runs the queue until the store's operations have completed, moving the clock past a
    // delayed processing of an update.
    void settle() {
        CloudMirror& mirror = facade.getCloudMirror();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            facade.getMainThreadQueue().pump();
            if (mirror.operationsInFlight() == 0) {
                if (!mirror.isUpdatingCloud()) return;
                facade.clock.advance(CloudMirror::kProcessingDelay);
                continue;
            }
            facade.getMainThreadQueue().waitForWork(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the cloud operations did not end";
    }
    void update() {
        facade.iCloudUpdateProjects();
        settle();
    }
    void upload(bool testConflict) {
        facade.iCloudUploadProject(kUUID, testConflict);
        settle();
        EXPECT_FALSE(facade.isSavingToCloud());
    }
    Project* p() { return manager.getProjectByUUID(kUUID); }

    velmora_test::ScopedEnvironment env;
    MachineFacade facade;
    core::ProjectManager manager;
    project_test::RecordingHost host;
    project_test::RecordingListener listener;
    core::ProjectManagerCloudHost cloudHost{manager};
};

// The label of the scene state in a package; "" when the package is not whole.
std::string labelOf(const std::string& package) {
    const auto entries = project_test::archiveEntries(package);
    for (const project_test::ArchiveEntry& entry : entries) {
        if (entry.name != Project::kSceneEntry) continue;
        proto::core::SceneManager state;
        return state.ParseFromString(entry.bytes) ? state.creationversioncode() : std::string();
    }
    return {};
}

std::string bytesOf(const std::string& path) {
    std::string bytes;
    platform::FileHelper::loadFile(path, bytes);
    return bytes;
}

std::string tinyPng() {
    platform::Image image(2, 2, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    std::vector<uint8_t> png;
    EXPECT_TRUE(platform::ImageEncoder::encodePng(image, png));
    return std::string(png.begin(), png.end());
}

class ProjectCloudMirrorEndToEnd : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        platform::FileHelper::mkPath(cloud);
    }

    // Runs `step` on machine `name` in a child process; true when the child ended by
    // itself without a failure, false when it failed (its failures are printed by it).
    // With `mayBeKilled`, a child killed by SIGKILL counts as well; `killed` tells which.
    bool on(const std::string& name, const std::function<void(Machine&)>& step, bool mayBeKilled = false,
            bool* killed = nullptr) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            {
                Machine machine(folder.path() + "/" + name, name, cloud);
                if (!HasFailure()) step(machine);
            }
            std::fflush(nullptr);
            ::_exit(HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (killed != nullptr) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (mayBeKilled && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A save of the project as the editor makes it, its scene labelled.
    void save(Project& project, const std::string& label) {
        scene().creationVersionCode = label;
        ASSERT_TRUE(project.saveProjectAsVMRA());
    }

    CloudRecord record(Machine& m) {
        platform::CloudRecordStore reader(cloud, m.facade.getMainThreadQueue());
        return reader.fetch(CloudRecord::kProjectsType, kUUID).value;
    }

    // The label of the package the record holds.
    std::string recordLabel(Machine& m) {
        const std::string copy = folder.path() + "/record-copy.vmra";
        platform::FileHelper::saveFile(copy, *CloudMirror::dataFromRecord(record(m)));
        return labelOf(copy);
    }

    velmora_test::TempFolder folder;
    std::string cloud = folder.path() + "/cloud";
};

TEST_F(ProjectCloudMirrorEndToEnd, TwoMachinesMirrorOneProject) {
    // Created on A and uploaded: the record holds A's package.
    ASSERT_TRUE(on("a", [this](Machine& a) {
        auto made = std::make_unique<Project>();
        made->name.set("Maison");
        made->setUuid(kUUID);
        Project* project = made.get();
        const std::string path = a.manager.packagePath("Kitchens", "Maison");
        platform::FileHelper::mkPath(a.manager.getProjectsPath() + "/Kitchens");
        a.manager.registerProject(path, std::move(made));
        save(*project, "A1");
        a.upload(false);
        EXPECT_EQ(recordLabel(a), "A1");
        EXPECT_TRUE(a.p()->getIsOnCloud());
    }));

    // B's next update brings it, with the same UUID and folder.
    ASSERT_TRUE(on("b", [](Machine& b) {
        b.update();
        ASSERT_NE(b.p(), nullptr);
        EXPECT_EQ(b.p()->getRelativeDirectory(), "Kitchens");
        EXPECT_EQ(b.p()->name.get(), "Maison");
        EXPECT_EQ(labelOf(b.p()->getPath()), "A1");
        EXPECT_TRUE(b.p()->getIsOnCloud());
    }));

    // Edited on A and uploaded: B's next update replaces B's package and reloads P, B's
    // open project.
    ASSERT_TRUE(on("a", [this](Machine& a) {
        save(*a.p(), "A2");
        a.upload(true);
        EXPECT_TRUE(a.manager.cloudConflictProjects().empty());
    }));
    ASSERT_TRUE(on("b", [](Machine& b) {
        b.manager.currentProject.set(b.p());
        b.update();
        EXPECT_EQ(labelOf(b.p()->getPath()), "A2");
        EXPECT_EQ(b.host.calls, std::vector<std::string>{"loadProject Maison"});
    }));

    // Edited on both: B's next update lists one conflict and leaves B's package alone.
    ASSERT_TRUE(on("b", [this](Machine& b) { save(*b.p(), "B3"); }));
    ASSERT_TRUE(on("a", [this](Machine& a) {
        save(*a.p(), "A3");
        // The thumbnail the editor's capture puts beside the scene.
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(a.p()->getPath(), "project.proto.bmp", tinyPng(),
                                                             false, false));
        a.upload(true);
    }));
    ASSERT_TRUE(on("b", [this](Machine& b) {
        const std::string before = bytesOf(b.p()->getPath());
        b.update();
        const platform::CloudMirrorDateFormat dates("", "");
        EXPECT_EQ(b.manager.cloudConflictProjects(), std::vector<std::string>{kUUID});
        EXPECT_EQ(b.manager.cloudConflictDeviceNames(), std::vector<std::string>{"machine a"});
        EXPECT_EQ(b.manager.cloudConflictCloudDates(),
                  std::vector<std::string>{dates.format(*record(b).modificationDate())});
        EXPECT_EQ(b.manager.cloudConflictLocalDates(),
                  std::vector<std::string>{dates.format(
                      CloudMirror::Date(std::chrono::milliseconds(b.p()->getLastModificationDate())))});
        EXPECT_EQ(bytesOf(b.p()->getPath()), before);
    }));

    // On B (started again): the cloud thumbnail is a PNG file; taking the cloud version
    // puts A's package in place and leaves nothing of the conflict behind.
    ASSERT_TRUE(on("b", [](Machine& b) {
        const std::string thumbnail = b.facade.iCloudGetCloudThumbnail(kUUID);
        ASSERT_FALSE(thumbnail.empty());
        EXPECT_EQ(bytesOf(thumbnail).substr(0, 8), "\x89PNG\r\n\x1a\n");
        b.facade.iCloudGetCloudVersion(kUUID);
        EXPECT_EQ(labelOf(b.p()->getPath()), "A3");
        platform::UserDefaults& defaults = b.facade.getUserDefaults();
        EXPECT_FALSE(defaults.getDate(std::string(CloudMirror::kConflictDateKey) + kUUID));
        EXPECT_FALSE(defaults.getString(std::string(CloudMirror::kConflictSubDirKey) + kUUID));
        EXPECT_FALSE(platform::FileHelper::exists(b.facade.getCloudMirror().temporaryCopyPath(kUUID)));
        EXPECT_EQ(b.facade.iCloudGetCloudThumbnail(kUUID), "");
    }));

    // Deleted on A with its cloud copy: B's next update reports it; keeping it uploads it.
    ASSERT_TRUE(on("a", [this](Machine& a) {
        ASSERT_TRUE(a.manager.deleteProject(a.p(), true));
        a.settle();
        EXPECT_FALSE(platform::CloudRecordStore(cloud, a.facade.getMainThreadQueue())
                         .fetch(CloudRecord::kProjectsType, kUUID)
                         .ok());
    }));
    ASSERT_TRUE(on("b", [this](Machine& b) {
        b.update();
        EXPECT_EQ(b.manager.cloudDeletedProjects(), std::vector<std::string>{kUUID});
        b.upload(false);
        EXPECT_EQ(recordLabel(b), "A3");
    }));

    // A gets it back, then is killed while saving the record: B finds the old record or the
    // new one placed whole, and A's next upload goes through.
    ASSERT_TRUE(on("a", [](Machine& a) {
        a.update();
        ASSERT_NE(a.p(), nullptr);
        EXPECT_EQ(labelOf(a.p()->getPath()), "A3");
    }));
    int killedRounds = 0;
    for (int rename = 1; rename <= 3; ++rename) {
        SCOPED_TRACE("killed at rename " + std::to_string(rename));
        const std::string label = "A killed " + std::to_string(rename);
        bool killed = false;
        ASSERT_TRUE(on(
            "a",
            [this, rename, label](Machine& a) {
                save(*a.p(), label);
                static int renames = 0;
                static int killAt = 0;
                renames = 0;
                killAt = rename;
                platform::AtomicFileWriter::setBeforeRenameHook([](const char*) {
                    if (++renames == killAt) ::raise(SIGKILL);
                });
                a.upload(true);
                platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
            },
            true, &killed));
        killedRounds += killed ? 1 : 0;
        ASSERT_TRUE(on("b", [label](Machine& b) {
            const std::string before = labelOf(b.p()->getPath());
            b.update();
            const std::string after = labelOf(b.p()->getPath());
            EXPECT_TRUE(after == before || after == label) << "B holds '" << after << "'";
            EXPECT_TRUE(b.manager.cloudConflictProjects().empty());
        }));
        ASSERT_TRUE(on("a", [this](Machine& a) {
            a.upload(false);
            EXPECT_EQ(recordLabel(a), labelOf(a.p()->getPath()));
        }));
        ASSERT_TRUE(on("b", [label](Machine& b) {
            b.update();
            EXPECT_EQ(labelOf(b.p()->getPath()), label);
        }));
    }
    std::cout << "A killed while uploading in " << killedRounds << " of 3 rounds" << std::endl;
    EXPECT_GE(killedRounds, 1);
}

} // namespace
