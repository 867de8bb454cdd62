// The support mail over the real core (headless GL, run by its own test): a project changed
// since its last save and then sent to support goes out as the core saves it at the
// confirmation, not as it was on disk before.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Toolkit/Testing/AlertRecorder.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/HeadlessUiServices.h"

namespace support_mail_real_core_test {

// Reports that mail can be sent and, instead of opening a composer, keeps each draft's path in
// order, so the test can read the written file back.
class MailUiServices : public platform::HeadlessUiServices {
public:
    bool canSendMail() override { return true; }
    void composeMail(const std::string& emlPath) override { drafts.push_back(emlPath); }
    std::vector<std::string> drafts;
};

// The attachment's bytes of a draft (its second base64 part).
QByteArray attachmentOf(const QByteArray& eml) {
    // The search text is 10 characters long, so the value starts at at + 10 and runs to the next
    // quote. With boundary="abc" at index 0, the closing quote is at 13, the length is 13 - 10 - 0
    // = 3 and the delimiter becomes "--abc".
    const qsizetype at = eml.indexOf("boundary=\"");
    const QByteArray boundary = "--" + eml.mid(at + 10, eml.indexOf('"', at + 10) - at - 10);
    const QList<QByteArray> parts = eml.split('\n');
    int part = 0;
    bool inContent = false;
    QByteArray content;
    for (const QByteArray& raw : parts) {
        // Splitting on '\n' leaves the '\r' of a CRLF ending; without trimming, the blank line
        // after a part's headers would not count as empty.
        const QByteArray line = raw.trimmed();
        // The closing delimiter, "--abc--", matches too: it raises the count to 3, which ends the
        // collecting.
        if (line.startsWith(boundary)) {
            ++part;
            inContent = false;
            continue;
        }
        // Part 0 is everything before the first delimiter, part 1 the first part, part 2 the
        // attachment.
        if (part != 2) continue;
        // A part's own headers are skipped up to and including its first blank line; only what
        // follows is base64.
        if (!inContent) {
            inContent = line.isEmpty();
            continue;
        }
        content += line;
    }
    return QByteArray::fromBase64(content);
}

class SupportMailRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        RealCoreTest::SetUp();
    }
    void TearDown() override {
        // The window goes first, while the core and the UI environment still stand; the rest is
        // undone in the reverse order of SetUp.
        window.reset();
        RealCoreTest::TearDown();
        ui.reset();
    }

    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::unique_ptr<toolkit::Window> window;
};

TEST_F(SupportMailRealCore, TheAttachmentIsTheProjectAsSavedAtTheConfirmation) {
    bindings::ProjectManager& projects = app->getProjectManager();
    ASSERT_GE(projects.createNewProject("Support house", "", false), 0);
    ASSERT_TRUE(projects.saveCurrentProjectAsVMRA(false));
    const std::optional<bindings::Project> current = projects.getCurrentProject();
    ASSERT_TRUE(current.has_value());
    const QString package = QString::fromStdString(current->getVMRAPath());
    QFile before(package);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // Read before the edit, as the baseline that shows later whether the package was rewritten.
    const QByteArray saved = before.readAll();
    before.close();

    // A change the user has not saved: a storey above.
    ASSERT_TRUE(app->changeCurrentStoreyUpper());
    runFrames(2);

    auto* host = new toolkit::ViewController();
    window = std::make_unique<toolkit::Window>();
    window->setRootViewController(host);
    window->resize(375, 667);
    window->show();
    QTemporaryDir drafts;
    MailUiServices mail;
    toolkit::FakeWorkQueue queue;
    int backs = 0;
    // The flow is declared after the counter, mail services, queue and draft folder it uses, so it
    // is destroyed before them.
    onboarding::SupportMailFlow flow(*host, [&backs] { ++backs; });
    flow.setProjectManager(&projects);
    flow.setUiServices(&mail);
    flow.setWorkQueue(&queue);
    flow.setDraftFolder(drafts.filePath(QStringLiteral("Mail")));

    // Recording starts before the confirmation is asked for, so that its alert can be pressed
    // below.
    toolkit::testing::AlertRecorder alerts;
    flow.confirmSupportMail();
    ui->advance(1);
    ASSERT_TRUE(alerts.press(toolkit::Texts::get(onboarding::SupportMailFlow::kYesButton)));
    ui->advance(1);
    queue.drain();
    ui->settle();

    ASSERT_EQ(mail.drafts.size(), 1u);
    QFile draft(QString::fromStdString(mail.drafts.front()));
    ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
    const QByteArray attached = attachmentOf(draft.readAll());
    QFile after(package);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray atConfirmation = after.readAll();
    // Without this check the next one would also pass if nothing had been saved and the old file
    // had been attached.
    EXPECT_NE(atConfirmation, saved);
    EXPECT_EQ(attached, atConfirmation);
    EXPECT_EQ(backs, 1);
}

} // namespace support_mail_real_core_test
