// One machine's cloud mirror against records saved "elsewhere" (a second store on the
// same cloud folder): the account, the timers of an update, uploads and their conflict
// test, deletions, records that must not be trusted, and the file steps that must not
// lose a project when they fail.
#include <cctype>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

#include "Platform/CloudMirrorDigest.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/CloudMirrorTestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::CloudError;
using platform::CloudMirror;
using platform::CloudRecord;
using velmora_test::FakeCloudProjectHost;
using velmora_test::fileBytes;
using velmora_test::MirrorMachine;
using velmora_test::testUUID;

// A machine "m", and another machine's store on the same cloud folder.
class CloudMirrorOneMachine : public ::testing::Test, public velmora_test::CloudMirrorWorld {
protected:
    velmora_test::SetClock wall;
    // Starts 7 s ahead of the machine's clock, so the two machines disagree about the time and a
    // test cannot pass just because their dates happen to match.
    velmora_test::SetClock wallElsewhere{wall.now() + 7s};
    platform::MainThreadQueue queueElsewhere{timers};
    // storeOptions() runs while the fixture is being constructed and reads wallElsewhere, so this
    // member has to stay declared below the clock and the queue.
    platform::CloudRecordStore elsewhere{cloud, queueElsewhere, storeOptions()};

    platform::CloudRecordStoreOptions storeOptions() {
        platform::CloudRecordStoreOptions options;
        options.clock = wallElsewhere.function();
        options.hostName = "elsewhere";
        return options;
    }

    // A package made elsewhere, as bytes.
    std::string package(const std::string& name, const std::string& uuid, const std::string& scene) {
        // The counter keeps one package from being written over another made earlier in the same
        // test.
        const std::string path = temp / ("made-elsewhere-" + std::to_string(packages_++) + ".vmra");
        platform::CloudProject meta;
        meta.name = name;
        meta.uuid = uuid;
        meta.lastModificationDate = velmora_test::millisecondsOf(wallElsewhere.now());
        EXPECT_TRUE(FakeCloudProjectHost::writePackage(path, meta, scene));
        return fileBytes(path);
    }

    // Saves the project's record from elsewhere (replacing the current one).
    CloudRecord saveElsewhere(const std::string& uuid, const std::string& scene,
                              const std::string& folder = "", const std::string& name = "House") {
        // An existing record is taken as the starting point and keeps any field not set below.
        // When the fetch fails, as for a UUID not saved yet, a new record is begun.
        platform::CloudResult<CloudRecord> current = elsewhere.fetch(CloudRecord::kProjectsType, uuid);
        CloudRecord record = current.ok() ? current.value : CloudRecord(CloudRecord::kProjectsType, uuid);
        record.setText(CloudRecord::kProjectUUID, uuid);
        record.setAsset(CloudRecord::kProjectAsset, package(name, uuid, scene));
        record.setText(CloudRecord::kProjectRelativePath, folder);
        record.setText(CloudRecord::kProjectDeviceName, "elsewhere");
        // Moves the clock on before saving, so two saves in one test do not share an instant. The
        // package was made above and carries a date one second before the save.
        wallElsewhere.advance(1s);
        platform::CloudResult<CloudRecord> saved = elsewhere.save(record);
        EXPECT_TRUE(saved.ok()) << saved.status.message();
        return saved.value;
    }
    // Reads through the other store, so a test sees what reached the shared cloud folder and not
    // what the machine believes it saved. A deleted record gives nullopt, like other failed
    // fetches.
    std::optional<CloudRecord> cloudRecord(const std::string& uuid) {
        platform::CloudResult<CloudRecord> fetched = elsewhere.fetch(CloudRecord::kProjectsType, uuid);
        if (!fetched.ok()) return std::nullopt;
        return fetched.value;
    }
    // The scene is read from a path, so the record's package is written out first. The temporary
    // record lives to the end of that statement, which keeps it alive while the pointer from
    // dataFromRecord is in use. A missing record throws in value().
    std::string cloudScene(const std::string& uuid) {
        const std::string path = temp / "cloud-scene.vmra";
        platform::FileHelper::saveFile(path, *CloudMirror::dataFromRecord(cloudRecord(uuid).value()));
        return FakeCloudProjectHost::scene(path);
    }

