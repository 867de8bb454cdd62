// The help screen's support mail, driven alone: the confirmation, the draft handed to the
// recording UI services (its headers, its body byte for byte, the project package as one
// base64 part), the project taken at the confirmation after a save, the packages that are
// not attached, the cannot-send alert, the composer's finish reports, and the host back
// on segment 0 at every end.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/SupportMail.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Onboarding/SupportMailTexts.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace support_mail_flow_test {

using onboarding::SupportMailFlow;
using toolkit::Texts;

// SetUp puts this in the environment, and the tests expect it back in the To header of the draft.
constexpr const char* kSupport = "help@velmora.test";

// Whether a line at `level` holds `part`.
bool logged(const platform::ScopedLogCapture& capture, int level, const std::string& part) {
    // The level must match exactly while the text may match in part: a message logged as an error
    // does not count as the expected warning.
    for (const platform::LogEntry& entry : capture.entries)
        if (entry.level == level && entry.text.find(part) != std::string::npos) return true;
    return false;
}

// The recording UI services of a desktop that has a mail client (or not).
class MailUiServices : public platform::HeadlessUiServices {
public:
    bool canSendMail() override {
        // Called for what the base class does with the request; its answer is dropped in favour of
        // `canSend`.
        HeadlessUiServices::canSendMail();
        return canSend;
    }
    std::vector<std::string> drafts() const {
        std::vector<std::string> paths;
        // The first argument of a composeMail request is taken as the path of the draft. at()
        // throws if a request came without arguments, where an index would read past the end.
        for (const Request& request : requests)
            if (request.operation == "composeMail") paths.push_back(request.arguments.at(0));
        return paths;
    }
    bool canSend = true;
};

// The project manager whose save runs `onSave` (writing the package as the core would).
class SavingProjectManager : public bindings::testing::RecordingProjectManager {
public:
    using RecordingProjectManager::RecordingProjectManager;
    bool saveCurrentProjectAsVMRA(bool flag) override {
        // Runs before the base class records the call, so a test can look at the queue and rewrite
        // the package at the very moment of the save. With no `onSave` set, the save is only
        // recorded.
        if (onSave) onSave();
        return RecordingProjectManager::saveCurrentProjectAsVMRA(flag);
    }
    std::function<void()> onSave;
};

// A draft as a mail client reads it: the headers, the text and the attachments.
struct ParsedDraft {
    struct Part {
        QByteArray headers;
        // Already decoded from base64, so tests compare it directly with the bytes of the file.
        QByteArray bytes;
    };
    QByteArray headers;
    QString body;
    std::vector<Part> attachments;

    // The value of one header of the top (unfolded), or null when absent.
    std::optional<QByteArray> header(const QByteArray& name) const {
        QByteArray unfolded = headers;
        // A long header goes on in a next line that starts with a space. Joining them turns
        // "Subject: a", line break, " b" into "Subject: a b", so that the split below sees one
        // line per header.
        unfolded.replace("\r\n ", " ");
        for (const QByteArray& line : unfolded.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            // The colon is part of the match, so asking for "To" does not find a longer name that
            // starts the same way. A header with nothing after its colon gives an empty value, not
            // null, and the test without a recipient depends on that difference. Names are
            // compared with their case.
            if (trimmed.startsWith(name + ":")) return trimmed.mid(name.size() + 1).trimmed();
        }
        return std::nullopt;
    }
};

