// The about screen: its rows and what each opens (the legal pages at the site's or the
// shipped addresses, the credits screen with its type, the support mail), the support
// mail's draft and its failures, and the sign-in check at each appearance.
#include <QFileInfo>
#include <QTimeZone>
#include <cstdlib>
#include <memory>
#include <optional>
#include <variant>

#include "GUI/AppShell/AboutTableViewController.h"
#include "GUI/AppShell/AboutViewController.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/SupportMail.h"
#include "GUI/AppShell/Tests/CommunityShellFixture.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/MailComposer.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/LogCapture.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/MailTestSupport.h"

namespace onboarding {
// The credits screen as the about screen finds it: by name, of this class.
class CreditsViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    CreditsViewController() : NamedStandIn(QStringLiteral("Credits")) {}
};
} // namespace onboarding

namespace shell::testing {
namespace {

// Sets an environment variable for one scope, and puts the previous value back.
class ScopedVariable {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the tests pass
    // constants.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change below, because the pointer from
        // getenv may not survive setenv or unsetenv.
        if (const char* old = std::getenv(name)) previous_ = old;
        // A null value removes the variable for the scope, which is how a test asks for the "not
        // set" case even if the machine running it has a value.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        // An engaged optional means the variable existed, even if it was empty; only a variable
        // that was absent is removed again.
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// SetUp runs before each test, but the screen registry is reached through static calls and
// outlasts a fixture. The static flag therefore limits the registration to one per process.
void registerCreditsOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(AboutTableViewController::kCreditsFile), {},
                                            [] { return new onboarding::CreditsViewController; });
}

// Shows the about screen in a navigation stack with its outside services replaced: the mail goes
// to a fake composer, the account provider and the social SDK are recording ones, and web pages
// are fake. A test usually sets up those fakes, calls openAbout, taps a row with select and then
// looks at the top of the stack, the drafts or the recorded alerts.
class AboutViewControllerTest : public CommunityShellTest {
protected:
    void SetUp() override {
        CommunityShellTest::SetUp();
        registerCreditsOnce();
        // The site's pages are never fetched here: the web screen's read gets no manager.
        WebViewController::setNetworkFactory([] { return std::unique_ptr<platform::NetworkManager>(); });
        composer =
            std::make_unique<toolkit::FakeMailComposer>(QString::fromStdString(folder.path() + "/mail"));
        provider = std::make_shared<community::testing::RecordingAccountSignInProvider>();
        provider->answerAtOnce = true;
        // The provider installed before is kept so that TearDown can put it back.
        previousProvider = community::installAccountSignInProvider(provider);
        // The reset hook captures this fixture, so the hooks must be gone before the fixture is;
        // TearDown drops them first.
        socialHooks = std::make_unique<community::testing::ScopedClientHooks>(
            community::testing::ClientHooks{[this] { ++trophyResets; }, sdk, {}, kAvatarBase});
    }
    void TearDown() override {
        // Undoes SetUp in reverse order, with the base class last, as its SetUp ran first.
        socialHooks.reset();
        community::installAccountSignInProvider(std::move(previousProvider));
        WebViewController::setNetworkFactory({});
        CommunityShellTest::TearDown();
    }

