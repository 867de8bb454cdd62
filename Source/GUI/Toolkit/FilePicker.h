#pragma once
// Files the user picks (project packages to import, images), handed over as private
// copies: each pick is copied into a staging folder of its own, made under the
// temporary or the caches folder and reachable by the user only, and the receiver works
// on the copies (it may move or delete them). The staging folder goes when the
// StagedFiles holding it does, so the copies are removed after use whatever the receiver
// did. The user's own files are only read: never changed, moved or deleted.
//
// A pick asks the FileDialog (Qt's, or a fake in tests) and never blocks; files whose
// extension is not among those asked for are left out, whatever the dialog let through.
// The FileDialog is not owned. Main thread.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "GUI/Toolkit/FileDialog.h"

class QWidget;

namespace toolkit {

class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(QString folder, QStringList paths) : folder_(std::move(folder)), paths_(std::move(paths)) {}
    ~StagedFiles();
    StagedFiles(StagedFiles&& other) noexcept;
    StagedFiles& operator=(StagedFiles&& other) noexcept;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // The copies, in the order picked; none when the user cancelled.
    const QStringList& paths() const { return paths_; }
    bool isEmpty() const { return paths_.isEmpty(); }
    const QString& folder() const { return folder_; }
    // Removes the copies now.
    void clear();

private:
    QString folder_;
    QStringList paths_;
};

class FilePicker {
public:
    using Picked = std::function<void(StagedFiles files)>;

    explicit FilePicker(FileDialog& dialog, QString stagingRoot = defaultStagingRoot());

    // The first temporary folder the platform trusts, then "picked" in it.
    static QString defaultStagingRoot();
    const QString& stagingRoot() const { return root_; }

    // Opens the dialog (OpenFile or OpenFiles; titled "Choose files" unless the request
    // has a title); `picked` gets the staged copies, or none
    // when the user cancelled or nothing could be copied. Nothing when `owner` (may be
    // null) has gone by then.
    void pick(QWidget* parent, const FileDialog::Request& request, QObject* owner, Picked picked);

    // Copies `sources` that carry one of `extensions` (any, when empty) into a new folder
    // under `root`. A file that cannot be read is left out with a WARNING.
    static StagedFiles stage(const QStringList& sources, const QStringList& extensions, const QString& root);

private:
    FileDialog& dialog_;
    QString root_;
};

} // namespace toolkit