    // Machines are named m0, m1 and so on and share one wall clock. A test that loops takes a new
    // machine for each case, but the cloud folder stays the same, which is why cases use different
    // UUIDs or delete their record at the end.
    std::unique_ptr<MirrorMachine> fresh(platform::CloudMirrorOptions options = {}, bool withAccount = true) {
        return machine("m" + std::to_string(machines_++), wall, std::move(options), withAccount);
    }
    // A project of `m` uploaded once: its path.
    std::string synced(MirrorMachine& m, const std::string& uuid, const std::string& folder = "") {
        const std::string path = m.host.createProject("House", folder, uuid, "scene 1");
        upload(m, uuid, false);
        // The upload starts the force wait, during which updates do not start. Letting it run out
        // here means the caller's next update is not refused.
        advance(CloudMirror::kForceWait, m);
        return path;
    }

private:
    int packages_ = 0;
    int machines_ = 0;
};

// ---- The account ----

TEST_F(CloudMirrorOneMachine, TheAccountCheckEnablesTheMirrorOnlyWithAnAvailableStore) {
    auto m = fresh();
    EXPECT_TRUE(m->mirror->iCloudIsEnabled());
    EXPECT_EQ(m->mirror->iCloudPrivateDatabase(), m->store.get());

    platform::ScopedLogCapture log;
    m->store->setFolder(temp / "missing");
    m->mirror->detectiCloud();
    // The answer to the account check comes back through the queue, so the mirror's state may be
    // read only after settling.
    m->settle();
    EXPECT_FALSE(m->mirror->iCloudIsEnabled());
    EXPECT_EQ(m->mirror->iCloudPrivateDatabase(), nullptr);
    EXPECT_TRUE(log.contains(platform::kLogInfo, "iCloud is disabled"));

    // Without a container nothing is asked and nothing starts.
    platform::UserDefaults defaults("");
    platform::CloudMirror none(nullptr, m->queue, defaults, {});
    // The host is given all the same, so the missing container is the one thing that keeps the
    // update from starting.
    none.setProjectHost(&m->host);
    none.iCloudUpdateProjects();
    EXPECT_FALSE(none.iCloudIsEnabled());
    EXPECT_FALSE(none.isUpdatingCloud());
    EXPECT_EQ(none.operationsInFlight(), 0u);
}

