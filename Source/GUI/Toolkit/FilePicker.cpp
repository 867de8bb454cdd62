/*
 * Copies the files a user picks into a fresh folder and passes the copies on with their ownership.
 * pick() opens the dialog, its answer goes through stage(), and the resulting StagedFiles deletes
 * the folder when it is cleared, overwritten or destroyed. A receiver that needs the copies for
 * longer has to keep that object, by moving it.
 */
#include "GUI/Toolkit/FilePicker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "GUI/Toolkit/Texts.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace toolkit {

namespace {
constexpr TextKey kPickFilesText{"TOOLKIT_PICK_FILES"};
}

StagedFiles::~StagedFiles() {
    clear();
}

// The source is left with an empty folder path, so its destructor removes nothing and the folder
// has one owner.
StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : folder_(std::exchange(other.folder_, QString())), paths_(std::exchange(other.paths_, QStringList())) {}

StagedFiles& StagedFiles::operator=(StagedFiles&& other) noexcept {
    if (this != &other) {
        // The folder held so far goes first; once its path is overwritten nothing would delete it.
        clear();
        folder_ = std::exchange(other.folder_, QString());
        paths_ = std::exchange(other.paths_, QStringList());
    }
    return *this;
}

void StagedFiles::clear() {
    // Only the staging folder this object made: never a path it was not given by stage().
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
    folder_.clear();
    paths_.clear();
}

FilePicker::FilePicker(FileDialog& dialog, QString stagingRoot)
    : dialog_(dialog), root_(std::move(stagingRoot)) {}

// Empty when no candidate can be made private; stage() then returns no files.
QString FilePicker::defaultStagingRoot() {
    for (const std::string& candidate : platform::LinuxStorageRoots::temporaryPathCandidates())
        if (platform::PrivateFolder::ensure(candidate))
            return QString::fromStdString(candidate) + QStringLiteral("/picked");
    return {};
}

StagedFiles FilePicker::stage(const QStringList& sources, const QStringList& extensions,
                              const QString& root) {
    if (sources.isEmpty() || root.isEmpty() || !platform::PrivateFolder::ensure(root.toStdString()))
        return {};
    QTemporaryDir folder(root + QStringLiteral("/pick-XXXXXX")); // made 0700
    if (!folder.isValid()) {
        VMR_LOG_WARNING("File picker: no staging folder under %s", root.toUtf8().constData());
        return {};
    }
    // StagedFiles takes over the deletion; otherwise the copies would vanish when this function
    // returns.
    folder.setAutoRemove(false);
    QStringList copies;
    int index = 0;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        bool wanted = extensions.isEmpty();
        // suffix() is the part after the last dot: "a.tar.gz" matches "gz" in any case, but not
        // "tar.gz".
        for (const QString& extension : extensions)
            wanted = wanted || info.suffix().compare(extension, Qt::CaseInsensitive) == 0;
        if (!wanted || !info.isFile()) continue;
        // Each copy in a folder of its own keeps its name even when two picks share one.
        const QString place = folder.path() + QLatin1Char('/') + QString::number(index++);
        // Picking a/x.png and b/x.png gives 0/x.png and 1/x.png. The number counts the files
        // tried, so a failed copy leaves a gap.
        const QString copy = place + QLatin1Char('/') + info.fileName();
        if (!QDir().mkpath(place) || !QFile::copy(source, copy)) {
            VMR_LOG_WARNING("File picker: %s could not be copied", info.fileName().toUtf8().constData());
            continue;
        }
        // The copy is ours to change or delete, whatever the original's permissions.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copies << copy;
    }
    if (copies.isEmpty()) {
        // The empty result carries no folder path, so nobody could remove this folder later.
        QDir(folder.path()).removeRecursively();
        return {};
    }
    return StagedFiles(folder.path(), copies);
}

void FilePicker::pick(QWidget* parent, const FileDialog::Request& request, QObject* owner, Picked picked) {
    QPointer<QObject> guard(owner);
    // A null guard alone could mean no owner was given or that it has gone; this flag tells the
    // two apart.
    const bool owned = owner != nullptr;
    const QStringList extensions = request.extensions;
    const QString root = root_;
    FileDialog::Request asked = request;
    if (asked.title.isEmpty()) asked.title = Texts::get(kPickFilesText);
    // The callback holds copies of what it needs and not the picker, which may be gone before the
    // user answers.
    dialog_.open(parent, asked,
                 [guard, owned, extensions, root, picked = std::move(picked)](const QStringList& paths) {
                     if (owned && !guard) return;
                     if (picked) picked(stage(paths, extensions, root));
                 });
}

} // namespace toolkit
