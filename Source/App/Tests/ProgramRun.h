#pragma once
// Starting the program (or a script of the checkout) in temporary XDG folders, as a user
// on a fresh account does, and reading what it printed.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "Platform/BuildTree.h"

namespace app::testing {

inline QString programPath() {
    const char* path = platform::BuildTree::file("velmora");
    return path ? QString::fromUtf8(path) : QString();
}

inline QString scriptPath(const char* name) {
    return QString::fromUtf8(VELMORA_SOURCE_DIR) + QStringLiteral("/scripts/") + QString::fromLatin1(name);
}

// Temporary XDG roots (data, config, cache, runtime) and the shipped data.
class FreshAccount {
public:
    FreshAccount() {
        for (const char* folder : {"data", "config", "cache", "runtime", "home"})
            QDir(root_.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path(const char* folder) const {
        return root_.path() + QLatin1Char('/') + QString::fromLatin1(folder);
    }
    bool isValid() const { return root_.isValid(); }

    // The test's environment with the roots in place; `display` false takes the displays away.
    QProcessEnvironment environment(bool display) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("HOME", path("home"));
        env.insert("VELMORA_DATA_PATH", QString::fromUtf8(VELMORA_DATA_DIR));
        if (!display) {
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("QT_QPA_PLATFORM");
        }
        return env;
    }

private:
    QTemporaryDir root_;
};

struct Finished {
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

inline Finished run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    int milliseconds = 120000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Finished result;
    result.finished = process.waitForFinished(milliseconds);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Waits until `done` holds for what the process printed on its error stream so far.
inline bool waitFor(QProcess& process, QString& err, const std::function<bool(const QString&)>& done,
                    int milliseconds = 120000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        process.waitForReadyRead(200);
        err += QString::fromUtf8(process.readAllStandardError());
        if (done(err)) return true;
        if (process.state() == QProcess::NotRunning) return done(err);
    }
    return false;
}

} // namespace app::testing
