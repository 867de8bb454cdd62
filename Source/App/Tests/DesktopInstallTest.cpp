// The desktop entry and the project file type, installed for one user into temporary XDG
// folders as scripts/install-desktop.sh does it, checked with the desktop's own tools, and
// taken away again without a trace.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <string>

#include "Platform/FileHelper.h"
#include "ProgramRun.h"

namespace {

using app::testing::Finished;
using app::testing::FreshAccount;

constexpr const char* kType = "application/x-velmora-project";

// Asks gio for the type under the given environment, so the answer depends on the XDG folders set
// there. An empty string means that the attribute was not in the output.
QString contentType(const QString& path, const QProcessEnvironment& env) {
    const Finished info =
        app::testing::run(QStringLiteral("gio"), {"info", "-a", "standard::content-type", path}, env);
    const qsizetype at = info.out.indexOf(QStringLiteral("standard::content-type: "));
    // The searched key, with its colon and space, is 24 characters long: "standard::content-type:
    // application/zip" yields "application/zip", and trimming drops the line end.
    return at < 0 ? QString() : info.out.mid(at + 24).trimmed();
}

// Lists hidden files too, at every depth, but no directories: an empty folder left behind does not
// show up in the result.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files.push_back(it.next());
    return files;
}

TEST(DesktopInstall, InstallsAValidEntryAndTheFileTypeAndUninstallsToNothing) {
    FreshAccount account;
    ASSERT_TRUE(account.isValid());
    QProcessEnvironment env = account.environment(false);
    // The script receives the same path that the Exec line is compared with below.
    env.insert("VELMORA_BIN", app::testing::programPath());
    const QString script = app::testing::scriptPath("install-desktop.sh");

    const Finished install = app::testing::run(QStringLiteral("bash"), {script}, env);
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    const QString entry = account.path("data") + QStringLiteral("/applications/velmora.desktop");
    const Finished validate = app::testing::run(QStringLiteral("desktop-file-validate"), {entry}, env);
    EXPECT_EQ(validate.exitCode, 0);
    // Anything the validator prints fails the test, even when its exit code is 0.
    EXPECT_EQ(validate.out + validate.err, QString()) << (validate.out + validate.err).toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // QString::arg fills in %1 only; %f stays as it is, the entry's place for the opened file. The
    // quotes keep a path with spaces as one argument.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"%1\" %f").arg(app::testing::programPath())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-velmora-project;")));

    // Packages are ZIP archives; only the lower-case extension is the project type.
    struct Case {
        const char* name;
        const char* type;
    };
    const Case cases[] = {{"a.vmra", kType}, {"A.VMRA", "application/zip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = account.path("home").toStdString() + "/" + c.name;
        // Both names get a real archive with the same content, so the different types expected can
        // come only from the spelling of the extension.
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(path, "project.json", "{}", true, false));
        EXPECT_EQ(contentType(QString::fromStdString(path), env), QString::fromLatin1(c.type));
    }
    const Finished query =
        app::testing::run(QStringLiteral("xdg-mime"), {"query", "default", QString::fromLatin1(kType)}, env);
    EXPECT_EQ(query.out.trimmed(), "velmora.desktop") << query.err.toStdString();

    const Finished uninstall = app::testing::run(QStringLiteral("bash"), {script, "--uninstall"}, env);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err.toStdString();
    // Only the data and config folders must be empty of files; the home folder still holds the two
    // archives written above.
    EXPECT_EQ(filesUnder(account.path("data")), QStringList());
    EXPECT_EQ(filesUnder(account.path("config")), QStringList());
}

} // namespace