    // The about screen in a navigation stack, shown; its table's mail goes to the fake.
    AboutViewController& openAbout() {
        // Each call makes a new screen and a new stack and points the members at them, so a test
        // that loops over cases must read `about` and `stack` again after each call.
        about = new AboutViewController();
        // The composer and the clock are replaced before the window shows the screen, so no tap
        // can reach the real ones.
        about->table()->setMailComposer(composer.get());
        // A fixed moment in UTC makes the date line of the support mail predictable: it must read
        // 2024-03-05 09:05:07 +0000.
        about->table()->setClock(
            [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7), QTimeZone::utc()); });
        stack = new toolkit::NavigationController(about);
        window(QSize(400, 700), stack);
        settle();
        return *about;
    }
    // A tap on the row's cell, as the user makes it.
    void select(int row) {
        toolkit::TableView* table = about->table()->tableView();
        // A failed ASSERT in a helper leaves only the helper; the test goes on and its own checks
        // then fail as well.
        ASSERT_NE(table, nullptr);
        toolkit::CollectionViewCell* cell = table->visibleCell(toolkit::IndexPath{0, row});
        ASSERT_NE(cell, nullptr);
        toolkit::testing::tap(cell);
        finishAll();
    }
    // Gives four alert durations, one after the other, so that a transition and an alert that
    // starts after it can both finish, then lets the remaining work settle.
    void finishAll() {
        for (int i = 0; i < 4; ++i) advance(toolkit::Presenter::kAlertDuration);
        settle();
    }
    toolkit::ViewController* top() const { return stack->topViewController(); }
    // Gives an empty string when the top screen is not a web screen, so a row that opened the
    // wrong thing fails the address comparison and does not crash the test.
    QString pushedAddress() const {
        auto* web = qobject_cast<WebViewController*>(top());
        return web ? web->urlString() : QString();
    }

    toolkit::FakeWebPage::Installation pages;
    // The about table gets a bare pointer to this composer. As a member it stays alive through
    // TearDown, beyond the local scope of a test.
    std::unique_ptr<toolkit::FakeMailComposer> composer;
    std::shared_ptr<community::testing::RecordingAccountSignInProvider> provider;
    std::shared_ptr<community::AccountSignInProvider> previousProvider;
    // Made together with the fixture because SetUp already hands it to the hooks; a test changes
    // its token later through this shared pointer.
    std::shared_ptr<community::testing::RecordingSocialLoginSdk> sdk =
        std::make_shared<community::testing::RecordingSocialLoginSdk>();
    std::unique_ptr<community::testing::ScopedClientHooks> socialHooks;
    AboutViewController* about = nullptr;
    toolkit::NavigationController* stack = nullptr;
};

TEST_F(AboutViewControllerTest, FiveRowsWithTheirTitlesAndBlackChevronsUnderTheScreensTitle) {
    openAbout();
    EXPECT_EQ(about->title(), toolkit::Texts::get(AboutViewController::kTitle));
    AboutTableViewController* table = about->table();
    // The cells stand in row order, since the loop uses one index for this list and for
    // kRowTitles. A new row needs an entry here too, or the loop to RowCount would read past the
    // end.
    const toolkit::TableViewCell* cells[] = {table->privacyPolicyCell(), table->termsCell(),
                                             table->licensesCell(), table->creditsCell(),
                                             table->supportCell()};
    for (int row = 0; row < AboutTableViewController::RowCount; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(cells[row], nullptr);
        EXPECT_EQ(cells[row]->text(), toolkit::Texts::get(AboutTableViewController::kRowTitles[row]));
        EXPECT_EQ(cells[row]->accessory(), toolkit::TableViewCell::Accessory::DisclosureIndicator);
        EXPECT_EQ(cells[row]->accessoryTint(), QColor(Qt::black));
    }
    EXPECT_EQ(table->titleForHeader(*table->tableView(), 0),
              toolkit::Texts::get(AboutViewController::kTitle));
}

