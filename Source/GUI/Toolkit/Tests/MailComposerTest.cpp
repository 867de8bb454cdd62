/*
 * Checks that composing a mail writes a complete draft file, and that the result callback runs
 * when it should. A fake composer records its drafts in place of a mail client, and finish() plays
 * the client's answer. The draft is parsed back and compared with the message, so changed line
 * ends or lost bytes would show. Failure to create the folder is reported at once, and an answer
 * for a destroyed owner is dropped.
 */
#include <QFile>
#include <QFileInfo>

#include "GUI/Toolkit/MailComposer.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/MailMessage.h"
#include "Platform/Tests/MailTestSupport.h"

using toolkit::FakeMailComposer;
using toolkit::MailComposer;

namespace {
class MailComposerTest : public toolkit::testing::UiTestApp {};
} // namespace

TEST_F(MailComposerTest, TheDraftHandedOverCarriesTheExactBodyAndParses) {
    const QString folder = environment().folder() + QStringLiteral("/mail");
    FakeMailComposer composer(folder);
    platform::MailMessage message;
    message.subject = "Ma maison — étage 2";
    message.recipients = {"support@velmora.example", "bcc-me@example.org"};
    // Line ends of every kind, a lone dot line, accents and trailing spaces survive.
    message.body = "Bonjour,\r\n\r\nvoici le plan.\n.\nÀ bientôt  \rFin";
    // The length is given because the bytes start with a NUL, at which a plain C string would end;
    // with it the attachment keeps its three bytes.
    message.attachments.push_back({"plan.vmra", "application/octet-stream", std::string("\0\x01\xff", 3)});

    std::vector<MailComposer::Result> results;
    composer.compose(message, nullptr,
                     [&](MailComposer::Result result, const QString&) { results.push_back(result); });
    ASSERT_EQ(composer.drafts.size(), 1u);
    const FakeMailComposer::Draft& draft = composer.drafts[0];
    EXPECT_TRUE(draft.path.startsWith(folder + QLatin1Char('/')));
    EXPECT_TRUE(draft.path.endsWith(QStringLiteral(".eml")));
    // The draft holds the user's message, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(draft.path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const velmora_test::Eml eml = velmora_test::readEml(draft.eml.toStdString());
    EXPECT_TRUE(eml.problems.empty());
    EXPECT_EQ(velmora_test::decodeEncodedWords(eml.headers.at("subject")), message.subject);
    ASSERT_EQ(eml.parts.size(), 2u);
    EXPECT_EQ(eml.parts[0].content, message.body);
    EXPECT_EQ(eml.parts[1].content, message.attachments[0].bytes);

    EXPECT_TRUE(results.empty()); // until the client answers
    // The first answer is delivered and returns true. The second finds no pending mail, so it
    // returns false.
    EXPECT_TRUE(composer.finish(MailComposer::Result::Handed));
    EXPECT_EQ(results, std::vector<MailComposer::Result>{MailComposer::Result::Handed});
    EXPECT_FALSE(composer.finish(MailComposer::Result::Handed));
}

// A regular file stands where a parent folder is needed, so creating the draft's folder must fail.
TEST_F(MailComposerTest, NoFolderForTheDraftFailsAndAGoneOwnerHearsNothing) {
    QFile blocker(environment().folder() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FakeMailComposer blocked(blocker.fileName() + QStringLiteral("/mail")); // under a file
    std::vector<MailComposer::Result> results;
    auto record = [&](MailComposer::Result result, const QString&) { results.push_back(result); };
    blocked.compose(platform::MailMessage(), nullptr, record);
    EXPECT_EQ(results, std::vector<MailComposer::Result>{MailComposer::Result::Failed});
    EXPECT_TRUE(blocked.drafts.empty());

    FakeMailComposer composer(environment().folder() + QStringLiteral("/mail"));
    auto owner = std::make_unique<QObject>();
    composer.compose(platform::MailMessage(), owner.get(), record);
    // The owner goes before the client answers. Both composers share the same record callback, so
    // a count still at 1 shows that only the earlier failure was heard.
    owner.reset();
    composer.finish(MailComposer::Result::Cancelled);
    EXPECT_EQ(results.size(), 1u);
}
