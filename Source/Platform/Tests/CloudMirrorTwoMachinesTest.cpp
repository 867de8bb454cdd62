// Two machines mirroring their projects through one cloud folder: what an update on B
// does after A changed the cloud, what it does when B changed the project too (also with
// B's clock behind A's, and on a B that never synced), records B does not know, records
// that are gone, and two uploads racing from the same fetched record.
#include <gtest/gtest.h>

#include "Platform/CloudMirrorDateFormat.h"
#include "Platform/CloudMirrorDigest.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/CloudMirrorTestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::CloudMirror;
using platform::CloudRecord;
using velmora_test::CloudConflictEntry;
using velmora_test::FakeCloudProjectHost;
using velmora_test::fileBytes;
using velmora_test::testUUID;

class CloudMirrorTwoMachines : public ::testing::Test, public velmora_test::CloudMirrorWorld {
protected:
    velmora_test::SetClock wallA;
    velmora_test::SetClock wallB;
    std::unique_ptr<velmora_test::MirrorMachine> a = machine("a", wallA);
    std::unique_ptr<velmora_test::MirrorMachine> b = machine("b", wallB);

    void advanceBoth(platform::Clock::Duration step) { advance(step, *a, *b); }
    void updateB() { update(*b, *a); }
    void updateA() { update(*a, *b); }

    CloudRecord cloudRecord(const std::string& uuid) {
        return a->store->fetch(CloudRecord::kProjectsType, uuid).value;
    }
    std::string cloudScene(const std::string& uuid) {
        const std::string path = temp / "cloud-scene.vmra";
        platform::FileHelper::saveFile(path, *CloudMirror::dataFromRecord(cloudRecord(uuid)));
        return FakeCloudProjectHost::scene(path);
    }

    // P made on A and uploaded, then downloaded by B: both synced with the record.
    std::string share(const std::string& uuid, const std::string& folder = "Kitchens") {
        const std::string path = a->host.createProject("House", folder, uuid, "scene 1");
        upload(*a, uuid, false);
        updateB();
        return path;
    }
    std::string pathOnB(const std::string& uuid) { return b->host.projectByUUID(uuid).value().path; }

    std::string formatted(CloudRecord::Date date) {
        return platform::CloudMirrorDateFormat("en_US", "UTC").format(date);
    }
};

TEST_F(CloudMirrorTwoMachines, AnEditOfAReplacesTheUneditedPackageOfB) {
    const std::string uuid = testUUID(1);
    const std::string onA = share(uuid);
    ASSERT_EQ(FakeCloudProjectHost::scene(pathOnB(uuid)), "scene 1");
    EXPECT_EQ(b->host.projectByUUID(uuid)->relativeFolder, "Kitchens");
    EXPECT_TRUE(b->host.projectByUUID(uuid)->onCloud);

    advanceBoth(20s);
    a->host.edit(onA, "scene 2 from A");
    upload(*a, uuid, true);
    updateB();

    EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(uuid)), "scene 2 from A");
    EXPECT_EQ(b->syncedDate(uuid), cloudRecord(uuid).modificationDate());
    EXPECT_EQ(b->host.projectByUUID(uuid)->lastModificationDate,
              velmora_test::millisecondsOf(*cloudRecord(uuid).modificationDate()));
    EXPECT_TRUE(b->host.conflicts.empty());
    EXPECT_GE(b->host.dataChangedNotifications, 1);
}