// The website variable chooses the source and the text language chooses the page. With a site, the
// page name is appended with exactly one slash, whether or not the address ends in one: the first
// two cases cover both spellings. Without a site the local file is expected, and German, which has
// no pages of its own in the table, gets the English one.
TEST_F(AboutViewControllerTest, TheLegalRowsOpenTheSitesPagesOrTheShippedOnesInTheTextsLanguage) {
    struct Case {
        const char* name;
        const char* language;
        // Null stands for an unset variable, which selects the shipped pages.
        const char* site;
        int row;
        QString expected;
    };
    const QString shipped = toolkit::Resources::root() + QStringLiteral("/GUI/Legal/");
    const Case cases[] = {
        {"en privacy, site", "en", "https://maker.example", 0, "https://maker.example/privacy-policy/"},
        {"en terms, site", "en", "https://maker.example/", 1, "https://maker.example/legal-terms/"},
        {"fr privacy, site", "fr", "https://maker.example", 0,
         "https://maker.example/politique-de-confidentialite/"},
        {"fr terms, site", "fr", "https://maker.example", 1, "https://maker.example/mentions-legales/"},
        {"en privacy, shipped", "en", nullptr, 0,
         QUrl::fromLocalFile(shipped + "privacy-policy.html").toString()},
        {"en terms, shipped", "en", nullptr, 1, QUrl::fromLocalFile(shipped + "legal-terms.html").toString()},
        {"fr privacy, shipped", "fr", nullptr, 0,
         QUrl::fromLocalFile(shipped + "politique-de-confidentialite.html").toString()},
        {"fr terms, shipped", "fr", nullptr, 1,
         QUrl::fromLocalFile(shipped + "mentions-legales.html").toString()},
        {"another language reads English", "de", nullptr, 0,
         QUrl::fromLocalFile(shipped + "privacy-policy.html").toString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each case starts from the variable's previous state.
        ScopedVariable site(kWebsiteUrlVariable, c.site);
        const QString language = QString::fromLatin1(c.language);
        // Answers the language key alone and returns every other key unchanged. The language is
        // captured by value because the translator stays installed after this pass has ended.
        toolkit::Texts::setTranslator(
            [language](const QString& key) { return key == QLatin1String("lang_id") ? language : key; });
        // Drops what earlier cases recorded, so the check for no alert below concerns this case
        // only.
        alerts().clear();
        openAbout();
        select(c.row);
        EXPECT_EQ(pushedAddress(), c.expected);
        EXPECT_EQ(top()->modalPresentationStyle(), toolkit::PresentationStyle::FullScreen);
        EXPECT_EQ(top()->modalTransitionStyle(), toolkit::Transition::CrossDissolve);
        // Only the shipped pages are checked for existence and for a load without an alert; for a
        // site page the address is what counts, as SetUp gives the web screen no network manager.
        if (!c.site) {
            EXPECT_TRUE(QFileInfo::exists(QUrl(c.expected).toLocalFile()));
            // A shipped page loads without an alert.
            EXPECT_TRUE(alerts().alerts().isEmpty());
        }
    }
}

// Both rows lead to the same class, so the class alone cannot tell a mix-up: the "type" property
// must be "licenses" for row 2 and "credits" for row 3.
TEST_F(AboutViewControllerTest, TheLicencesAndCreditsRowsOpenTheCreditsScreenWithTheirType) {
    const struct {
        int row;
        const char* type;
    } cases[] = {{2, "licenses"}, {3, "credits"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        openAbout();
        select(c.row);
        ASSERT_TRUE(qobject_cast<onboarding::CreditsViewController*>(top()));
        EXPECT_EQ(top()->property("type").toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(top()->modalTransitionStyle(), toolkit::Transition::CrossDissolve);
    }
}

TEST_F(AboutViewControllerTest, TheSupportRowHandsTheMailToTheComposer) {
    // Set before the tap, so that the address is there when the mail is put together.
    ScopedVariable support(platform::DeviceServices::kSupportEmailVariable, "help@velmora.test");
    openAbout();
    select(4);
    ASSERT_EQ(composer->drafts.size(), 1u);
    const velmora_test::Eml eml = velmora_test::readEml(composer->drafts[0].eml.toStdString());
    EXPECT_TRUE(eml.problems.empty());
    EXPECT_EQ(eml.header("subject"), "Crash report");
    EXPECT_EQ(eml.header("to"), "help@velmora.test");
    // A plain mail without an attachment has one part, the text, which is read below.
    ASSERT_EQ(eml.parts.size(), 1u) << "no attachment";
    const std::string& body = eml.parts[0].content;
    const std::string date = "Date: 2024-03-05 09:05:07 +0000";
    // Guards the subtraction below: sizes are unsigned, so a body shorter than the date line would
    // wrap round to a huge position.
    ASSERT_GE(body.size(), date.size());
    // Compares the tail of the body with the whole date line, so even one line feed after it would
    // fail.
    EXPECT_EQ(body.substr(body.size() - date.size()), date) << "no final line feed";
    // A search backwards from position 0 can only match at the start, so this says that the body
    // begins with the introduction and four line feeds.
    EXPECT_EQ(body.rfind(toolkit::Texts::get(kSupportMailIntroduction).toStdString() + "\n\n\n\n", 0), 0u);
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(AboutViewControllerTest, WithoutASupportAddressTheMailHasNoRecipientAndAWarning) {
    ScopedVariable support(platform::DeviceServices::kSupportEmailVariable, nullptr);
    // Starts before the screen opens, so a warning written at any point up to the check is caught.
    platform::ScopedLogCapture capture;
    openAbout();
    select(4);
    // The missing address does not stop the mail: a draft is still made, with an empty "to"
    // header.
    ASSERT_EQ(composer->drafts.size(), 1u);
    EXPECT_EQ(velmora_test::readEml(composer->drafts[0].eml.toStdString()).header("to"), "");
    EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                 "VELMORA_SUPPORT_EMAIL is not set: the support mail has no recipient"));
}

// Two failures on one screen. First no client can send, so there is no draft but a log line and an
// alert with fixed texts; then a client opens and fails, and the alert carries the client's own
// text.
TEST_F(AboutViewControllerTest, NoMailClientGivesTheLineAndTheAlertAndAComposerErrorItsText) {
    platform::ScopedLogCapture capture;
    composer->canSend = false;
    openAbout();
    select(4);
    EXPECT_TRUE(composer->drafts.empty());
    EXPECT_TRUE(capture.contains(platform::kLogInfo, AboutTableViewController::kNoMailLog));
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->title, toolkit::Texts::get(AboutTableViewController::kErrorTitle));
    EXPECT_EQ(alerts().last()->message, toolkit::Texts::get(AboutTableViewController::kNoMailMessage));

    // The first alert has to be dismissed and its transition finished before the row can be tapped
    // again.
    alerts().press(toolkit::Texts::get(AboutTableViewController::kDoneButton));
    finishAll();
    // Empties the record, so the count of one further down means the composer's alert and not the
    // first one.
    alerts().clear();
    composer->canSend = true;
    select(4);
    ASSERT_TRUE(
        composer->finish(toolkit::MailComposer::Result::Failed, QStringLiteral("The client crashed.")));
    finishAll();
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->title, toolkit::Texts::get(AboutTableViewController::kComposerErrorTitle));
    EXPECT_EQ(alerts().last()->message, "The client crashed.");
}