// Reads only the shape of draft expected here: a multipart message with a quoted boundary, whose
// parts are all in base64. The first part becomes the body and the later ones attachments, in
// their order in the file.
ParsedDraft parseDraft(const QByteArray& eml) {
    ParsedDraft draft;
    const qsizetype end = eml.indexOf("\r\n\r\n");
    draft.headers = eml.left(end);
    const qsizetype at = eml.indexOf("boundary=\"");
    // The text searched for, up to and including its opening quote, is 10 characters long, so the
    // value starts at `at` + 10. With `at` 100 and the value abc, the closing quote is at 113 and
    // the length is 113 - 100 - 10 = 3. The two dashes are added because the separator lines in
    // the message begin with them.
    const QByteArray boundary = "--" + eml.mid(at + 10, eml.indexOf('"', at + 10) - at - 10);
    QList<QByteArray> parts = eml.mid(end).split('\n');
    // Splits on the boundary lines; the first piece is the preamble, the last the closing.
    QList<QByteArray> pieces;
    QByteArray current;
    bool inPart = false;
    for (const QByteArray& raw : parts) {
        // Drops the carriage return, so the lines can be compared with the boundary and the pieces
        // end up with plain line feeds, which the search for a blank line below expects.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line == boundary || line == boundary + "--") {
            // At the first boundary `inPart` is still false, so the text before it is not kept.
            // Each later boundary, the closing one included, stores the part that it ends.
            if (inPart) pieces.push_back(current);
            current.clear();
            // False after the closing boundary, so anything that follows it is ignored.
            inPart = line == boundary;
            continue;
        }
        if (inPart) current += line + "\n";
    }
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const qsizetype split = pieces[i].indexOf("\n\n");
        // The blank line divides the part's headers from its content, and + 2 steps over both line
        // feeds. The line feeds left inside the content do no harm, as fromBase64 skips characters
        // outside its alphabet by default.
        ParsedDraft::Part part{pieces[i].left(split), QByteArray::fromBase64(pieces[i].mid(split + 2))};
        if (i == 0)
            draft.body = QString::fromUtf8(part.bytes);
        else
            draft.attachments.push_back(part);
    }
    return draft;
}

