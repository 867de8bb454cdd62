#pragma once
// The help screen's mail to the support team: a confirmation, then a draft with the
// support address, the fixed subject, the help variant of the support-mail body and, when
// a project is open, its package attached, handed to the desktop mail client. Whatever
// happens, the flow ends by calling its owner's "back to the tip list" (the tip list shown,
// segment 0 selected).
//
// The package leaves the machine only after the user confirmed, in a draft the user reads
// before sending. The project is taken at the confirmation, after the project manager
// saved its pending changes, so the mail carries the project on screen as it stands. The
// package is read (at most platform::DeviceServices::kMaxAttachmentBytes; a larger one is
// not attached, as mail servers refuse it) and the draft written on a work queue, so a
// package of tens of MB never stalls the screen; the draft reaches the mail client once
// written, through UiServices::composeMail (no command line is built). A package that
// cannot be read is logged with its reason and the mail goes without attachment; the body
// is never logged.
//
// The help screen owns one; tests drive it alone. Every service has a default (the
// application's project manager, the facade's UI services and private temporary folder, a
// serial work queue on the scheduler's main-thread queue, the wall clock, this machine's
// facts), replaceable before use. Main thread.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "GUI/AppShell/SupportMail.h"
#include "GUI/Toolkit/Texts.h"

namespace bindings {
class ProjectManager;
}
namespace platform {
class UiServices;
}
namespace toolkit {
class ViewController;
class WorkQueue;
} // namespace toolkit

namespace onboarding {

class SupportMailFlow : public QObject {
public:
    static constexpr toolkit::TextKey kConfirmTitle{"ALERT_TITLE"};
    static constexpr toolkit::TextKey kConfirmMessage{"HELP_SEND_SUPPORT_EMAIL_CONFIRMATION_DESCRIPTION"};
    static constexpr toolkit::TextKey kYesButton{"ALERT_BUTTON_YES"};
    static constexpr toolkit::TextKey kNoButton{"ALERT_BUTTON_NO"};
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kNoMailMessage{"MAIL_ERROR_NOT_CONFIGURED"};
    static constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr toolkit::TextKey kComposerErrorTitle{"CLOUD_PROJECT_DO_NOT_EXIST_TITLE"};
    static constexpr const char* kNoMailLog = "Mail services are not available";
    static constexpr const char* kDefaultMimeType = "application/octet-stream";
    static constexpr const char* kProjectExtension = "vmra";

    // How the composer ended. Handing the written draft to the desktop mail client counts
    // as Saved: the user sends it from there.
    enum class Result { Sent, Saved, Cancelled, Failed };

    // `screen` presents the alerts (not owned); `backToTipList` ends every path.
    SupportMailFlow(toolkit::ViewController& screen, std::function<void()> backToTipList);
    ~SupportMailFlow() override;
    SupportMailFlow(const SupportMailFlow&) = delete;
    SupportMailFlow& operator=(const SupportMailFlow&) = delete;

    // ---- Services (not owned; null returns to the default) ----
    void setProjectManager(bindings::ProjectManager* manager) { projects_ = manager; }
    // What saves the current project's pending changes and gives its package's path ("" for
    // none) when the user confirms; by default, the project manager's current project.
    using PackageSource = std::function<QString()>;
    void setPackageSource(PackageSource source) { packageSource_ = std::move(source); }
    void setUiServices(platform::UiServices* services) { ui_ = services; }
    void setWorkQueue(toolkit::WorkQueue* queue) { queue_ = queue; }
    // The folder the drafts go to (made private when missing).
    void setDraftFolder(const QString& folder) { draftFolder_ = folder; }
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    using Facts = std::function<shell::SupportMailFacts(const QDateTime& now)>;
    void setFacts(Facts facts) { facts_ = std::move(facts); }

    // ---- The flow ----
    // Asks whether to write to the support team: yes composes, no goes back.
    void confirmSupportMail();
    // Builds the mail and hands it to the mail client once the package is read, or, when
    // no mail client can take it, the console line and the "cannot send" alert.
    void sendSupportMail();
    // The composer's finish report: back to the tip list, then, when an error came with
    // the result, the error's alert.
    void mailComposeFinished(Result result, const QString& error = {});
    // Whether a mail is being prepared (the package read, the draft written).
    bool isComposing() const { return composing_; }

    // The MIME type of a file path by its extension: the project packages' own type for
    // ".vmra", the desktop's shared MIME database for the others, "application/octet-stream"
    // when neither knows it.
    static QString mimeType(const QString& path);

    // The text of the body the help screen sends at `now` (the facts in use).
    QString body(const QDateTime& now) const;

private:
    struct Prepared;
    bindings::ProjectManager* projectManager() const;
    platform::UiServices* uiServices() const;
    toolkit::WorkQueue* workQueue();
    QString draftFolder() const;
    QString currentPackagePath();
    void draftReady(const Prepared& prepared);
    void back();

    QPointer<toolkit::ViewController> screen_;
    std::function<void()> backToTipList_;
    bindings::ProjectManager* projects_ = nullptr;
    platform::UiServices* ui_ = nullptr;
    toolkit::WorkQueue* queue_ = nullptr;
    std::unique_ptr<toolkit::WorkQueue> ownQueue_;
    QString draftFolder_;
    PackageSource packageSource_;
    std::function<QDateTime()> clock_;
    Facts facts_;
    bool composing_ = false;
};

} // namespace onboarding
