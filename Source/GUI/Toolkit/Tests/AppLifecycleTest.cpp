/*
 * Checks the application's life cycle and its handling of files: which signals follow from Qt's
 * application states, how a second start passes its file to the running instance, and which
 * arguments and names count as files. The state tests feed states in by hand and compare the
 * signals in order. The single-instance tests claim a folder inside a temporary one, and one of
 * them starts a real second process.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <sys/stat.h>
#include <vector>

#include "GUI/Toolkit/AppLifecycle.h"
#include "Platform/BuildTree.h"
#include "Platform/Tests/TempFolder.h"

using toolkit::AppLifecycle;

namespace {

// The life-cycle signals in the order they came.
struct Events {
    // Has to be made before the first state is applied, or the early signals are missed. The
    // connections hold `this`, so the object must stay at its address while signals can come.
    explicit Events(AppLifecycle& lifecycle) {
        QObject::connect(&lifecycle, &AppLifecycle::becameActive, [this] { names.push_back("active"); });
        QObject::connect(&lifecycle, &AppLifecycle::willResignActive, [this] { names.push_back("resign"); });
        QObject::connect(&lifecycle, &AppLifecycle::enteredBackground,
                         [this] { names.push_back("background"); });
    }
    std::vector<std::string> names;
};

} // namespace

TEST(AppLifecycle, ApplicationStatesGiveTheSignalsInOrder) {
    struct Case {
        const char* name;
        std::vector<Qt::ApplicationState> states;
        std::vector<std::string> expected;
    };
    // Going straight from active to suspended still gives resign before background. Starting
    // hidden gives background alone, as nothing was active to resign, and Inactive on the way back
    // is silent.
    const Case cases[] = {
        {"activate, resign, hide",
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden},
         {"active", "resign", "background"}},
        {"hidden straight from active",
         {Qt::ApplicationActive, Qt::ApplicationSuspended},
         {"active", "resign", "background"}},
        {"repeated states say nothing new",
         {Qt::ApplicationActive, Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationInactive},
         {"active", "resign"}},
        {"back from the background",
         {Qt::ApplicationHidden, Qt::ApplicationInactive, Qt::ApplicationActive},
         {"background", "active"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no state is carried over from the one before.
        AppLifecycle lifecycle;
        Events events(lifecycle);
        for (Qt::ApplicationState state : c.states) lifecycle.applyState(state);
        EXPECT_EQ(events.names, c.expected);
    }
}

TEST(AppLifecycle, QuitResignsThenEntersTheBackgroundOnce) {
    AppLifecycle lifecycle;
    Events events(lifecycle);
    lifecycle.applyState(Qt::ApplicationActive);
    // The first call gives both resign and background; the second adds nothing.
    lifecycle.quitting();
    lifecycle.quitting();
    lifecycle.applyState(Qt::ApplicationActive); // nothing after the end
    EXPECT_EQ(events.names, (std::vector<std::string>{"active", "resign", "background"}));
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::Background);
}

TEST(AppLifecycle, SecondStartHandsItsFileToTheFirstOnce) {
    velmora_test::TempFolder folder;
    const QString socketFolder = QString::fromStdString(folder / "instance");
    AppLifecycle first;
    ASSERT_TRUE(first.claimSingleInstance(socketFolder, {}));
    struct stat info {};
    ASSERT_EQ(::stat(socketFolder.toLocal8Bit().constData(), &info), 0);
    // Only the owner may use the folder. The mask leaves out the file type bits that st_mode also
    // holds.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::vector<QString> opened;
    QObject::connect(&first, &AppLifecycle::fileOpened, [&](const QString& path) { opened.push_back(path); });

    QProcess second;
    // The path has a space and a letter outside ASCII, and must arrive unchanged in the first
    // instance.
    second.start(QString::fromUtf8(platform::BuildTree::file("velmora_toolkit_second_instance")),
                 {socketFolder, "/tmp/plan é.vmra"});
    QElapsedTimer timer;
    timer.start();
    // Waits for both the exit and the file, since either may come first. Events are processed here
    // because QProcess learns of the exit through them. After ten seconds the loop gives up, and
    // the checks below fail instead of the test hanging.
    while ((second.state() != QProcess::NotRunning || opened.empty()) && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // Leaves time for a second delivery to show up, so the exact match below means that the file
    // came once.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(opened, std::vector<QString>{"/tmp/plan é.vmra"});
}

TEST(AppLifecycle, StaleSocketOfAnEndedInstanceIsTakenOver) {
    velmora_test::TempFolder folder;
    const QString socketFolder = QString::fromStdString(folder / "instance");
    {
        // This claim ends with the object at the end of the block. `next` then claims the same
        // folder and has to succeed, though it brings a file to open.
        AppLifecycle ended;
        ASSERT_TRUE(ended.claimSingleInstance(socketFolder, {}));
    }
    AppLifecycle next;
    EXPECT_TRUE(next.claimSingleInstance(socketFolder, {"/tmp/a.vmra"}));
}

TEST(AppLifecycle, FilesOfTheCommandLineAreAbsoluteAndSkipOptions) {
    // The program's name, the arguments with a leading dash and the empty one drop out. An option
    // takes no value with it: the path right after -platform still counts as a file.
    const QStringList files =
        AppLifecycle::filesFromArguments({"velmora", "-platform", "/abs/a.vmra", "", "--x"});
    EXPECT_EQ(files, QStringList{"/abs/a.vmra"});
    const QStringList relative = AppLifecycle::filesFromArguments({"velmora", "b.vmra"});
    ASSERT_EQ(relative.size(), 1);
    // The folder in front depends on where the test runs, so only the start and the end are
    // compared.
    EXPECT_TRUE(relative[0].startsWith('/'));
    EXPECT_TRUE(relative[0].endsWith("/b.vmra"));
}

TEST(AppLifecycle, UrlArgumentsOfTheCommandLineStayAsTheyAre) {
    const QStringList files = AppLifecycle::filesFromArguments(
        {"velmora", "file:///abs/a.vmra", "velmora:open?FileName=b.vmra", "c.vmra"});
    // All three arguments count as files: the two with a scheme stay as they are, and the plain
    // name becomes an absolute path.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0], "file:///abs/a.vmra");
    EXPECT_EQ(files[1], "velmora:open?FileName=b.vmra");
    // A plain relative name, even with a colon further on, is a path.
    EXPECT_TRUE(files[2].startsWith('/'));
    // A URL scheme cannot contain a slash, so the one before the colon marks this argument as a
    // path.
    const QStringList colon = AppLifecycle::filesFromArguments({"velmora", "./a:b.vmra"});
    ASSERT_EQ(colon.size(), 1);
    EXPECT_TRUE(colon[0].endsWith("/a:b.vmra"));
}

TEST(AppLifecycle, SharedNamesArePlainFileNamesInTheFolder) {
    struct Case {
        QString name;
        const char* expected; // none: refused
    };
    // A name with a slash, a dot entry, an empty name and one with a null character are refused.
    // The last is put together from pieces because a plain literal would end at the null.
    const Case cases[] = {
        {"plan.vmra", "/shared/plan.vmra"},
        {"../x.vmra", nullptr},
        {"a/b", nullptr},
        {"", nullptr},
        {"..", nullptr},
        {".", nullptr},
        {"/etc/passwd", nullptr},
        {QString("a") + QChar(0) + "b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<QString> path = AppLifecycle::resolveSharedName("/shared", c.name);
        if (c.expected) {
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(*path, c.expected);
        } else {
            EXPECT_FALSE(path.has_value());
        }
    }
}
