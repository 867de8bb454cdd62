// Resolving a conflict on B after A and B both changed a shared project: the thumbnail of
// the cloud copy that the projects menu shows, keeping the cloud version (which puts A's
// package in place, in A's folder and under A's name, and leaves nothing pending), and
// keeping the local version (which replaces only the cloud copy B was shown).
#include <gtest/gtest.h>

#include "Platform/CloudMirrorDateFormat.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/CloudMirrorTestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::CloudMirror;
using platform::CloudRecord;
using velmora_test::FakeCloudProjectHost;
using velmora_test::fileBytes;
using velmora_test::testUUID;

class CloudMirrorConflictResolution : public ::testing::Test, public velmora_test::CloudMirrorWorld {
protected:
    velmora_test::SetClock wallA;
    velmora_test::SetClock wallB;
    std::unique_ptr<velmora_test::MirrorMachine> a = machine("a", wallA);
    std::unique_ptr<velmora_test::MirrorMachine> b = machine("b", wallB);

    CloudRecord cloudRecord(const std::string& uuid) {
        return a->store->fetch(CloudRecord::kProjectsType, uuid).value;
    }
    std::string pathOnB(const std::string& uuid) { return b->host.projectByUUID(uuid).value().path; }
    std::string cloudScene(const std::string& uuid) {
        const std::string path = temp / "cloud-scene.vmra";
        platform::FileHelper::saveFile(path, *CloudMirror::dataFromRecord(cloudRecord(uuid)));
        return FakeCloudProjectHost::scene(path);
    }

    // The projects menu's answer "keep the local version" to the first conflict listed:
    // the upload without the conflict test, and the conflict dropped from the list before
    // the store answers.
    static void keepLocal(velmora_test::MirrorMachine& m, const std::string& uuid) {
        m.mirror->iCloudUploadProject(uuid, false);
        ASSERT_FALSE(m.host.conflicts.empty());
        m.host.conflicts.erase(m.host.conflicts.begin());
        m.settle();
    }

    // P shared by A and B, then edited on both: A's edit reaches the cloud first (renamed
    // and moved on A), so B's next update holds a conflict. B's package path.
    std::string conflict(const std::string& uuid) {
        const std::string onA = a->host.createProject("House", "Kitchens", uuid, "scene 1");
        upload(*a, uuid, false);
        update(*b, *a);
        const std::string onB = pathOnB(uuid);
        advance(1min, *a, *b);
        b->host.edit(onB, "B's work");
        advance(1min, *a, *b);
        a->host.edit(onA, "A's work");
        std::string moved = a->host.renameProject(onA, "Villa").value();
        moved = a->host.moveProject(moved, "Gardens").value();
        upload(*a, uuid, true);
        update(*b, *a);
        EXPECT_EQ(b->host.conflicts.size(), 1u);
        return onB;
    }
};

TEST_F(CloudMirrorConflictResolution, TheThumbnailOfACloudCopyIsExtractedToItsOwnFile) {
    const std::string uuid = testUUID(1);
    conflict(uuid);
    const std::optional<std::string> thumbnail = b->mirror->iCloudGetCloudThumbnail(uuid);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(*thumbnail, b->folder + "/tmp/icloud_temp_thubnail_" + uuid + ".vmra");
    EXPECT_EQ(fileBytes(*thumbnail), "thumbnail of A's work");
    // Asked again (the menu redraws), the file is written afresh, not appended to.
    EXPECT_EQ(b->mirror->iCloudGetCloudThumbnail(uuid), thumbnail);
    EXPECT_EQ(fileBytes(*thumbnail), "thumbnail of A's work");
}

