// The projects screen's conflict prompt over the real core: a project of the projects tree
// whose cloud copy, from another machine, waits in the cloud mirror. The screen prompts by
// itself, leaves both packages alone until a button is tapped, and "keep cloud" puts the
// other machine's package in place of this one. Then end to end: the same project mirrored
// through a record store, its newer copy uploaded by another machine run as a process of
// its own.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/PendingCloudCopy.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Testing/TestCloudStore.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/Tests/ProjectsRealCoreFixture.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/FileHelper.h"

namespace projects_cloud_prompts_real_core_test {

constexpr const char* kThumbnailEntry = "project.proto.bmp";
constexpr const char* kMarkerEntry = "machine.txt";

std::string png(const QColor& color) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string entryOf(const std::string& package, const char* entry) {
    std::string text;
    if (!platform::FileHelper::readFileFromArchive(package, entry, text, false)) return "<none>";
    return text;
}

class ProjectsCloudPromptsRealCore : public projects::testing::ProjectsRealCoreTest {
protected:
    // "Lake house" edited here, a copy of it edited on "Studio laptop" waiting in the
    // mirror, and the projects screen shown.
    void conflictOnScreen() {
        bindings::ProjectManager& manager = *shell::AppGlobals::shared().projectManager;
        ASSERT_GE(manager.createNewProject("Lake house", "", false), 0);
        manager.closeCurrentProject();
        for (const bindings::Project& listed : manager.getProjects("", ""))
            if (listed.getName() == "Lake house") project = listed;
        ASSERT_TRUE(project);
        package = project->getVMRAPath();
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(package, kMarkerEntry, std::string("here"), true,
                                                             false));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(package, kThumbnailEntry,
                                                             png(QColor(20, 160, 90)), true, false));
        cloudCopy = environment().folder().toStdString() + "/other-machine.vmra";
        std::string bytes;
        ASSERT_TRUE(platform::FileHelper::loadFile(package, bytes));
        ASSERT_TRUE(platform::FileHelper::saveFile(cloudCopy, bytes));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(cloudCopy, kMarkerEntry, std::string("there"),
                                                             true, false));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(cloudCopy, kThumbnailEntry,
                                                             png(QColor(200, 60, 160)), true, false));

        show();
        ASSERT_TRUE(bindings::testing::registerPendingCloudCopy(
            *shell::AppGlobals::shared().app(), project->getProjectUUID(), cloudCopy, "Studio laptop",
            std::chrono::system_clock::now(), "", "12/17/26, 9:41 AM", "12/17/26, 10:05 AM"));
        settle();
        for (toolkit::ViewController* shown : screen->hostWindow()->presenter().presentedScreens())
            if (auto* found = qobject_cast<projects::iCloudConflictAlertController*>(shown)) prompt = found;
        ASSERT_NE(prompt, nullptr) << "the screen prompts by itself";
    }

    bool promptShown() {
        return screen && screen->hostWindow()->presenter().presentedScreens().contains(prompt.data());
    }

    std::optional<bindings::Project> project;
    std::string package;
    std::string cloudCopy;
    QPointer<projects::iCloudConflictAlertController> prompt;
};

TEST_F(ProjectsCloudPromptsRealCore, BothCopiesStayUntilKeepCloudPutsTheOtherMachinesPackageInPlace) {
    conflictOnScreen();
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(prompt->descriptionLabel()->text().contains(QStringLiteral("Lake house")));
    EXPECT_EQ(prompt->cloudDeviceLabel()->text(), QStringLiteral("Studio laptop"));
    EXPECT_EQ(prompt->localDateLabel()->text(), QStringLiteral("12/17/26, 9:41 AM"));
    EXPECT_EQ(prompt->cloudDateLabel()->text(), QStringLiteral("12/17/26, 10:05 AM"));

    // Unanswered, nothing moves.
    advance(600);
    EXPECT_EQ(entryOf(package, kMarkerEntry), "here");
    EXPECT_EQ(entryOf(cloudCopy, kMarkerEntry), "there");
    bindings::ProjectManager& manager = *shell::AppGlobals::shared().projectManager;
    EXPECT_EQ(manager.cloudConflictProjects(), std::vector<std::string>{project->getProjectUUID()});

    toolkit::testing::tap(prompt->keepCloudButton());
    advance(1);
    settle();
    EXPECT_EQ(entryOf(package, kMarkerEntry), "there");
    EXPECT_TRUE(manager.cloudConflictProjects().empty());
    EXPECT_FALSE(screen->isICloudAlertPresent());
    EXPECT_FALSE(promptShown()) << "the prompt has gone";
}

