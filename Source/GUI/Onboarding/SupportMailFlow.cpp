/*
 * Turns a user's yes into a mail draft on disk and hands its path to the desktop mail client. The
 * main thread gathers what the mail needs (time, facts, package path, draft name); a worker
 * closure holding only copies of those values reads the package and writes the draft; draftReady
 * then takes the result back on the flow. composing_ is set from the submission until draftReady
 * and turns away a second send meanwhile. Closures that may run later hold a QPointer to the flow,
 * so they do nothing once it is destroyed.
 */
#include "GUI/Onboarding/SupportMailFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>
#include <optional>
#include <string>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Onboarding/SupportMailTexts.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Logger.h"
#include "Platform/MailMessage.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/PrivateFolder.h"
#include "Platform/UiServices.h"

namespace onboarding {

namespace support_mail_flow_detail {

// The package's bytes, or why they cannot be attached. Bounded: a package above the
// attachment limit is refused before it is read.
struct PackageRead {
    // Stays empty whenever error is set; the caller tests error, not the size, because an empty
    // file is a valid package.
    std::string bytes;
    QString error;
};

// Failures come back as text instead of being logged here, since this runs on the worker;
// draftReady does the logging.
PackageRead readPackage(const QString& path) {
    PackageRead read;
    if (path.isEmpty()) {
        read.error = QStringLiteral("no project is open: nothing to attach");
        return read;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        read.error = QStringLiteral("%1: no such file").arg(path);
        return read;
    }
    if (!info.isFile()) {
        read.error = QStringLiteral("%1: not a file").arg(path);
        return read;
    }
    // A file of exactly this size is still accepted, as the test below is strictly greater.
    const qint64 limit = qint64(platform::DeviceServices::kMaxAttachmentBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return read;
    }
    if (file.size() > limit) {
        read.error = QStringLiteral("%1: %2 bytes, above the %3 bytes a mail may carry")
                         .arg(path)
                         .arg(file.size())
                         .arg(limit);
        return read;
    }
    // Read straight into the attachment's string: a package may weigh tens of MB. One byte
    // more than the size tells a file that grew since its size was read.
    read.bytes.resize(size_t(file.size()) + 1);
    // A read may return fewer bytes than asked, so the loop goes on until the buffer is full or a
    // read gives 0. For a 10-byte file the buffer holds 11: the first read can give 10, the next
    // asks for 1 and gets 0, and total stays 10.
    qint64 total = 0;
    while (total < qint64(read.bytes.size())) {
        const qint64 got = file.read(read.bytes.data() + total, qint64(read.bytes.size()) - total);
        if (got < 0) {
            read.error = QStringLiteral("%1: %2").arg(path, file.errorString());
            read.bytes = std::string();
            return read;
        }
        if (got == 0) break;
        total += got;
    }
    if (total > file.size()) {
        read.error = QStringLiteral("%1: it changed while it was read").arg(path);
        read.bytes = std::string();
        return read;
    }
    // Cuts the spare byte off, so the attachment holds just the bytes that were read.
    read.bytes.resize(size_t(total));
    return read;
}

} // namespace support_mail_flow_detail

using namespace support_mail_flow_detail;

// What the work queue hands back: the draft's path when it was written, else why not,
// and why the package was left out, if it was.
struct SupportMailFlow::Prepared {
    // Empty exactly when draftError is set. readError is independent of both: a draft can be
    // written although the package was left out.
    QString draftPath;
    QString draftError;
    QString readError;
};

SupportMailFlow::SupportMailFlow(toolkit::ViewController& screen, std::function<void()> backToTipList)
    : screen_(&screen), backToTipList_(std::move(backToTipList)) {}

// Defined here and not in the header, where WorkQueue is only declared: the unique_ptr member
// needs the complete type to delete it.
SupportMailFlow::~SupportMailFlow() = default;

// Looked up at each call and not cached, so a core adopted or dropped later is noticed. Null means
// there is no application yet.
bindings::ProjectManager* SupportMailFlow::projectManager() const {
    if (projects_) return projects_;
    bindings::Application* app = shell::AppGlobals::shared().app();
    return app ? &app->getProjectManager() : nullptr;
}

platform::UiServices* SupportMailFlow::uiServices() const {
    if (ui_) return ui_;
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? &facade->getUiServices() : nullptr;
}

// The flow's own queue is made on first need and then kept. Without a scheduler nothing is stored,
// so a later call tries again; sendSupportMail handles the null by working in place.
toolkit::WorkQueue* SupportMailFlow::workQueue() {
    if (queue_) return queue_;
    if (!ownQueue_) {
        toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
        if (!scheduler) return nullptr;
        ownQueue_ = std::make_unique<toolkit::ThreadWorkQueue>(scheduler->queue());
    }
    return ownQueue_.get();
}

// An empty result means there is nowhere to write; sendSupportMail then leaves the draft path
// empty and the worker reports the failure.
QString SupportMailFlow::draftFolder() const {
    if (!draftFolder_.isEmpty()) return draftFolder_;
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (!facade) return {};
    const std::string temporary = facade->getTempPath();
    if (temporary.empty()) return {};
    return QString::fromStdString(temporary) + QLatin1Char('/') +
           QLatin1String(platform::DeviceServices::kMailFolder);
}

QString SupportMailFlow::body(const QDateTime& now) const {
    return shell::supportMailBody(shell::SupportMailVariant::Help,
                                  facts_ ? facts_(now) : shell::currentSupportMailFacts(now));
}

// Judged by the last suffix, whatever its case: "House.VMRA" gives the project type. An empty
// path, as when no project is open, has no suffix and gets the default type.
QString SupportMailFlow::mimeType(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) return QLatin1String(kDefaultMimeType);
    if (suffix.compare(QLatin1String(kProjectExtension), Qt::CaseInsensitive) == 0)
        return QLatin1String(shell::AppGlobals::kProjectDocumentTypeIdentifier);
    // By the name alone: the file's content is not the question, only what its extension
    // declares.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QFileInfo(path).fileName());
    // isDefault() marks Qt's own fallback type, which means that no pattern matched the name.
    if (types.isEmpty() || !types.first().isValid() || types.first().isDefault())
        return QLatin1String(kDefaultMimeType);
    return types.first().name();
}

