/*
 * Checks that picked files reach their receiver as private copies in a staging folder, and that
 * saved photos never replace earlier ones. A fake dialog stands for the user: a test calls pick,
 * which records a request, then answers or cancels it, and the callback receives a StagedFiles
 * that owns the copies until it is destroyed. The files are real ones under the test's own folder,
 * so contents, times and permissions are read back from disk. The save test also watches the
 * rename through a hook that reports in globals.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <optional>

#include "GUI/Toolkit/FilePicker.h"
#include "GUI/Toolkit/PhotoLibrary.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Linux/LinuxStorageRoots.h"

using toolkit::FakeFileDialog;
using toolkit::FileDialog;
using toolkit::FilePicker;
using toolkit::PhotoLibrary;
using toolkit::StagedFiles;

namespace {

// The user's files in a folder of their own, and a staging root beside it.
class FilePickerTest : public toolkit::testing::UiTestApp {
protected:
    // The base goes first, since both paths are built on environment().folder(). Making "other"
    // makes the user folder too; the staging root is left unmade, so the picker has to cope
    // without it.
    void SetUp() override {
        UiTestApp::SetUp();
        userFolder = environment().folder() + QStringLiteral("/user");
        stagingRoot = environment().folder() + QStringLiteral("/staging");
        QDir().mkpath(userFolder + QStringLiteral("/other"));
    }
    // The name may hold a subfolder, which must exist already because QFile creates no folders.
    QString userFile(const QString& name, const QByteArray& bytes) {
        const QString path = userFolder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner); // read-only, as some users' files are
        return path;
    }
    // The marker tells a file that cannot be opened from one that is merely empty.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString userFolder;
    QString stagingRoot;
    FakeFileDialog dialog;
};

} // namespace

// Both projects are called House.vmra but come from different folders, so copies that keep their
// names must not overwrite each other.
TEST_F(FilePickerTest, PicksAreStagedCopiesRemovedAfterUseAndTheOriginalsStayAsTheyWere) {
    const QString first = userFile(QStringLiteral("House.vmra"), "first project");
    const QString second = userFile(QStringLiteral("other/House.vmra"), "second project");
    const QString notes = userFile(QStringLiteral("notes.txt"), "not a project");
    // Taken before the pick, to show at the end that staging did not touch the original.
    const QDateTime firstModified = QFileInfo(first).lastModified();

    FilePicker picker(dialog, stagingRoot);
    // Optional, so that the test chooses when the staged files are given up: reset() below
    // destroys them.
    std::optional<StagedFiles> received;
    int calls = 0;
    FileDialog::Request request;
    request.mode = FileDialog::Mode::OpenFiles;
    request.extensions = {QStringLiteral("vmra")};
    picker.pick(nullptr, request, nullptr, [&](StagedFiles files) {
        ++calls;
        received = std::move(files);
    });
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].title, QStringLiteral("Choose files"));
    ASSERT_TRUE(dialog.answer({first, second, notes}));
    ASSERT_EQ(calls, 1);

    // Two copies (the text file is not what was asked for), both named as picked.
    const QStringList copies = received->paths();
    // An assertion that stops the test, because the lines below index both copies.
    ASSERT_EQ(copies.size(), 2);
    EXPECT_TRUE(copies[0].startsWith(stagingRoot + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(copies[0]).fileName(), QStringLiteral("House.vmra"));
    EXPECT_EQ(QFileInfo(copies[1]).fileName(), QStringLiteral("House.vmra"));
    EXPECT_EQ(contents(copies[0]), "first project");
    EXPECT_EQ(contents(copies[1]), "second project");
    // The mask keeps only the read bits of group and others; zero means that neither can list the
    // staging folder.
    EXPECT_EQ(QFileInfo(received->folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              0);

    // The receiver deletes its copy (as an import does): the original is untouched.
    EXPECT_TRUE(QFile::remove(copies[0]));
    // The path is kept as a string because the object that knows it is about to go. One copy is
    // already deleted by then, so the cleanup must also manage with a file missing.
    const QString staged = received->folder();
    received.reset(); // used: the staging folder goes
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_FALSE(QFileInfo::exists(copies[1]));
    EXPECT_EQ(contents(first), "first project");
    EXPECT_EQ(contents(second), "second project");
    EXPECT_EQ(contents(notes), "not a project");
    EXPECT_EQ(QFileInfo(first).lastModified(), firstModified);
    // userFile made the original read-only, and it must not have become writable on the way.
    EXPECT_EQ(QFileInfo(first).permissions() & QFileDevice::WriteOwner, 0);
}

// A cancel still calls back, once and with no files, whereas a destroyed owner suppresses the
// callback altogether.
TEST_F(FilePickerTest, CancelHandsOverNothingOnceAndAGoneOwnerHearsNothing) {
    FilePicker picker(dialog, stagingRoot);
    int calls = 0;
    bool empty = false;
    picker.pick(nullptr, {}, nullptr, [&](StagedFiles files) {
        ++calls;
        empty = files.isEmpty();
    });
    dialog.cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(empty);
    EXPECT_FALSE(dialog.cancel()); // nothing open any more

    // The owner dies between the pick and the answer, so the count stays at the 1 left by the
    // cancel.
    auto owner = std::make_unique<QObject>();
    picker.pick(nullptr, {}, owner.get(), [&](StagedFiles) { ++calls; });
    owner.reset();
    dialog.answer({userFile(QStringLiteral("a.png"), "png")});
    EXPECT_EQ(calls, 1);
    // A pick that nobody receives must leave no copies behind. A root that was never made lists as
    // empty too.
    EXPECT_TRUE(QDir(stagingRoot).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(FilePickerTest, StagingIsUnderTheTemporaryOrCachesFolder) {
    const QString root = FilePicker::defaultStagingRoot();
    ASSERT_FALSE(root.isEmpty());
    bool inside = false;
    // The root has to be exactly a candidate plus "/picked", not just somewhere below one.
    for (const std::string& candidate : platform::LinuxStorageRoots::temporaryPathCandidates())
        inside = inside || root == QString::fromStdString(candidate) + QStringLiteral("/picked");
    EXPECT_TRUE(inside) << root.toStdString();
    const QString caches = QString::fromStdString(platform::LinuxStorageRoots::cachesPath());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The root must lie under the caches or the runtime folder unless VELMORA_TEMP_PATH is set.
    // The runtime folder is tested for being empty first, as "" plus "/" would be a prefix of
    // every absolute path.
    EXPECT_TRUE(root.startsWith(caches + QLatin1Char('/')) ||
                (!runtime.isEmpty() && root.startsWith(runtime + QLatin1Char('/'))) ||
                qEnvironmentVariableIsSet("VELMORA_TEMP_PATH"))
        << root.toStdString();
}

namespace {

// Whether the photo's final name existed when its bytes were about to be renamed into it.
QString gTarget;
// Starts as true, so the expectation of false holds only if the hook really ran.
bool gTargetExistedBeforeRename = true;
int gRenames = 0;
// The hook is a plain function without captures, so its input and findings are globals. The size
// check shows that the bytes are in the temporary file before the rename.
void recordRename(const char* temporary) {
    ++gRenames;
    gTargetExistedBeforeRename = QFileInfo::exists(gTarget);
    EXPECT_TRUE(QFileInfo(QString::fromUtf8(temporary)).size() > 0);
}

} // namespace

TEST_F(FilePickerTest, PhotoLibrarySavesAtomicallyUnderNewNamesAndPicksImages) {
    const QString pictures = environment().folder() + QStringLiteral("/Pictures/Velmora");
    PhotoLibrary library(pictures);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::blue);

    gTarget = pictures + QStringLiteral("/Velmora 1.jpg");
    gRenames = 0;
    // Set around the first save only: the later ones would add to the count. The hook is static
    // state, so left in place it would outlive this test.
    platform::AtomicFileWriter::setBeforeRenameHook(&recordRename);
    const QString saved = library.save(photo);
    platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
    EXPECT_EQ(saved, gTarget);
    EXPECT_EQ(gRenames, 1);
    EXPECT_FALSE(gTargetExistedBeforeRename); // written beside it, then renamed into place
    EXPECT_EQ(QImage(saved).size(), QSize(64, 48));

    // A second save never replaces the first.
    const QString again = library.save(photo, QStringLiteral("Velmora"), QStringLiteral("png"));
    // Numbers are counted per full file name: "Velmora 1.jpg" does not stop the PNG from being 1,
    // while the next JPEG has to take 2.
    EXPECT_EQ(QFileInfo(again).fileName(), QStringLiteral("Velmora 1.png"));
    const QString third = library.save(photo);
    EXPECT_EQ(QFileInfo(third).fileName(), QStringLiteral("Velmora 2.jpg"));
    // Hidden files are listed as well, so a leftover with a leading dot would make more than the
    // three saved.
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporaries left
    EXPECT_TRUE(library.save(QImage()).isEmpty());

    FilePicker picker(dialog, stagingRoot);
    QStringList picked;
    // Only the paths are kept. The StagedFiles ends with the callback and takes its copies along,
    // so the path is compared below but not opened.
    library.pick(picker, nullptr, nullptr, [&](StagedFiles files) { picked = files.paths(); });
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].directory, pictures);
    EXPECT_EQ(dialog.requests[0].title, QStringLiteral("Choose an image"));
    EXPECT_TRUE(dialog.requests[0].extensions.contains(QStringLiteral("png")));
    dialog.answer({saved});
    ASSERT_EQ(picked.size(), 1);
    EXPECT_NE(picked[0], saved);
    EXPECT_TRUE(QFileInfo::exists(saved));
}
