// The profile screen: its title, the back arrow it leaves to the screens it pushes, the
// profile list it embeds by name, and the check of an outside sign-in at each appearance
// (over every profile type, credential answer and social token), with the provider
// answering from another thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Account/EditViewController.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"

namespace account {

// The profile list as the screen finds it by name; it counts the lists made.
class FakeEditTableViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    FakeEditTableViewController() { setObjectName(QStringLiteral("EditTable")); }
};

namespace {

using State = community::AccountCredentialState;

// Notes the thread each alert is presented on.
class AlertThreads : public toolkit::AlertController::Observer {
public:
    // Listens for exactly as long as the object lives; without the removal in the destructor, the
    // controller would go on calling a destroyed observer.
    AlertThreads() { toolkit::AlertController::addObserver(this); }
    ~AlertThreads() override { toolkit::AlertController::removeObserver(this); }
    // Read inside the callback, so it is the thread on which the alert's presentation was
    // reported.
    void alertPresented(toolkit::AlertController*) override { threads.push_back(QThread::currentThread()); }
    std::vector<QThread*> threads;
};

// Counted over the whole process and never reset, so tests compare with a value read beforehand.
int listsMade = 0;
int signScreensMade = 0;

// Registrations outlast a single test, so the flag lets only the first SetUp() make them. The list
// is a fake; the sign-in screen is the real one and is merely counted.
void registerFakesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(EditViewController::kListFile), {}, [] {
        ++listsMade;
        return new FakeEditTableViewController();
    });
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(shell::kSignScreen.file), {}, [] {
        ++signScreensMade;
        return new community::SignViewController();
    });
}

