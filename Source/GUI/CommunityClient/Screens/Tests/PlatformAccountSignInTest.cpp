// The sign-in with the platform account end to end: the platform's answer, the record
// sent to the stand-in service, the stored session of a platform account and its order,
// the platform's error alert, and what the flow logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Account/SignView.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Md5.h"
#include "GUI/CommunityClient/Screens/Tests/ExternalSignInFixture.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"

namespace community::testing {

namespace {

using Style = toolkit::AlertController::Action::Style;

// The dots matter to no check here; the value reappears whole in the login, as apple-001.9f3e.ab,
// and in the placeholder e-mail.
constexpr const char* kIdentifier = "001.9f3e.ab";

PlatformAccountCredential ada() {
    return {kIdentifier, "Ada", "Lovelace", "ada@example.com"};
}

// Both cases run on one open screen, because a refused request leaves it up. Each case supplies a
// credential lacking something and checks the record that reached the service.
TEST_F(ExternalSignInTest, APlatformCredentialGoesOutWithWhatItLacksFilledIn) {
    struct Case {
        const char* name;
        PlatformAccountCredential credential;
        const char* email;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"no e-mail: the identifier at the placeholder domain",
         {kIdentifier, "Ada", "Lovelace", std::nullopt},
         "001.9f3e.ab@relay.example.org",
         "Ada",
         "Lovelace"},
        {"no name: empty names, and the request still goes",
         {kIdentifier, std::nullopt, std::nullopt, "ada@example.com"},
         "ada@example.com",
         "",
         ""},
    };
    refuseOauth("Provided data (user) not found", "oauth_appleorfacebook_unsecure");
    openSign();
    // Typed once into the form, not supplied by the credential; both bodies must carry it as ddn.
    sign->signView()->birthdateTextField()->setText(QStringLiteral("1990-04-02"));
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        provider->authorization = c.credential;
        sign->didTapAppleButton(sign->signView()->appleButton());
        // The tap only queues the request with the recording provider. Exactly one answer must be
        // pending, so a tap that asked twice would show here.
        EXPECT_EQ(provider->answerPending(), 1u);
        ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
        const std::vector<ProfileUser> bodies = oauthBodies();
        // Bodies pile up over the loop, so the count must be 1 and then 2. That makes the last
        // body the one this case sent.
        ASSERT_EQ(bodies.size(), ++sent);
        const ProfileUser& body = bodies.back();
        EXPECT_EQ(body.login, std::string("apple-") + kIdentifier);
        EXPECT_EQ(body.email, c.email);
        EXPECT_EQ(body.prenom, c.first);
        EXPECT_EQ(body.nom, c.last);
        EXPECT_EQ(body.gender, "");
        EXPECT_EQ(body.ddn, "1990-04-02");
        EXPECT_EQ(body.appleSigninSubject, kIdentifier);
        // These two stay unset rather than empty, unlike gender and the missing names, which are
        // sent as empty strings.
        EXPECT_FALSE(body.facebookId);
        EXPECT_FALSE(body.avatar);
        // The placeholder password goes out only as the MD5 of the salt followed by it; the plain
        // field stays empty.
        EXPECT_EQ(body.passcrypte, md5Hex(secrets.salt + kPlaceholderPassword));
        EXPECT_EQ(body.pass, "");

        // The service's failure: the plain error alert, whose button only closes it.
        const auto& alert = alerts().alerts().first();
        EXPECT_EQ(alert.title, text("TEXT_ERROR"));
        EXPECT_EQ(alert.message, text("SIGNIN_OAUTH_ERROR"));
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        EXPECT_FALSE(sign.isNull());
    }
    // One entry for each case, both asking for the same two scopes. The refusals must also have
    // left the stored session untouched.
    EXPECT_EQ(provider->calls, std::vector<std::string>(2, "request:fullName,email"));
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
    EXPECT_EQ(shell::UserSettings::appleToken(), "");
}

