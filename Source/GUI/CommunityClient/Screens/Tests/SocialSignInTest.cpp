// The sign-in with the social network end to end: the kit's token or its login, the
// member's profile turned into the record sent to the stand-in service, the stored
// session of a social account and its order, the service's refusal, and the flow's log
// lines.
#include <gtest/gtest.h>

#include <QDate>
#include <string>
#include <vector>

#include "GUI/Account/SignView.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Md5.h"
#include "GUI/CommunityClient/Screens/SocialSignIn.h"
#include "GUI/CommunityClient/Screens/Tests/ExternalSignInFixture.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/TextField.h"

namespace community::testing {

namespace {

using Kind = SocialLoginOutcome::Kind;

constexpr const char* kMemberId = "10228841";
// A text that is easy to recognise, so that a search through the captured log lines can show it
// was not written there.
constexpr const char* kAccessToken = "EAAG-social-access-token";
// The flow's log lines are compared as whole texts, so a change of wording in the flow has to be
// made here as well.
constexpr const char* kReused = "Facebook Access Token still valid, reused";
constexpr const char* kNoToken = "No Facebook token found";
constexpr const char* kNoProfile = "Cannot find a Facebook user profile";

// A full profile except for the birthday, which is left unset; a test that needs one adds it to
// its own copy.
SocialProfile grace() {
    SocialProfile profile;
    profile.userId = kMemberId;
    profile.firstName = "Grace";
    profile.lastName = "Hopper";
    profile.email = "grace@example.com";
    profile.gender = "female";
    profile.location = "Arlington, Virginia";
    return profile;
}

class SocialSignInTest : public ExternalSignInTest {
protected:
    // The base class goes first because it provides sdk. With answerAtOnce the kit replies within
    // the call, so a test can check the kit's calls right after the tap, without running the
    // queue.
    void SetUp() override {
        ExternalSignInTest::SetUp();
        sdk->answerAtOnce = true;
        sdk->profileAnswer = SocialProfileOutcome{grace(), {}};
    }
    // Calls the button's handler directly with the button as its sender; no mouse click is
    // involved.
    void tapSocial() { sign->didTapFacebookButton(sign->signView()->facebookButton()); }
};

// The recorded calls show the path. A valid token goes straight to the profile: token, profile. An
// expired or missing one takes four calls: token, login, token again, profile. The second reading
// is what picks up the token the login produced.
TEST_F(SocialSignInTest, AValidTokenSkipsTheLoginAndAnExpiredOneLogsInWithTheSixPermissions) {
    const std::string login =
        "login:public_profile,email,user_birthday,user_gender,user_location,user_hometown";
    struct Case {
        const char* name;
        std::optional<SocialAccessToken> token;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"valid: reused", SocialAccessToken{kAccessToken, false}, {"token", "profile"}},
        {"expired: a login", SocialAccessToken{kAccessToken, true}, {"token", login, "token", "profile"}},
        {"none: a login", std::nullopt, {"token", login, "token", "profile"}},
    };
    // The profile does not load: the flow ends there.
    sdk->profileAnswer = SocialProfileOutcome{std::nullopt, "offline"};
    // What the kit hands out once a login is done; the second "token" call of the last two rows
    // reads it.
    sdk->tokenAfterLogin = SocialAccessToken{"fresh", false};
    openSign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same kit and screen serve all rows, so the calls of the row before must go first.
        sdk->calls.clear();
        sdk->token = c.token;
        tapSocial();
        EXPECT_EQ(sdk->calls, c.calls);
    }
}

// The outcomes differ only in the log: a cancelled login adds a line of its own, while no result
// and an error leave just the line about the missing token. The error's text "denied" is not
// logged.
TEST_F(SocialSignInTest, ALoginWithoutATokenEndsInLogLinesOnly) {
    struct Case {
        const char* name;
        Kind kind;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"cancelled", Kind::cancelled, {kNoToken, "Facebook login cancelled"}},
        {"no result", Kind::noResult, {kNoToken}},
        {"an error", Kind::failed, {kNoToken}},
    };
    openSign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->calls.clear();
        sdk->loginAnswer = SocialLoginOutcome{c.kind, c.kind == Kind::failed ? "denied" : ""};
        // A new capture for each row, begun just before the tap, so the lines compared are those
        // of this row alone.
        platform::ScopedLogCapture captured;
        tapSocial();
        drain();
        EXPECT_EQ(texts(captured.entries), c.lines);
        EXPECT_EQ(sdk->calls.size(), 2u) << "the token and the login; no profile is asked for";
    }
    // Checked once after all the rows: none of them reached the service, showed an alert or stored
    // a member's id.
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(shell::UserSettings::fbUserId(), "");
}