TEST_F(CloudMirrorOneMachine, AnUpdateStartsOnlyWithAnAccountATemplateAndNoForceWait) {
    struct Case {
        const char* name;
        bool account;
        bool templateReady;
        bool forceWait;
        bool starts;
    };
    // Each refused row differs from the ready one in a single condition, so a failure names the
    // condition that was not honoured.
    const Case cases[] = {
        {"ready", true, true, false, true},
        {"no account", false, true, false, false},
        {"template not written", true, false, false, false},
        {"force wait", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = fresh({}, c.account);
        m->host.setTemplateReady(c.templateReady);
        // Enters the force wait directly, without an upload or a deletion whose own effects would
        // blur the case.
        if (c.forceWait) m->mirror->restartWaitTimer();
        m->mirror->iCloudUpdateProjects();
        EXPECT_EQ(m->mirror->isUpdatingCloud(), c.starts);
        m->settle();
    }
}

// The store's completions and the timers still arrive once the mirror is gone.
TEST_F(CloudMirrorOneMachine, WhatArrivesAfterTheMirrorIsGoneDoesNothing) {
    auto m = fresh();
    saveElsewhere(testUUID(5), "made elsewhere");
    m->host.createProject("Mine", "", testUUID(6), "mine");
    m->mirror->iCloudUpdateProjects();
    m->mirror->iCloudUploadProject(testUUID(6), false);
    m->mirror->iCloudDeleteProject(testUUID(5));
    // The query, the upload and the deletion are all under way and nothing has been pumped yet, so
    // their completions will find no mirror. They must notice this and not reach into the
    // destroyed object.
    m->mirror.reset();
    m->store.reset(); // waits for the operations already started; their completions are queued
    // Long enough for both the force wait and the query timeout to fall due, so their timers fire
    // without a mirror as well.
    advance(CloudMirror::kForceWait + CloudMirror::kQueryTimeout, *m);
    m->queue.pump();
    EXPECT_EQ(m->host.projectCount(), 1u);
    // A completed upload would have marked the project as on the cloud; the mark is missing
    // because its completion was dropped.
    EXPECT_FALSE(m->host.projectByUUID(testUUID(6))->onCloud);
}

// ---- The timers of an update ----

TEST_F(CloudMirrorOneMachine, AQueryEndingInTheForceWaitIsDiscardedAndTheSameQueryAfterItIsProcessed) {
    for (const bool byUpload : {true, false}) {
        SCOPED_TRACE(byUpload ? "upload" : "deletion");
        auto m = fresh();
        // The UUIDs differ between the two passes because records from the first are still in the
        // cloud folder during the second.
        const std::string remote = testUUID(byUpload ? 1 : 2), mine = testUUID(byUpload ? 3 : 4);
        saveElsewhere(remote, "made elsewhere");
        if (byUpload)
            m->host.createProject("Mine", "", mine, "mine");
        else
            saveElsewhere(mine, "to delete");

        // The query has to be started before the upload or deletion: in the other order the force
        // wait would already be running and the update would be refused instead of discarded.
        m->mirror->iCloudUpdateProjects();
        ASSERT_TRUE(m->mirror->isUpdatingCloud());
        if (byUpload)
            m->mirror->iCloudUploadProject(mine, false);
        else
            m->mirror->iCloudDeleteProject(mine);
        m->settle();
        EXPECT_FALSE(m->mirror->isUpdatingCloud());
        // The answer came during the force wait and might not show the change just made, so
        // nothing is kept from it: no results, no project created, no notification to the host.
        EXPECT_EQ(m->mirror->resultCount(), 0u);
        EXPECT_FALSE(m->host.projectByUUID(remote));
        EXPECT_EQ(m->host.dataChangedNotifications, 0);

        // Checks both sides of the limit. One millisecond early the update is still refused; with
        // the last millisecond the wait is over and the same query creates the remote project.
        advance(CloudMirror::kForceWait - 1ms, *m);
        m->mirror->iCloudUpdateProjects();
        EXPECT_FALSE(m->mirror->isUpdatingCloud()); // still waiting
        advance(1ms, *m);
        EXPECT_FALSE(m->mirror->iCloudForceWaitTimer());
        update(*m);
        EXPECT_TRUE(m->host.projectByUUID(remote));
    }
}

TEST_F(CloudMirrorOneMachine, EqualCountsAreProcessedAtOnceAndOthersASecondLaterWithoutTheLoadingLabel) {
    for (const bool equal : {true, false}) {
        SCOPED_TRACE(equal ? "as many records as projects" : "one record, no project");
        auto m = fresh();
        const std::string remote = testUUID(equal ? 10 : 11);
        saveElsewhere(remote, "made elsewhere");
        // The project is unrelated to the record. One record and one project are equal counts, and
        // that is enough to be processed at once, though the record is still unknown to the host.
        if (equal) m->host.createProject("Mine", "", testUUID(12), "mine");

        m->mirror->iCloudUpdateProjects();
        m->settle();
        if (!equal) {
            EXPECT_TRUE(m->mirror->isUpdatingCloud());
            EXPECT_FALSE(m->host.projectByUUID(remote));
            // The results are held back for the full delay: the update still counts as running one
            // millisecond before its end, and the last millisecond starts the processing.
            advance(CloudMirror::kProcessingDelay - 1ms, *m);
            EXPECT_TRUE(m->mirror->isUpdatingCloud());
            advance(1ms, *m);
            m->settle();
        }
        EXPECT_FALSE(m->mirror->isUpdatingCloud());
        EXPECT_TRUE(m->host.projectByUUID(remote));
        // The loading label is taken down once when processing waits, and not at all when it
        // happens at once.
        EXPECT_EQ(m->labelRemovals, equal ? 0 : 1);
    }
}

TEST_F(CloudMirrorOneMachine, AQueryThatNeverCompletesEndsAtTenSecondsAndItsLateAnswerIsDropped) {
    auto m = fresh();
    const std::string remote = testUUID(20);
    saveElsewhere(remote, "made elsewhere");
    // A save that stalls in the store's worker holds the query back behind it.
    std::promise<void> release;
    // The hook is a lambda that may be copied, which a plain future does not allow; a shared one
    // does. It is captured by value so that each copy can wait on it.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> stalled;
    m->store->setBeforeCommitHook([&stalled, released] {
        stalled.set_value();
        released.wait();
    });
    m->store->saveAsync(velmora_test::projectRecord("stalled", "bytes"),
                        [](platform::CloudResult<CloudRecord>) {});
    // Waits until the worker is really inside the hook, so the query that follows is certain to
    // queue up behind the stalled save.
    stalled.get_future().wait();

    m->mirror->iCloudUpdateProjects();
    advance(CloudMirror::kQueryTimeout - 1ms, *m);
    EXPECT_TRUE(m->mirror->isUpdatingCloud());
    platform::ScopedLogCapture log;
    advance(1ms, *m);
    EXPECT_FALSE(m->mirror->isUpdatingCloud());
    EXPECT_TRUE(log.contains(platform::kLogWarning,
                             "Error iCloudUpdateProjects : the query did not complete within 10 s"));

    // Frees the worker. Until then the query cannot run and its late answer cannot arrive, so this
    // has to come before settling.
    release.set_value();
    m->settle(); // the late answer arrives
    m->queue.pump();
    // The update was ended by the timeout, so its answer must neither fill the results nor start a
    // new round of processing.
    EXPECT_EQ(m->mirror->resultCount(), 0u);
    EXPECT_FALSE(m->mirror->isUpdatingCloud());
    EXPECT_FALSE(m->host.projectByUUID(remote));

    // The hook would set the promise a second time on another save, and that throws. It is removed
    // before the machine is used again.
    m->store->setBeforeCommitHook({});
    update(*m);
    EXPECT_TRUE(m->host.projectByUUID(remote));
}

TEST_F(CloudMirrorOneMachine, AQueryInPagesGathersEveryRecord) {
    platform::CloudMirrorOptions options;
    // Five records at two to a page take three pages of 2, 2 and 1. A mirror that stopped after
    // the first page would create two projects.
    options.queryPageSize = 2;
    auto m = fresh(options);
    for (int i = 0; i < 5; ++i)
        saveElsewhere(testUUID(30 + i), "scene " + std::to_string(i), "", "P" + std::to_string(i));
    update(*m);
    EXPECT_EQ(m->host.projectCount(), 5u);
}

// ---- Uploads ----

TEST_F(CloudMirrorOneMachine, AnUploadWithoutAProjectOrAnAccountSavesNothing) {
    struct Case {
        const char* name;
        bool account;
        const char* localUUID;
        const char* uploaded;
    };
    // The cases hold pointers into this string, so it must outlive them.
    const std::string known = testUUID(40);
    const Case cases[] = {
        {"unknown UUID", true, known.c_str(), "6F1C2B3A-9999-4E5F-8A9B-0C1D2E3F4A5B"},
        {"no account", false, known.c_str(), known.c_str()},
        {"empty UUID", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = fresh({}, c.account);
        m->host.createProject("Mine", "", c.localUUID, "mine");
        m->mirror->iCloudUploadProject(c.uploaded, false);
        // Read before settling: a refused upload neither begins saving nor starts the force wait,
        // so it does not hold back later updates.
        EXPECT_FALSE(m->mirror->isSavingToCloud());
        EXPECT_FALSE(m->mirror->iCloudForceWaitTimer());
        m->settle();
        // The first save would create this folder. The test saves nothing from elsewhere, so its
        // absence shows that no record was written.
        EXPECT_FALSE(std::filesystem::exists(cloud + "/Projects"));
    }
}

TEST_F(CloudMirrorOneMachine, AnUploadRecordsItsSyncAndMarksTheProjectOnTheCloud) {
    auto m = fresh();
    const std::string uuid = testUUID(41);
    const std::string path = m->host.createProject("Mine", "Kitchens", uuid, "mine");
    // Taken before the upload, because afterwards the project is given the record's date and its
    // file need not match what was sent. The digest further down can still be computed from the
    // later file, as it ignores the metadata.
    const std::string package = fileBytes(path);
    m->mirror->iCloudUploadProject(uuid, true);
    EXPECT_TRUE(m->mirror->isSavingToCloud());
    EXPECT_TRUE(m->mirror->iCloudForceWaitTimer());
    m->settle();

    EXPECT_FALSE(m->mirror->isSavingToCloud());
    const CloudRecord record = cloudRecord(uuid).value();
    EXPECT_EQ(*record.text(CloudRecord::kProjectUUID), uuid);
    EXPECT_EQ(*record.text(CloudRecord::kProjectRelativePath), "Kitchens");
    EXPECT_EQ(*record.text(CloudRecord::kProjectDeviceName), "m0's computer");
    EXPECT_EQ(*record.asset(CloudRecord::kProjectAsset), package);
    EXPECT_EQ(m->syncedDate(uuid), record.modificationDate());
    EXPECT_EQ(m->defaults.getString(CloudMirror::kSyncedDigestKey + uuid),
              platform::CloudMirrorDigest::ofPackage(path));
    EXPECT_TRUE(m->host.projectByUUID(uuid)->onCloud);
    // The project takes the record's own date, to the millisecond. A later one could make the next
    // update mistake the sync for a local edit.
    EXPECT_EQ(m->host.projectByUUID(uuid)->lastModificationDate,
              velmora_test::millisecondsOf(*record.modificationDate()));
    EXPECT_EQ(m->mirror->recordsNotInDBYet(), std::set<std::string>{uuid});
}

TEST_F(CloudMirrorOneMachine, TheConflictTestKeepsACloudCopyThatChangedOrDiffers) {
    struct Case {
        const char* name;
        bool syncedFirst;       // uploaded once before
        const char* cloudScene; // saved elsewhere afterwards (null: nothing)
        bool testConflict;
        bool conflict;
    };
    // With an earlier sync, what counts is whether the record changed since. Without one, the
    // packages are compared by content: "mine" made elsewhere matches the local "mine" although
    // its metadata was written by another machine. With the test off, the upload replaces the
    // cloud copy either way.
    const Case cases[] = {
        {"saved elsewhere since the sync", true, "elsewhere", true, true},
        {"saved elsewhere since the sync, test off", true, "elsewhere", false, false},
        {"unchanged since the sync", true, nullptr, true, false},
        {"never synced, another package", false, "elsewhere", true, true},
        {"never synced, the same package", false, "mine", true, false},
        {"never synced, another package, test off", false, "elsewhere", false, false},
    };
    int n = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = fresh();
        const std::string uuid = testUUID(n++);
        const std::string path =
            c.syncedFirst ? synced(*m, uuid) : m->host.createProject("House", "", uuid, "scene 1");
        // Gives the local project a scene that differs from the one uploaded by synced(), so each
        // upload has something new to send.
        m->host.edit(path, "mine");
        // Keeps the record as it was before the upload for the comparison below. Each row that
        // expects a conflict has a cloud scene, so the value is there when it is read.
        const std::optional<CloudRecord> before =
            c.cloudScene ? std::optional<CloudRecord>(saveElsewhere(uuid, c.cloudScene, "Elsewhere"))
                         : std::nullopt;

        upload(*m, uuid, c.testConflict);
        EXPECT_FALSE(m->mirror->isSavingToCloud());
        ASSERT_EQ(m->host.conflicts.size(), c.conflict ? 1u : 0u);
        if (c.conflict) {
            EXPECT_EQ(cloudRecord(uuid), before); // the record is left as it was
            // In a conflict the cloud's package is put in the temporary folder, and its date and
            // folder are remembered in the defaults, so the user's later choice can be carried
            // out.
            EXPECT_EQ(FakeCloudProjectHost::scene(m->temporaryCopy(uuid)), c.cloudScene);
            EXPECT_EQ(m->defaults.getDate(CloudMirror::kConflictDateKey + uuid), before->modificationDate());
            EXPECT_EQ(m->defaults.getString(CloudMirror::kConflictSubDirKey + uuid), "Elsewhere");
            EXPECT_EQ(m->host.conflicts[0].deviceName, "elsewhere");
        } else {
            EXPECT_EQ(cloudScene(uuid), "mine");
            EXPECT_EQ(m->syncedDate(uuid), cloudRecord(uuid)->modificationDate());
        }
    }
}

// With the content unchanged, the local date decides: more than 0.1 s after the sync is an edit.
TEST_F(CloudMirrorOneMachine, ALocalDateMoreThanATenthOfASecondAfterTheSyncIsAnEdit) {
    struct Case {
        const char* name;
        uint64_t after; // milliseconds after the synced date's millisecond
        bool conflict;
    };
    // The limit belongs to the sync: 100 ms later is still the same version, 101 ms is an edit.
    // The largest value checks that the comparison does not overflow.
    const Case cases[] = {
        {"0.1 s after", 100, false},
        {"0.101 s after", 101, true},
        {"the end of time", ~uint64_t(0), true},
    };
    int n = 62;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = fresh();
        const std::string uuid = testUUID(n++);
        const std::string path = synced(*m, uuid);
        const uint64_t syncedMilliseconds = velmora_test::millisecondsOf(*m->syncedDate(uuid));
        platform::CloudMetaDataChange change;
        // Adding the synced date to the largest value would wrap round to one millisecond before
        // that date and turn the case into its opposite. When the sum does not fit, the value is
        // used as the date itself.
        change.lastModificationDate =
            c.after > ~uint64_t(0) - syncedMilliseconds ? c.after : syncedMilliseconds + c.after;
        ASSERT_TRUE(m->host.saveCloudMetaData(path, change));
        // Gives the update a newer cloud version to act on. Without an edit it replaces the local
        // scene; with one, a conflict is reported and "scene 1" stays.
        saveElsewhere(uuid, "elsewhere");
        update(*m);
        EXPECT_EQ(m->host.conflicts.size(), c.conflict ? 1u : 0u);
        EXPECT_EQ(FakeCloudProjectHost::scene(m->host.projectByUUID(uuid)->path),
                  c.conflict ? "scene 1" : "elsewhere");
    }
}