// B's edit must survive whatever the clocks say: with B's clock behind A's, B's edit is
// dated before the synced date, and only the package's digest shows it.
TEST_F(CloudMirrorTwoMachines, AnEditOfBMeetsAChangedCloudCopyAsAConflict) {
    struct Case {
        const char* name;
        std::chrono::minutes clockOfBBehindA;
    };
    for (const Case& c : {Case{"same clocks", 0min}, Case{"B five minutes behind", 5min}}) {
        SCOPED_TRACE(c.name);
        velmora_test::SetClock wallOfA, wallOfB(wallOfA.now() - c.clockOfBBehindA);
        auto machineA = machine(std::string("a-") + std::to_string(c.clockOfBBehindA.count()), wallOfA);
        auto machineB = machine(std::string("b-") + std::to_string(c.clockOfBBehindA.count()), wallOfB);
        const std::string uuid = testUUID(10 + int(c.clockOfBBehindA.count()));
        const std::string onA = machineA->host.createProject("House", "", uuid, "scene 1");
        upload(*machineA, uuid, false);
        update(*machineB, *machineA);
        const std::string onB = machineB->host.projectByUUID(uuid)->path;

        advance(2min, *machineA, *machineB);
        machineB->host.edit(onB, "B's work");
        const std::string bBefore = fileBytes(onB);
        const uint64_t bEdited = machineB->host.projectByUUID(uuid)->lastModificationDate;
        if (c.clockOfBBehindA > 0min) {
            // the date test alone would take B as unedited
            ASSERT_LT(bEdited, velmora_test::millisecondsOf(*machineB->syncedDate(uuid)));
        }
        advance(10min, *machineA, *machineB);
        machineA->host.edit(onA, "A's work");
        upload(*machineA, uuid, true);
        update(*machineB, *machineA);

        const CloudRecord record = machineA->store->fetch(CloudRecord::kProjectsType, uuid).value;
        ASSERT_EQ(machineB->host.conflicts.size(), 1u);
        EXPECT_EQ(machineB->host.conflicts[0],
                  (CloudConflictEntry{uuid, "a-" + std::to_string(c.clockOfBBehindA.count()) + "'s computer",
                                      formatted(*record.modificationDate()),
                                      formatted(CloudRecord::Date(std::chrono::milliseconds(bEdited)))}));
        EXPECT_EQ(fileBytes(onB), bBefore);
        EXPECT_EQ(machineB->defaults.getDate(CloudMirror::kConflictDateKey + uuid),
                  record.modificationDate());
        EXPECT_EQ(machineB->defaults.getString(CloudMirror::kConflictSubDirKey + uuid), "");
        EXPECT_EQ(FakeCloudProjectHost::scene(machineB->temporaryCopy(uuid)), "A's work");
        EXPECT_NE(machineB->syncedDate(uuid), record.modificationDate());
    }
}

// B's open project holds an edit not yet in its package: the package looks unchanged since
// the sync, but placing A's copy and loading it again would drop the edit.
TEST_F(CloudMirrorTwoMachines, AnUnsavedEditOfTheOpenProjectMeetsAChangedCloudCopyAsAConflict) {
    const std::string uuid = testUUID(2);
    const std::string onA = share(uuid);
    const std::string onB = pathOnB(uuid);
    b->host.setCurrentProject(onB);
    b->host.unsavedEdit = true;
    advanceBoth(20s);
    a->host.edit(onA, "A's work");
    upload(*a, uuid, true);
    const std::string bBefore = fileBytes(onB);

    updateB();
    ASSERT_EQ(b->host.conflicts.size(), 1u);
    EXPECT_EQ(b->host.conflicts[0].uuid, uuid);
    EXPECT_EQ(fileBytes(onB), bBefore);
    EXPECT_TRUE(b->host.reloadedCurrent.empty());
    EXPECT_EQ(FakeCloudProjectHost::scene(b->temporaryCopy(uuid)), "A's work");
}

// B holds the project without any sync record (a reinstall, a copied package).
TEST_F(CloudMirrorTwoMachines, BWithoutASyncedDateIsInConflictOnlyWithADifferentPackage) {
    struct Case {
        const char* name;
        const char* sceneOfB;
        bool conflict;
    };
    int n = 20;
    for (const Case& c :
         {Case{"different package", "B's own work", true}, Case{"equal package", "scene 1", false}}) {
        SCOPED_TRACE(c.name);
        const std::string uuid = testUUID(n++);
        const std::string name = "House " + std::to_string(n);
        a->host.createProject(name, "", uuid, "scene 1");
        upload(*a, uuid, false);
        advanceBoth(1min); // B's copy is saved later, with another thumbnail and date
        const std::string onB = b->host.createProject(name, "", uuid, c.sceneOfB);
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(onB, "project.proto.bmp", "B's thumbnail", false,
                                                             false));
        const std::string bBefore = fileBytes(onB);
        const std::size_t conflictsBefore = b->host.conflicts.size();
        updateB();

        EXPECT_EQ(b->host.conflicts.size(), conflictsBefore + (c.conflict ? 1 : 0));
        if (c.conflict) {
            EXPECT_EQ(fileBytes(onB), bBefore);
            EXPECT_FALSE(b->syncedDate(uuid));
        } else {
            EXPECT_EQ(b->syncedDate(uuid), cloudRecord(uuid).modificationDate());
            EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(uuid)), "scene 1");
            EXPECT_TRUE(b->host.projectByUUID(uuid)->onCloud);
        }
    }
}

