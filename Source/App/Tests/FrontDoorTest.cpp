// The program as users start it. Under a virtual X server (FrontDoor): the window opens
// with the launch screen as its root over the real core; a second start hands its file to
// the first and ends; SIGTERM ends the run as a closed window does. Without a display
// (FrontDoorInfo): the report of the storage roots, from the program and from run.sh.
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>

#include "ProgramRun.h"

namespace {

using app::testing::FreshAccount;
using app::testing::programPath;

TEST(FrontDoor, OpensTheWindowTakesASecondStartsFileAndQuitsOnSigterm) {
    ASSERT_FALSE(programPath().isEmpty());
    FreshAccount account;
    ASSERT_TRUE(account.isValid());
    QProcess first;
    first.setProcessEnvironment(account.environment(true));
    first.start(programPath(), {});
    QString err;
    ASSERT_TRUE(app::testing::waitFor(first, err, [](const QString& e) {
        return e.contains("root \"Main\"");
    })) << err.toStdString();

    const QString file = account.path("home") + QStringLiteral("/a.vmra");
    const app::testing::Finished second = app::testing::run(programPath(), {file}, account.environment(true));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();

    const QString posted = QStringLiteral("didProjectImported: file://") + file;
    EXPECT_TRUE(app::testing::waitFor(first, err, [&](const QString& e) { return e.contains(posted); }))
        << err.toStdString();

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(120000));
    err += QString::fromUtf8(first.readAllStandardError());
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(err.count(posted), 1) << err.toStdString();
    const qsizetype resigned = err.indexOf("scene will resign active");
    const qsizetype background = err.indexOf("scene entered background");
    EXPECT_GE(resigned, 0) << err.toStdString();
    EXPECT_GT(background, resigned) << err.toStdString();
}

TEST(FrontDoorInfo, ReportsTheStorageRootsWithoutADisplay) {
    FreshAccount account;
    ASSERT_TRUE(account.isValid());
    const app::testing::Finished info =
        app::testing::run(programPath(), {QStringLiteral("--info")}, account.environment(false));
    ASSERT_TRUE(info.finished);
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("internal storage")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(account.path("data"))) << info.out.toStdString();
}

TEST(FrontDoorInfo, RunShWithoutADisplaySaysSoThenReports) {
    FreshAccount account;
    ASSERT_TRUE(account.isValid());
    QProcessEnvironment env = account.environment(false);
    env.insert("VELMORA_BIN", programPath());
    struct Case {
        QStringList arguments;
        bool warned;
    };
    const Case cases[] = {{{QStringLiteral("--info")}, false}, {{}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const app::testing::Finished run = app::testing::run(
            QStringLiteral("bash"), QStringList{app::testing::scriptPath("run.sh")} + c.arguments, env);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("internal storage")) << run.out.toStdString();
        EXPECT_EQ(run.err.contains("no display"), c.warned) << run.err.toStdString();
    }
}

} // namespace
