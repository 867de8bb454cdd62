/*
 * Asks for files without blocking and hands the paths to a callback. QtFileDialog builds a dialog
 * that deletes itself on closing and funnels both of its endings into one answer; FakeFileDialog
 * queues the callbacks until answer() is called.
 */
#include "GUI/Toolkit/FileDialog.h"

#include <QFileDialog>
#include <memory>

namespace toolkit {

// For "vmra" and "7" the result is "vmra, 7 (*.vmra *.VMRA *.7)": the lower and upper case
// patterns are both listed, but an extension without letters gets one. Mixed case such as "Vmra"
// is shown as given and has no pattern of its own.
QString FileDialog::nameFilter(const QStringList& extensions) {
    if (extensions.isEmpty()) return QStringLiteral("* (*)");
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension.toLower();
        if (extension.toUpper() != extension.toLower())
            patterns << QStringLiteral("*.") + extension.toUpper();
    }
    return QStringLiteral("%1 (%2)").arg(extensions.join(QStringLiteral(", ")),
                                         patterns.join(QLatin1Char(' ')));
}

void QtFileDialog::open(QWidget* parent, const Request& request, Done done) {
    auto* dialog = new QFileDialog(parent, request.title, request.directory);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    switch (request.mode) {
    case Mode::OpenFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case Mode::OpenFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case Mode::SaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!request.suggestedName.isEmpty()) dialog->selectFile(request.suggestedName);
        break;
    case Mode::ChooseFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.mode != Mode::ChooseFolder) dialog->setNameFilter(nameFilter(request.extensions));
    // One answer: the files chosen, or nothing when the dialog closes otherwise.
    auto answered = std::make_shared<bool>(false);
    // Both connections below need the callback, so they share it, together with the flag that lets
    // the first of them win.
    auto answer = std::make_shared<Done>(std::move(done));
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [answered, answer](const QStringList& files) {
                         if (*answered) return;
                         *answered = true;
                         if (*answer) (*answer)(files);
                     });
    // Closing destroys the dialog, so this covers cancelling as well as a parent that takes the
    // dialog down with it. After a choice the flag is set and nothing more is sent.
    QObject::connect(dialog, &QObject::destroyed, [answered, answer] {
        if (*answered) return;
        *answered = true;
        if (*answer) (*answer)({});
    });
    dialog->open();
}

void FakeFileDialog::open(QWidget*, const Request& request, Done done) {
    requests.push_back(request);
    open_.push_back(std::move(done));
}

bool FakeFileDialog::answer(const QStringList& paths) {
    if (open_.empty()) return false;
    // Taken off the list before it is called, since the callback may open another request and
    // change open_.
    Done done = std::move(open_.back());
    open_.pop_back();
    if (done) done(paths);
    return true;
}

} // namespace toolkit
