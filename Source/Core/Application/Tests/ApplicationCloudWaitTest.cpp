// The wait on suspension against the facade's own cloud mirror, with the project manager
// as its host: an upload that cannot start lets the wait end at its first poll, and one
// that runs is waited for until its record is saved.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudRecord.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {
namespace {

// The Linux facade, counting the polls of the wait.
class PolledFacade : public velmora_test::RecordingFacade {
public:
    bool isSavingToCloud() override {
        ++polls;
        return RecordingFacade::isSavingToCloud();
    }
    int polls = 0;
};

class ApplicationCloudWait : public ApplicationFixture {
protected:
    void TearDown() override {
        if (facade != nullptr) facade->setCloudProjectHost(nullptr);
        host.reset();
        ApplicationFixture::TearDown();
        previous.reset();
    }

    // A facade whose cloud folder exists (`account`) or not, with the project manager
    // registered once the account's answer is in.
    void useFacade(bool account) {
        cloud = resources->isolated.root / "cloud";
        if (account) std::filesystem::create_directories(cloud);
        resources->isolated.env.set(platform::CloudRecordStore::kFolderVariable, cloud);
        auto made = std::make_unique<PolledFacade>();
        facade = made.get();
        previous = std::move(resources->facade);
        resources->facade = std::move(made);
        host = std::make_unique<core::ProjectManagerCloudHost>(*projects);
        facade->setCloudProjectHost(host.get());
        platform::MainThreadQueue& queue = facade->getMainThreadQueue();
        for (int i = 0; i < 250 && facade->getCloudMirror().operationsInFlight() > 0; ++i) {
            queue.waitForWork(std::chrono::milliseconds(20));
            queue.pump();
        }
        ASSERT_EQ(facade->getCloudMirror().iCloudIsEnabled(), account);
        ASSERT_TRUE(project->saveProjectAsVMRA());
    }

    void suspend() {
        app->setApplicationDeviceState(3);
        app->setApplicationDeviceState(2);
        facade->polls = 0;
        app->setApplicationDeviceState(0);
    }

    bool recordSaved() {
        platform::CloudRecordStore reader(cloud, facade->getMainThreadQueue());
        return reader.fetch(platform::CloudRecord::kProjectsType, project->getUuid()).ok();
    }

    std::string cloud;
    PolledFacade* facade = nullptr;
    std::unique_ptr<velmora_test::RecordingFacade> previous;
    std::unique_ptr<core::ProjectManagerCloudHost> host;
};

TEST_F(ApplicationCloudWait, WithoutAnAccountTheWaitEndsAtItsFirstPoll) {
    useFacade(false);
    suspend();
    EXPECT_EQ(facade->polls, 1);
    EXPECT_FALSE(recordSaved());
}

TEST_F(ApplicationCloudWait, AnUploadIsWaitedForUntilItsRecordIsSaved) {
    useFacade(true);
    suspend();
    EXPECT_GE(facade->polls, 2);
    EXPECT_LT(facade->polls, core::Application::kCloudWaitPolls);
    EXPECT_FALSE(facade->isSavingToCloud());
    EXPECT_TRUE(recordSaved());
    EXPECT_TRUE(project->getIsOnCloud());
}

} // namespace
} // namespace application_test