// Drives the flow with its surroundings replaced: the project manager, UI services, work queue,
// draft folder, clock and device facts all belong to the test. Background work therefore runs only
// when a test drains the queue, and the body of the mail is the same on any machine.
class SupportMailFlowTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        support.set("VELMORA_SUPPORT_EMAIL", kSupport);
        UiTestApp::SetUp();
        host = new toolkit::ViewController();
        window(QSize(375, 667), host);
        // Plays the part of the help screen going back to its first segment. `backs` counts the
        // calls, because a second one would leave `segment` at 0 and go unseen.
        flow = std::make_unique<SupportMailFlow>(*host, [this] {
            segment = 0;
            ++backs;
        });
        flow->setProjectManager(&projects);
        flow->setUiServices(&ui);
        flow->setWorkQueue(&queue);
        flow->setDraftFolder(folder.filePath(QStringLiteral("Mail")));
        // A fixed time at an offset of 3600 seconds, one hour ahead of UTC. The expected body
        // shows 09:05:07 +0000 for this 10:05:07, so a date printed in local time would fail.
        flow->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 5, 7), QTimeZone(3600)); });
        flow->setFacts([](const QDateTime& now) {
            shell::SupportMailFacts facts;
            facts.introduction = Texts::get(shell::kSupportMailIntroduction);
            facts.modelName = QStringLiteral("Lenovo ThinkPad X1");
            facts.modelIdentifier = QStringLiteral("x86_64");
            facts.osVersion = QStringLiteral("6.1.0");
            facts.language = QStringLiteral("fr-FR");
            facts.productName = QStringLiteral("Velmora");
            facts.versionName = QStringLiteral("6.1");
            facts.versionCode = QStringLiteral("610");
            // The date comes from the argument and not from a constant, so the body shows the
            // right time only if the flow passes on what its clock gave.
            facts.date = now;
            return facts;
        });
    }
    void TearDown() override {
        // The flow was built on a reference to the host, so it is destroyed before the base class
        // takes down the windows.
        flow.reset();
        UiTestApp::TearDown();
    }

    // The body these facts give, as the support team reads it.
    QString expectedBody() const {
        // The labels are written out here instead of being built from the shell's constants, so a
        // change to one of them fails the comparison. Only the introduction is looked up, as its
        // wording depends on the texts in use. There is no line feed after the date.
        return Texts::get(shell::kSupportMailIntroduction) + QStringLiteral("\n\n\n\n") + QChar(0xF8FF) +
               QStringLiteral(" System Informations ") + QChar(0xF8FF) +
               QStringLiteral("\n\n"
                              "Device model: Lenovo ThinkPad X1 - x86_64\n"
                              "iOS version: 6.1.0\n"
                              "Device language: fr-FR\n"
                              "Velmora version: Velmora - v6.1:610\n"
                              "Date: 2024-03-05 09:05:07 +0000");
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        // Opening for writing empties a file that already has this name. The file closes when the
        // function returns, so the bytes are on disk before a caller uses the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Makes the project of that package path the current one.
    void openProject(const std::string& uuid, const QString& path) {
        auto fake = bindings::testing::FakeProject::make(uuid, uuid);
        fake->packagePath = path.toStdString();
        // Keeps each fake alive until the test ends, including after another project has taken its
        // place as the current one.
        fakes.push_back(fake);
        projects.answers.currentProject = fake->project();
    }

    // The user sees the alert, then touches its button of that title; false without one.
    bool answer(const QString& title) {
        // One advance lets the alert come up before it is pressed, and the one after lets the
        // action of its button run.
        advance(1);
        const bool pressed = alerts().press(title);
        advance(1);
        return pressed;
    }

    // The user touches the support segment, then "yes"; the work queue runs.
    void confirmAndCompose() {
        // Starts away from 0, so that a later 0 can only come from the flow's callback.
        segment = 3;
        flow->confirmSupportMail();
        // A failure here leaves this helper only, not the test that called it; that test goes on
        // and fails at its own checks.
        ASSERT_TRUE(answer(Texts::get(SupportMailFlow::kYesButton)));
        settle();
        // The answer queues the reading of the package, draining runs it, and the second settle
        // lets the result reach the main thread, where the draft is handed over. Without the drain
        // no draft would appear.
        queue.drain();
        settle();
    }

    // The one draft handed to the mail client, parsed.
    ParsedDraft onlyDraft() {
        const std::vector<std::string> drafts = ui.drafts();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The
        // early return below keeps front() from being called on an empty list.
        EXPECT_EQ(drafts.size(), 1u);
        if (drafts.empty()) return {};
        QFile file(QString::fromStdString(drafts.front()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return parseDraft(file.readAll());
    }

    velmora_test::ScopedEnvironment support;
    QTemporaryDir folder;
    bindings::testing::CallLog log;
    SavingProjectManager projects{log};
    std::vector<std::shared_ptr<bindings::testing::FakeProject>> fakes;
    MailUiServices ui;
    toolkit::FakeWorkQueue queue;
    // Handed to window() in SetUp; the fixture itself does not delete it.
    toolkit::ViewController* host = nullptr;
    std::unique_ptr<SupportMailFlow> flow;
    int segment = 3;
    int backs = 0;
};

TEST(SupportMailTexts, TheShellsLabelsAreTheHelpScreensOwn) {
    // Compares the characters, not the pointers, since the shell and the help screen each have
    // their own constants that must stay equal.
    EXPECT_STREQ(shell::kSupportMailSubject, onboarding::supportMailSubject);
    EXPECT_STREQ(shell::kDeviceModelPrefix, onboarding::deviceModelPrefix);
    EXPECT_STREQ(shell::kOsVersionPrefix, onboarding::osVersionPrefix);
    EXPECT_STREQ(shell::kDatePrefix, onboarding::datePrefix);
}

TEST_F(SupportMailFlowTest, TheBodyIsTheHelpVariantByteForByteAndDiffersFromTheAboutOnlyByTheModelName) {
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 5, 7), QTimeZone(3600));
    const QString body = flow->body(now);
    EXPECT_EQ(body, expectedBody());
    EXPECT_FALSE(body.endsWith(QLatin1Char('\n')));

    shell::SupportMailFacts facts;
    facts.introduction = Texts::get(shell::kSupportMailIntroduction);
    facts.modelName = QStringLiteral("Lenovo ThinkPad X1");
    facts.modelIdentifier = QStringLiteral("x86_64");
    facts.osVersion = QStringLiteral("6.1.0");
    facts.language = QStringLiteral("fr-FR");
    facts.productName = QStringLiteral("Velmora");
    facts.versionName = QStringLiteral("6.1");
    facts.versionCode = QStringLiteral("610");
    facts.date = now;
    QString about = shell::supportMailBody(shell::SupportMailVariant::About, facts);
    // The About variant gives only the identifier on the model line, although the same facts hold
    // a model name. Once the name is put into that line the two bodies must match completely, so
    // any other difference fails.
    EXPECT_EQ(about.replace(QStringLiteral("Device model: x86_64"),
                            QStringLiteral("Device model: Lenovo ThinkPad X1 - x86_64")),
              body);
}

