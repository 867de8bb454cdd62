// The sign-in screen's flows end to end against the stand-in service: the checks before
// anything is sent, the log-in and the sign-up with the session they store, their
// failures and the closing.
#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Account/DescriptionView.h"
#include "GUI/Account/SignView.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/TextField.h"
#include "Platform/LogCapture.h"

namespace community::testing {

namespace {

using shell::UserSettings;

// Joins method and path with a space, as in "GET /api/me", so a whole exchange can be compared
// with one list, order included.
std::vector<std::string> paths(const std::vector<FakeCommunityServer::Request>& requests) {
    std::vector<std::string> out;
    for (const FakeCommunityServer::Request& request : requests)
        out.push_back(request.method + " " + request.path);
    return out;
}

// The login is checked before the password, so with both empty only the login's message appears.
// All cases reuse one screen, each alert being answered before the next.
TEST_F(SignViewControllerTest, AnEmptyFieldIsNamedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* login;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"both empty: the login is named", "", "", "SIGNIN_EMPTY_USERNAME_ERROR"},
        {"only the login empty", "", "Secret1pass", "SIGNIN_EMPTY_USERNAME_ERROR"},
        {"only the password empty", "ada", "", "PRINT3D_DRAVLIN_PLEASE_ENTER_PASSWORD"},
    };
    openSign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        // Typing replaces what the previous case left, and an empty string clears the field, so no
        // value leaks from one row to the next.
        type(sign->signView()->nameTextField(), QString::fromUtf8(c.login));
        type(sign->signView()->passwordTextField(), QString::fromUtf8(c.password));
        pressSign();
        settle();
        EXPECT_TRUE(sign->signView()->isLoading()) << "the spinner runs until the alert is answered";
        ASSERT_EQ(alerts().alerts().size(), 1);
        const auto& alert = alerts().alerts().first();
        EXPECT_EQ(alert.title, text("TEXT_ERROR"));
        EXPECT_EQ(alert.message, text(c.message));
        ASSERT_EQ(alert.actions.size(), 1);
        EXPECT_EQ(alert.actions.first().title, text("PROJECT_MENU_DONE_BUTTON"));
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        settle();
        // The loading state ends only after the answer has been handled and the screen's clock has
        // moved; checking straight after the press would be too early.
        advance(1);
        EXPECT_FALSE(sign->signView()->isLoading());
        EXPECT_EQ(sign->signView()->signButton()->titleFor(toolkit::Button::State::Normal),
                  text("PROFILE_LOGIN_BUTTON_TITLE"));
    }
    // Any request started by one of the cases gets time to arrive before the server's list is
    // expected to be empty.
    drain();
    EXPECT_TRUE(server->requests().empty());
}