TEST_F(ProjectsCloudPromptsRealCore, KeepLocalLeavesThisMachinesPackageAndSettlesTheCase) {
    conflictOnScreen();
    if (HasFatalFailure() || IsSkipped()) return;
    toolkit::testing::tap(prompt->keepLocalButton());
    advance(1);
    settle();
    EXPECT_EQ(entryOf(package, kMarkerEntry), "here");
    EXPECT_TRUE(shell::AppGlobals::shared().projectManager->cloudConflictProjects().empty());
    EXPECT_FALSE(promptShown());
}

// This machine, with the real core, its cloud mirror on a test record store and the
// projects screen, and "Studio laptop", another machine of the user's that runs as a
// child process. "Lake house" is mirrored to both; then it is edited here and, later,
// there, and its newer copy uploaded: this machine's next update meets the conflict.
class ProjectsCloudPromptsEndToEnd : public ProjectsCloudPromptsRealCore {
protected:
    void SetUp() override {
        // The mirror reads the store setting as the core starts.
        store = std::make_unique<bindings::testing::TestCloudStore>();
        ASSERT_TRUE(store->valid());
        ProjectsCloudPromptsRealCore::SetUp();
    }

    void TearDown() override {
        ProjectsCloudPromptsRealCore::TearDown();
        store.reset();
    }

    std::string bytesOf(const std::string& path) {
        std::string bytes;
        platform::FileHelper::loadFile(path, bytes);
        return bytes;
    }

    // The marker entry of the package the store's record holds.
    std::string recordMarker() {
        const std::optional<std::string> bytes = store->recordPackage(project->getProjectUUID());
        if (!bytes) return "<no record>";
        const std::string copy = environment().folder().toStdString() + "/record.vmra";
        if (!platform::FileHelper::saveFile(copy, *bytes)) return "<unreadable>";
        return entryOf(copy, kMarkerEntry);
    }

    void publishFromStudioLaptop(const std::string& packagePath) {
        std::string why;
        ASSERT_TRUE(store->publishFromOtherMachine("studio-laptop", "Studio laptop",
                                                   project->getProjectUUID(), packagePath, &why))
            << why;
    }

    void conflictThroughTheStore() {
        bindings::ProjectManager& manager = *shell::AppGlobals::shared().projectManager;
        // The projects of the first launch go: this machine's update would upload them, and
        // its own change holds its next update off for the mirror's force wait (on the real
        // clock here).
        for (const bindings::Project& listed : manager.getProjects("", ""))
            ASSERT_TRUE(manager.deleteProject(listed, false));
        ASSERT_GE(manager.createNewProject("Lake house", "", false), 0);
        manager.closeCurrentProject();
        for (const bindings::Project& listed : manager.getProjects("", ""))
            if (listed.getName() == "Lake house") project = listed;
        ASSERT_TRUE(project);
        package = project->getVMRAPath();
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(package, kMarkerEntry, std::string("both"), true,
                                                             false));

