#pragma once
// The application's life cycle as the screens and the core expect it: became active, will
// resign active, entered background, from Qt's application state; at quit, resign (when
// active) then background, once. And the files the application is asked to open: those
// of its command line, and those that a second start hands to the running instance
// through a local socket in a private folder (the second start then ends).
//
// The application makes one at start-up; it needs the application object. Main thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;

namespace toolkit {

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Active, Background };

    static constexpr const char* kSocketName = "instance.socket";
    // A second start sends at most this much; the rest is ignored.
    static constexpr qint64 kMaxMessage = 64 * 1024;

    explicit AppLifecycle(QObject* parent = nullptr);

    State state() const { return state_; }

    // What Qt's applicationStateChanged delivers (connected at construction).
    void applyState(Qt::ApplicationState state);
    // What aboutToQuit delivers (connected at construction): resign, background, once.
    void quitting();

    // Claims the single instance with a socket in `privateFolder` (made private when
    // needed). True when this process is the first: it listens from now on, and files
    // sent by later starts arrive through fileOpened. False when another instance runs:
    // it has been handed `files`, and this process should end. Also false, with an ERROR,
    // when the folder cannot be trusted (then nothing listens).
    bool claimSingleInstance(const QString& privateFolder, const QStringList& files);

    // The files named on a command line: the arguments after the program that are not
    // options, as absolute paths; an argument that begins with a URL scheme ("file:",
    // "velmora:") is kept as it is, for the receiver to read as a URL.
    static QStringList filesFromArguments(const QStringList& arguments);

    // A file name handed over from outside (a companion application's link) as a path in
    // `folder`: a plain name only; none for "", ".", "..", a name with a "/" or a NUL.
    static std::optional<QString> resolveSharedName(const QString& folder, const QString& name);

signals:
    void becameActive();
    void willResignActive();
    void enteredBackground();
    void fileOpened(const QString& path);

private:
    void acceptConnection();

    State state_ = State::Inactive;
    bool quit_ = false;
    QLocalServer* server_ = nullptr;
};

} // namespace toolkit