// The typed login "ada" must win over the "Ada.Official" that the service reports, while the rank
// still comes from the service's reply.
TEST_F(SignViewControllerTest, ALogInStoresTheSessionWithTheLoginAsEnteredAndCloses) {
    CommunityUser ada;
    ada.login = "ada";
    const int64_t id = service->addMember(ada, "Secret1pass");
    // The service calls the account otherwise than the user typed it. The shell's refresh
    // as the screen goes is refused, so that what the sign-in stored stays to be seen.
    auto reads = std::make_shared<std::atomic<int>>(0);
    // The first read raises the counter to 1 and gets the record; the second raises it to 2 and
    // gets the 401. The counter is shared with the handler, which the server may keep after this
    // test body has ended.
    server->respond("GET", "/api/me", [reads, id](const FakeCommunityServer::Request&) {
        if (++*reads > 1) return Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})");
        return Answer::json(200, R"({"me":{"id":)" + std::to_string(id) +
                                     R"(,"login":"Ada.Official","rank":3,"points":40}})");
    });
    openSign();
    type(sign->signView()->nameTextField(), QStringLiteral("ada"));
    type(sign->signView()->passwordTextField(), QStringLiteral("Secret1pass"));
    // Emptied just before the press, so the one dismissal counted below belongs to this log-in.
    clearLog();
    platform::ScopedLogCapture captured;
    pressSign();
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    // The shell's refresh starts as the screen goes, so it may still be under way when the wait
    // ends; the request list is complete only after this.
    drain();

    const std::string token = UserSettings::vmraToken();
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(UserSettings::profileType(), 1);
    const CommunityUser stored = UserSettings::currentUser();
    EXPECT_EQ(stored.id, id);
    EXPECT_EQ(stored.token, token);
    // Had the service's name been stored, this would read "Ada.Official".
    EXPECT_EQ(stored.login, "ada");
    EXPECT_EQ(UserSettings::loginName(), "ada");
    EXPECT_EQ(UserSettings::rememberedPassword(), "Secret1pass");
    EXPECT_EQ(UserSettings::rank(), 3);
    EXPECT_TRUE(alerts().alerts().isEmpty());

    EXPECT_EQ(log(QStringLiteral("dismiss")).size(), 1) << log().join(QLatin1Char('\n')).toStdString();
    // The token request, the user, then the shell's refresh as the screen goes.
    const std::vector<std::string> expected = {"POST /authentication_token", "GET /api/me", "GET /api/me"};
    EXPECT_EQ(paths(server->requests()), expected);
    // The last request is the shell's own refresh, so this shows that the newly stored token is
    // already in use outside the sign-in screen.
    EXPECT_EQ(server->requests().back().headers.at("authorization"), "Bearer " + token);
    // Covers each line captured from the press onwards, whichever file wrote it: neither the
    // password nor the token may appear.
    for (const platform::LogEntry& entry : captured.entries) {
        EXPECT_EQ(entry.text.find("Secret1pass"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
    }
}

// Three spaces are not treated as an empty login. They pass the check for empty fields, reach the
// service untrimmed and are stored the same way.
TEST_F(SignViewControllerTest, ALoginOfBlanksIsSentUnchanged) {
    CommunityUser blank;
    blank.login = "   ";
    service->addMember(blank, "Secret1pass");
    openSign();
    type(sign->signView()->nameTextField(), QStringLiteral("   "));
    type(sign->signView()->passwordTextField(), QStringLiteral("Secret1pass"));
    pressSign();
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    const std::vector<FakeCommunityServer::Request> requests = server->requests();
    ASSERT_FALSE(requests.empty());
    // The first request is the one that carries the credentials, so the login is looked for there
    // with its blanks intact.
    EXPECT_NE(requests.front().body.find(R"("login":"   ")"), std::string::npos) << requests.front().body;
    EXPECT_EQ(UserSettings::loginName(), "   ");
}

// A failed log-in must leave nothing stored and the form usable again, whether the service refuses
// or answers with something unusable.
TEST_F(SignViewControllerTest, FailuresOfTheLogInShowTheErrorAlertAndKeepTheScreen) {
    struct Case {
        const char* name;
        // Prepares the server for the case. The first one leaves it alone, because the wrong
        // password is enough to be refused.
        std::function<void(FakeCommunityServer&)> script;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"refused credentials", [](FakeCommunityServer&) {}, "GALLERY_INVALID_USER"},
        {"a token reply without a token",
         [](FakeCommunityServer& s) { s.script("POST", "/authentication_token", Answer::json(200, "{}")); },
         "ALERT_ERROR_OCCURED_DESCRITPION"},
    };
    CommunityUser ada;
    ada.login = "ada";
    service->addMember(ada, "Secret1pass");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*server);
        // Each case gets a new screen, opened after its script is in place, so no loading state
        // carries over from the case before.
        openSign();
        alerts().clear();
        type(sign->signView()->nameTextField(), QStringLiteral("ada"));
        type(sign->signView()->passwordTextField(), QStringLiteral("Wrong1pass"));
        pressSign();
        ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
        const auto& alert = alerts().alerts().first();
        EXPECT_EQ(alert.title, text("TEXT_ERROR"));
        EXPECT_EQ(alert.message, text(c.message));
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        settle();
        // Lets the alert's answer take effect and the clock move before the loading state is read.
        advance(1);
        ASSERT_FALSE(sign.isNull()) << "the screen stays open";
        EXPECT_FALSE(sign->signView()->isLoading());
        EXPECT_EQ(UserSettings::vmraToken(), "");
        EXPECT_EQ(UserSettings::profileType(), 0);
    }
}

// The service accepts the credentials, but storing the password fails. The session must then read
// as signed out as a whole, not half written, and the user sees the general error.
TEST_F(SignViewControllerTest, ARefusedSessionWriteLeavesTheSessionSignedOutAndTheScreenOpen) {
    CommunityUser ada;
    ada.login = "ada";
    service->addMember(ada, "Secret1pass");
    session->secureStore().refuseWrites(StoredSession::kPassKey);
    openSign();
    type(sign->signView()->nameTextField(), QStringLiteral("ada"));
    type(sign->signView()->passwordTextField(), QStringLiteral("Secret1pass"));
    pressSign();
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    EXPECT_EQ(alerts().alerts().first().message, text("ALERT_ERROR_OCCURED_DESCRITPION"));
    ASSERT_FALSE(sign.isNull());
    EXPECT_EQ(UserSettings::vmraToken(), "");
    EXPECT_EQ(UserSettings::profileType(), 0);
    // The token is optional; unset and empty both count as signed out here.
    EXPECT_EQ(UserSettings::currentUser().token.value_or(""), "");
    // No dismissal may even have begun, which the screen still existing would not prove by itself.
    EXPECT_TRUE(log(QStringLiteral("dismiss")).isEmpty());
}