void SupportMailFlow::confirmSupportMail() {
    if (!screen_) return;
    // The alert can answer after the flow is gone, hence the guarded pointer in both buttons
    // instead of a plain this.
    QPointer<SupportMailFlow> self(this);
    shell::showAlert(
        *screen_, toolkit::Texts::get(kConfirmTitle), toolkit::Texts::get(kYesButton),
        toolkit::Texts::get(kNoButton), toolkit::Texts::get(kConfirmMessage),
        toolkit::AlertController::Action::Style::Default,
        [self] {
            if (self) self->sendSupportMail();
        },
        [self] {
            if (self) self->back();
        });
}

// A replaced source does its own saving, so the project manager is not touched then. An empty path
// does not stop the mail: readPackage turns it into a read error and the draft goes without
// attachment.
QString SupportMailFlow::currentPackagePath() {
    if (packageSource_) return packageSource_();
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return {};
    const std::optional<bindings::Project> project = manager->getCurrentProject();
    if (!project) return {};
    // What the user changed since the last save belongs in the mail.
    if (!manager->saveCurrentProjectAsVMRA(true))
        VMR_LOG_WARNING("the project's pending changes could not be saved before the support mail");
    return QString::fromStdString(project->getVMRAPath());
}

void SupportMailFlow::sendSupportMail() {
    if (composing_) return; // one mail at a time: the composer opens once
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTimeUtc();
    const QString text = body(now);
    platform::UiServices* ui = uiServices();
    // Tested before the project is saved and the draft is named, so a machine without mail leaves
    // the project untouched.
    if (!ui || !ui->canSendMail()) {
        VMR_LOG_INFO("%s", kNoMailLog);
        // With no screen there is no button to wait for, so the flow ends at once; otherwise the
        // alert's button ends it.
        if (!screen_) return back();
        QPointer<SupportMailFlow> self(this);
        shell::showAlert(*screen_, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(kNoMailMessage),
                         toolkit::Texts::get(kDoneButton), [self] {
                             if (self) self->back();
                         });
        return;
    }

    platform::MailMessage message;
    message.recipients = shell::supportMailRecipients();
    message.subject = supportMailSubject;
    message.body = text.toStdString();
    const QString package = currentPackagePath();
    const QString folder = draftFolder();
    // A fresh UUID gives each draft its own file, so a new mail does not overwrite one the mail
    // client may still have open.
    const QString draft = folder.isEmpty() ? QString()
                                           : folder + QStringLiteral("/message-") +
                                                 QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                 QStringLiteral(".eml");
    const QString type = mimeType(package);

    // The reading, the encoding and the writing grow with the package: off the main thread.
    auto work = [message = std::move(message), package, folder, draft, type]() mutable {
        Prepared prepared;
        PackageRead read = readPackage(package);
        if (read.error.isEmpty()) {
            message.attachments.push_back(
                {QFileInfo(package).fileName().toStdString(), type.toStdString(), std::move(read.bytes)});
        } else {
            prepared.readError = read.error;
        }
        if (draft.isEmpty() || !platform::PrivateFolder::ensure(folder.toStdString())) {
            prepared.draftError = QStringLiteral("no private folder for the mail draft");
        } else if (!message.writeDraft(draft.toStdString())) {
            prepared.draftError = QStringLiteral("the mail draft could not be written");
        } else {
            prepared.draftPath = draft;
        }
        return prepared;
    };
    // Set before the work is handed over: without a queue, deliver runs inside this call and
    // draftReady clears the flag. Setting it afterwards would leave it true and block all later
    // mails.
    composing_ = true;
    QPointer<SupportMailFlow> self(this);
    auto deliver = [self](Prepared prepared) {
        if (self) self->draftReady(prepared);
    };
    if (toolkit::WorkQueue* queue = workQueue()) {
        queue->submitValue<Prepared>(std::move(work), std::move(deliver));
    } else {
        VMR_LOG_WARNING("no work queue: the support mail is prepared on the main thread");
        deliver(work());
    }
}