TEST_F(SupportMailFlowTest, TheConfirmationAsksFirstAndNoGoesBackWithoutAMail) {
    // A project with a package is open, so a save or a read made too early would have something to
    // act on and would show up below.
    openProject("p1", writeFile(QStringLiteral("House.vmra"), QByteArray(16, 'x')));
    flow->confirmSupportMail();
    const auto* alert = alerts().last();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, Texts::get(SupportMailFlow::kConfirmTitle));
    EXPECT_EQ(alert->message, Texts::get(SupportMailFlow::kConfirmMessage));
    // The check above would also pass if the lookup simply gave back its key, so the raw key is
    // ruled out separately.
    EXPECT_NE(alert->message, QStringLiteral("HELP_SEND_SUPPORT_EMAIL_CONFIRMATION_DESCRIPTION"));
    using Style = toolkit::AlertController::Action::Style;
    ASSERT_EQ(alert->actions.size(), 2);
    EXPECT_EQ(alert->actions[0].title, Texts::get(SupportMailFlow::kYesButton));
    EXPECT_EQ(alert->actions[0].style, Style::Default);
    EXPECT_EQ(alert->actions[1].title, Texts::get(SupportMailFlow::kNoButton));
    EXPECT_EQ(alert->actions[1].style, Style::Cancel);
    // Nothing is read or saved before the answer.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(queue.pending(), 0u);

    ASSERT_TRUE(answer(Texts::get(SupportMailFlow::kNoButton)));
    settle();
    // Draining after the refusal brings out any work that was queued in spite of it, before the
    // checks that nothing happened.
    queue.drain();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(segment, 0);
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_TRUE(log.lines().empty());
    // The draft folder is not made in advance: after a refusal it must not even exist.
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("Mail"))).exists());
}

TEST_F(SupportMailFlowTest, TheDraftParsesWithTheHeadersTheBodyAndThePackageAsOneBase64Part) {
    QByteArray package(1024, '\0');
    // Starts 11, 48, 85 and wraps at 256: i = 7 gives 270, stored as 14. As 37 is odd, each run of
    // 256 bytes holds each value once, including zero, carriage return and line feed, so any step
    // that treats the package as text would damage it.
    for (int i = 0; i < package.size(); ++i) package[i] = char((i * 37 + 11) & 0xFF);
    openProject("p1", writeFile(QStringLiteral("Maison été.vmra"), package));
    confirmAndCompose();

    const ParsedDraft draft = onlyDraft();
    EXPECT_EQ(draft.header("To"), QByteArray(kSupport));
    EXPECT_EQ(draft.header("Subject"), QByteArray("Crash report"));
    EXPECT_EQ(draft.header("X-Unsent"), QByteArray("1"));
    EXPECT_EQ(draft.body, expectedBody());
    ASSERT_EQ(draft.attachments.size(), 1u);
    EXPECT_EQ(draft.attachments[0].bytes, package);
    EXPECT_TRUE(draft.attachments[0].headers.contains("Content-Type: application/x-velmora-project"));
    EXPECT_TRUE(draft.attachments[0].headers.contains("Content-Transfer-Encoding: base64"));
    // The name is not plain ASCII: written in its RFC 2231 form.
    EXPECT_TRUE(draft.attachments[0].headers.contains(QByteArray("Maison%20%C3%A9t%C3%A9.vmra")) ||
                draft.attachments[0].headers.contains(QStringLiteral("Maison été.vmra").toUtf8()))
        << draft.attachments[0].headers.toStdString();

    const QString path = QString::fromStdString(ui.drafts().front());
    EXPECT_TRUE(path.startsWith(folder.filePath(QStringLiteral("Mail/"))));
    // Readable and writable by the owner alone, as the draft holds the user's project. Qt reports
    // the rights of the current user as well as those of the owner, which is why there are four
    // flags; a right for the group or others would make the comparison fail.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(alerts().alerts().size(), 1); // the confirmation alone
}

