/*
 * Exercises the record store on a temporary cloud folder, from single saves and fetches to paged
 * queries, account status and asynchronous calls. A save hands back the record with a fresh change
 * tag and date, and that tag must accompany the next save of the same name; many tests depend on
 * passing the returned value on. Results are checked twice, through the store's answers and
 * through the files left in the record's folder. Later tests write damaged files or swap folders
 * for links behind the store's back, then check that it refuses them. Completions of asynchronous
 * calls wait in a queue until the test pumps it.
 */
#include "Platform/CloudRecordStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Platform/LogCapture.h"
#include "Platform/Tests/CloudRecordStoreTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/UserDefaults.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudAccountStatus;
using platform::CloudError;
using platform::CloudQueryCursor;
using platform::CloudRecord;
using platform::CloudRecordStore;
using velmora_test::folderEntries;
using velmora_test::patternBytes;
using velmora_test::projectRecord;

class CloudRecordStoreOps : public ::testing::Test, public velmora_test::CloudFolderFixture {
protected:
    // The inherited fixture is constructed before this member, so its clock exists when the store
    // is made. Dates come from that clock, which stands still until a test advances it.
    std::unique_ptr<CloudRecordStore> store = makeStore(clock);
};

TEST_F(CloudRecordStoreOps, SaveThenFetchGivesTheFieldsTheAssetAndTheInjectedDate) {
    // The name uses a digit, upper and lower case, a hyphen and an underscore, all of which are
    // allowed. The device name holds quotes, a two-byte UTF-8 letter and a newline, which must
    // survive the JSON escaping.
    CloudRecord record = projectRecord("3F2A-uuid_1", patternBytes(70'000, 1), "Atelier \"Nord\" \xC3\xA9\n");
    record.setBytes(CloudRecord::kProjectData, patternBytes(1000, 2));

    const auto saved = store->save(record);
    ASSERT_TRUE(saved.ok()) << saved.status.message();
    EXPECT_EQ(saved.value.modificationDate(), velmora_test::testDate());
    EXPECT_EQ(saved.value.changeTag().size(), 32u);

    // Read back by another store, as another run of the program would.
    auto reader = makeStore(clock, "machine-b");
    const auto fetched = reader->fetch("Projects", "3F2A-uuid_1");
    ASSERT_TRUE(fetched.ok()) << fetched.status.message();
    // The whole records are compared, change tag and date included, so the value returned by a
    // save must already be what a later fetch gives.
    EXPECT_EQ(fetched.value, saved.value);
    EXPECT_EQ(*fetched.value.asset(CloudRecord::kProjectAsset), patternBytes(70'000, 1));
    EXPECT_EQ(*fetched.value.bytes(CloudRecord::kProjectData), patternBytes(1000, 2));
    EXPECT_EQ(*fetched.value.text(CloudRecord::kProjectDeviceName), "Atelier \"Nord\" \xC3\xA9\n");
    EXPECT_EQ(fetched.value.modificationDate(), velmora_test::testDate()); // to the nanosecond

    // The asset file is named after the change tag of the save that wrote it. Comparing the full
    // folder listing also shows that a finished save leaves no lock or temporary file behind.
    const std::string asset = "asset-" + saved.value.changeTag() + ".vmra";
    EXPECT_EQ(folderEntries(recordFolder("3F2A-uuid_1")), (std::vector<std::string>{asset, "record.json"}));
}

TEST_F(CloudRecordStoreOps, MissingRecordsAreUnknownItems) {
    const auto fetched = store->fetch("Projects", "nobody");
    EXPECT_EQ(fetched.error(), CloudError::UnknownItem);
    EXPECT_EQ(platform::cloudErrorText(fetched.error()), std::string("unknown item"));
    EXPECT_EQ(store->deleteRecord("Projects", "nobody").error, CloudError::UnknownItem);
    EXPECT_TRUE(folderEntries(cloud).empty()); // looking created nothing
}

// Follows one record through an accepted update and then two refused ones. A save is accepted when
// the tag it carries is the one now stored, and each accepted save replaces that tag.
TEST_F(CloudRecordStoreOps, StaleChangeTagIsRefusedAndTheStoredRecordStays) {
    const auto first = store->save(projectRecord("p1", "version 1"));
    ASSERT_TRUE(first.ok());
    // Copying the returned record brings its change tag along, which makes the next save an update
    // instead of an attempt to create p1 again.
    CloudRecord edited = first.value;
    edited.setAsset(CloudRecord::kProjectAsset, "version 2");
    // Without this step both saves would carry the same date, and the check below that the second
    // is later would fail.
    clock.advance(std::chrono::seconds(5));
    const auto second = store->save(edited);
    ASSERT_TRUE(second.ok()) << second.status.message();
    EXPECT_NE(second.value.changeTag(), first.value.changeTag());
    EXPECT_GT(*second.value.modificationDate(), *first.value.modificationDate());

    struct Case {
        const char* what;
        CloudRecord record;
        CloudError expected;
    };
    // This still carries the first tag, although the second save has replaced it in the store. The
    // other case below carries no tag at all, which asks for a new record and is refused because
    // p1 exists.
    CloudRecord stale = first.value;
    stale.setAsset(CloudRecord::kProjectAsset, "version 2 from elsewhere");
    const Case cases[] = {
        {"saved from an older fetch", stale, CloudError::ServerRecordChanged},
        {"a new record where one exists", projectRecord("p1", "fresh"), CloudError::ServerRecordChanged},
    };
    for (const Case& c : cases) {
        const auto refused = store->save(c.record);
        EXPECT_EQ(refused.error(), c.expected) << c.what;
        // Equality with the second save covers its tag, date and asset, so a refused save that
        // changed just one of them would be noticed.
        EXPECT_EQ(store->fetch("Projects", "p1").value, second.value) << c.what;
    }
    EXPECT_EQ(platform::cloudErrorText(CloudError::ServerRecordChanged),
              std::string("server record changed"));
    // Nothing of the refused saves is left beside the record.
    EXPECT_EQ(folderEntries(recordFolder("p1")),
              (std::vector<std::string>{"asset-" + second.value.changeTag() + ".vmra", "record.json"}));
}

// The saved record keeps its change tag after the deletion, so saving it again counts as an update
// of something that no longer exists and gives UnknownItem. A record without a tag counts as new
// and may reuse the name.
TEST_F(CloudRecordStoreOps, DeleteThenFetchIsUnknownItemAndAnOldFetchCannotRecreateIt) {
    const auto saved = store->save(projectRecord("gone", "bytes"));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(store->deleteRecord("Projects", "gone").ok());
    EXPECT_EQ(store->fetch("Projects", "gone").error(), CloudError::UnknownItem);
    EXPECT_FALSE(fs::exists(recordFolder("gone")));
    // A record fetched before the deletion does not silently bring it back.
    EXPECT_EQ(store->save(saved.value).error(), CloudError::UnknownItem);
    EXPECT_EQ(store->fetch("Projects", "gone").error(), CloudError::UnknownItem);
    // A new record of that name may be made again.
    EXPECT_TRUE(store->save(projectRecord("gone", "again")).ok());
}

// Pages are continued by name, not by position. A record added during the query is therefore found
// if its name sorts after the cursor and missed if it sorts before, and neither case shifts or
// repeats the others.
TEST_F(CloudRecordStoreOps, QueryPagesEveryRecordOnceAndReachesOneAddedBetweenPages) {
    char name[16];
    for (int i = 0; i < 250; ++i) {
        // Names are made from rec-249 down to rec-000, so the sorted result below cannot come from
        // the order of creation. The zero padding makes the order of the text agree with the order
        // of the numbers.
        std::snprintf(name, sizeof name, "rec-%03d", 249 - i); // made out of order
        plantRecord(projectRecord(name, std::string(name) + " package"));
    }
    std::vector<std::string> seen;
    std::vector<size_t> pageSizes;
    auto page = store->query("Projects", 100);
    while (true) {
        ASSERT_TRUE(page.ok()) << page.status.message();
        pageSizes.push_back(page.value.records.size());
        for (const CloudRecord& r : page.value.records) {
            seen.push_back(r.recordName());
            EXPECT_EQ(*r.asset(CloudRecord::kProjectAsset), r.recordName() + " package");
        }
        if (!page.value.cursor) break;
        if (pageSizes.size() == 1) {
            // The cursor holds the last name delivered: the first page of 100 runs from rec-000 to
            // rec-099.
            EXPECT_EQ(page.value.cursor->afterName, "rec-099");
            // Added while the query runs: one sorting after the cursor, one before it.
            ASSERT_TRUE(store->save(projectRecord("rec-150b", "rec-150b package")).ok());
            ASSERT_TRUE(store->save(projectRecord("rec-000b", "rec-000b package")).ok());
        }
        page = store->query(*page.value.cursor, 100);
    }
    // After rec-099 there remain 150 of the first records, rec-100 to rec-249, and the added
    // rec-150b. Those 151 make a page of 100 and a last one of 51, which has no cursor.
    EXPECT_EQ(pageSizes, (std::vector<size_t>{100, 100, 51}));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size()); // none twice
    EXPECT_NE(std::find(seen.begin(), seen.end(), "rec-150b"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "rec-000b"), seen.end()); // at the next query
    EXPECT_EQ(seen.size(), 251u);

    // A page size of zero is an error in the arguments, not an empty page.
    const auto empty = store->query("Projects", 0);
    EXPECT_EQ(empty.error(), CloudError::InvalidArguments);
    const auto otherType = makeStore(clock)->query("Catalogue", 10);
    ASSERT_TRUE(otherType.ok()); // no record of that type yet: an empty page
    EXPECT_TRUE(otherType.value.records.empty());
    EXPECT_FALSE(otherType.value.cursor);
}

// The filter sees each record as read without its asset; a refused record comes without
// its asset field and is named in assetsLeftOut, even when its asset file is unreadable.
TEST_F(CloudRecordStoreOps, AQueryReadsOnlyTheAssetsItsFilterWants) {
    for (const char* name : {"p1", "p2", "p3"}) ASSERT_TRUE(store->save(projectRecord(name, name)).ok());
    ASSERT_TRUE(store->save(CloudRecord(CloudRecord::kProjectsType, "p4")).ok()); // no asset at all
    // Removes p2's asset file and leaves its record file. The query can then return p2 just if it
    // does not try to open the asset.
    for (const std::string& entry : folderEntries(recordFolder("p2")))
        if (entry != "record.json") std::filesystem::remove(recordFolder("p2") + "/" + entry);

    std::vector<std::string> asked;
    // The filter decides about the asset, not about the record: returning false for p1 and p2
    // still leaves them in the page. The date is already set here, since it comes from the record
    // file.
    const auto page = store->query("Projects", 10, [&asked](const CloudRecord& record) {
        asked.push_back(record.recordName());
        EXPECT_TRUE(record.modificationDate());
        return record.recordName() == "p3";
    });
    ASSERT_TRUE(page.ok()) << page.status.message();
    // p4 has no asset to decide about, so the filter is not asked, and it is not listed as left
    // out either. All four records are returned.
    EXPECT_EQ(asked, (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(page.value.assetsLeftOut, (std::vector<std::string>{"p1", "p2"}));
    ASSERT_EQ(page.value.records.size(), 4u);
    // A left-out asset gives a null pointer. On its own that looks the same as a record without an
    // asset, which is why assetsLeftOut names the difference.
    EXPECT_EQ(page.value.records[0].asset(CloudRecord::kProjectAsset), nullptr);
    EXPECT_EQ(page.value.records[1].asset(CloudRecord::kProjectAsset), nullptr);
    EXPECT_EQ(*page.value.records[2].asset(CloudRecord::kProjectAsset), "p3");
    EXPECT_TRUE(store->query("Projects", 10).value.assetsLeftOut.empty());
}

TEST_F(CloudRecordStoreOps, BadNamesAndFieldsAreRefusedAndCreateNothing) {
    // 64 characters is the longest name accepted. The loop below refuses it with one more letter,
    // and the end of the test saves it as it is.
    const std::string longest(64, 'a');
    // The last name is given its length of 5 so that the NUL and the x after it are kept; without
    // it the name would be the valid "nul" and the save would go through.
    for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("../escape"), std::string("x.vmra"), std::string("two words"),
                                   std::string("caf\xC3\xA9"), longest + "a", std::string("nul\0x", 5)}) {
        EXPECT_EQ(store->save(projectRecord(bad, "x")).error(), CloudError::InvalidArguments) << bad;
        EXPECT_EQ(store->fetch("Projects", bad).error(), CloudError::InvalidArguments) << bad;
        EXPECT_EQ(store->deleteRecord("Projects", bad).error, CloudError::InvalidArguments) << bad;
        // The bad names are tried as record types too, since the type also becomes a folder name
        // under the cloud folder.
        EXPECT_EQ(store->fetch(bad, "p").error(), CloudError::InvalidArguments) << bad;
        EXPECT_EQ(store->query(bad, 10).error(), CloudError::InvalidArguments) << bad;
    }

    struct Case {
        const char* what;
        CloudRecord record;
    };
    // Each field case begins as a valid record and is spoilt through cases.back(), so a push and
    // the change that follows it belong together and must stay in that order.
    std::vector<Case> cases;
    cases.push_back({"unknown record type", CloudRecord("Notes", "n1")});
    cases.push_back({"unknown field", projectRecord("p", "x")});
    cases.back().record.setText("Owner", "me");
    cases.push_back({"field of the wrong type", projectRecord("p", "x")});
    cases.back().record.setBytes(CloudRecord::kProjectUUID, "p");
    cases.push_back({"text over 4 KiB", projectRecord("p", "x")});
    cases.back().record.setText(CloudRecord::kProjectRelativePath, std::string(4097, 'f'));
    cases.push_back({"text not in UTF-8", projectRecord("p", "x")});
    cases.back().record.setText(CloudRecord::kProjectDeviceName, "\xC3(");
    for (const Case& c : cases) {
        const auto result = store->save(c.record);
        EXPECT_EQ(result.error(), CloudError::InvalidArguments) << c.what;
        // A result of 0 from rfind with start 0 means that the message begins with this prefix;
        // text found further on would not count.
        EXPECT_EQ(result.status.message().rfind("invalid arguments: ", 0), 0u) << result.status.message();
    }
    EXPECT_TRUE(folderEntries(cloud).empty());

    // The limits themselves are accepted.
    CloudRecord atLimits = projectRecord(longest, "x");
    // 4096 bytes is the last accepted length, one less than in the refused case above.
    atLimits.setText(CloudRecord::kProjectRelativePath, std::string(4096, 'f'));
    EXPECT_TRUE(store->save(atLimits).ok());
}

TEST(CloudRecordStoreAccount, StatusFollowsTheFolder) {
    velmora_test::TempFolder temp;
    platform::MainThreadQueue queue;
    fs::create_directory(temp / "good");
    fs::create_directory(temp / "readonly");
    ::chmod((temp / "readonly").c_str(), 0500);
    std::ofstream(temp / "file") << "not a folder";

    struct Case {
        std::string folder;
        CloudAccountStatus expected;
    };
    std::vector<Case> cases = {{"", CloudAccountStatus::NoAccount},
                               {temp / "missing", CloudAccountStatus::Unavailable},
                               {temp / "file", CloudAccountStatus::Unavailable},
                               {temp / "good", CloudAccountStatus::Available}};
    // The folder was given mode 0500, which takes away the right to write. Root is not bound by
    // that and would find the folder available, so the case is left out for root.
    if (::geteuid() != 0)
        cases.push_back({temp / "readonly", CloudAccountStatus::Unavailable}); // root writes anyway
    for (const Case& c : cases) {
        CloudRecordStore store(c.folder, queue);
        EXPECT_EQ(store.accountStatus(), c.expected) << c.folder;
    }
    EXPECT_EQ(platform::cloudAccountStatusText(CloudAccountStatus::NoAccount), std::string("no account"));

    // Without a usable folder every operation fails cleanly.
    CloudRecordStore unset("", queue);
    EXPECT_EQ(unset.fetch("Projects", "p").error(), CloudError::IoError);
    EXPECT_EQ(unset.save(projectRecord("p", "x")).error(), CloudError::IoError);
    CloudRecordStore missing(temp / "missing", queue);
    EXPECT_EQ(missing.query("Projects", 10).error(), CloudError::IoError);
    // Asking about a missing folder must not create it, or a mistyped or unmounted path would turn
    // into an empty account.
    EXPECT_FALSE(fs::exists(temp / "missing"));
    ::chmod((temp / "readonly").c_str(), 0700);
}

// Two sources give the folder: an environment variable and the stored default, with the variable
// winning. The handler reports changes of the folder in effect, not of the stored text.
TEST(CloudRecordStoreSetting, EnvironmentWinsAndAChangedFolderIsANewAccount) {
    velmora_test::TempFolder temp;
    velmora_test::ScopedEnvironment env;
    // A value inherited from the surrounding environment would win over the defaults and upset the
    // first checks.
    env.clear(CloudRecordStore::kFolderVariable);
    platform::UserDefaults defaults(temp / "defaults.bin");
    EXPECT_EQ(CloudRecordStore::folderSetting(defaults), "");

    platform::MainThreadQueue queue;
    CloudRecordStore store("", queue);
    int changes = 0;
    store.setAccountChangedHandler([&changes] { ++changes; });
    EXPECT_TRUE(store.changeFolderSetting(defaults, temp / "shared"));
    EXPECT_EQ(store.folder(), temp / "shared");
    EXPECT_EQ(*defaults.getString("CloudFolder"), temp / "shared");
    EXPECT_EQ(changes, 1);
    // Setting the same folder again must not call the handler, so the count stays at 1.
    store.changeFolderSetting(defaults, temp / "shared"); // the same folder: the same account
    EXPECT_EQ(changes, 1);

    env.set(CloudRecordStore::kFolderVariable, temp / "from-test");
    EXPECT_EQ(CloudRecordStore::folderSetting(defaults), temp / "from-test");
    // The folder in effect goes from "shared" to "from-test" during this call, because the
    // variable has been set since the last one. That is one change and brings the count to 2,
    // while "other" goes into the defaults alone.
    store.changeFolderSetting(defaults, temp / "other"); // stored, but the variable still wins
    EXPECT_EQ(store.folder(), temp / "from-test");
    EXPECT_EQ(*defaults.getString("CloudFolder"), temp / "other");
    EXPECT_EQ(changes, 2);
}

// ---- what other machines may have written ----

class CloudRecordStoreSecurity : public CloudRecordStoreOps {
protected:
    // Writes straight to the disk, past the checks that a save makes, to leave what another
    // machine might have put there.
    void writeRecordFile(const std::string& name, const std::string& json) {
        fs::create_directories(recordFolder(name));
        std::ofstream(recordFolder(name) + "/record.json", std::ios::binary) << json;
    }
    // Gives a complete record file around the given fields. Name and fields are pasted in
    // unescaped, so a caller can spoil exactly one of them and keep the rest acceptable.
    static std::string json(const std::string& name, const std::string& fields,
                            const std::string& tag = "0123456789abcdef0123456789abcdef") {
        return "{\"recordType\": \"Projects\", \"recordName\": \"" + name +
               "\", \"modificationDate\": 1, \"changeTag\": \"" + tag + "\", \"fields\": {" + fields + "}}";
    }
};

// A query leaves damaged records out and logs a warning for each, while a direct fetch of one
// reports an error. The other records must come through unharmed.
TEST_F(CloudRecordStoreSecurity, DamagedRecordsAreSkippedWithOneWarningEach) {
    ASSERT_TRUE(store->save(projectRecord("a-good", "A")).ok());
    ASSERT_TRUE(store->save(projectRecord("z-good", "Z")).ok());
    struct Case {
        const char* name;
        std::string content;
    };
    // The "d-" names sort between a-good and z-good, so the query has to cross all eight before it
    // reaches the second good record. d-other-name is well-formed JSON whose recordName does not
    // match its folder.
    const Case cases[] = {
        {"d-not-json", "PK\x03\x04 a zip, not a record"},
        {"d-empty", ""},
        {"d-unknown-field", json("d-unknown-field", "\"ProjectOwner\": \"me\"")},
        {"d-wrong-type", json("d-wrong-type", "\"ProjectUUID\": 12")},
        {"d-long-text", json("d-long-text", "\"ProjectUUID\": \"" + std::string(4097, 'u') + "\"")},
        {"d-other-name", json("somebody-else", "")},
        {"d-asset-elsewhere",
         json("d-asset-elsewhere", "\"ProjectAsset\": {\"file\": \"../../secret\", \"size\": 6}")},
        {"d-asset-missing",
         json("d-asset-missing",
              "\"ProjectAsset\": {\"file\": \"asset-0123456789abcdef0123456789abcdef.vmra\", "
              "\"size\": 6}")},
    };
    for (const Case& c : cases) writeRecordFile(c.name, c.content);
    // A folder without a record file is skipped silently. It is kept out of the cases, because the
    // number of warnings is compared with their number.
    fs::create_directories(recordFolder("d-half-made")); // a save in progress: no record yet, no warning

    platform::ScopedLogCapture log;
    const auto page = store->query("Projects", 100);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value.records.size(), 2u);
    EXPECT_EQ(page.value.records[0].recordName(), "a-good");
    EXPECT_EQ(page.value.records[1].recordName(), "z-good");
    EXPECT_FALSE(page.value.cursor);
    const auto warnings = log.at(platform::kLogWarning);
    EXPECT_EQ(warnings.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto naming =
            std::count_if(warnings.begin(), warnings.end(), [&c](const platform::LogEntry& w) {
                // The colon after the name ends the match, so one name that begins with another
                // could not be counted for it.
                return w.text.find(std::string("Projects/") + c.name + ":") != std::string::npos;
            });
        EXPECT_EQ(naming, 1) << c.name;
    }

    // Pages smaller than the damaged run between the good records: a page the skipped
    // records leave short goes on past them, and the cursor is set only while good
    // records remain after it.
    for (const std::size_t pageSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        // A fresh capture for each page size keeps the warnings of one walk out of the count of
        // the next.
        platform::ScopedLogCapture pagedLog;
        std::vector<std::vector<std::string>> pages;
        auto paged = store->query("Projects", pageSize);
        while (true) {
            ASSERT_TRUE(paged.ok()) << pageSize;
            pages.emplace_back();
            for (const CloudRecord& r : paged.value.records) pages.back().push_back(r.recordName());
            // The limit on pages stops the walk if a cursor kept coming back; the comparison below
            // would then fail instead of the test running on.
            if (!paged.value.cursor || pages.size() > 3) break;
            paged = store->query(*paged.value.cursor, pageSize);
        }
        // With size 1, a-good fills the first page and z-good needs a second. With size 2, the
        // first page goes on past the eight damaged records to fetch z-good, and with size 3 it
        // ends short with no cursor.
        const std::vector<std::vector<std::string>> expected =
            pageSize == 1 ? std::vector<std::vector<std::string>>{{"a-good"}, {"z-good"}}
                          : std::vector<std::vector<std::string>>{{"a-good", "z-good"}};
        EXPECT_EQ(pages, expected) << pageSize;
        // Counted over the whole walk: a damaged record met while looking for the next good one
        // must not be reported again by the following page.
        EXPECT_EQ(pagedLog.at(platform::kLogWarning).size(), std::size(cases)) << pageSize;
    }

    // A damaged record is an error, never an empty record, and is not overwritten.
    for (const Case& c : cases) {
        EXPECT_EQ(store->fetch("Projects", c.name).error(), CloudError::IoError) << c.name;
        // The new record carries no change tag, but what lies under that name cannot be read, so
        // the save is refused instead of taking the name for a free one.
        const auto saved = store->save(projectRecord(c.name, "x"));
        EXPECT_FALSE(saved.ok()) << c.name;
    }
    EXPECT_EQ(platform::cloudErrorText(CloudError::IoError), std::string("I/O error"));
    // It can be deleted.
    EXPECT_TRUE(store->deleteRecord("Projects", "d-not-json").ok());
    EXPECT_FALSE(fs::exists(recordFolder("d-not-json")));
}

// Checks the permissions of what a save creates, then replaces files and folders by symbolic links
// at several moments. A link counts as damage even when it leads to something readable.
TEST_F(CloudRecordStoreSecurity, FilesAreTheUsersAloneAndLinksAreNotFollowed) {
    const auto saved = store->save(projectRecord("p1", "private package"));
    ASSERT_TRUE(saved.ok());
    const std::string asset = recordFolder("p1") + "/asset-" + saved.value.changeTag() + ".vmra";
    // lstat describes the entry itself, where stat would follow a link and give the mode of its
    // target. The mask drops the file type and keeps the permission bits.
    auto mode = [](const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(cloud + "/Projects"), 0700u);
    EXPECT_EQ(mode(recordFolder("p1")), 0700u);
    EXPECT_EQ(mode(recordFolder("p1") + "/record.json"), 0600u);
    EXPECT_EQ(mode(asset), 0600u);

    // An asset replaced by a link to another file of the user's is refused, not read.
    const std::string outside = temp / "outside.txt";
    std::ofstream(outside) << "secret bytes...."; // as long as the announced asset
    fs::remove(asset);
    fs::create_symlink(outside, asset);
    const auto fetched = store->fetch("Projects", "p1");
    EXPECT_EQ(fetched.error(), CloudError::IoError);
    // The error text must not carry contents of the linked file either.
    EXPECT_EQ(fetched.status.message().find("secret"), std::string::npos);

    // A record folder or type folder that is a link out of the cloud folder is no record.
    fs::create_directories(temp / "elsewhere/p2");
    std::ofstream(temp / "elsewhere/p2/record.json") << "{}";
    fs::create_directory_symlink(temp / "elsewhere/p2", recordFolder("p2"));
    EXPECT_EQ(store->fetch("Projects", "p2").error(), CloudError::IoError);
    EXPECT_EQ(store->save(projectRecord("p2", "x")).error(), CloudError::IoError);
    // The listing of the target shows that the refused save wrote nothing through the link,
    // neither an asset nor a lock.
    EXPECT_EQ(folderEntries(temp / "elsewhere/p2"), (std::vector<std::string>{"record.json"}));
    platform::ScopedLogCapture log;
    const auto page = store->query("Projects", 10);
    ASSERT_TRUE(page.ok());
    for (const CloudRecord& r : page.value.records) EXPECT_NE(r.recordName(), "p2");

    fs::create_directory_symlink(temp / "elsewhere", cloud + "/Linked");
    EXPECT_EQ(store->query("Linked", 10).error(), CloudError::IoError);

    // A record folder replaced by a link after the folder was listed is not read either
    // (the filter, asked of p1, runs between the listing and the reads that follow).
    ASSERT_TRUE(store->save(projectRecord("p3", "moved package")).ok());
    // Moving the real folder leaves a complete, valid record named p3 outside the cloud folder. If
    // the link made below were followed, the query would find nothing wrong with it and would
    // return p3.
    fs::rename(recordFolder("p3"), temp / "elsewhere/p3");
    ASSERT_TRUE(store->save(projectRecord("p3", "stays")).ok()); // listed as a real folder
    // Records are visited in name order, so p1's turn comes before p3 is read but after the folder
    // was listed. The swap therefore falls between the two.
    const auto raced = store->query("Projects", 10, [&](const CloudRecord& record) {
        if (record.recordName() == "p1") {
            fs::remove_all(recordFolder("p3"));
            fs::create_directory_symlink(temp / "elsewhere/p3", recordFolder("p3"));
        }
        return true;
    });
    ASSERT_TRUE(raced.ok());
    for (const CloudRecord& r : raced.value.records) EXPECT_NE(r.recordName(), "p3");

    // ... nor one replaced between the read of its record file and the read of its asset
    // (the filter, asked of p3 itself, runs there).
    fs::remove(recordFolder("p3"));
    // Removing the path just before took away the link and not its target, so this save builds a
    // real folder again.
    ASSERT_TRUE(store->save(projectRecord("p3", "stays")).ok());
    // Here the swap happens in p3's own turn, when its record file has been read and its asset has
    // not. Returning true asks for that asset, and p3 must drop out without failing the page.
    const auto racedAsset = store->query("Projects", 10, [&](const CloudRecord& record) {
        if (record.recordName() == "p3") {
            fs::remove_all(recordFolder("p3"));
            fs::create_directory_symlink(temp / "elsewhere/p3", recordFolder("p3"));
        }
        return true;
    });
    ASSERT_TRUE(racedAsset.ok());
    for (const CloudRecord& r : racedAsset.value.records) EXPECT_NE(r.recordName(), "p3");
}

// ---- the asynchronous forms ----

TEST_F(CloudRecordStoreOps, CompletionsRunOnlyWhenTheQueueIsPumpedOnceEach) {
    std::vector<std::string> ran;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Notes each completion in order and checks that it runs on the test's thread. The callbacks
    // hold it by reference and run after the store is gone, so it has to be declared outside the
    // inner block.
    auto note = [&ran, mainThread](std::string what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ran.push_back(std::move(what));
    };
    // Gives the query one damaged record to warn about, so the test can see when and on which side
    // of the pump the warning is logged.
    fs::create_directories(recordFolder("damaged"));
    std::ofstream(recordFolder("damaged") + "/record.json") << "not json";

    platform::ScopedLogCapture log;
    {
        auto async = makeStore(clock);
        // The operations run in the order they were started: the fetch finds the record this save
        // writes, and the query counts it. Changing the order of these calls would change the
        // expected results.
        async->saveAsync(projectRecord("p1", "bytes"), [&note](platform::CloudResult<CloudRecord> r) {
            note(std::string("save ") + (r.ok() ? "ok" : r.status.message()));
        });
        async->fetchAsync("Projects", "p1", [&note](platform::CloudResult<CloudRecord> r) {
            note("fetch " + (r.ok() ? *r.value.asset(CloudRecord::kProjectAsset) : r.status.message()));
        });
        async->queryAsync("Projects", 10, [&note](platform::CloudResult<platform::CloudQueryPage> r) {
            note("query " + std::to_string(r.value.records.size()));
        });
        async->deleteRecordAsync("Projects", "nobody",
                                 [&note](platform::CloudStatus s) { note("delete " + s.message()); });
        async->accountStatusAsync([&note](CloudAccountStatus s) {
            note(std::string("account ") + platform::cloudAccountStatusText(s));
        });
    } // the store waits for its operations; their completions are posted
    // The store is destroyed and its work done, yet no completion has run: finishing an operation
    // just posts it to the queue.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.at(platform::kLogWarning).empty()); // the worker does not log

    // One completion for each of the five calls, including the deletion that fails. The second
    // pump below finds nothing, so none is delivered twice.
    EXPECT_EQ(queue.pump(), 5u);
    EXPECT_EQ(ran, (std::vector<std::string>{"save ok", "fetch bytes", "query 1",
                                             "delete unknown item: Projects/nobody", "account available"}));
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u); // the damaged record, logged on this thread
    EXPECT_EQ(queue.pump(), 0u);
    EXPECT_EQ(ran.size(), 5u);
}

} // namespace
