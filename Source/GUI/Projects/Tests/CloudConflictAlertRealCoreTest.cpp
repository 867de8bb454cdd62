// The conflict alert over the real core: a project of the projects tree in conflict with a
// cloud copy that the cloud mirror keeps for the user's choice. The alert shows the
// project's name, the two dates and both thumbnails (the local one from the package, the
// cloud one extracted by the mirror), and touches neither copy while it is up.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/CloudConflicts.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/FileHelper.h"
#include "Platform/PlatformSpecifications.h"

namespace projects::testing {
namespace conflict_alert_real_core_test {

// The two colours lie far apart, 180 in red alone, so thumbnails shown on the wrong sides fail the
// colour checks.
const QColor kLocalGreen(20, 160, 90);
const QColor kCloudMagenta(200, 60, 160);
// Written under the same name in both packages, so only the colour tells the copies apart.
constexpr const char* kThumbnailEntry = "project.proto.bmp";

// Encodes a 64 by 64 image of one colour in memory. PNG loses nothing, so the colour read back
// from the screen can be compared with the one given here.
std::string png(const QColor& color) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Takes the core that the base class starts and hands it to the application's globals, which own
// it from then on. The tests reach it through the plain pointer `core`.
class CloudConflictAlertRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        // A skipped or failed base set-up may leave no core to move. TearDown still runs then, and
        // resetting the empty pointers there does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        // Must come before `app` is moved into the globals below, since the unique pointer is
        // empty afterwards.
        core = app.get();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects objects;
        objects.platformSpecifications = std::move(facade);
        objects.app = std::move(app);
        globals.adoptCore(std::move(objects));
        // Set after the core is adopted, and points into that core, so it is good only while the
        // globals keep it.
        globals.projectManager = &core->getProjectManager();
    }
    void TearDown() override {
        // The window goes first, while the core and the manager that its alert reads from still
        // exist. The globals then let go of the core, before the base class cleans up.
        window.reset();
        shell::AppGlobals::shared().reset();
        ui.reset();
        RealCoreTest::TearDown();
    }

    // The picture is taken at scale 1.0, so a point mapped into the window's coordinates is also
    // the pixel to read.
    QColor middleOf(QWidget* view) {
        const QImage shot = toolkit::testing::picture(window.get(), 1.0);
        return toolkit::testing::colorAt(shot, QPointF(view->mapTo(window.get(), view->rect().center())));
    }

    bindings::Application* core = nullptr;
    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::unique_ptr<toolkit::Window> window;
};

TEST_F(CloudConflictAlertRealCore, ShowsBothCopiesAndLeavesThemAlone) {
    bindings::ProjectManager& manager = core->getProjectManager();
    ASSERT_GE(manager.createNewProject("Lake house", "", false), 0);
    manager.closeCurrentProject();
    // Keeps a copy of the entry, because the list it comes from ends with the loop. If two
    // projects had the name, the last would be taken.
    std::optional<bindings::Project> project;
    for (const bindings::Project& listed : manager.getProjects("", ""))
        if (listed.getName() == "Lake house") project = listed;
    ASSERT_TRUE(project);
    const std::string package = project->getVMRAPath();
    const std::string uuid = project->getProjectUUID();

    // This machine's copy and the other machine's differ in their thumbnails.
    ASSERT_TRUE(
        platform::FileHelper::writeFileInArchive(package, kThumbnailEntry, png(kLocalGreen), true, false));
    // The cloud copy starts as the bytes of the local package, green thumbnail included, and then
    // gets only its thumbnail replaced. The two thus hold the same project.
    const std::string cloudCopy = ui->folder().toStdString() + "/other-machine.vmra";
    std::string bytes;
    ASSERT_TRUE(platform::FileHelper::loadFile(package, bytes));
    ASSERT_TRUE(platform::FileHelper::saveFile(cloudCopy, bytes));
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(cloudCopy, kThumbnailEntry, png(kCloudMagenta), true,
                                                         false));
    ASSERT_TRUE(bindings::testing::registerCloudConflict(*core, uuid, cloudCopy, "Studio laptop",
                                                         "12/17/26, 9:41 AM", "12/17/26, 10:05 AM"));
    // Taken after the test's own last write to the package, so a difference found later can only
    // have come about while the alert was made and shown.
    std::string before;
    ASSERT_TRUE(platform::FileHelper::loadFile(package, before));

    window = std::make_unique<toolkit::Window>();
    window->resize(375, 667);
    auto* root = new toolkit::ViewController();
    window->setRootViewController(root);
    window->show();
    window->makeKey();
    // The root screen is in place and settled before the alert is presented over it.
    ui->settle();
    auto* alert = new iCloudConflictAlertController();
    root->present(alert, toolkit::PresentationStyle::OverCurrentContext, toolkit::Transition::CrossDissolve,
                  false);
    ui->settle();

    EXPECT_TRUE(alert->descriptionLabel()->text().contains(QStringLiteral("Lake house")))
        << alert->descriptionLabel()->text().toStdString();
    // A token left in the text would mean that the name was added without being put in its place.
    EXPECT_FALSE(alert->descriptionLabel()->text().contains(QStringLiteral("%@")));
    // The name depends on the machine that runs the test, so it is asked of the platform rather
    // than written out.
    EXPECT_EQ(alert->localDeviceLabel()->text().toStdString(),
              platform::PlatformSpecifications::getInstance()->getDeviceName());
    EXPECT_EQ(alert->cloudDeviceLabel()->text(), QStringLiteral("Studio laptop"));
    EXPECT_EQ(alert->localDateLabel()->text(), QStringLiteral("12/17/26, 9:41 AM"));
    EXPECT_EQ(alert->cloudDateLabel()->text(), QStringLiteral("12/17/26, 10:05 AM"));
    EXPECT_TRUE(toolkit::testing::colorNear(middleOf(alert->localThumbnailImageView()), kLocalGreen));
    EXPECT_TRUE(toolkit::testing::colorNear(middleOf(alert->cloudThumbnailImageView()), kCloudMagenta));

    // While the alert is up, the local package and the conflict stay as they were.
    ui->advance(5);
    std::string after;
    ASSERT_TRUE(platform::FileHelper::loadFile(package, after));
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two whole packages.
    EXPECT_TRUE(after == before);
    // Exactly this one UUID must still be listed: showing the conflict may not settle it.
    EXPECT_EQ(manager.cloudConflictProjects(), std::vector<std::string>{uuid});
    EXPECT_EQ(root->presentedViewController(), alert);
}

} // namespace conflict_alert_real_core_test
} // namespace projects::testing