TEST_F(SupportMailFlowTest, EachPackageIsAttachedByItsTypeOrLeftOutWithItsReasonLogged) {
    const QByteArray kilobyte(1024, 'k');
    const struct {
        const char* name;
        // No value means that no project is open, while an empty string is an open project without
        // a package path. Both must end with the same logged reason.
        std::optional<QString> path; // none: no project open
        const char* type;            // null: no attachment
        const char* reason;
    } cases[] = {
        {"no project", std::nullopt, nullptr, "no project is open"},
        {"empty path", QString(), nullptr, "no project is open"},
        {"project package", writeFile(QStringLiteral("Loft.vmra"), kilobyte), "application/x-velmora-project",
         ""},
        {"other file", writeFile(QStringLiteral("dump.bin"), kilobyte), "application/octet-stream", ""},
        {"missing file", folder.filePath(QStringLiteral("Gone.vmra")), nullptr, "Gone.vmra: no such file"},
        {"folder", folder.path(), nullptr, "not a file"},
    };
    std::optional<QString> firstBody;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // onlyDraft() expects exactly one draft, so the requests of the case before are cleared.
        // The current project is reset as well, so a case without a path really has none.
        ui.requests.clear();
        projects.answers.currentProject.reset();
        if (c.path) openProject(c.name, *c.path);
        // A new capture for each case, so a warning from an earlier one cannot satisfy this one.
        platform::ScopedLogCapture capture;
        confirmAndCompose();

        const ParsedDraft draft = onlyDraft();
        EXPECT_EQ(draft.header("To"), QByteArray(kSupport));
        EXPECT_EQ(draft.header("Subject"), QByteArray("Crash report"));
        // The first case, which has no project, sets the reference: whether a package is attached
        // or left out, the text of the mail must stay the same.
        if (!firstBody) firstBody = draft.body;
        EXPECT_EQ(draft.body, *firstBody);
        if (c.type) {
            ASSERT_EQ(draft.attachments.size(), 1u);
            EXPECT_EQ(draft.attachments[0].bytes, kilobyte);
            EXPECT_TRUE(draft.attachments[0].headers.contains(QByteArray("Content-Type: ") + c.type));
            EXPECT_TRUE(draft.attachments[0].headers.contains(QFileInfo(*c.path).fileName().toUtf8()));
        } else {
            EXPECT_TRUE(draft.attachments.empty());
            EXPECT_TRUE(logged(capture, platform::kLogWarning, c.reason));
        }
        // The body never reaches the log.
        for (int level : {platform::kLogInfo, platform::kLogWarning, platform::kLogError}) {
            EXPECT_FALSE(logged(capture, level, "System Informations"));
            EXPECT_FALSE(logged(capture, level, "Lenovo ThinkPad X1"));
        }
        EXPECT_EQ(segment, 0);
    }
}

