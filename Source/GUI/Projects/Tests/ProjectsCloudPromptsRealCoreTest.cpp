// The projects screen's conflict prompt over the real core: a project of the projects tree
// whose cloud copy, from another machine, waits in the cloud mirror. The screen prompts by
// itself, leaves both packages alone until a button is tapped, and "keep cloud" puts the
// other machine's package in place of this one.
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
#include "GUI/Projects/ProjectsViewController.h"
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

// The bridge's real-core fixture, held by a UI test rather than run as one.
class CoreHolder : public bindings::testing::RealCoreTest {
public:
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using RealCoreTest::app;
    using RealCoreTest::facade;

private:
    void TestBody() override {}
};

class ProjectsCloudPromptsRealCore : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        core_.start();
        if (!core_.app) GTEST_SKIP() << "no core here";
        shell::CoreObjects objects;
        objects.app = std::move(core_.app);
        objects.platformSpecifications = std::move(core_.facade);
        globals.adoptCore(std::move(objects));
        globals.projectManager = &globals.app()->getProjectManager();
    }

    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
        core_.stop();
    }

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

        screen = new projects::ProjectsViewController(&queue_);
        window(QSize(1280, 800), new toolkit::NavigationController(screen));
        settle();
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

    toolkit::FakeWorkQueue queue_;
    std::optional<bindings::Project> project;
    std::string package;
    std::string cloudCopy;
    QPointer<projects::ProjectsViewController> screen;
    QPointer<projects::iCloudConflictAlertController> prompt;

private:
    CoreHolder core_;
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

} // namespace projects_cloud_prompts_real_core_test
