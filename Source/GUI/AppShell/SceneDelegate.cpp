/*
 * Routes URLs handed to the application and lifecycle changes to whoever must act on them. A URL
 * comes in through connectScene at start or openUrlContexts while running, is sorted by scheme and
 * extension, and ends in deliverOpenedFile, which parks it in AppGlobals or posts a notification.
 * Hand-overs that come before beginHandOvers wait in a queue, which that call empties in order.
 * Each activation also schedules the tracking question, whose answer is brought back to the main
 * thread and acted on once, guarded by a flag in AppGlobals.
 */
#include "GUI/AppShell/SceneDelegate.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/AppNotifications.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TrackingAuthorization.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

// QUrl keeps schemes in lower case, so a link typed as "VELMORA:" matches as well.
bool isCompanionLink(const QUrl& url) {
    return url.scheme() == QLatin1String(SceneDelegate::kCompanionScheme);
}

// A file of this machine: a "file:" URL without a host (or "localhost").
bool isLocalFile(const QUrl& url) {
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
}

// The suffix is what follows the last dot: "a.b.vmra" is a package, "a.vmra.zip" is not.
bool isProjectPackage(const QUrl& url) {
    // Exactly "vmra": a package named in capitals is not taken for one.
    return isLocalFile(url) &&
           QFileInfo(url.path()).suffix() == QLatin1String(SceneDelegate::kProjectExtension);
}

const char* statusText(int status) {
    switch (status) {
    case toolkit::TrackingAuthorization::kNotDetermined:
        return "Not Determined";
    case toolkit::TrackingAuthorization::kRestricted:
        return "Restricted";
    case toolkit::TrackingAuthorization::kDenied:
        return "Denied";
    case toolkit::TrackingAuthorization::kAuthorized:
        // The trailing space parts the text from the identifier, which the log line for this
        // status appends directly after it.
        return "Authorized ";
    default:
        return "Unknown";
    }
}

} // namespace

// The connections name this object as receiver, so Qt drops them when it is destroyed. A file
// opened through the life cycle takes the running road (openUrlContexts), not that of the start.
SceneDelegate::SceneDelegate(toolkit::AppLifecycle& lifecycle, toolkit::TrackingAuthorization& tracking,
                             SocialHandoff& social, QObject* parent)
    : QObject(parent), tracking_(tracking), social_(social) {
    connect(&lifecycle, &toolkit::AppLifecycle::becameActive, this, &SceneDelegate::sceneDidBecomeActive);
    connect(&lifecycle, &toolkit::AppLifecycle::willResignActive, this,
            &SceneDelegate::sceneWillResignActive);
    connect(&lifecycle, &toolkit::AppLifecycle::enteredBackground, this,
            &SceneDelegate::sceneDidEnterBackground);
    connect(&lifecycle, &toolkit::AppLifecycle::fileOpened, this,
            [this](const QString& argument) { openUrlContexts({urlOfArgument(argument)}); });
}

// A scheme needs at least two characters before the colon, so "velmora:x" is a link while "C:x" is
// taken for a path. A relative path is resolved against the current directory at the time of the
// call.
QUrl SceneDelegate::urlOfArgument(const QString& argument) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(argument).hasMatch()) return QUrl(argument);
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
}

// A variable that is set but empty counts as unset. The folder is only named here, neither created
// nor checked; openSharedContainerFile tests that it is a directory.
QString SceneDelegate::sharedContainerFolder() {
    const QString setting = qEnvironmentVariable(kSharedFolderVariable);
    if (!setting.isEmpty()) return setting;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return data + QStringLiteral("/velmora/shared");
}

void SceneDelegate::connectScene(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    const QUrl& url = urls.first();
    if (isCompanionLink(url))
        openSharedContainerFile(url, false);
    else if (isProjectPackage(url))
        deliverOpenedFile(url, false);
    // Anything else is not for the application at start.
}

void SceneDelegate::openUrlContexts(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    // Before beginHandOvers a notification might find no observer, so the URL is kept rather than
    // posted.
    if (!handOversBegun_) {
        waiting_.push_back(urls.first());
        return;
    }
    handOver(urls.first());
}

void SceneDelegate::beginHandOvers() {
    if (handOversBegun_) return;
    // The flag goes up before the queue is worked off: a hand-over that arrives from within the
    // loop is then dealt with directly instead of being queued with nobody left to release it.
    // Taking the queue out first also keeps the loop on a vector nothing else can change.
    handOversBegun_ = true;
    const std::vector<QUrl> waiting = std::exchange(waiting_, {});
    for (const QUrl& url : waiting) handOver(url);
}

void SceneDelegate::handOver(const QUrl& url) {
    if (isCompanionLink(url))
        openSharedContainerFile(url, true);
    else if (isProjectPackage(url))
        deliverOpenedFile(url, true);
    else
        social_.openUrl(url);
}