TEST_F(SignViewControllerTest, ASignUpStoresTheNewAccountAndAFailedOneEmptiesThePassword) {
    // A known earlier password makes the emptying visible: without it, the empty value after the
    // failed sign-up could simply mean that none had been stored.
    ASSERT_TRUE(UserSettings::setRememberedPassword("Earlier1pass"));
    CommunityUser taken;
    taken.login = "grace";
    // Takes the name "grace" first, so the sign-up below fails on an existing account.
    service->addMember(taken, "Other1pass");
    openSign(account::SignType::signUp);
    account::SignView* form = sign->signView();
    type(form->nameTextField(), QStringLiteral("grace"));
    type(form->emailTextField(), QStringLiteral("grace@example.com"));
    type(form->passwordTextField(), QStringLiteral("Hopper1grace"));
    type(form->confirmPasswordTextField(), QStringLiteral("Hopper1grace"));
    pressSign();
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    EXPECT_EQ(alerts().alerts().first().message, text("SIGNIN_USERDATA_EXISTS_ERROR"));
    EXPECT_EQ(UserSettings::rememberedPassword(), "") << "a failed sign-up empties the stored password";
    EXPECT_EQ(UserSettings::profileType(), 0);
    ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    settle();

    // Only the name changes. The e-mail and both passwords are still in the form from the failed
    // attempt, which is why the new account ends up with grace's address.
    type(form->nameTextField(), QStringLiteral("ada"));
    pressSign();
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    const CommunityUser stored = UserSettings::currentUser();
    EXPECT_EQ(stored.login, "ada");
    EXPECT_EQ(stored.email, "grace@example.com");
    EXPECT_EQ(UserSettings::loginName(), "ada");
    EXPECT_EQ(UserSettings::profileType(), 1);
    const std::vector<FakeCommunityServer::Request> requests = server->requests();
    // Guards the index below: with fewer than two requests, reading the second would run past the
    // end of the list.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/register");
    // Searches the whole body, so the plain password would be found under whatever key it was
    // sent.
    EXPECT_EQ(requests[1].body.find("Hopper1grace"), std::string::npos)
        << "the password travels as its digest";
    ASSERT_TRUE(sign.isNull());
}

// Opening the screen clears one flag and the first close changes three. A second close, with the
// first-launch flag already off, must not repeat that.
TEST_F(SignViewControllerTest, TheFirstLaunchFlagsAreSetByTheFirstCloseOnly) {
    toolkit::Defaults store = defaults();
    // Each flag starts at the opposite of the value expected later, so each check proves a change
    // and not a leftover.
    store.setFlag(QString::fromLatin1(shell::FirstLaunchData::kFirstLaunch), true);
    store.setFlag(QString::fromLatin1(shell::FirstLaunchData::kHasBeenLaunchedBefore), false);
    store.setFlag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuTutorialProject), false);
    store.setFlag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuToProfile), true);

    openSign();
    // Checked before the close, which shows that opening the screen alone clears this flag.
    EXPECT_FALSE(store.flag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuToProfile)));
    toolkit::BarButtonItem* close = sign->navigationItem().leftItem();
    ASSERT_NE(close, nullptr);
    close->trigger();
    settle();
    advance(1);
    EXPECT_TRUE(sign.isNull());
    EXPECT_FALSE(store.flag(QString::fromLatin1(shell::FirstLaunchData::kFirstLaunch)));
    EXPECT_TRUE(store.flag(QString::fromLatin1(shell::FirstLaunchData::kHasBeenLaunchedBefore)));
    EXPECT_TRUE(store.flag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuTutorialProject)));

    // A later close leaves them alone.
    store.setFlag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuTutorialProject), false);
    openSign();
    // Closes through the method directly instead of the bar button.
    sign->dismissController();
    settle();
    advance(1);
    EXPECT_FALSE(store.flag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuTutorialProject)));
}

// Stored credentials are filled in only for the log-in form: the sign-up form opens with an empty
// name, and switching to log-in brings the stored name and password.
TEST_F(SignViewControllerTest, WithoutTheCloseButtonTheLogInFormIsFilledFromTheStoredSession) {
    ASSERT_TRUE(UserSettings::setLoginName("mira"));
    ASSERT_TRUE(UserSettings::setRememberedPassword("Stored1pass"));
    // The second argument hides the close button, so the bar has no left item at all.
    openSign(account::SignType::signUp, true);
    EXPECT_EQ(sign->navigationItem().leftItem(), nullptr);
    EXPECT_EQ(sign->title(), text("GALLERY_CONNECT_CREATE_ACCOUNT_TEXT"));
    EXPECT_EQ(sign->signView()->nameTextField()->text(), QString());
    EXPECT_TRUE(sign->signView()->emailTextField()->isVisible());

    // The button under the form switches between the two forms. Its own title then changes to
    // offer the other one, here creating an account.
    toolkit::testing::tap(sign->descriptionView()->signButton());
    settle();
    EXPECT_EQ(sign->signType(), account::SignType::logIn);
    EXPECT_EQ(sign->title(), text("PROFILE_LOGIN_ACCOUNT_TITLE"));
    EXPECT_EQ(sign->signView()->nameTextField()->text(), QStringLiteral("mira"));
    EXPECT_EQ(sign->signView()->passwordTextField()->text(), QStringLiteral("Stored1pass"));
    EXPECT_FALSE(sign->signView()->emailTextField()->isVisible());
    EXPECT_EQ(sign->descriptionView()->signButton()->titleFor(toolkit::Button::State::Normal),
              text("GALLERY_CONNECT_CREATE_ACCOUNT_TEXT"));
}

} // namespace

} // namespace community::testing