TEST_F(CloudMirrorOneMachine, ARecordWithoutAnAssetIsReadFromItsData) {
    // The asset wins when both fields are present, the data is used when it is alone, and a record
    // with neither gives a null pointer that callers must expect.
    CloudRecord both(CloudRecord::kProjectsType, "p");
    both.setAsset(CloudRecord::kProjectAsset, "asset");
    both.setBytes(CloudRecord::kProjectData, "data");
    EXPECT_EQ(*CloudMirror::dataFromRecord(both), "asset");
    both.removeField(CloudRecord::kProjectAsset);
    EXPECT_EQ(*CloudMirror::dataFromRecord(both), "data");
    both.removeField(CloudRecord::kProjectData);
    EXPECT_EQ(CloudMirror::dataFromRecord(both), nullptr);

    auto m = fresh();
    const std::string uuid = testUUID(60);
    // Built by hand because saveElsewhere() writes an asset. It has no folder and no device name
    // either, and the project is still created.
    CloudRecord older(CloudRecord::kProjectsType, uuid);
    older.setText(CloudRecord::kProjectUUID, uuid);
    older.setBytes(CloudRecord::kProjectData, package("Older", uuid, "older form"));
    ASSERT_TRUE(elsewhere.save(older).ok());
    update(*m);
    ASSERT_TRUE(m->host.projectByUUID(uuid));
    EXPECT_EQ(FakeCloudProjectHost::scene(m->host.projectByUUID(uuid)->path), "older form");
}

