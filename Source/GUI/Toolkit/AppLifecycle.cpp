/*
 * Turns Qt's application states into resign, activate and background signals, and passes the files
 * of a second start to the instance already running. State changes and the quit signal both go
 * through applyState(), so one stored state decides which signals are due. The claim first tries
 * to reach a listening instance and becomes the server itself only if none answers. A sender's
 * bytes gather until it disconnects, then become one fileOpened per line.
 */
#include "GUI/Toolkit/AppLifecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include "Platform/Containment.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace toolkit {

namespace {
constexpr int kConnectMilliseconds = 1000;
constexpr int kWriteMilliseconds = 3000;
} // namespace

AppLifecycle::AppLifecycle(QObject* parent) : QObject(parent) {
    // The cast gives null under a plain QCoreApplication; then only the quit signal is connected.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::applyState);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycle::quitting);
}

// Signals follow changes of state_, not calls: Active to Hidden emits willResignActive then
// enteredBackground, and a second Hidden emits nothing. state_ is set before each emit, so a slot
// that reads state() sees the new value.
void AppLifecycle::applyState(Qt::ApplicationState state) {
    if (quit_) return;
    switch (state) {
    case Qt::ApplicationActive:
        if (state_ != State::Active) {
            state_ = State::Active;
            emit becameActive();
        }
        break;
    case Qt::ApplicationInactive:
        // Coming from Background, Inactive is ignored: the state stays Background until Active
        // arrives.
        if (state_ == State::Active) {
            state_ = State::Inactive;
            emit willResignActive();
        }
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        if (state_ == State::Active) {
            state_ = State::Inactive;
            emit willResignActive();
        }
        if (state_ != State::Background) {
            state_ = State::Background;
            emit enteredBackground();
        }
        break;
    }
}

void AppLifecycle::quitting() {
    if (quit_) return;
    // Must run before quit_ is set, because applyState() returns at once afterwards.
    applyState(Qt::ApplicationHidden);
    quit_ = true;
}

bool AppLifecycle::claimSingleInstance(const QString& privateFolder, const QStringList& files) {
    if (!platform::PrivateFolder::ensure(privateFolder.toStdString())) return false;
    const QString socketPath = privateFolder + QLatin1Char('/') + QLatin1String(kSocketName);

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(kConnectMilliseconds)) {
        // Names travel as UTF-8, one per line; with no files a lone newline is sent, which the
        // receiver skips as empty.
        socket.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
        // The waits push the data out without an event loop, since this process is about to end.
        socket.waitForBytesWritten(kWriteMilliseconds);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteMilliseconds);
        return false;
    }

    // Nobody answers: a socket left by an instance that ended without closing it goes.
    QLocalServer::removeServer(socketPath);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath)) {
        VMR_LOG_ERROR("single-instance socket not opened: %s: %s", qPrintable(socketPath),
                      qPrintable(server_->errorString()));
        // Without a socket the application still runs as the first instance, but receives no files
        // from later starts.
        delete server_;
        server_ = nullptr;
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, &AppLifecycle::acceptConnection);
    return true;
}

void AppLifecycle::acceptConnection() {
    // One newConnection can stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        connection->setParent(this);
        // Shared by both lambdas and freed in the disconnected one.
        auto* received = new QByteArray;
        connect(connection, &QLocalSocket::readyRead, connection, [connection, received] {
            const QByteArray bytes = connection->readAll();
            // Keeps only what fits: with 65000 bytes held, 536 more are taken up to the limit of
            // 65536.
            if (received->size() < kMaxMessage) received->append(bytes.left(kMaxMessage - received->size()));
        });
        connect(connection, &QLocalSocket::disconnected, this, [this, connection, received] {
            received->append(connection->readAll().left(kMaxMessage - received->size()));
            // Splitting waits for the end because a read may stop inside a name or a UTF-8
            // character.
            for (const QByteArray& line : received->split('\n'))
                if (!line.isEmpty()) emit fileOpened(QString::fromUtf8(line));
            delete received;
            connection->deleteLater();
        });
    }
}

QStringList AppLifecycle::filesFromArguments(const QStringList& arguments) {
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
        // A scheme of at least two characters: letters, then letters, digits, "+", "-", ".".
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
        // "file:" matches, but "C:" does not, having a single letter before the colon, and is
        // treated as a path.
        if (scheme.match(argument).hasMatch())
            files.push_back(argument);
        else
            files.push_back(QFileInfo(argument).absoluteFilePath());
    }
    return files;
}

std::optional<QString> AppLifecycle::resolveSharedName(const QString& folder, const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return std::nullopt;
    const std::optional<std::string> path = platform::containedPath(folder.toStdString(), name.toStdString());
    if (!path) return std::nullopt;
    return QString::fromStdString(*path);
}

} // namespace toolkit