// The order of the lines counts: the token's reuse, then the kit's own error text, then the flow's
// general line.
TEST_F(SocialSignInTest, AProfileThatDoesNotLoadWritesItsTwoLines) {
    sdk->token = SocialAccessToken{kAccessToken, false};
    sdk->profileAnswer = SocialProfileOutcome{std::nullopt, "The profile could not be read."};
    openSign();
    platform::ScopedLogCapture captured;
    tapSocial();
    drain();
    EXPECT_EQ(texts(captured.entries),
              (std::vector<std::string>{kReused, "The profile could not be read.", kNoProfile}));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

// Shows where each value comes from. The birth date is the profile's if it has one, else the
// form's, else today's. In the first row 10:30 at +02:00 becomes 08:30 in UTC, and the form's
// 1985-06-01 is passed over. A profile without an e-mail address gets one made of the member's id
// and the social mail domain.
TEST_F(SocialSignInTest, TheRecordCarriesTheProfileOrItsStandIns) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    SocialProfile bare;
    bare.userId = kMemberId;
    SocialProfile born = grace();
    born.birthday = CommunityDate::fromInternetText("1906-12-09T10:30:00+02:00");
    struct Case {
        const char* name;
        SocialProfile profile;
        const char* formBirthDate;
        std::string email, ddn, gender, country, first, last;
    };
    const Case cases[] = {
        {"a full profile with a birthday", born, "1985-06-01", "grace@example.com",
         "1906-12-09 08:30:00 +0000", "female", "Arlington, Virginia", "Grace", "Hopper"},
        {"a bare profile: placeholder e-mail, the form's date", bare, "1985-06-01",
         std::string(kMemberId) + "@" + kSocialMailDomain, "1985-06-01", "", "", "", ""},
        {"no date in the form either: today", bare, "", std::string(kMemberId) + "@" + kSocialMailDomain,
         today.toStdString(), "", "", "", ""},
    };
    // The service refuses each request, so the screen stays open after every row and one screen
    // can send all three records.
    refuseOauth("Provided data (user) not found", "oauth_appleorfacebook_unsecure");
    sdk->token = SocialAccessToken{kAccessToken, false};
    openSign();
    // oauthBodies() gathers the requests of the whole test, so the expected size grows by one with
    // each row: 1, 2, 3. A tap that sent two requests, or none, would fail here.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        sdk->profileAnswer = SocialProfileOutcome{c.profile, {}};
        // Set in each row, also when empty, because the field would otherwise keep the date of the
        // row before.
        sign->signView()->birthdateTextField()->setText(QString::fromLatin1(c.formBirthDate));
        tapSocial();
        ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
        const std::vector<ProfileUser> bodies = oauthBodies();
        ASSERT_EQ(bodies.size(), ++sent);
        const ProfileUser& body = bodies.back();
        EXPECT_EQ(body.login, std::string("facebook-") + kMemberId);
        EXPECT_EQ(body.facebookId, kMemberId);
        EXPECT_FALSE(body.appleSigninSubject);
        EXPECT_FALSE(body.avatar);
        EXPECT_EQ(body.email, c.email);
        EXPECT_EQ(body.ddn, c.ddn);
        EXPECT_EQ(body.gender, c.gender);
        EXPECT_EQ(body.prenom, c.first);
        EXPECT_EQ(body.nom, c.last);
        // An empty country in the table means that the row does not check it, not that the record
        // must have none.
        if (!c.country.empty()) {
            EXPECT_EQ(body.country, c.country);
        }
        // The digest is taken over the salt followed by the placeholder password, in that order;
        // pass itself stays empty.
        EXPECT_EQ(body.passcrypte, md5Hex(secrets.salt + kPlaceholderPassword));
        EXPECT_EQ(body.pass, "");
        EXPECT_EQ(body.activity, 0);
        EXPECT_EQ(body.actif, 1);
        EXPECT_EQ(alerts().alerts().first().message, text("SIGNIN_OAUTH_ERROR"));
        // The alert has to be gone before the next row taps the button again.
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    }
}