// ---- Deletions ----

TEST_F(CloudMirrorOneMachine, ADeletionForgetsTheSyncAndAFailedOneIsLogged) {
    auto m = fresh();
    const std::string uuid = testUUID(70);
    synced(*m, uuid);
    m->mirror->iCloudDeleteProject(uuid);
    EXPECT_TRUE(m->mirror->iCloudForceWaitTimer());
    m->settle();
    EXPECT_FALSE(cloudRecord(uuid));
    EXPECT_FALSE(m->syncedDate(uuid));
    // The digest goes together with the synced date, so nothing of the old sync is left for a
    // later project with the same UUID to be compared with.
    EXPECT_FALSE(m->defaults.contains(CloudMirror::kSyncedDigestKey + uuid));
    EXPECT_TRUE(m->mirror->recordsNotInDBYet().empty());

    platform::ScopedLogCapture log;
    // The record is already gone, so this deletion fails. The force wait from the first one is
    // still running, which does not hold back a deletion. The capture starts after the first, so
    // just this warning is counted.
    m->mirror->iCloudDeleteProject(uuid);
    m->settle();
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests for a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(log.at(platform::kLogWarning)[0].text.rfind("Error iCloudDeleteProject : unknown item", 0), 0u);
}

// ---- Records from other machines ----