TEST_F(CloudMirrorConflictResolution, NoThumbnailWithoutAProjectACopyOrAThumbnailEntry) {
    const std::string uuid = testUUID(2);
    conflict(uuid);
    // A project of B whose temporary copy holds no thumbnail entry.
    const std::string noEntry = testUUID(3);
    b->host.createProject("Shed", "", noEntry, "shed");
    std::filesystem::copy_file(b->temporaryCopy(uuid), b->temporaryCopy(noEntry));
    ASSERT_TRUE(platform::FileHelper::removeFileFromArchive(b->temporaryCopy(noEntry), "project.proto.bmp"));
    const std::string noCopy = testUUID(4);
    b->host.createProject("Barn", "", noCopy, "barn");
    // A temporary copy whose project B does not hold.
    const std::string noProject = testUUID(98);
    std::filesystem::copy_file(b->temporaryCopy(uuid), b->temporaryCopy(noProject));

    struct Case {
        const char* name;
        std::string uuid;
    };
    for (const Case& c : {Case{"empty UUID", ""}, Case{"unknown project", noProject},
                          Case{"no temporary copy", noCopy}, Case{"no thumbnail entry", noEntry}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(b->mirror->iCloudGetCloudThumbnail(c.uuid));
        EXPECT_FALSE(
            platform::FileHelper::exists(b->folder + "/tmp/icloud_temp_thubnail_" + c.uuid + ".vmra"));
    }
}

TEST_F(CloudMirrorConflictResolution, TakingTheCloudVersionPutsTheCopyInPlaceAndLeavesNothingPending) {
    const std::string uuid = testUUID(5);
    const std::string onB = conflict(uuid);
    b->host.setCurrentProject(onB);
    const int notifiedBefore = b->host.dataChangedNotifications;
    b->mirror->iCloudGetCloudThumbnail(uuid);

    b->mirror->iCloudGetCloudVersion(uuid);

    const CloudRecord record = cloudRecord(uuid);
    const platform::CloudProject taken = b->host.projectByUUID(uuid).value();
    EXPECT_EQ(FakeCloudProjectHost::scene(taken.path), "A's work");
    EXPECT_EQ(taken.name, "Villa");
    EXPECT_EQ(taken.relativeFolder, "Gardens");
    EXPECT_TRUE(taken.onCloud);
    EXPECT_EQ(b->syncedDate(uuid), record.modificationDate());
    EXPECT_EQ(taken.lastModificationDate, velmora_test::millisecondsOf(*record.modificationDate()));
    EXPECT_EQ(b->host.reloadedCurrent, std::vector<std::string>{taken.path});
    EXPECT_EQ(b->host.dataChangedNotifications, notifiedBefore + 1);
    // Nothing of the conflict is left to bring the copy back.
    EXPECT_FALSE(b->defaults.getDate(CloudMirror::kConflictDateKey + uuid));
    EXPECT_FALSE(b->defaults.getString(CloudMirror::kConflictSubDirKey + uuid));
    EXPECT_FALSE(platform::FileHelper::exists(b->temporaryCopy(uuid)));
    EXPECT_FALSE(b->mirror->iCloudGetCloudThumbnail(uuid));

    // B's next update finds the record synced: nothing changes; B's next edit uploads cleanly.
    advance(1min, *a, *b);
    b->host.edit(taken.path, "B after taking");
    const std::string beforeUpdate = fileBytes(taken.path);
    update(*b, *a);
    EXPECT_EQ(fileBytes(taken.path), beforeUpdate);
    upload(*b, uuid, true);
    EXPECT_EQ(b->host.conflicts.size(), 1u);
    update(*a, *b);
    EXPECT_EQ(FakeCloudProjectHost::scene(a->host.projectByUUID(uuid)->path), "B after taking");
}

TEST_F(CloudMirrorConflictResolution, ASecondTakeChangesNothing) {
    const std::string uuid = testUUID(6);
    conflict(uuid);
    b->mirror->iCloudGetCloudVersion(uuid);
    const std::string path = pathOnB(uuid);
    advance(1min, *a, *b);
    b->host.edit(path, "B's later work");
    const std::string bBefore = fileBytes(path);
    const auto syncedBefore = b->syncedDate(uuid);
    const int notifiedBefore = b->host.dataChangedNotifications;

    platform::ScopedLogCapture log;
    b->mirror->iCloudGetCloudVersion(uuid);
    EXPECT_EQ(fileBytes(path), bBefore);
    EXPECT_EQ(b->syncedDate(uuid), syncedBefore);
    EXPECT_EQ(b->host.dataChangedNotifications, notifiedBefore);
    EXPECT_TRUE(log.contains(platform::kLogWarning,
                             "iCloudGetCloudVersion '" + uuid + "': no cloud copy is pending"));
}

TEST_F(CloudMirrorConflictResolution, TakingForAnUnknownProjectOrAnEmptyUUIDDoesNothing) {
    const std::string uuid = testUUID(7);
    const std::string onB = conflict(uuid);
    const std::string bBefore = fileBytes(onB);
    for (const std::string& other : {std::string(), testUUID(97)}) {
        SCOPED_TRACE(other);
        b->mirror->iCloudGetCloudVersion(other);
        EXPECT_EQ(fileBytes(onB), bBefore);
        EXPECT_TRUE(platform::FileHelper::exists(b->temporaryCopy(uuid)));
        EXPECT_TRUE(b->defaults.getDate(CloudMirror::kConflictDateKey + uuid));
    }
}

// A saves again after B was shown A's first version: B's "keep local" must not replace a
// version B never saw. It is a conflict of its own, shown in its turn; kept local again,
// B's version goes up and nothing of the conflict is left.
TEST_F(CloudMirrorConflictResolution, KeepingTheLocalVersionReplacesOnlyTheCloudCopyThatWasShown) {
    const std::string uuid = testUUID(8);
    const std::string onB = conflict(uuid);
    const std::string bBefore = fileBytes(onB);
    advance(1min, *a, *b);
    a->host.edit(a->host.projectByUUID(uuid).value().path, "A's later work");
    upload(*a, uuid, true);
    const CloudRecord newer = cloudRecord(uuid);
    const std::string newerDate =
        platform::CloudMirrorDateFormat("en_US", "UTC").format(*newer.modificationDate());

    keepLocal(*b, uuid);
    EXPECT_EQ(cloudScene(uuid), "A's later work");
    EXPECT_EQ(cloudRecord(uuid).modificationDate(), newer.modificationDate());
    ASSERT_EQ(b->host.conflicts.size(), 1u);
    EXPECT_EQ(b->host.conflicts[0].uuid, uuid);
    EXPECT_EQ(b->host.conflicts[0].cloudDate, newerDate);
    EXPECT_EQ(b->defaults.getDate(CloudMirror::kConflictDateKey + uuid), newer.modificationDate());
    EXPECT_EQ(FakeCloudProjectHost::scene(b->temporaryCopy(uuid)), "A's later work");
    EXPECT_EQ(fileBytes(onB), bBefore);

    advance(1min, *a, *b);
    keepLocal(*b, uuid);
    EXPECT_EQ(cloudScene(uuid), "B's work");
    EXPECT_TRUE(b->host.conflicts.empty());
    EXPECT_EQ(b->syncedDate(uuid), cloudRecord(uuid).modificationDate());
    EXPECT_FALSE(b->defaults.getDate(CloudMirror::kConflictDateKey + uuid));
    EXPECT_FALSE(b->defaults.getString(CloudMirror::kConflictSubDirKey + uuid));
    EXPECT_FALSE(platform::FileHelper::exists(b->temporaryCopy(uuid)));
    EXPECT_FALSE(b->mirror->iCloudGetCloudThumbnail(uuid));

    // A, unchanged since its upload, takes B's version at its next update.
    update(*a, *b);
    EXPECT_EQ(FakeCloudProjectHost::scene(a->host.projectByUUID(uuid).value().path), "B's work");
    EXPECT_TRUE(a->host.conflicts.empty());
}

} // namespace
