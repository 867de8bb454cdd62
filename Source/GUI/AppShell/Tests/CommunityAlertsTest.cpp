// The community side of the shell's alerts against the stand-in service: which alert a
// failed request shows and what its buttons run, the text it hands to the failure texts,
// the expired-login alert, the refresh of the signed-in user (what is stored, what is
// logged, and the way back to sign-in when the service refuses the token), and the
// sign-in screen after a sign-out with the caller's stack taken back to the user page.
#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>

#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/Tests/CommunityShellFixture.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Texts.h"

namespace shell::testing {
namespace {

using Style = toolkit::AlertController::Action::Style;
using Answer = community::testing::FakeCommunityServer::Answer;

QString text(toolkit::TextKey key) {
    return toolkit::Texts::get(key);
}

// An argument left out stays std::nullopt, which is not the same as an empty string: the rows with
// no message depend on the field being absent.
community::CommunityError error(std::optional<std::string> message, std::optional<std::string> detail = {},
                                std::optional<std::string> ctr = {}) {
    community::CommunityError made;
    made.message = std::move(message);
    made.detail = std::move(detail);
    made.ctr = std::move(ctr);
    return made;
}

// Compares whole lines, so a logged "Bad login : A7" does not count as "Bad login". That is how
// the rows below tell a text with its ctr from one without.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CommunityAlertsTest : public CommunityShellTest {
protected:
    // Lets an alert finish coming or going.
    void alertSettles() { advance(toolkit::Presenter::kAlertDuration); }
    // Presses `title` on the alert shown and lets it go.
    void choose(const QString& title) {
        alertSettles();
        ASSERT_TRUE(alerts().press(title)) << title.toStdString();
        alertSettles();
    }
    // The presentation log's "present" lines.
    QStringList presented() { return log(QStringLiteral("present")); }
};

// Runs each row through showCommunityError and checks the logged text, the alert's title and
// buttons, and which callback a button runs. The sign-in offer hangs on the exact message, case
// included: "Expired JWT Token" gets two buttons, "expired jwt token" gets one.
TEST_F(CommunityAlertsTest, ARefusedTokenOffersSignInAndAnythingElseOneButton) {
    struct Case {
        const char* name;
        community::CommunityError error;
        std::string failureText; // what reaches the failure texts
        bool offersSignIn;
    };
    // The rows fix how the text is put together. A message wins over a detail and takes the ctr
    // after " : ", so "Bad login" with "A7" gives "Bad login : A7". A detail counts when there is
    // no message and drops the ctr, so "Account locked" with "A7" stays "Account locked". The ctr
    // does not take the sign-in offer away.
    const Case cases[] = {
        {"expired", error("Expired JWT Token"), "Expired JWT Token", true},
        {"invalid", error("Invalid JWT Token"), "Invalid JWT Token", true},
        {"other case", error("expired jwt token"), "expired jwt token", false},
        {"refused token with ctr", error("Invalid JWT Token", {}, "12"), "Invalid JWT Token : 12", true},
        {"message and ctr", error("Bad login", "ignored", "A7"), "Bad login : A7", false},
        {"message alone", error("Bad login", "ignored"), "Bad login", false},
        {"detail alone", error(std::nullopt, "Account locked", "A7"), "Account locked", false},
        {"no text", error(std::nullopt), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openHome();
        // Alerts and log are emptied for each row; otherwise last() or a log line left by an
        // earlier row could satisfy this one's checks.
        alerts().clear();
        captured->entries.clear();
        int signIns = 0;
        int cancels = 0;
        showCommunityError(
            *home, c.error, [&] { ++signIns; }, [&] { ++cancels; });
        settle();
        // The log holds the text as it was before the failure table turned it into what the user
        // reads, so the joining can be checked here even where the alert shows the general
        // failure.
        EXPECT_TRUE(contains(logLines(), "handleNetworkError: " + c.failureText));
        const auto* shown = alerts().last();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, text(toolkit::TextKey{"TEXT_ERROR"}));
        // A text the failure table does not know reads as the general failure.
        if (!c.offersSignIn && !c.failureText.empty()) {
            // kErrorOccurred is the text the fixture puts under the general failure's key. The row
            // with no text and the refused tokens are left out, so their alert message is not
            // pinned down here.
            EXPECT_EQ(shown->message, QString::fromLatin1(kErrorOccurred));
        }
        using Action = toolkit::testing::AlertRecorder::Action;
        if (c.offersSignIn) {
            EXPECT_EQ(shown->actions,
                      (QList<Action>{{text(kLoginButtonText), Style::Default},
                                     {text(toolkit::TextKey{"ALERT_BUTTON_CANCEL"}), Style::Cancel}}));
            choose(text(kLoginButtonText));
            EXPECT_EQ(signIns, 1);
            EXPECT_EQ(cancels, 0);
            // The first alert went away with its button, so a second one is shown to try the
            // other. The counters carry on: signIns stays at 1 from the first press while cancels
            // goes from 0 to 1.
            showCommunityError(
                *home, c.error, [&] { ++signIns; }, [&] { ++cancels; });
            choose(text(toolkit::TextKey{"ALERT_BUTTON_CANCEL"}));
            EXPECT_EQ(signIns, 1);
            EXPECT_EQ(cancels, 1);
        } else {
            // The single button has the Cancel style and runs the cancel callback, so a caller
            // hears of the dismissal even when sign-in is not offered.
            EXPECT_EQ(shown->actions,
                      (QList<Action>{{text(toolkit::TextKey{"PROJECT_MENU_DONE_BUTTON"}), Style::Cancel}}));
            choose(text(toolkit::TextKey{"PROJECT_MENU_DONE_BUTTON"}));
            EXPECT_EQ(signIns, 0);
            EXPECT_EQ(cancels, 1);
        }
        clearWindows();
    }
}

// This alert takes no callbacks: its button itself pushes the sign-in screen onto the caller's
// navigation stack. The way after a sign-out, tested further down, presents the screen over the
// stack instead.
TEST_F(CommunityAlertsTest, TheExpiredLoginAlertPushesTheSignInScreen) {
    openHome();
    showTokenExpiredAlert(*home);
    settle();
    const auto* shown = alerts().last();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, text(toolkit::TextKey{"TEXT_ERROR"}));
    EXPECT_EQ(shown->message, text(kTokenExpiredText));
    choose(text(toolkit::TextKey{"ALERT_OK_BUTTON"}));
    finish();
    ASSERT_NE(navigation->topViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController()->objectName(), QStringLiteral("Sign"));
}