TEST_F(CloudMirrorOneMachine, ARecordIsUsedOnlyWhenItsProjectUUIDIsAUUIDEqualToItsName) {
    struct Case {
        const char* name;
        std::string recordName;
        std::string field;
        bool used;
    };
    const std::string uuid = testUUID(80);
    std::string lower = uuid;
    // tolower is undefined for negative values, which a plain char can have, hence the cast.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The field must pass two tests: it has the form of a UUID with dashes, in either case, and it
    // equals the record's name. The last row meets the second and fails the first; the row with
    // another record's UUID does the reverse.
    const Case cases[] = {
        {"a UUID, the record's own", uuid, uuid, true},
        {"lower-case hexadecimal", lower, lower, true},
        {"not a UUID", "house", "house", false},
        {"another record's UUID", uuid, testUUID(81), false},
        {"a path", uuid, "../../../escaped", false},
        {"a UUID without its dashes", "6F1C2B3A00804E5F8A9B0C1D2E3F4A5B", "6F1C2B3A00804E5F8A9B0C1D2E3F4A5B",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = fresh();
        CloudRecord record(CloudRecord::kProjectsType, c.recordName);
        record.setText(CloudRecord::kProjectUUID, c.field);
        record.setAsset(CloudRecord::kProjectAsset, package("Foreign", c.field, "foreign"));
        ASSERT_TRUE(elsewhere.save(record).ok());

        platform::ScopedLogCapture log;
        update(*m);
        EXPECT_EQ(m->host.projectCount(), c.used ? 1u : 0u);
        EXPECT_EQ(log.at(platform::kLogWarning).size(), c.used ? 0u : 1u);
        // Looks where the file could have landed if the path in the field had been used to build a
        // file name.
        EXPECT_FALSE(std::filesystem::exists(temp / "escaped.vmra"));
        // Several cases use the same record name, and the counts above are exact, so each pass has
        // to leave the cloud without its record.
        ASSERT_TRUE(elsewhere.deleteRecord(CloudRecord::kProjectsType, c.recordName).ok());
    }
}

TEST_F(CloudMirrorOneMachine, AnUpdateTakesTheCloudCopysNameAndFolderAndReloadsTheOpenProject) {
    auto m = fresh();
    const std::string uuid = testUUID(90);
    const std::string path = synced(*m, uuid);
    m->host.setCurrentProject(path);
    saveElsewhere(uuid, "renovated", "Renovated", "Villa");

    update(*m);
    const std::optional<platform::CloudProject> project = m->host.projectByUUID(uuid);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->path, m->host.packagePath("Renovated", "Villa"));
    EXPECT_EQ(project->name, "Villa");
    EXPECT_TRUE(project->onCloud);
    EXPECT_EQ(FakeCloudProjectHost::scene(project->path), "renovated");
    // The project moves to its new folder and name; a file left at the old path would be a second
    // package with the same UUID.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The open project was set by its old path. It has to be reloaded exactly once, from the new
    // one, or the editor would go on with a file that no longer exists.
    EXPECT_EQ(m->host.reloadedCurrent, std::vector<std::string>{project->path});
}