        // Mirrored: the laptop uploads the project as it is here, and this machine's update
        // finds the record equal to its package.
        publishFromStudioLaptop(package);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bindings::testing::updateProjectsFromCloud());
        ASSERT_TRUE(manager.cloudConflictProjects().empty()) << "an equal copy is no conflict";
        ASSERT_EQ(entryOf(package, kMarkerEntry), "both");

        // Edited here, and then there (a newer copy, with a picture of its own), uploaded.
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(package, kMarkerEntry, std::string("here"), true,
                                                             false));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(package, kThumbnailEntry,
                                                             png(QColor(20, 160, 90)), true, false));
        hereBytes = bytesOf(package);
        cloudCopy = environment().folder().toStdString() + "/laptop-edit.vmra";
        ASSERT_TRUE(platform::FileHelper::saveFile(cloudCopy, hereBytes));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(cloudCopy, kMarkerEntry, std::string("there"),
                                                             true, false));
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(cloudCopy, kThumbnailEntry,
                                                             png(QColor(200, 60, 160)), true, false));
        thereBytes = bytesOf(cloudCopy);
        publishFromStudioLaptop(cloudCopy);
        if (HasFatalFailure()) return;
        ASSERT_EQ(recordMarker(), "there");

        screen = new projects::ProjectsViewController(&queue_);
        window(QSize(1280, 800), new toolkit::NavigationController(screen));
        settle();
        ASSERT_TRUE(bindings::testing::updateProjectsFromCloud());
        settle();
        for (toolkit::ViewController* shown : screen->hostWindow()->presenter().presentedScreens())
            if (auto* found = qobject_cast<projects::iCloudConflictAlertController*>(shown)) prompt = found;
        ASSERT_NE(prompt, nullptr) << "the update's conflict is prompted";
    }

    // Before any tap: this package, the other machine's copy beside it and the record,
    // each as it was written.
    void expectBothCopiesIntact() {
        EXPECT_EQ(bytesOf(package), hereBytes);
        EXPECT_EQ(bytesOf(bindings::testing::pendingCloudCopyPath(project->getProjectUUID())), thereBytes);
        EXPECT_EQ(recordMarker(), "there");
        EXPECT_EQ(shell::AppGlobals::shared().projectManager->cloudConflictProjects(),
                  std::vector<std::string>{project->getProjectUUID()});
    }

    std::unique_ptr<bindings::testing::TestCloudStore> store;
    std::string hereBytes;
    std::string thereBytes;
};

QRgb centreOf(const QImage& image) {
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

TEST_F(ProjectsCloudPromptsEndToEnd, ThePromptShowsBothCopiesAndKeepCloudPutsTheLaptopsPackageInPlace) {
    conflictThroughTheStore();
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(prompt->descriptionLabel()->text().contains(QStringLiteral("Lake house")));
    EXPECT_EQ(prompt->cloudDeviceLabel()->text(), QStringLiteral("Studio laptop"));
    EXPECT_FALSE(prompt->localDateLabel()->text().isEmpty());
    EXPECT_FALSE(prompt->cloudDateLabel()->text().isEmpty());
    EXPECT_EQ(centreOf(prompt->localThumbnailImageView()->image()), QColor(20, 160, 90).rgb() & 0xFFFFFF)
        << "this machine's picture";
    EXPECT_EQ(centreOf(prompt->cloudThumbnailImageView()->image()), QColor(200, 60, 160).rgb() & 0xFFFFFF)
        << "the laptop's picture";

    // Unanswered, nothing moves, however long the clocks run.
    advance(600);
    ASSERT_TRUE(bindings::testing::settleCloudMirror());
    expectBothCopiesIntact();

    toolkit::testing::tap(prompt->keepCloudButton());
    advance(1);
    settle();
    ASSERT_TRUE(bindings::testing::settleCloudMirror());
    EXPECT_EQ(entryOf(package, kMarkerEntry), "there");
    EXPECT_EQ(recordMarker(), "there");
    EXPECT_TRUE(shell::AppGlobals::shared().projectManager->cloudConflictProjects().empty());
    EXPECT_FALSE(promptShown()) << "the prompt has gone";

    // Settled: the next update finds the project in sync with the record.
    ASSERT_TRUE(bindings::testing::updateProjectsFromCloud());
    settle();
    EXPECT_TRUE(shell::AppGlobals::shared().projectManager->cloudConflictProjects().empty());
    EXPECT_EQ(entryOf(package, kMarkerEntry), "there");
}

TEST_F(ProjectsCloudPromptsEndToEnd, KeepLocalUploadsThisPackageOverTheLaptopsCopy) {
    conflictThroughTheStore();
    if (HasFatalFailure() || IsSkipped()) return;
    expectBothCopiesIntact();

    toolkit::testing::tap(prompt->keepLocalButton());
    advance(1);
    settle();
    ASSERT_TRUE(bindings::testing::settleCloudMirror());
    EXPECT_EQ(entryOf(package, kMarkerEntry), "here");
    // The package as it was when tapped (the synced date is written into it afterwards).
    EXPECT_EQ(store->recordPackage(project->getProjectUUID()), std::optional<std::string>(hereBytes))
        << "the record holds this package";
    EXPECT_EQ(recordMarker(), "here");
    EXPECT_TRUE(shell::AppGlobals::shared().projectManager->cloudConflictProjects().empty());
    EXPECT_FALSE(promptShown());
}

} // namespace projects_cloud_prompts_real_core_test