TEST_F(CloudMirrorTwoMachines, ARecordBDoesNotKnowIsCreatedInItsFolderWhenThatStaysInside) {
    struct Case {
        const char* folder;
        const char* placedIn;
        bool warned;
    };
    const Case cases[] = {
        {"Kitchens/2024", "Kitchens/2024", false},
        {"", "", false},
        {"../x", "", true},
        {"/etc", "", true},
        {"Kitchens/../../x", "", true},
    };
    int n = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string uuid = testUUID(n++);
        const std::string onA = a->host.createProject("Flat " + std::to_string(n), "", uuid, "flat");
        CloudRecord record(CloudRecord::kProjectsType, uuid);
        record.setText(CloudRecord::kProjectUUID, uuid);
        record.setAsset(CloudRecord::kProjectAsset, fileBytes(onA));
        record.setText(CloudRecord::kProjectRelativePath, c.folder);
        record.setText(CloudRecord::kProjectDeviceName, "elsewhere");
        ASSERT_TRUE(a->store->save(record).ok());

        platform::ScopedLogCapture log;
        updateB();
        const std::optional<platform::CloudProject> created = b->host.projectByUUID(uuid);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->relativeFolder, c.placedIn);
        EXPECT_EQ(created->path, b->host.packagePath(c.placedIn, created->name));
        EXPECT_EQ(created->name, "Flat " + std::to_string(n));
        EXPECT_TRUE(created->onCloud);
        EXPECT_EQ(!log.at(platform::kLogWarning).empty(), c.warned);
        EXPECT_FALSE(std::filesystem::exists(temp / "x.vmra"));
    }
}

TEST_F(CloudMirrorTwoMachines, AProjectWhoseRecordIsGoneIsReportedAndANeverMirroredOneIsUploaded) {
    const std::string shared = testUUID(40), local = testUUID(41);
    share(shared);
    a->mirror->iCloudDeleteProject(shared);
    a->settle();
    EXPECT_FALSE(a->syncedDate(shared));
    b->host.createProject("Garage", "", local, "garage");

    updateB();
    EXPECT_EQ(b->host.deleted, std::vector<std::string>{shared});
    EXPECT_TRUE(b->host.projectByUUID(shared)); // kept until the user decides
    const CloudRecord uploaded = cloudRecord(local);
    EXPECT_EQ(*uploaded.text(CloudRecord::kProjectDeviceName), "b's computer");
    EXPECT_TRUE(b->host.projectByUUID(local)->onCloud);
    EXPECT_EQ(b->syncedDate(local), uploaded.modificationDate());
}

// Just uploaded, but not yet returned by the queries: neither uploaded again nor taken
// for a project deleted elsewhere.
TEST_F(CloudMirrorTwoMachines, AProjectNotInTheQueriesYetIsLeftAlone) {
    const std::string uuid = testUUID(50);
    b->host.createProject("Garage", "", uuid, "garage");
    upload(*b, uuid, false);
    ASSERT_EQ(b->mirror->recordsNotInDBYet().count(uuid), 1u);
    ASSERT_TRUE(a->store->deleteRecord(CloudRecord::kProjectsType, uuid).ok()); // not visible yet

    updateB();
    EXPECT_TRUE(b->host.deleted.empty());
    EXPECT_EQ(a->store->fetch(CloudRecord::kProjectsType, uuid).error(), platform::CloudError::UnknownItem);
    EXPECT_EQ(b->host.dataChangedNotifications, 0);
}

TEST_F(CloudMirrorTwoMachines, ARecordDatedAsTheLastSyncIsSkippedWithoutTouchingAnything) {
    const std::string uuid = testUUID(60);
    share(uuid);
    std::filesystem::remove(b->temporaryCopy(uuid));
    const std::string onB = pathOnB(uuid);
    const std::string before = fileBytes(onB);
    const auto modified = std::filesystem::last_write_time(onB);
    const int notifications = b->host.dataChangedNotifications;

    updateB();
    EXPECT_FALSE(std::filesystem::exists(b->temporaryCopy(uuid)));
    EXPECT_EQ(fileBytes(onB), before);
    EXPECT_EQ(std::filesystem::last_write_time(onB), modified);
    EXPECT_EQ(b->host.dataChangedNotifications, notifications);
    EXPECT_TRUE(b->host.conflicts.empty());
}