TEST_F(CommunityAlertsTest, NobodySignedInMakesNoRequest) {
    signOutStored();
    openHome();
    refreshCurrentUser(*home);
    // Nothing happens here that could be waited for, so the condition never holds and the queue
    // simply runs out its 300 ms, plus the 100 ms the fixture adds. A request sent by mistake gets
    // that long to reach the server. The false result is expected and ignored.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(CommunityAlertsTest, TheRefreshStoresTheAnswerWithTheSentTokenAndItsRankAndLogsNoToken) {
    signIn();
    // signIn() stores no rank, so one is set that differs from the answer's 3; the wait below can
    // then end only once the answer has been stored.
    ASSERT_TRUE(UserSettings::setRank(1));
    // The service answers with a token of its own inside the user: neither is logged, and
    // the one sent stays the session's.
    server->script("GET", "/api/me",
                   Answer::json(200, R"({"me":{"id":7,"login":"mira.new","rank":3,"points":120,)"
                                     R"("avatar":"robot_Blue_03","token":"answer.token"}})"));
    openHome();
    refreshCurrentUser(*home);
    ASSERT_TRUE(pumpUntil([] { return UserSettings::rank() == 3; }));

    const std::vector<community::testing::FakeCommunityServer::Request> requests = server->requests();
    // The fixture's pumpUntil keeps the queue going for 100 ms after the rank has changed, so a
    // second request sent shortly after the first would show up in this count.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/me");
    EXPECT_NE(requests[0].headers.at("authorization").find(kSessionToken), std::string::npos);

    // The expected user is built in full and compared as a whole. Login, rank, points and avatar
    // come from the answer ("mira" becomes "mira.new"), while the token is the one sent and not
    // "answer.token".
    community::CommunityUser expected;
    expected.id = 7;
    expected.login = "mira.new";
    expected.rank = 3;
    expected.points = 120;
    expected.avatar = "robot_Blue_03";
    expected.token = kSessionToken;
    EXPECT_EQ(UserSettings::currentUser(), expected);
    EXPECT_EQ(UserSettings::vmraToken(), kSessionToken);

    // Without this flag the test would also pass if the answer were never logged, since the checks
    // inside the loop would have no such line to look at. rfind with position 0 tests for a
    // prefix.
    bool logged = false;
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(kSessionToken), std::string::npos) << line;
        EXPECT_EQ(line.find("answer.token"), std::string::npos) << line;
        if (line.rfind("User data return by api/me: ", 0) == 0) {
            logged = true;
            EXPECT_NE(line.find("mira.new"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(CommunityAlertsTest, ARefusedTokenLeadsThroughTheAlertToASignOutAndTheSignInScreen) {
    signIn();
    server->script("GET", "/api/me", Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})"));
    openHome();
    refreshCurrentUser(*home);
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    settle();
    EXPECT_EQ(UserSettings::currentUser().token, kSessionToken) << "nothing ends before the user agrees";
    EXPECT_EQ(trophyResets, 0);

    // Drops the presentations logged so far, the alert's among them, so that the single "present"
    // line expected below is the sign-in screen's.
    clearLog();
    choose(text(kLoginButtonText));
    finish();
    EXPECT_EQ(trophyResets, 1);
    EXPECT_EQ(UserSettings::profileType(), 0);
    // A missing token and an empty one both count as signed out here.
    EXPECT_EQ(UserSettings::currentUser().token.value_or(""), "");
    EXPECT_EQ(UserSettings::vmraToken(), "");
    // The sign-in screen comes as the root of a navigation controller of its own, presented over
    // the caller's stack, so it is looked for in presentedViewController() and not on top of the
    // stack.
    auto* stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    toolkit::ViewController* sign = stack->rootViewController();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(isOfClass(sign, kSignScreen.className));
    EXPECT_TRUE(sign->property(kHideCloseButtonProperty).toBool());
    ASSERT_EQ(presented().size(), 1);
    EXPECT_TRUE(presented().first().endsWith(QStringLiteral("fullScreen crossDissolve animated")))
        << presented().first().toStdString();
}

// The sign-in screen has to be made and its class checked before anything is ended. Whether the
// registered name yields nothing or a screen of another class, the user, profile type 1 and the
// trophies stay as they were; otherwise the user would be signed out with no screen to sign in
// again.
TEST_F(CommunityAlertsTest, WithoutARegisteredSignInScreenTheSessionStays) {
    const community::CommunityUser before = signIn();
    openHome();
    for (Registered mode : {Registered::Nothing, Registered::OtherClass}) {
        Targets::mode = mode;
        presentSignViewControllerAfterSignOut(*home);
        finish();
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(UserSettings::currentUser(), before);
        EXPECT_EQ(UserSettings::profileType(), 1);
        EXPECT_EQ(trophyResets, 0);
    }
}

TEST_F(CommunityAlertsTest, AfterTheSignInScreenShowsTheCallersStackGoesBackToItsUserPage) {
    struct Case {
        const char* name;
        QStringList stack; // bottom to top; the caller is the top
        QStringList after;
    };
    // With two user pages the stack goes back to the lower one: "User, A, User, B" becomes "User",
    // not "User, A, User". Without a user page the stack is left alone.
    const Case cases[] = {
        {"with a user page", {"A", "User", "B"}, {"A", "User"}},
        {"with two user pages", {"User", "A", "User", "B"}, {"User"}},
        {"without one", {"A", "C", "B"}, {"A", "C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in for each row, because the row before ended with a sign-out.
        signIn();
        QList<toolkit::ViewController*> screens;
        for (const QString& name : c.stack) {
            // The user page has to be a real community::UserViewController; the other screens need
            // nothing but a name.
            if (name == QStringLiteral("User"))
                screens.append(new community::UserViewController);
            else
                screens.append(new NamedStandIn(name));
        }
        auto* stack = new toolkit::NavigationController(screens.first());
        window(QSize(375, 667), stack);
        stack->setViewControllers(screens);
        settle();
        // The caller is the top screen, which is itself taken off the stack in the first two rows.
        presentSignViewControllerAfterSignOut(*screens.last());
        finish();
        QStringList after;
        for (toolkit::ViewController* held : stack->viewControllers()) after.append(held->objectName());
        EXPECT_EQ(after, c.after);
        clearWindows();
    }
}

} // namespace
} // namespace shell::testing