// The profile type decides who is asked: type 2 the account provider, type 3 the social token,
// types 0 and 1 nobody. Several cases give the source that should be ignored a contrary answer.
// For type 3, a fresh token with a revoked state must stay silent, and an expired token with an
// authorized state must still raise the alert.
TEST_F(AboutViewControllerTest, TheSignInCheckShowsTheExpiredAlertOnlyForAFailedExternalSignIn) {
    using State = community::AccountCredentialState;
    struct Case {
        const char* name;
        int64_t profileType;
        community::AccountCredentialStateResult state;
        std::optional<community::SocialAccessToken> token;
        bool alert;
    };
    // An error in place of a state means that the check itself did not work, which is no proof of
    // an expired sign-in, so no alert is expected.
    const community::AccountSignInError unavailable{community::kCredentialStateUnavailable};
    const community::SocialAccessToken fresh{"t", false};
    const community::SocialAccessToken expired{"t", true};
    const Case cases[] = {
        {"signed out", 0, State::revoked, std::nullopt, false},
        {"community account", 1, State::notFound, std::nullopt, false},
        {"platform account, authorized", 2, State::authorized, std::nullopt, false},
        {"platform account, revoked", 2, State::revoked, std::nullopt, true},
        {"platform account, not found", 2, State::notFound, std::nullopt, true},
        {"platform account, provider unavailable", 2, unavailable, std::nullopt, false},
        {"social network, fresh token", 3, State::revoked, fresh, false},
        {"social network, expired token", 3, State::authorized, expired, true},
        {"social network, no token", 3, State::authorized, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session->session().setProfileType(c.profileType));
        provider->state = c.state;
        // The provider is shared by all cases, so its calls are cleared to count those of this
        // one.
        provider->calls.clear();
        sdk->token = c.token;
        alerts().clear();
        // A new screen for each case, because the check runs when the screen appears.
        openAbout();
        finishAll();
        EXPECT_EQ(alerts().alerts().size(), c.alert ? 1 : 0);
        if (c.profileType == 2) {
            // No stored identifier: the provider is asked about an empty one.
            EXPECT_EQ(provider->calls, std::vector<std::string>{"state:"});
        } else {
            // Proves that the other profile types leave the provider alone, whatever state it
            // holds.
            EXPECT_TRUE(provider->calls.empty());
        }
    }
}

} // namespace
} // namespace shell::testing

#include "AboutViewControllerTest.moc"
