#pragma once
// Mail from the application: the message (recipients, subject, body, attachments) is
// written as a draft .eml file in a private folder and handed to the desktop's mail
// client, where the user checks and sends it. canSendMail() says whether a client can
// take one. The result comes through the callback: handed over, cancelled or failed.
// The platform's UiServices::composeMail passes a draft it wrote itself to
// composeDraft(). DesktopMailComposer opens the draft with the default application for
// it; FakeMailComposer records the drafts. Main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class MailMessage;
}

namespace toolkit {

class MailComposer {
public:
    enum class Result { Handed, Cancelled, Failed };
    using Done = std::function<void(Result result, const QString& error)>;

    explicit MailComposer(QString draftFolder = defaultDraftFolder());
    virtual ~MailComposer() = default;

    // The first temporary folder the platform trusts, then "mail" in it.
    static QString defaultDraftFolder();

    virtual bool canSendMail() const = 0;
    // Writes the draft, then composeDraft(); Failed when it could not be written.
    void compose(const platform::MailMessage& message, QObject* owner, Done done);
    // Hands the draft at `emlPath` to the mail client. `done` runs once, unless `owner`
    // (may be null) has gone by then.
    virtual void composeDraft(const QString& emlPath, QObject* owner, Done done) = 0;

private:
    QString folder_;
};

class DesktopMailComposer : public MailComposer {
public:
    using MailComposer::MailComposer;
    bool canSendMail() const override;
    void composeDraft(const QString& emlPath, QObject* owner, Done done) override;
};

class FakeMailComposer : public MailComposer {
public:
    struct Draft {
        QString path;
        QByteArray eml; // the file's bytes as it was handed over
    };

    using MailComposer::MailComposer;
    bool canSendMail() const override { return canSend; }
    void composeDraft(const QString& emlPath, QObject* owner, Done done) override;
    // Ends the last draft handed over with `result`; false when none is waiting.
    bool finish(Result result, const QString& error = {});

    bool canSend = true;
    std::vector<Draft> drafts;

private:
    std::vector<std::pair<QPointer<QObject>, bool>> owners_;
    std::vector<Done> waiting_;
};

} // namespace toolkit