TEST_F(SupportMailFlowTest, APackageAboveTheAttachmentLimitIsLeftOutUnread) {
    const QString path = folder.filePath(QStringLiteral("Huge.vmra"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: as large as that without writing it.
    ASSERT_TRUE(file.resize(qint64(platform::DeviceServices::kMaxAttachmentBytes) + 1));
    // Closed before the flow looks at the package. The file is one byte over the limit, 67108865
    // bytes against 67108864, which is the smallest size that must be refused.
    file.close();
    openProject("huge", path);
    platform::ScopedLogCapture capture;
    confirmAndCompose();
    EXPECT_TRUE(onlyDraft().attachments.empty());
    // The number is written out, so changing the limit means changing this text as well.
    EXPECT_TRUE(logged(capture, platform::kLogWarning, "above the 67108864 bytes a mail may carry"));
}

TEST_F(SupportMailFlowTest, TheProjectIsTheOneCurrentAtTheConfirmationSavedBeforeItIsRead) {
    const QString first = writeFile(QStringLiteral("First.vmra"), "first");
    const QString second = writeFile(QStringLiteral("Second.vmra"), "second as last saved");
    openProject("first", first);
    // The help screen was shown with the first; the user opens another, which has changes
    // not saved yet, then writes to support.
    openProject("second", second);
    // Until this runs the file holds the old text, so finding the new text in the attachment
    // proves that the package was read after the save.
    projects.onSave = [&] {
        // The queue must still be empty during the save. If the read were queued first, a real
        // background thread could pick up the package before its changes were written.
        EXPECT_EQ(queue.pending(), 0u) << "saved after the read was queued";
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("second with its pending changes");
    };
    confirmAndCompose();
    // The whole log is compared: one save, and no other recorded call to the project manager.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"saveCurrentProjectAsVMRA"});
    const ParsedDraft draft = onlyDraft();
    ASSERT_EQ(draft.attachments.size(), 1u);
    EXPECT_EQ(draft.attachments[0].bytes, QByteArray("second with its pending changes"));
    EXPECT_TRUE(draft.attachments[0].headers.contains("Second.vmra"));
}

TEST_F(SupportMailFlowTest, TheComposerOpensOnceWhenThePackageIsReadOffTheMainThread) {
    openProject("p1", writeFile(QStringLiteral("House.vmra"), "bytes"));
    segment = 3;
    flow->confirmSupportMail();
    // The steps of confirmAndCompose() are written out here without the drain, so that the state
    // between the answer and the read can be checked.
    ASSERT_TRUE(answer(Texts::get(SupportMailFlow::kYesButton)));
    settle();
    // Queued, not read: no draft yet, and a second request waits for the first.
    EXPECT_TRUE(flow->isComposing());
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_TRUE(ui.drafts().empty());
    // A request made while one is being composed adds nothing to the queue, and after the drain
    // there is still one draft and one return to segment 0.
    flow->sendSupportMail();
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(segment, 3);

    queue.drain();
    settle();
    EXPECT_FALSE(flow->isComposing());
    EXPECT_EQ(ui.drafts().size(), 1u);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(backs, 1);
}

TEST_F(SupportMailFlowTest, WithoutTheSupportAddressTheDraftHasNoRecipientAndOneWarningNamesTheSetting) {
    velmora_test::ScopedEnvironment unset;
    // SetUp had the address in place when the flow was built, so the missing recipient shows that
    // the setting is read when the mail is composed, not kept from construction.
    unset.clear("VELMORA_SUPPORT_EMAIL");
    platform::ScopedLogCapture capture;
    confirmAndCompose();
    const ParsedDraft draft = onlyDraft();
    // Tells an empty header from a missing one: without a To line the value would be "absent" and
    // the comparison would fail. The draft must have the line with nothing in it.
    EXPECT_EQ(draft.header("To").value_or("absent"), QByteArray());
    EXPECT_EQ(draft.body, expectedBody());
    EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                 "VELMORA_SUPPORT_EMAIL is not set: the support mail has no recipient"));
    EXPECT_EQ(segment, 0);
}

