/*
 * Pins down a database that has nothing to download: its state queries give fixed answers, and its
 * operations change neither them nor the backup folder. Each test makes its own database on the
 * stack while the fixture's application is alive, because construction puts that application first
 * in the listener list. Construction also sets the process-wide instance, which destruction
 * clears, so the databases must not overlap.
 */
#include "Core/Application/OnlineDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using application_test::ApplicationFixture;

// Adds nothing to its base; the tests need only its address as an entry in the list.
class CountingListener : public core::OnlineDatabaseListener {};

// Called before and after the operations, to show that they leave the state alone. The connection
// counts as good even though the database is disabled.
void expectNothingToDownload(const core::OnlineDatabase& database) {
    EXPECT_FALSE(database.isEnabled());
    EXPECT_TRUE(database.connectionOK());
    EXPECT_FALSE(database.mustUpdateDatas());
    EXPECT_FALSE(database.updateInProgress());
    EXPECT_EQ(database.downloadProgression(), 0.0);
}

class OnlineDatabase : public ApplicationFixture {};

TEST_F(OnlineDatabase, AnswersThatNothingIsToBeDownloadedAndAppendsTheApplicationFirst) {
    core::OnlineDatabase database(nullptr);
    EXPECT_EQ(core::OnlineDatabase::getInstance(), &database);
    ASSERT_EQ(database.listeners().size(), 1u);
    // The cast gives the address of the application's listener part, which is what the list holds
    // and may differ from the address of the whole object.
    EXPECT_EQ(database.listeners()[0], static_cast<core::OnlineDatabaseListener*>(app.get()));
    expectNothingToDownload(database);
    database.downloadHashFile();
    database.generateHashFile();
    database.finishDownloadingAssets();
    database.simulateDatabaseUpdate();
    expectNothingToDownload(database);
    EXPECT_EQ(database.masterFileName(), "master.json");
    EXPECT_EQ(database.assetsFileName(), "assets-.json");
}

TEST_F(OnlineDatabase, DeletingTheLocalCopyLogsOnceAndLeavesTheBackupFolderAlone) {
    const std::string backup = platform::PlatformSpecifications::getInstance()->getBackupPath();
    ASSERT_TRUE(platform::FileHelper::mkPath(backup + "/DLC"));
    ASSERT_TRUE(platform::FileHelper::saveFile(backup + "/DLC/master.json", std::string("{}")));
    // Taken after the test's own file is written, so the later comparison covers that file as
    // well.
    const auto before = platform::FileHelper::entryListRecursive(backup, 0);

    core::OnlineDatabase database(nullptr);
    platform::ScopedLogCapture capture;
    database.deleteLocalDatabase();
    database.deleteLocalDatabase();
    int lines = 0;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text == "OnlineDatabase::deleteLocalDatabase() -> define ONLINE_DATABASE is not defined")
            ++lines;
    // One line for each of the two calls.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(platform::FileHelper::entryListRecursive(backup, 0), before);
    EXPECT_TRUE(platform::FileHelper::exists(backup + "/DLC/master.json"));
}

TEST_F(OnlineDatabase, RemovingAListenerLeavesANullEntryAndTheOthersInPlace) {
    core::OnlineDatabase database(nullptr);
    CountingListener first;
    CountingListener second;
    database.addListener(&first);
    database.addListener(&second);
    database.removeListener(&first);
    // The removed slot turns null instead of closing up, so `second` keeps index 2. Removing
    // `first` again finds no entry and changes nothing.
    const std::vector<core::OnlineDatabaseListener*> expected{app.get(), nullptr, &second};
    EXPECT_EQ(database.listeners(), expected);
    database.removeListener(&first);
    EXPECT_EQ(database.listeners(), expected);
}

TEST_F(OnlineDatabase, GoingClearsTheProcessWideInstance) {
    { core::OnlineDatabase database(nullptr); }
    EXPECT_EQ(core::OnlineDatabase::getInstance(), nullptr);
}

} // namespace
