// The facade's cloud operations on the Linux facade: what reaches the mirror, what an
// upload does to isSavingToCloud (which the core's wait before suspension polls), the
// answers for an empty UUID, and the account checked again when it changes.
#include <gtest/gtest.h>

#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/CloudMirrorTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using platform::CloudMirror;
using platform::CloudRecord;
using velmora_test::FakeCloudProjectHost;
using velmora_test::testUUID;

class PlatformSpecificationsCloud : public ::testing::Test, public velmora_test::IsolatedEnvironment {
protected:
    std::string cloudFolder = root / "cloud";

    // A facade whose cloud folder is `folder` ("" for no account), with the fake project
    // manager registered.
    std::unique_ptr<velmora_test::RecordingFacade> facade(const std::string& folder) {
        if (folder.empty())
            env.clear(platform::CloudRecordStore::kFolderVariable);
        else
            env.set(platform::CloudRecordStore::kFolderVariable, folder);
        auto made = std::make_unique<velmora_test::RecordingFacade>();
        made->setCloudProjectHost(&host);
        settle(*made);
        return made;
    }

    // Runs the queue until the mirror's store operations have all completed.
    static void settle(platform::PlatformSpecifications& f) {
        CloudMirror& mirror = f.getCloudMirror();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            f.getMainThreadQueue().pump();
            if (mirror.operationsInFlight() == 0) return;
            f.getMainThreadQueue().waitForWork(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "the cloud operations did not end";
    }

    FakeCloudProjectHost host{root / "projects", [] { return uint64_t(1'700'000'000'000); }};
};

TEST_F(PlatformSpecificationsCloud, AnUploadRaisesIsSavingToCloudUntilItsSaveCompletes) {
    std::filesystem::create_directories(cloudFolder);
    auto f = facade(cloudFolder);
    ASSERT_TRUE(f->getCloudMirror().iCloudIsEnabled());
    const std::string uuid = testUUID(1);
    host.createProject("House", "", uuid, "scene");

    f->iCloudUploadProject(uuid, false);
    EXPECT_TRUE(f->isSavingToCloud());
    settle(*f);
    EXPECT_FALSE(f->isSavingToCloud());
    platform::CloudRecordStore reader(cloudFolder, f->getMainThreadQueue());
    EXPECT_TRUE(reader.fetch(CloudRecord::kProjectsType, uuid).ok());
    EXPECT_TRUE(host.projectByUUID(uuid)->onCloud);

    // The deletion reaches the store too.
    f->iCloudDeleteProject(uuid);
    settle(*f);
    EXPECT_EQ(reader.fetch(CloudRecord::kProjectsType, uuid).error(), platform::CloudError::UnknownItem);
}

TEST_F(PlatformSpecificationsCloud, AnUploadThatCannotStartLeavesIsSavingToCloudFalse) {
    struct Case {
        const char* name;
        bool account;
        const char* uuid;
    };
    const std::string known = testUUID(2);
    host.createProject("House", "", known, "scene");
    std::filesystem::create_directories(cloudFolder);
    const std::string unknown = testUUID(3);
    for (const Case& c : {Case{"no account", false, known.c_str()},
                          Case{"unknown UUID", true, unknown.c_str()}, Case{"empty UUID", true, ""}}) {
        SCOPED_TRACE(c.name);
        auto f = facade(c.account ? cloudFolder : std::string());
        f->iCloudUploadProject(c.uuid, false);
        EXPECT_FALSE(f->isSavingToCloud());
        EXPECT_EQ(f->getCloudMirror().operationsInFlight(), 0u);
    }
}

TEST_F(PlatformSpecificationsCloud, AnEmptyUUIDHasNoThumbnailAndTakesNothing) {
    std::filesystem::create_directories(cloudFolder);
    auto f = facade(cloudFolder);
    // A project without a UUID: the empty UUID must not find it.
    host.createProject("Nameless", "", "", "scene");
    EXPECT_EQ(f->iCloudGetCloudThumbnail(""), "");
    EXPECT_EQ(f->iCloudGetCloudThumbnail(testUUID(4)), "");
    const int notified = host.dataChangedNotifications;
    f->iCloudGetCloudVersion("");
    EXPECT_EQ(host.dataChangedNotifications, notified);
}

TEST_F(PlatformSpecificationsCloud, AChangedAccountIsCheckedAgain) {
    auto f = facade(cloudFolder); // the folder is not there yet
    EXPECT_FALSE(f->getCloudMirror().iCloudIsEnabled());
    std::filesystem::create_directories(cloudFolder);
    f->getDeviceServices()->cloudAccountChanged();
    settle(*f);
    EXPECT_TRUE(f->getCloudMirror().iCloudIsEnabled());
}

TEST_F(PlatformSpecificationsCloud, NoMirrorIsMadeToAnswerWhetherAnUploadRuns) {
    velmora_test::RecordingFacade f;
    EXPECT_FALSE(f.isSavingToCloud());
    EXPECT_EQ(f.findCloudMirror(), nullptr);
}

} // namespace