// ---- Failures that must not cost a project ----

TEST_F(CloudMirrorOneMachine, ATemporaryCopyThatCannotBeWrittenSkipsTheRecord) {
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "a project synced here" : "a record unknown here");
        auto m = fresh();
        const std::string uuid = testUUID(known ? 100 : 101);
        std::string path, before;
        std::optional<CloudRecord::Date> syncedBefore;
        if (known) {
            path = synced(*m, uuid);
            before = fileBytes(path);
            syncedBefore = m->syncedDate(uuid);
        }
        saveElsewhere(uuid, "elsewhere");
        // An older copy lies in the temporary folder, which others may write to: no new
        // copy is written there, and the stale one must not be taken for the cloud's.
        platform::CloudProject meta;
        meta.name = "Stale";
        meta.uuid = uuid;
        // Puts a readable package with the right UUID exactly where the cloud copy would go, so a
        // mirror that only checked for a file there would take it.
        ASSERT_TRUE(FakeCloudProjectHost::writePackage(m->temporaryCopy(uuid), meta, "stale"));
        std::filesystem::permissions(m->folder + "/tmp", std::filesystem::perms::all);

        platform::ScopedLogCapture log;
        update(*m);
        EXPECT_TRUE(log.contains(platform::kLogInfo, "   -> Error creating tmp project at path '" +
                                                         m->temporaryCopy(uuid) + "'"));
        EXPECT_TRUE(m->host.conflicts.empty());
        // For a record unknown here both sides are empty. In either pass the date must not move,
        // or the cloud's version would count as taken when it was not.
        EXPECT_EQ(m->syncedDate(uuid), syncedBefore);
        if (known)
            EXPECT_EQ(fileBytes(path), before);
        else
            EXPECT_FALSE(m->host.projectByUUID(uuid));
    }
}

