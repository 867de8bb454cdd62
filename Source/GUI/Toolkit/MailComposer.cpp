/*
 * Writes a message to a draft file and passes it on to whichever composer is in use. compose()
 * prepares the folder and the file and reports failures up to that point itself; composeDraft()
 * then takes over the callback. The desktop composer answers before it returns, while the fake one
 * holds the callback until finish() is called.
 */
#include "GUI/Toolkit/MailComposer.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"
#include "Platform/MailMessage.h"
#include "Platform/PrivateFolder.h"

namespace toolkit {

MailComposer::MailComposer(QString draftFolder) : folder_(std::move(draftFolder)) {}

QString MailComposer::defaultDraftFolder() {
    for (const std::string& candidate : platform::LinuxStorageRoots::temporaryPathCandidates())
        if (platform::PrivateFolder::ensure(candidate))
            return QString::fromStdString(candidate) + QStringLiteral("/mail");
    // With an empty folder name, compose() reports Failed instead of writing anywhere.
    return {};
}

void MailComposer::compose(const platform::MailMessage& message, QObject* owner, Done done) {
    if (folder_.isEmpty() || !platform::PrivateFolder::ensure(folder_.toStdString())) {
        if (done) done(Result::Failed, QStringLiteral("no folder for the draft"));
        return;
    }
    const QString path =
        QStringLiteral("%1/draft-%2.eml").arg(folder_).arg(QDateTime::currentMSecsSinceEpoch());
    if (!message.writeDraft(path.toStdString())) {
        if (done) done(Result::Failed, QStringLiteral("the draft could not be written"));
        return;
    }
    composeDraft(path, owner, std::move(done));
}

bool DesktopMailComposer::canSendMail() const {
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

void DesktopMailComposer::composeDraft(const QString& emlPath, QObject* owner, Done done) {
    // A null guard alone cannot tell "no owner was given" from "the owner is gone", so the first
    // is remembered here.
    const bool owned = owner != nullptr;
    QPointer<QObject> guard(owner);
    const bool opened = canSendMail() && QDesktopServices::openUrl(QUrl::fromLocalFile(emlPath));
    if (!opened) VMR_LOG_WARNING("Mail: no mail client took the draft");
    if ((owned && !guard) || !done) return;
    if (opened)
        done(Result::Handed, {});
    else
        done(Result::Failed, QStringLiteral("no mail client"));
}

void FakeMailComposer::composeDraft(const QString& emlPath, QObject* owner, Done done) {
    QFile file(emlPath);
    Draft draft{emlPath, {}};
    if (file.open(QIODevice::ReadOnly)) draft.eml = file.readAll();
    // The draft is recorded even when the file could not be read; its bytes are then empty.
    drafts.push_back(draft);
    owners_.emplace_back(owner, owner != nullptr);
    waiting_.push_back(std::move(done));
}

bool FakeMailComposer::finish(Result result, const QString& error) {
    if (waiting_.empty()) return false;
    // The last draft ends first: after A and B, finish() answers B. Both entries are removed
    // before the callback runs, so it may hand over another draft.
    Done done = std::move(waiting_.back());
    const auto owner = owners_.back();
    waiting_.pop_back();
    owners_.pop_back();
    // Still true, because a draft was waiting, even though nobody is left to tell.
    if ((owner.second && !owner.first) || !done) return true;
    done(result, error);
    return true;
}

} // namespace toolkit
