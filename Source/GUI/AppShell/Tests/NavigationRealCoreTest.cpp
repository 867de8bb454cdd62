// Over the real core, on GL: a project package handed over by a second start while the
// launch screen shows is imported into the projects with the imported suffix, and the
// editor registered under its name is presented.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/SceneDelegate.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/AppShell/Tests/NavigationFixture.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TrackingAuthorization.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"

namespace navigation_real_core_test {

class NavigationRealCore : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals::shared().reset();
        shell::testing::Targets::registerOnce();
        shell::testing::Targets::mode = shell::testing::Registered::RightClass;
    }
    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // Runs the event loop and the clock until `done`, for at most `seconds` of real time.
    bool waitFor(const std::function<bool()>& done, int seconds) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < seconds * 1000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            advance(0.05);
        }
        return done();
    }
};

TEST_F(NavigationRealCore, AHandedOverPackageIsImportedAndTheEditorPresented) {
    platform::PlatformSpecificationsLinux facade;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.path() + QStringLiteral("/Handed.vmra");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(VELMORA_DATA_DIR) +
                                QStringLiteral("/Projects/Tervane/Studio Ardoise.vmra"),
                            package));

    toolkit::AppLifecycle lifecycle;
    ASSERT_TRUE(lifecycle.claimSingleInstance(folder.path() + QStringLiteral("/instance"), {}));
    toolkit::TrackingAuthorization tracking;
    shell::SocialHandoff social;
    shell::SceneDelegate scene(lifecycle, tracking, social);
    scene.connectScene({});

    shell::RealCoreFactory factory;
    auto* launch = new shell::LaunchViewController(factory);
    window(QSize(375, 667), launch);
    settle();
    bindings::Application* app = shell::AppGlobals::shared().app();
    ASSERT_NE(app, nullptr);
    scene.beginHandOvers();
    clearLog();

    // The second start hands the package over and ends.
    toolkit::AppLifecycle second;
    EXPECT_FALSE(second.claimSingleInstance(folder.path() + QStringLiteral("/instance"), {package}));
    ASSERT_TRUE(waitFor([&] { return log().contains(QStringLiteral("Editor.viewDidAppear")); }, 60))
        << log().join('\n').toStdString();
    EXPECT_TRUE(log(QStringLiteral("present"))
                    .contains(QStringLiteral("present Editor on Main fullScreen crossDissolve animated")))
        << log().join('\n').toStdString();

    const std::optional<bindings::Project> current = app->getProjectManager().getCurrentProject();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->getName(), "Handed imported");
    const QFileInfo imported(QString::fromStdString(current->getVMRAPath()));
    EXPECT_TRUE(imported.exists()) << imported.filePath().toStdString();
    EXPECT_NE(imported.absolutePath(), QFileInfo(package).absolutePath());
    // The package handed over is left as it was.
    EXPECT_TRUE(QFileInfo::exists(package));
}

} // namespace navigation_real_core_test