TEST_F(CloudMirrorOneMachine, AFailedCopyDuringAnUpdateLeavesTheProjectWholeAndIsTriedAgain) {
    bool failPlacing = true;
    platform::CloudMirrorOptions options;
    // Returning false makes the placing step fail. The flag is captured by reference, so the test
    // can let copies through later without making a new machine.
    options.beforePlacing = [&failPlacing](const std::string&) { return !failPlacing; };
    auto m = fresh(options);
    const std::string uuid = testUUID(110);
    const std::string path = synced(*m, uuid);
    // Read after synced(), since the upload changes the project's date and with it possibly the
    // file.
    const std::string before = fileBytes(path);
    const auto syncedBefore = m->syncedDate(uuid);
    saveElsewhere(uuid, "elsewhere");

    platform::ScopedLogCapture log;
    update(*m);
    EXPECT_TRUE(log.contains(platform::kLogError, "platform::FileHelper::copyFile error '" +
                                                      m->temporaryCopy(uuid) + "' -> '" + path + "'"));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(velmora_test::folderEntries(std::filesystem::path(path).parent_path()),
              std::vector<std::string>{"House.vmra"}); // no half-placed copy beside it
    // The old date is what makes the retry work: had it moved to the cloud's, the next update
    // would see nothing new and the local copy would stay behind.
    EXPECT_EQ(m->syncedDate(uuid), syncedBefore);

    failPlacing = false;
    update(*m);
    EXPECT_EQ(FakeCloudProjectHost::scene(path), "elsewhere");
    EXPECT_EQ(m->syncedDate(uuid), cloudRecord(uuid)->modificationDate());
}

TEST_F(CloudMirrorOneMachine, AFailedCopyOnCreationRegistersNothing) {
    auto m = fresh();
    const std::string uuid = testUUID(120);
    // The record's folder is taken by a file: the copy cannot be placed.
    platform::FileHelper::saveFile(m->host.projectsRoot() + "/Kitchens", std::string("a file"));
    // The folder cannot be created because a file has its name, so the failure comes from the file
    // system itself and not from a hook.
    saveElsewhere(uuid, "elsewhere", "Kitchens");

    platform::ScopedLogCapture log;
    update(*m);
    EXPECT_EQ(m->host.projectCount(), 0u);
    EXPECT_TRUE(m->host.registrations.empty());
    // Without a project there may be no synced date either; a leftover one would claim a sync that
    // did not take place.
    EXPECT_FALSE(m->syncedDate(uuid));
    // at() throws when nothing was logged, so a missing error fails the test instead of reading
    // past the end.
    EXPECT_EQ(log.at(platform::kLogError).at(0).text.rfind("platform::FileHelper::copyFile error '", 0), 0u);
    EXPECT_EQ(velmora_test::folderEntries(m->host.projectsRoot()), std::vector<std::string>{"Kitchens"});
}

} // namespace