void SupportMailFlow::draftReady(const Prepared& prepared) {
    // Cleared first, so every way out below leaves the flow ready for another mail, even one
    // started from the owner's callback.
    composing_ = false;
    if (!prepared.readError.isEmpty())
        VMR_LOG_WARNING("the support mail goes without the project: %s", qPrintable(prepared.readError));
    if (prepared.draftPath.isEmpty()) {
        VMR_LOG_ERROR("%s", qPrintable(prepared.draftError));
        mailComposeFinished(Result::Failed, prepared.draftError);
        return;
    }
    // Asked for again because the services may have changed or gone while the draft was being
    // written.
    platform::UiServices* ui = uiServices();
    if (!ui) {
        mailComposeFinished(Result::Failed, QLatin1String(kNoMailLog));
        return;
    }
    ui->composeMail(prepared.draftPath.toStdString());
    mailComposeFinished(Result::Saved);
}

// The error text alone decides whether an alert follows; a Failed result with an empty text would
// end silently, so callers must pass a reason.
void SupportMailFlow::mailComposeFinished(Result result, const QString& error) {
    back();
    if (error.isEmpty() || !screen_) return;
    (void)result;
    shell::showAlert(*screen_, toolkit::Texts::get(kComposerErrorTitle), error,
                     toolkit::Texts::get(kDoneButton));
}

void SupportMailFlow::back() {
    // The callback may be empty, and calling an empty std::function throws.
    if (backToTipList_) backToTipList_();
}

} // namespace onboarding
