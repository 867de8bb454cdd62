// Velmora: the window program. `velmora [FILE]` opens the main window (a project file or a
// companion link given is handed to the launch; a second start hands its file to the
// running one and ends); `velmora --info` prints what the platform facade reports
// (storage roots, language, version) and exits, with no display needed.
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "App/QuitSignals.h"
#include "GUI/AppShell/AppDelegate.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/SceneDelegate.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/Editor/BuildViewTutorialHooks.h"
#include "GUI/Onboarding/DesktopVideoPlayer.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/Media/QtCameraService.h"
#include "GUI/Toolkit/Media/QtSystemSound.h"
#include "GUI/Toolkit/Media/QtVideoPlayer.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TrackingAuthorization.h"
#include "GUI/Toolkit/Web/QtWebViewHost.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Logger.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

bool wantsInfo(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--info") == 0) return true;
    return false;
}

// What the facade reports, as the headless start-up program printed it.
int printInfo() {
    platform::PlatformSpecificationsLinux facade;
    platform::Logger logger("Tervane");
    auto show = [](const char* label, const std::string& value) {
        std::printf("%-18s %s\n", label, value.c_str());
    };
    std::printf("Velmora %s (%s)\n", facade.getVersionName().c_str(), facade.getVersionCode().c_str());
    show("platform", facade.getPlatformName());
    show("language", facade.getLanguage());
    show("resource path", facade.getResourcePath());
    show("backup path", facade.getBackupPath());
    show("internal storage", facade.getInternalStoragePath());
    show("user path", facade.getUserPath());
    show("temporary path", facade.getTempPath());
    show("documents", facade.getDocumentsPath());
    show("caches", facade.getCachesPath());
    show("crash lock", logger.crashLockPath());
    show("device type", facade.getDeviceTypeName());
    return 0;
}

// Where the running instance listens for later starts: the user's runtime folder.
QString instanceFolder() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    return runtime + QStringLiteral("/velmora");
}

} // namespace

int main(int argc, char** argv) {
    if (wantsInfo(argc, argv)) return printInfo();

    // EGL on X11, where the GL views and the core share one OpenGL ES context.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    toolkit::GlContext::configure();
    // The in-app web pages and videos: their process-wide choices come before the application
    // object, then they stand behind WebPage::create and VideoPlayer::create; the camera and
    // the system sounds behind CameraService::create and SystemSound::create.
    toolkit::QtWebViewHost::prepareProcess();
    toolkit::QtVideoPlayer::prepareProcess();
    QApplication application(argc, argv);
    toolkit::QtWebViewHost::install();
    // The help videos are not shipped: their player opens each video's page instead.
    onboarding::DesktopVideoPlayer::install();
    // The editor runs its guided tutorial in the tutorial project.
    editor::BuildViewTutorialHooks::install();
    toolkit::QtCameraService::install();
    toolkit::QtSystemSound::install();
    shell::AppDelegate::prepareApplication();
    toolkit::Fonts::registerFaces();

    toolkit::AppLifecycle lifecycle;
    const QStringList files = toolkit::AppLifecycle::filesFromArguments(QCoreApplication::arguments());
    // Another instance runs: it has the files now.
    if (!lifecycle.claimSingleInstance(instanceFolder(), files)) return 0;

    platform::PlatformSpecificationsLinux facade;
    toolkit::Scheduler scheduler(facade.getMainThreadQueue());
    shell::SocialHandoff social;
    shell::AppDelegate delegate(social);
    delegate.didFinishLaunching(toolkit::Defaults::standard());

    toolkit::TrackingAuthorization tracking;
    shell::SceneDelegate scene(lifecycle, tracking, social);
    QList<QUrl> urls;
    for (const QString& file : files) urls.push_back(shell::SceneDelegate::urlOfArgument(file));
    scene.connectScene(urls);

    shell::RealCoreFactory factory;
    std::unique_ptr<toolkit::Window> window = shell::makeMainWindow(factory);
    auto* launch = qobject_cast<shell::LaunchViewController*>(window->rootViewController());
    if (launch)
        QObject::connect(launch, &shell::LaunchViewController::startupFinished, &scene,
                         &shell::SceneDelegate::beginHandOvers);
    auto* quit = new QShortcut(QKeySequence::Quit, window.get());
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &application, &QCoreApplication::quit);
    app::installQuitSignals(&application);

    window->resize(kWindowWidth, kWindowHeight);
    window->show();
    window->raise();
    window->activateWindow();
    if (launch && launch->isViewLoaded() && shell::AppGlobals::shared().app()) scene.beginHandOvers();
    VMR_LOG_INFO("window shown, root \"%s\"",
                 window->rootViewController() ? qPrintable(window->rootViewController()->objectName()) : "");

    const int status = QApplication::exec();
    // The life cycle has resigned and gone to the background (aboutToQuit); the screens,
    // then the core go.
    window.reset();
    shell::AppGlobals::shared().releaseCore();
    return status;
}