TEST_F(SocialSignInTest, ASocialSignInStoresASocialAccountAndCloses) {
    const int64_t id = addSocialMember(kMemberId);
    sdk->token = SocialAccessToken{kAccessToken, false};
    openSign();
    // Begun after the screen has opened, so that only the lines of the sign-in are captured.
    platform::ScopedLogCapture captured;
    tapSocial();
    // sign is a QPointer and turns null once the screen is destroyed, which marks the end of a
    // successful sign-in.
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    // Gives late work the chance to run, so that a second dismissal or a late log line would still
    // be caught below.
    drain();

    EXPECT_FALSE(shell::UserSettings::vmraToken().empty());
    // The avatar and the rank come with the service's account; grace() sets neither.
    EXPECT_EQ(shell::UserSettings::avatar(), "a9");
    EXPECT_EQ(shell::UserSettings::rank(), 4);
    EXPECT_EQ(shell::UserSettings::fbToken(), kAccessToken);
    EXPECT_EQ(shell::UserSettings::currentUser().id, id);
    // 3 is the profile type stored for a social account.
    EXPECT_EQ(shell::UserSettings::profileType(), 3);
    EXPECT_EQ(shell::UserSettings::fbUserId(), kMemberId);
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(log(QStringLiteral("dismiss")).size(), 1) << log().join(QLatin1Char('\n')).toStdString();
    // The access token travels to the session alone: no line of any part carries it.
    for (const platform::LogEntry& entry : captured.entries)
        EXPECT_EQ(entry.text.find(kAccessToken), std::string::npos) << entry.text;
    EXPECT_EQ(texts(flowLines(captured)), std::vector<std::string>{kReused});
}

// The login succeeds, but no token is set for the reading after it. The flow still goes on to the
// service and stores an empty access token.
TEST_F(SocialSignInTest, ALoginWhoseTokenCannotBeReadGoesOnWithAnEmptyText) {
    addSocialMember(kMemberId);
    // An older token is stored first, so that the empty text at the end proves an overwrite and
    // not merely a missing value.
    session->session().setFbToken("an old token");
    sdk->loginAnswer = SocialLoginOutcome{Kind::done, {}};
    openSign();
    platform::ScopedLogCapture captured;
    tapSocial();
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    EXPECT_EQ(session->session().fbToken(), "");
    EXPECT_EQ(session->session().profileType(), 3);
    const std::vector<std::string> lines = texts(flowLines(captured));
    EXPECT_EQ(lines, (std::vector<std::string>{"Facebook Access Token should be successful",
                                               "Facebook Access Token obtained"}));
}

TEST_F(SocialSignInTest, ASocialSessionIsWrittenInItsOrder) {
    // The access token's write fails: the rank before it stays, the user after it never
    // comes, and the session reads signed out.
    addSocialMember(kMemberId);
    // Only this key refuses its write, so what is stored before it and what comes after it can be
    // told apart.
    session->secureStore().refuseWrites(StoredSession::kFbTokenKey);
    sdk->token = SocialAccessToken{kAccessToken, false};
    openSign();
    tapSocial();
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    // The member's id, the avatar and the rank were written before the refused token and are not
    // rolled back.
    EXPECT_EQ(session->session().fbUserId(), kMemberId);
    EXPECT_EQ(session->session().avatar(), "a9");
    EXPECT_EQ(session->session().rank(), 4);
    // Type 0 and a user with id 0 are the signed-out state, the one SessionWrite::apply() leaves
    // after a failed step.
    EXPECT_EQ(session->session().profileType(), 0);
    EXPECT_EQ(session->session().currentUser().id, 0);
    EXPECT_FALSE(sign.isNull());
}

// The service's message for this case gets an alert text of its own, unlike the general sign-in
// error of the record test.
TEST_F(SocialSignInTest, AnAccountOfAnotherLoginMethodIsRefusedAndOnlyTheMembersIdStays) {
    refuseOauth("Provided user data already exists with another login method");
    sdk->token = SocialAccessToken{kAccessToken, false};
    openSign();
    tapSocial();
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    const auto& alert = alerts().alerts().first();
    EXPECT_EQ(alert.title, text("TEXT_ERROR"));
    EXPECT_EQ(alert.message, text("SIGNIN_THIRD_PARTY_EXISTS_ERROR"));
    ASSERT_EQ(alert.actions.size(), 1);
    EXPECT_EQ(alert.actions.first().title, text("PROJECT_MENU_DONE_BUTTON"));
    ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    EXPECT_FALSE(sign.isNull());

    // The member's id is kept in spite of the refusal, while nothing of the session itself has
    // been stored.
    EXPECT_EQ(session->session().fbUserId(), kMemberId);
    EXPECT_EQ(session->session().vmraToken(), "");
    EXPECT_EQ(session->session().fbToken(), "");
    EXPECT_EQ(session->session().profileType(), 0);
    // The rank is optional: one that was not written has no value, where the texts above read as
    // empty.
    EXPECT_FALSE(session->session().rank());
}

} // namespace

} // namespace community::testing