// The member is seeded under the same identifier that the credential carries, which lets the
// service recognise the account and the stored id be compared with the seeded one.
TEST_F(ExternalSignInTest, APlatformSignInStoresAPlatformAccountAndCloses) {
    const int64_t id = addPlatformMember(kIdentifier);
    provider->authorization = ada();
    provider->answerAtOnce = true;
    openSign();
    // Cleared after opening, so the single "dismiss" expected below can come only from the
    // sign-in.
    clearLog();
    platform::ScopedLogCapture captured;
    sign->didTapAppleButton(sign->signView()->appleButton());
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    // The screen can be gone while work it started is still running; draining lets late requests
    // and log lines arrive before anything is checked.
    drain();

    const std::string token = shell::UserSettings::vmraToken();
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(shell::UserSettings::avatar(), "a7");
    // The stored value is the platform's identifier itself, not the service's token, which is held
    // separately and also inside the current user.
    EXPECT_EQ(shell::UserSettings::appleToken(), kIdentifier);
    EXPECT_EQ(shell::UserSettings::currentUser().id, id);
    EXPECT_EQ(shell::UserSettings::currentUser().token, token);
    // 2 marks a platform account; a log-in by password stores 1, and 0 is what a signed-out
    // session reads.
    EXPECT_EQ(shell::UserSettings::profileType(), 2);
    EXPECT_EQ(shell::UserSettings::rank(), 3);
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(log(QStringLiteral("dismiss")).size(), 1) << log().join(QLatin1Char('\n')).toStdString();

    // The flow's lines: the identifier and the token never; the name and the e-mail at
    // DEBUG only.
    const std::vector<platform::LogEntry> lines = flowLines(captured);
    // Stops the test here on a different count, since the lines are indexed next. The order is
    // fixed too: the raw credential, its summary, the user built from it, then the record to send.
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(texts(lines));
    EXPECT_TRUE(lines[0].text.starts_with("authorization.credential: "));
    EXPECT_TRUE(lines[1].text.starts_with("Apple credentials: "));
    EXPECT_TRUE(lines[2].text.starts_with("appleUser credentials: ID: <masked>\nFirst Name: Ada"));
    EXPECT_TRUE(lines[3].text.starts_with("createAppleUser(): {"));
    for (const platform::LogEntry& line : lines) {
        EXPECT_EQ(line.text.find(kIdentifier), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("passcrypte"), std::string::npos) << line.text;
        // Only the surname and the e-mail count as personal here. A line holding either must be at
        // DEBUG; lines without them may have another level.
        const bool personal = line.text.find("Lovelace") != std::string::npos ||
                              line.text.find("ada@example.com") != std::string::npos;
        if (personal) {
            EXPECT_EQ(line.level, platform::kLogDebug) << line.text;
        }
    }
    // The login keeps its prefix while the identifier after it is masked, so the line still shows
    // which kind of login was built.
    EXPECT_NE(lines[2].text.find("\nUsername login: apple-<masked>\nEmail appleUser.email: ada@example.com"),
              std::string::npos)
        << lines[2].text;
    // Nor in any other line of the sign-in: the service's replies, which carry the member's
    // record (its login and placeholder e-mail made from the identifier), included.
    for (const platform::LogEntry& line : captured.entries) {
        EXPECT_EQ(line.text.find(kIdentifier), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
}

// Refusing one key in the middle of the sequence exposes the order: avatar and platform identifier
// are kept, while rank and profile type are not reached.
TEST_F(ExternalSignInTest, APlatformSessionIsWrittenInItsOrder) {
    // The user's write fails: what comes before it stays, what comes after is never
    // written, and the session reads signed out.
    addPlatformMember(kIdentifier);
    // Set before the screen opens so that the first attempt to store the user's token already
    // fails.
    session->secureStore().refuseWrites(StoredSession::kCurrentUserTokenKey);
    provider->authorization = ada();
    provider->answerAtOnce = true;
    openSign();
    sign->didTapAppleButton(sign->signView()->appleButton());
    // The failed write surfaces as an alert, which serves as the sign that the flow has ended.
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    EXPECT_EQ(session->session().avatar(), "a7");
    EXPECT_EQ(session->session().appleToken(), kIdentifier);
    // The seeded member has rank 3, so an unset rank shows that the write was not reached, not
    // that there was nothing to store.
    EXPECT_FALSE(session->session().rank());
    EXPECT_EQ(session->session().profileType(), 0);
    EXPECT_EQ(session->session().vmraToken(), "");
    EXPECT_FALSE(sign.isNull());
}

// The provider succeeds here, but with a credential type the flow does not sign in with. It must
// end after its first log line, with no alert and the screen still open.
TEST_F(ExternalSignInTest, ACredentialOfAnotherKindWritesOneLineAndNothingElse) {
    provider->authorization = OtherAccountCredential{"a stored password"};
    openSign();
    clearLog();
    platform::ScopedLogCapture captured;
    sign->didTapAppleButton(sign->signView()->appleButton());
    provider->answerPending();
    // Nothing visible marks the end of this flow, so the test waits a fixed time for a request or
    // alert that must not come.
    drain();
    EXPECT_EQ(texts(flowLines(captured)),
              std::vector<std::string>{"authorization.credential: a stored password"});
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
    EXPECT_FALSE(sign.isNull());
}

// Each failure shows the provider's description unchanged as the alert's message, whether the user
// cancelled, the service failed or no provider is installed.
TEST_F(ExternalSignInTest, APlatformErrorShowsTheAuthorizationAlertAndStoresNothing) {
    struct Case {
        const char* name;
        bool providerInstalled;
        std::string description;
    };
    const Case cases[] = {
        {"the user cancelled the sheet", true, "The operation couldn't be completed. (error 1001.)"},
        {"the service failed", true, "The request failed."},
        {"no provider on this system", false, kAccountSignInUnavailable},
    };
    openSign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        // Null stands for a system without a provider. The fixture's teardown puts back the
        // provider from before the test, so the last case need not restore anything.
        installAccountSignInProvider(c.providerInstalled ? provider : nullptr);
        // In the case without a provider this recorder is not asked, so the expected text has to
        // come from the client's own unavailable error.
        provider->authorization = AccountSignInError{c.description};
        provider->answerAtOnce = true;
        sign->didTapAppleButton(sign->signView()->appleButton());
        ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
        ASSERT_EQ(alerts().alerts().size(), 1);
        const auto& alert = alerts().alerts().first();
        EXPECT_EQ(alert.title, QStringLiteral("Authorization Error"));
        EXPECT_EQ(alert.message, QString::fromStdString(c.description));
        // A single default-style button is compared as a whole list, so an added action or a
        // changed style fails as well.
        EXPECT_EQ(alert.actions, (QList<toolkit::testing::AlertRecorder::Action>{{"Close", Style::Default}}));
        ASSERT_TRUE(alert.alert);
        EXPECT_EQ(alert.alert->tint(), toolkit::Palette::vmraMainColor().toQColor());
        ASSERT_TRUE(answer(QStringLiteral("Close")));
        EXPECT_FALSE(sign.isNull());
    }
    // A request sent late would otherwise escape the check that the server received nothing.
    drain();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
    EXPECT_EQ(shell::UserSettings::appleToken(), "");
}

} // namespace

} // namespace community::testing
