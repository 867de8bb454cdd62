#pragma once
// The application's one scene: the files handed to it, the tracking question, and its
// activity forwarded to the core.
//
// Files: a project package (a path or a "file:" URL of the local machine whose extension
// is exactly "vmra"), or a link of the companion application ("velmora:" with the query
// item "FileName" naming a file of the shared folder). At start (connectScene) a package
// is parked in the globals for the projects menu; while running (openUrlContexts, from a
// second start) it is announced with "didProjectImported". Other links are ignored at
// start and go to the social hand-off while running. Hand-overs that arrive while running
// wait until the launch screen observes them (beginHandOvers).
//
// Tracking: kTrackingDelay after every activation the question is asked; the first
// answer of the process posts "didIDFAResponded" once.
//
// Activity: became active, will resign, entered background go to the core's
// Application, when there is one.
//
// Made by the program with the life cycle, the tracking service and the social hand-off
// it works with (not owned, they outlive it). Main thread.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace toolkit {
class AppLifecycle;
class TrackingAuthorization;
} // namespace toolkit

namespace shell {

class SocialHandoff;

class SceneDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr double kTrackingDelay = 0.1;
    static constexpr const char* kProjectExtension = "vmra";
    // The companion application's links.
    static constexpr const char* kCompanionScheme = "velmora";
    static constexpr const char* kFileNameItem = "FileName";
    // The shared folder's setting; unset: $XDG_DATA_HOME/velmora/shared.
    static constexpr const char* kSharedFolderVariable = "VELMORA_SHARED_FOLDER";

    SceneDelegate(toolkit::AppLifecycle& lifecycle, toolkit::TrackingAuthorization& tracking,
                  SocialHandoff& social, QObject* parent = nullptr);

    // A command line's files and links (AppLifecycle::filesFromArguments) as URLs: a link
    // as it is, a path as a file URL.
    static QUrl urlOfArgument(const QString& argument);
    // The shared folder (see kSharedFolderVariable), or "" when it cannot be named.
    static QString sharedContainerFolder();

    // The start's files: the first one only.
    void connectScene(const QList<QUrl>& urls);
    // Files handed over while running: the first one only.
    void openUrlContexts(const QList<QUrl>& urls);
    // From now on hand-overs are announced; those that waited are, now, in order.
    void beginHandOvers();

    void openSharedContainerFile(const QUrl& url, bool announce);
    void deliverOpenedFile(const QUrl& url, bool announce);
    void requestTrackingAuthorization();
    void trackingAuthorizationAnswered(int status);

private:
    void sceneDidBecomeActive();
    void sceneWillResignActive();
    void sceneDidEnterBackground();
    void handOver(const QUrl& url);

    toolkit::TrackingAuthorization& tracking_;
    SocialHandoff& social_;
    bool handOversBegun_ = false;
    std::vector<QUrl> waiting_;
};

} // namespace shell