TEST_F(SupportMailFlowTest, WhenNoMailClientCanTakeItTheAlertSaysSoAndItsButtonGoesBack) {
    ui.canSend = false;
    openProject("p1", writeFile(QStringLiteral("House.vmra"), "bytes"));
    platform::ScopedLogCapture capture;
    confirmAndCompose();
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Mail services are not available"));
    EXPECT_TRUE(ui.drafts().empty());
    // Whether mail can be sent is settled before the save, so a desktop without a mail client
    // leaves the user's project as it was.
    EXPECT_TRUE(log.lines().empty()); // nothing saved, nothing read
    EXPECT_EQ(queue.pending(), 0u);
    const auto* alert = alerts().last();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, Texts::get(SupportMailFlow::kErrorTitle));
    EXPECT_EQ(alert->message, Texts::get(SupportMailFlow::kNoMailMessage));
    ASSERT_EQ(alert->actions.size(), 1);
    EXPECT_EQ(alert->actions[0].title, Texts::get(SupportMailFlow::kDoneButton));
    // Here the screen goes back only when the alert's button is pressed, unlike the composer's
    // error alert, which comes up with the screen already back.
    EXPECT_EQ(backs, 0);

    ASSERT_TRUE(answer(Texts::get(SupportMailFlow::kDoneButton)));
    settle();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(segment, 0);
}

TEST_F(SupportMailFlowTest, EveryFinishGoesBackAndAnErrorIsShown) {
    const struct {
        const char* name;
        SupportMailFlow::Result result;
        const char* error;
    } cases[] = {
        {"sent", SupportMailFlow::Result::Sent, ""},
        {"saved", SupportMailFlow::Result::Saved, ""},
        {"cancelled", SupportMailFlow::Result::Cancelled, ""},
        {"failed without error", SupportMailFlow::Result::Failed, ""},
        {"failed with error", SupportMailFlow::Result::Failed, "The mail client quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flow is shared by all the cases, so the alerts and both counters start afresh for
        // each.
        alerts().clear();
        segment = 3;
        backs = 0;
        flow->mailComposeFinished(c.result, QString::fromLatin1(c.error));
        settle();
        // Checked before any alert is answered: the return to segment 0 does not wait for the user
        // to close the error.
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(segment, 0);
        // True when the error text is not empty. The text alone decides whether an alert appears,
        // not the result: a failure without a text goes back silently.
        if (*c.error) {
            ASSERT_EQ(alerts().alerts().size(), 1);
            EXPECT_EQ(alerts().last()->title, Texts::get(SupportMailFlow::kComposerErrorTitle));
            EXPECT_EQ(alerts().last()->message, QString::fromLatin1(c.error));
            ASSERT_EQ(alerts().last()->actions.size(), 1);
            EXPECT_EQ(alerts().last()->actions[0].title, Texts::get(SupportMailFlow::kDoneButton));
            ASSERT_TRUE(answer(Texts::get(SupportMailFlow::kDoneButton)));
            settle();
        } else {
            EXPECT_TRUE(alerts().alerts().empty());
        }
    }
}

TEST_F(SupportMailFlowTest, ADraftThatCannotBeWrittenEndsWithTheErrorAlert) {
    // A file where the draft folder should be: no folder can be made there.
    const QString blocked = writeFile(QStringLiteral("blocked"), "x");
    flow->setDraftFolder(blocked);
    platform::ScopedLogCapture capture;
    // No project is open, so the only obstacle is the folder, and the alert must name that as the
    // cause.
    confirmAndCompose();
    EXPECT_TRUE(ui.drafts().empty());
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, Texts::get(SupportMailFlow::kComposerErrorTitle));
    EXPECT_EQ(alerts().last()->message, QStringLiteral("no private folder for the mail draft"));
    EXPECT_EQ(segment, 0);
}

TEST(SupportMailFlowMimeType, ByTheExtension) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/home/me/Projects/Loft.vmra", "application/x-velmora-project"},
        {"/home/me/LOFT.VMRA", "application/x-velmora-project"},
        {"plan.pdf", "application/pdf"},
        {"photo.png", "image/png"},
        {"photo.jpg", "image/jpeg"},
        {"dump.bin", "application/octet-stream"},
        {"notes.unknownextension", "application/octet-stream"},
        {"README", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    // The type comes from the path alone, as these files need not exist. Upper case counts the
    // same as lower case, and an unknown extension, no extension or an empty path falls back to
    // the general binary type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SupportMailFlow::mimeType(QString::fromUtf8(c.path)), QString::fromLatin1(c.type));
    }
}

} // namespace support_mail_flow_test