// An update reads the package of a record only when its project may need it: B's copy of
// P is in sync, so P's package is left in the store (here it cannot even be read: were it
// read, P's record would be skipped as damaged and P reported as deleted elsewhere); Q
// changed on A, so Q's package is read and replaces B's copy.
TEST_F(CloudMirrorTwoMachines, AnUpdateReadsOnlyThePackagesOfRecordsChangedSinceTheSync) {
    const std::string inSync = testUUID(61), changed = testUUID(62);
    share(inSync);
    const std::string onA = share(changed);
    advanceBoth(20s);
    a->host.edit(onA, "scene 2 from A");
    upload(*a, changed, true);
    for (const auto& entry : std::filesystem::directory_iterator(cloud + "/Projects/" + inSync))
        if (entry.path().extension() == ".vmra") std::filesystem::remove(entry.path());

    platform::ScopedLogCapture log;
    updateB();
    EXPECT_TRUE(log.at(platform::kLogWarning).empty());
    EXPECT_TRUE(b->host.deleted.empty());
    EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(inSync)), "scene 1");
    EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(changed)), "scene 2 from A");
    EXPECT_TRUE(b->host.conflicts.empty());
}

// The query left P's package in the store because P was in sync when the update started;
// when P's sync changes before the records are compared, P waits for the next update,
// which reads its package.
TEST_F(CloudMirrorTwoMachines, APackageLeftOutForAProjectThatLeftTheSyncMeanwhileIsReadNextTime) {
    const std::string uuid = testUUID(63);
    const std::string onA = share(uuid);
    const std::optional<CloudRecord::Date> firstSync = b->syncedDate(uuid);
    advanceBoth(20s);
    a->host.edit(onA, "scene 2 from A");
    upload(*a, uuid, true);
    const std::string key = CloudMirror::kModificationDateKey + uuid;
    ASSERT_TRUE(b->defaults.set(key, *cloudRecord(uuid).modificationDate())); // B looks in sync

    advance(CloudMirror::kForceWait, *b, *a);
    b->mirror->iCloudUpdateProjects(); // the query's filter sees B in sync with the record
    ASSERT_TRUE(b->defaults.set(key, *firstSync));
    b->settle();
    EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(uuid)), "scene 1");
    EXPECT_EQ(b->syncedDate(uuid), firstSync);

    updateB();
    EXPECT_EQ(FakeCloudProjectHost::scene(pathOnB(uuid)), "scene 2 from A");
    EXPECT_EQ(b->syncedDate(uuid), cloudRecord(uuid).modificationDate());
}

// Both fetch the record, then both save from it: the store lets one through, and the
// other machine learns of the change at its next update, as a conflict with its edit.
TEST_F(CloudMirrorTwoMachines, OfTwoUploadsFromOneFetchedRecordOneStandsAndTheOtherMeetsAConflict) {
    const std::string uuid = testUUID(70);
    const std::string onA = share(uuid);
    const std::string onB = pathOnB(uuid);
    advanceBoth(20s);
    a->host.edit(onA, "A's edit");
    b->host.edit(onB, "B's edit");

    a->mirror->iCloudUploadProject(uuid, true);
    b->mirror->iCloudUploadProject(uuid, true);
    ASSERT_TRUE(a->queue.waitForWork(10s)); // both fetches done, neither save started
    ASSERT_TRUE(b->queue.waitForWork(10s));
    a->settle();
    platform::ScopedLogCapture log;
    b->settle();

    EXPECT_EQ(cloudScene(uuid), "A's edit");
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_EQ(log.at(platform::kLogWarning)[0].text.rfind("Error iCloudUploadProject saveRecord : ", 0), 0u);
    EXPECT_FALSE(b->mirror->isSavingToCloud());

    updateB();
    ASSERT_EQ(b->host.conflicts.size(), 1u);
    EXPECT_EQ(b->host.conflicts[0].deviceName, "a's computer");
    EXPECT_EQ(FakeCloudProjectHost::scene(onB), "B's edit");
    updateA();
    EXPECT_TRUE(a->host.conflicts.empty());
}

} // namespace