void SceneDelegate::openSharedContainerFile(const QUrl& url, bool announce) {
    VMR_LOG_INFO("load url from scene = %s", qPrintable(url.toString()));
    const QUrlQuery query(url);
    if (!url.isValid() || url.path().isEmpty() || query.isEmpty()) {
        VMR_LOG_INFO("Invalid URL or components missing");
        return;
    }
    // The first item of exactly that name.
    QString fileName;
    bool found = false;
    // Values are decoded before the name is checked, so "%2F" is already a "/" by then. The search
    // ends at the first match even when its value is empty: "FileName=&FileName=a.vmra" counts as
    // missing.
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        if (item.first == QLatin1String(kFileNameItem)) {
            fileName = item.second;
            found = true;
            break;
        }
    if (!found || fileName.isEmpty()) {
        VMR_LOG_INFO("File Name missing");
        return;
    }
    VMR_LOG_INFO("componentRoot = %s", qPrintable(url.path()));
    VMR_LOG_INFO("fileName = %s", qPrintable(fileName));
    const QString container = sharedContainerFolder();
    if (container.isEmpty() || !QFileInfo(container).isDir()) {
        VMR_LOG_INFO("Could not locate sharedContainer");
        return;
    }
    // A plain name only: no separator of either kind, no NUL, no "." or "..".
    const std::optional<QString> path = fileName.contains(QLatin1Char('\\'))
                                            ? std::nullopt
                                            : toolkit::AppLifecycle::resolveSharedName(container, fileName);
    if (!path) {
        VMR_LOG_WARNING("shared file name refused: %s", qPrintable(fileName));
        return;
    }
    VMR_LOG_INFO("Shared container URL %s", qPrintable(QUrl::fromLocalFile(container).toString()));
    // A missing file does not stop the road: the import reports it.
    VMR_LOG_INFO("File Exist: %s", QFileInfo::exists(*path) ? "true" : "false");
    deliverOpenedFile(QUrl::fromLocalFile(*path), announce);
}

void SceneDelegate::deliverOpenedFile(const QUrl& url, bool announce) {
    if (announce) {
        toolkit::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(notifications::kDidProjectImported),
            {{QString::fromLatin1(notifications::kUrlKey), url}});
        return;
    }
    // There is one place for a parked file, so a later one replaces it. The flag tells the reader
    // that the URL is meant.
    AppGlobals& globals = AppGlobals::shared();
    globals.hasPendingOpenedFile = true;
    globals.pendingOpenedFileURL = url;
}

void SceneDelegate::sceneDidBecomeActive() {
    // Without a scheduler the question is skipped, but the core still hears of the activation.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, kTrackingDelay, [this] { requestTrackingAuthorization(); });
    if (bindings::Application* app = AppGlobals::shared().app()) app->applicationDidBecomeActive();
}

void SceneDelegate::sceneWillResignActive() {
    VMR_LOG_INFO("scene will resign active");
    if (bindings::Application* app = AppGlobals::shared().app()) app->applicationWillResignActive();
}

void SceneDelegate::sceneDidEnterBackground() {
    VMR_LOG_INFO("scene entered background");
    if (bindings::Application* app = AppGlobals::shared().app()) app->applicationDidEnterBackground();
}

void SceneDelegate::requestTrackingAuthorization() {
    VMR_LOG_INFO("IDFA number: %s", qPrintable(tracking_.advertisingIdentifier()));
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // The shared pointer keeps the poster alive until the answer comes.
    if (!scheduler) return;
    // The answer may come on another thread: it is handled on the main one.
    std::shared_ptr<platform::MainThreadQueue::Poster> poster = scheduler->queue().poster();
    QPointer<SceneDelegate> self(this);
    tracking_.requestAuthorization([poster, self](int status) {
        poster->post([self, status] {
            // This object may be gone by the time the posted task runs, so the guarded pointer is
            // tested here, on the main thread.
            if (self) self->trackingAuthorizationAnswered(status);
        });
    });
}

void SceneDelegate::trackingAuthorizationAnswered(int status) {
    AppGlobals& globals = AppGlobals::shared();
    // The question is asked after every activation, so later answers end here.
    if (globals.didRespondToTrackingFlag) return;
    if (status == toolkit::TrackingAuthorization::kAuthorized)
        VMR_LOG_INFO("Status: %d %s%s", status, statusText(status),
                     qPrintable(tracking_.advertisingIdentifier()));
    else
        VMR_LOG_INFO("Status: %d %s", status, statusText(status));
    // Set before the post, so that an observer that leads back here finds the question already
    // answered.
    globals.didRespondToTrackingFlag = true;
    toolkit::NotificationCenter::defaultCenter().post(QString::fromLatin1(notifications::kDidIDFAResponded));
}

} // namespace shell