// Replaces the session, the sign-in provider and the social kit that the profile screen's check
// consults. A test stores a profile type and the answers first, then calls open(), which lets the
// check run to its end.
class EditViewControllerTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        registerFakesOnce();
        session = std::make_shared<community::StoredSession>(environment().userDefaults(),
                                                             environment().secureStore());
        // install() hands back the session it replaces, which TearDown() puts in again; the
        // provider below is treated the same way.
        previousSession = community::StoredSession::install(session);
        provider = std::make_shared<community::testing::RecordingAccountSignInProvider>();
        // By default the answer comes within the call. Tests about late answers switch this off
        // and release the answer with answerPending().
        provider->answerAtOnce = true;
        previousProvider = community::installAccountSignInProvider(provider);
        hooks = std::make_unique<community::testing::ScopedClientHooks>(
            community::testing::ClientHooks{{}, sdk, {}, {}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(), the base last, since the session was built on
        // its environment.
        hooks.reset();
        community::installAccountSignInProvider(std::move(previousProvider));
        community::StoredSession::install(std::move(previousSession));
        UiTestApp::TearDown();
    }

    // The stored profile type; the in-memory defaults keep what they are given.
    void storeType(int64_t type) {
        session->setProfileType(type);
        ASSERT_EQ(shell::UserSettings::profileType(), type);
    }
    // The profile screen pushed over a home screen, as the settings button does.
    EditViewController& open() {
        home = new toolkit::ViewController();
        home->setObjectName(QStringLiteral("Home"));
        stack = new toolkit::NavigationController(home);
        window(QSize(400, 700), stack);
        settle();
        // Uses the application's own way to the screen, so the test covers that route too.
        shell::pushSettingsScreen(*home);
        finish();
        auto* screen = qobject_cast<EditViewController*>(stack->topViewController());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void finish() {
        // Moves in three steps, so that something begun during one of them, such as an alert
        // raised once the screen has appeared, gets time of its own to finish.
        for (int i = 0; i < 3; ++i) advance(toolkit::Presenter::kAlertDuration);
        settle();
    }
    bool tokenExpiredAlertShown() const {
        // The cast is needed because alerts() is not a const method. Without an alert the result
        // is false; otherwise title, message and a single OK button must all fit.
        const auto* alert = const_cast<EditViewControllerTest*>(this)->alerts().last();
        return alert && alert->title == toolkit::Texts::get(toolkit::TextKey("TEXT_ERROR")) &&
               alert->message == toolkit::Texts::get(toolkit::TextKey("PROFILE_TOKEN_EXPIRED_ERROR")) &&
               alert->actions.size() == 1 &&
               alert->actions[0].title == toolkit::Texts::get(toolkit::TextKey("ALERT_OK_BUTTON"));
    }

    std::shared_ptr<community::StoredSession> session;
    std::shared_ptr<community::StoredSession> previousSession;
    std::shared_ptr<community::testing::RecordingAccountSignInProvider> provider;
    std::shared_ptr<community::AccountSignInProvider> previousProvider;
    // Made with the fixture itself, so it exists when SetUp() hands it to the hooks.
    std::shared_ptr<community::testing::RecordingSocialLoginSdk> sdk =
        std::make_shared<community::testing::RecordingSocialLoginSdk>();
    std::unique_ptr<community::testing::ScopedClientHooks> hooks;
    toolkit::ViewController* home = nullptr;
    toolkit::NavigationController* stack = nullptr;
};

TEST_F(EditViewControllerTest, OpensTitledWithItsListEmbeddedAndLeavesABareBackArrowAbove) {
    // Type 1 is not an outside sign-in, so no check gets in the way of what is looked at here.
    storeType(1);
    const int before = listsMade;
    EditViewController& screen = open();
    EXPECT_EQ(QString::fromLatin1(screen.metaObject()->className()), "account::EditViewController");
    EXPECT_EQ(screen.title(), toolkit::Texts::get(EditViewController::kTitle));
    EXPECT_NE(screen.title(), QString::fromLatin1(EditViewController::kTitle.name()))
        << "the text, not its key";
    EXPECT_EQ(listsMade, before + 1);
    ASSERT_NE(screen.list(), nullptr);
    EXPECT_EQ(screen.list()->parentWidget(), &screen);
    EXPECT_TRUE(screen.list()->isVisible());
    // The embedded list must fill the screen completely.
    EXPECT_EQ(screen.list()->size(), screen.size());

    // A screen pushed from here shows the arrow alone.
    stack->push(new toolkit::ViewController(), false);
    settle();
    toolkit::Button* back = stack->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    // The caption is empty, so only the arrow is left.
    EXPECT_EQ(back->titleFor(toolkit::Button::State::Normal), QString());
}

TEST_F(EditViewControllerTest, TheExpiredAlertShowsExactlyForALostOutsideSignIn) {
    struct Answer {
        const char* name;
        community::AccountCredentialStateResult result;
        bool lost;
    };
    // Only revoked and not found count as lost. An error says nothing about the sign-in, so a
    // provider that cannot be reached must not raise the alert.
    const Answer answers[] = {
        {"authorized", State::authorized, false},
        {"revoked", State::revoked, true},
        {"not found", State::notFound, true},
        // The provider has no state for a transfer; an unknown state changes nothing.
        {"another state (transferred)", static_cast<State>(99), false},
        {"error", community::AccountSignInError{community::kCredentialStateUnavailable}, false},
    };
    struct Token {
        const char* name;
        std::optional<community::SocialAccessToken> token;
        bool valid;
    };
    // The second value marks a token as expired. An expired token counts the same as none.
    const Token tokens[] = {
        {"no token", std::nullopt, false},
        {"expired token", community::SocialAccessToken{"t", true}, false},
        {"valid token", community::SocialAccessToken{"t", false}, true},
    };
    // Four types, five answers and three tokens make 60 rounds, each with a new screen. The
    // recorded calls and alerts are cleared in every round, so nothing carries over.
    for (int64_t type = 0; type <= 3; ++type)
        for (const Answer& answer : answers)
            for (const Token& token : tokens) {
                SCOPED_TRACE(testing::Message()
                             << "type " << type << ", " << answer.name << ", " << token.name);
                storeType(type);
                provider->state = answer.result;
                provider->calls.clear();
                sdk->token = token.token;
                sdk->calls.clear();
                alerts().clear();
                open();
                // Type 2 looks only at the provider's answer and type 3 only at the token. A
                // revoked answer under type 3 with a valid token gives no alert, and types 0 and 1
                // never give one. In all, 6 rounds of type 2 and 10 of type 3 expect it.
                const bool expected = (type == 2 && answer.lost) || (type == 3 && !token.valid);
                ASSERT_EQ(alerts().alerts().size(), expected ? 1 : 0);
                if (expected) {
                    EXPECT_TRUE(tokenExpiredAlertShown());
                }
                // Only the platform account asks the provider; the social network's check
                // reads the kit's token and sends nothing.
                EXPECT_EQ(provider->calls,
                          type == 2 ? std::vector<std::string>{"state:"} : std::vector<std::string>{});
                EXPECT_EQ(sdk->calls,
                          type == 3 ? std::vector<std::string>{"token"} : std::vector<std::string>{});
                EXPECT_EQ(shell::UserSettings::profileType(), type) << "the check signs nobody out";
            }
}

TEST_F(EditViewControllerTest, TheProviderIsAskedAboutTheStoredIdentifier) {
    storeType(2);
    // The leading zeros show that the identifier is passed on as text; read as a number it would
    // lose them.
    ASSERT_TRUE(session->setAppleToken("001234.subject"));
    open();
    // A single entry: one appearance asks once.
    EXPECT_EQ(provider->calls, std::vector<std::string>{"state:001234.subject"});
}

TEST_F(EditViewControllerTest, TheCheckRunsAtEachAppearanceAndTheAlertLeadsToTheSignInScreen) {
    storeType(2);
    provider->state = State::revoked;
    EditViewController& screen = open();
    ASSERT_EQ(alerts().alerts().size(), 1);
    ASSERT_TRUE(tokenExpiredAlertShown());

    // Read after open(), so only a sign-in screen made by pressing the button counts.
    const int signBefore = signScreensMade;
    clearLog();
    ASSERT_TRUE(alerts().press(toolkit::Texts::get(toolkit::TextKey("ALERT_OK_BUTTON"))));
    finish();
    EXPECT_EQ(signScreensMade, signBefore + 1);
    EXPECT_TRUE(qobject_cast<community::SignViewController*>(stack->topViewController()));
    EXPECT_FALSE(log(QStringLiteral("push SignViewController")).isEmpty()) << log().join('\n').toStdString();
    // Going to the sign-in screen does not itself sign out; the stored type stays 2.
    EXPECT_EQ(shell::UserSettings::profileType(), 2);

    // Back from the sign-in screen without signing in: asked again, alerted again.
    provider->calls.clear();
    // Cleared so that the checks below see only what the second appearance does.
    alerts().clear();
    stack->pop(true);
    finish();
    // The very same screen object is back on top, so the new question comes from its appearing and
    // not from its being made. Nothing follows the colon because no identifier is stored in this
    // test.
    EXPECT_EQ(stack->topViewController(), &screen);
    EXPECT_EQ(provider->calls, std::vector<std::string>{"state:"});
    EXPECT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(shell::UserSettings::profileType(), 2);
}

TEST_F(EditViewControllerTest, AnAnswerFromAnotherThreadShowsItsAlertOnTheMainThread) {
    storeType(2);
    // The provider now holds its answer back, so the screen is open and waiting when the worker
    // starts.
    provider->answerAtOnce = false;
    provider->state = State::notFound;
    AlertThreads threads;
    open();
    ASSERT_EQ(provider->calls, std::vector<std::string>{"state:"});
    std::thread worker([this] { provider->answerPending(); });
    // Joined before checking, so the answer has been fully delivered and the empty alert list is
    // not just a matter of timing.
    worker.join();
    // Nothing of the screen was touched on the worker: the alert waits for the main queue.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    finish();
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_TRUE(tokenExpiredAlertShown());
    ASSERT_EQ(threads.threads.size(), 1u);
    // The application object lives on the main thread, so its thread is the one to compare with.
    EXPECT_EQ(threads.threads[0], QCoreApplication::instance()->thread());
}

TEST_F(EditViewControllerTest, AnAnswerAfterTheScreenWentIsDropped) {
    storeType(2);
    provider->answerAtOnce = false;
    // An answer that would raise the alert if the screen were still there; with a harmless one the
    // test would prove nothing.
    provider->state = State::revoked;
    open();
    QPointer<toolkit::ViewController> popped = stack->pop(false);
    finish();
    // The tracked pointer is null if the screen has already gone, and deleting null does nothing.
    // Either way no screen is left when the worker answers.
    delete popped.data();
    std::thread worker([this] { provider->answerPending(); });
    worker.join();
    // Runs the main queue, so an alert posted there by the late answer would show up in the check
    // below.
    finish();
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

} // namespace
} // namespace account

#include "EditViewControllerTest.moc"
