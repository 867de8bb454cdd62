// A newer cloud copy of the open project while the editor holds an edit that its package
// does not: the edit is a local change, so the update lists a conflict and leaves the
// package and the scene alone, and once saved the edit is what "keep local" uploads. With
// the facade's own cloud mirror, the project manager as its host and the real application.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudRecord.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {
namespace {

using platform::CloudMirror;
using platform::CloudRecord;

// The Linux facade on a queue of its own, whose clock the test moves past the mirror's
// delays.
class QueuedFacade : public velmora_test::RecordingFacade {
public:
    ~QueuedFacade() override { releaseCloudMirror(); }
    platform::MainThreadQueue& getMainThreadQueue() override { return queue; }

    platform::ManualClock clock;
    platform::MainThreadQueue queue{clock};
};

enum class PendingEdit { kNotSavedYet, kSaveWaitingForRetry, kGestureUnderWay };

class ApplicationCloudReplacement : public ApplicationFixture,
                                    public ::testing::WithParamInterface<PendingEdit> {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cloud = resources->isolated.root / "cloud";
        std::filesystem::create_directories(cloud);
        resources->isolated.env.set(platform::CloudRecordStore::kFolderVariable, cloud);
        auto made = std::make_unique<QueuedFacade>();
        facade = made.get();
        previous = std::move(resources->facade);
        resources->facade = std::move(made);
        projects->isReady = true;
        cloudHost = std::make_unique<core::ProjectManagerCloudHost>(*projects);
        facade->setCloudProjectHost(cloudHost.get());
        settle();
        ASSERT_TRUE(facade->getCloudMirror().iCloudIsEnabled());
    }
    void TearDown() override {
        if (facade != nullptr) facade->setCloudProjectHost(nullptr);
        cloudHost.reset();
        ApplicationFixture::TearDown();
        previous.reset();
    }

    // Runs the facade's queue until the store's operations have completed, moving its clock
    // past a delayed processing of an update.
    void settle() {
        CloudMirror& mirror = facade->getCloudMirror();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            facade->queue.pump();
            if (mirror.operationsInFlight() == 0) {
                if (!mirror.isUpdatingCloud()) return;
                facade->clock.advance(CloudMirror::kProcessingDelay);
                continue;
            }
            facade->queue.waitForWork(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the cloud operations did not end";
    }
    void update() {
        facade->clock.advance(CloudMirror::kForceWait);
        facade->queue.pump();
        facade->iCloudUpdateProjects();
        settle();
    }

    std::string packageBytes() const {
        std::string bytes;
        platform::FileHelper::loadFile(project->getPath(), bytes);
        return bytes;
    }
    // The scene entry of a package held in memory.
    std::string sceneOf(const std::string& package) const {
        const std::string path = resources->isolated.root / "scene-of.vmra";
        std::string scene;
        platform::FileHelper::saveFile(path, package);
        platform::FileHelper::readFileFromArchive(path, core::Project::kSceneEntry, scene, false);
        return scene;
    }
    // The record as another machine's store sees it.
    platform::CloudRecordStore otherMachine() { return platform::CloudRecordStore(cloud, facade->queue); }

    std::string cloud;
    QueuedFacade* facade = nullptr;
    std::unique_ptr<velmora_test::RecordingFacade> previous;
    std::unique_ptr<core::ProjectManagerCloudHost> cloudHost;
};

TEST_P(ApplicationCloudReplacement, ANewerCloudCopyDoesNotReplaceAnOpenProjectWithAPendingEdit) {
    const std::string uuid = project->getUuid();
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    app->saveProject(true, false);
    ASSERT_FALSE(app->toBeSaved);
    facade->iCloudUploadProject(uuid, false);
    settle();
    ASSERT_TRUE(project->getIsOnCloud());

    // Another machine saves the project again: the record is newer than this machine's sync.
    {
        platform::CloudRecordStore store = otherMachine();
        CloudRecord record = store.fetch(CloudRecord::kProjectsType, uuid).value;
        record.setText(CloudRecord::kProjectDeviceName, "the other machine");
        ASSERT_TRUE(store.save(record).ok());
    }

    // Here, an edit that the package does not hold yet.
    switch (GetParam()) {
    case PendingEdit::kNotSavedYet:
        buildWall({{0.0f, 5.0f}, {4.0f, 5.0f}});
        break;
    case PendingEdit::kSaveWaitingForRetry:
        buildWall({{0.0f, 5.0f}, {4.0f, 5.0f}});
        failWrites = true;
        app->update(0.1f);
        failWrites = false;
        ASSERT_TRUE(app->toBeSaved);
        break;
    case PendingEdit::kGestureUnderWay: {
        app->beginCommandGroup("gesture", false);
        arch::NodeList* list = storey().createNodeList();
        list->addNode(storey().createNode({0.0f, 5.0f}, 0));
        list->addNode(storey().createNode({4.0f, 5.0f}, 0));
        break;
    }
    }
    const std::string before = packageBytes();
    ASSERT_FALSE(sceneOf(before).empty());

    update();
    EXPECT_EQ(projects->cloudConflictProjects(), std::vector<std::string>{uuid});
    EXPECT_EQ(projects->cloudConflictDeviceNames(), std::vector<std::string>{"the other machine"});
    EXPECT_TRUE(packageBytes() == before) << "the package was replaced";
    EXPECT_EQ(storey().nodeLists().size(), 2u);

    // The edit ends and is saved; keeping the local version uploads it.
    if (GetParam() == PendingEdit::kGestureUnderWay) app->endCommandGroup();
    clock.advance(core::Application::kSaveRetryDelay);
    app->update(0.1f);
    ASSERT_FALSE(app->toBeSaved);
    facade->iCloudUploadProject(uuid, false);
    projects->shiftCloudArrays();
    settle();
    const CloudRecord record = otherMachine().fetch(CloudRecord::kProjectsType, uuid).value;
    ASSERT_NE(CloudMirror::dataFromRecord(record), nullptr);
    const std::string cloudScene = sceneOf(*CloudMirror::dataFromRecord(record));
    EXPECT_TRUE(cloudScene == sceneOf(packageBytes())) << "the record holds another scene";
    EXPECT_FALSE(cloudScene == sceneOf(before)) << "the record lacks the edit";
    EXPECT_EQ(storey().nodeLists().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Edits, ApplicationCloudReplacement,
                         ::testing::Values(PendingEdit::kNotSavedYet, PendingEdit::kSaveWaitingForRetry,
                                           PendingEdit::kGestureUnderWay),
                         [](const ::testing::TestParamInfo<PendingEdit>& info) {
                             switch (info.param) {
                             case PendingEdit::kNotSavedYet:
                                 return std::string("NotSavedYet");
                             case PendingEdit::kSaveWaitingForRetry:
                                 return std::string("SaveWaitingForRetry");
                             case PendingEdit::kGestureUnderWay:
                                 return std::string("GestureUnderWay");
                             }
                             return std::string();
                         });

} // namespace
} // namespace application_test
