// The sign-in form inside the sign-in screen: its password rule, its checks and records,
// its modes, the Return chain, the birth date, the password's eye, the pages it pushes,
// its spacing, and the description panel beside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

#include "GUI/Account/DescriptionView.h"
#include "GUI/Account/SignView.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "Platform/LogCapture.h"
#include "Platform/NetworkManager.h"

namespace community::testing {

namespace {

using account::SignType;
using account::SignView;

// Taken together, the rows ask for eight characters or more with an upper-case letter, a
// lower-case letter and a digit, and refuse a space, either straight quote, an opening square
// bracket, a backslash and an accented letter.
TEST(CommunityPasswordRule, KeepsTheServicesRule) {
    struct Case {
        const char* password;
        bool valid;
    };
    // Each refused row breaks one part and meets the others. The row with a space, for example,
    // has nine characters, both cases and a digit, so only the space can fail it. The row ending
    // in a newline guards against a pattern whose end anchor also matches before a final newline.
    const Case cases[] = {
        {"Abcdefg1", true},       {"Abcdef1", false}, // seven characters
        {"abcdefgh1", false},                         // no upper-case letter
        {"ABCDEFG1", false},                          // no lower-case letter
        {"Abcdefgh", false},                          // no digit
        {"Abcdef g1", false},     {"Abcdef'g1", false},
        {"Abcdef\"g1", false},    {"Abcdef[g1", false},
        {"Abcdef\\g1", false},    {"Abcdef\u00e9g1", false},
        {"Abcdef\u2019g1", true}, // the right single quotation mark: one character
        {"Abcdef-g1", true},      {"Ab1!@#$%^&*()_=+{}|?>.<,:;~`/", true},
        {"Abcdefg1\n", false}, // the whole text
    };
    // Decoding as UTF-8 turns the three bytes of the curly quotation mark into one character, so
    // the rule sees what a user would have typed.
    for (const Case& c : cases)
        EXPECT_EQ(account::isValidCommunityPassword(QString::fromUtf8(c.password)), c.valid) << c.password;
}

// Records what the form tells its host, in order, then passes it on to the screen.
class RecordingHost : public account::ProfileDelegate {
public:
    // Keeps a plain pointer to the next host and doesn't own it, so that host has to outlive this
    // one.
    explicit RecordingHost(account::ProfileDelegate* next) : next_(next) {}
    void didTapForgottenPasswordButton(QWidget* sender) override {
        calls.append(QStringLiteral("forgotten"));
        // Notes the top screen at the moment of the call. Compared later with the pushed page, it
        // shows whether the push came before or after the host was told.
        topWhenTold = top ? top() : nullptr;
        next_->didTapForgottenPasswordButton(sender);
    }
    // Recorded only. Unlike the forgotten-password call, this one and the privacy call are not
    // passed on to next_.
    void didTapTermsButton(QWidget*) override {
        calls.append(QStringLiteral("terms"));
        topWhenTold = top ? top() : nullptr;
    }
    void didTapPrivacyPolicyButton(QWidget*) override {
        calls.append(QStringLiteral("privacy"));
        topWhenTold = top ? top() : nullptr;
    }
    QStringList calls;
    // Optional: while it is unset, topWhenTold stays null.
    std::function<toolkit::ViewController*()> top;
    toolkit::ViewController* topWhenTold = nullptr;

private:
    account::ProfileDelegate* next_;
};

// The profile editor as the form opens it: by name, with its two properties.
class StandInEditor : public toolkit::ViewController {
    Q_OBJECT
    Q_PROPERTY(QString profileInfo MEMBER profileInfo)
    Q_PROPERTY(bool shouldDisplayVRTheme MEMBER shouldDisplayVRTheme)
public:
    // MEMBER ties the property straight to this field, so a value set by property name can be read
    // here without a setter. Q_OBJECT in a source file is also why the moc output is included at
    // the end.
    QString profileInfo;
    bool shouldDisplayVRTheme = false;
};

class SignViewTest : public SignViewControllerTest {
protected:
    void SetUp() override {
        SignViewControllerTest::SetUp();
        // Several tests change the default locale, which is global to the process, so it is saved
        // here and put back in TearDown.
        previousLocale = QLocale();
        // Fixes today at 5 March 2024. The default birth date and the latest day the picker allows
        // both come from this clock.
        SignView::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 30)); });
        // Gives the web pages a null network manager, so the legal pages can be pushed without any
        // request going out.
        shell::WebViewController::setNetworkFactory(
            [] { return std::unique_ptr<platform::NetworkManager>(); });
    }
    void TearDown() override {
        // The factory and the clock are static and would outlast this test, so both are cleared
        // before the base takes the screen down.
        shell::WebViewController::setNetworkFactory({});
        SignView::setClock({});
        QLocale::setDefault(previousLocale);
        SignViewControllerTest::TearDown();
    }

    // Looked up through sign on each call, because openSign puts a new screen there and a stored
    // form pointer would be stale.
    SignView* form() const { return sign->signView(); }
    // Each field's earlier text is replaced, and an empty string leaves it empty. The loop over
    // the cases relies on this: its second row needs an empty e-mail after the first row filled
    // one in.
    void fill(const char* name, const char* email, const char* password, const char* confirmation) {
        type(form()->nameTextField(), QString::fromUtf8(name));
        type(form()->emailTextField(), QString::fromUtf8(email));
        type(form()->passwordTextField(), QString::fromUtf8(password));
        type(form()->confirmPasswordTextField(), QString::fromUtf8(confirmation));
    }
    // Null when the screen is not inside a navigation controller.
    toolkit::ViewController* top() const {
        toolkit::NavigationController* navigation = sign->navigationController();
        return navigation ? navigation->topViewController() : nullptr;
    }
    // Moves time on in four steps instead of one, so that what one step starts, such as a push
    // after a popover closes, has later steps to finish in.
    void finishAll() {
        for (int i = 0; i < 4; ++i) advance(1);
        settle();
    }

    QLocale previousLocale;
    // Held as a member, so the fake web page is in place for the whole life of the fixture.
    toolkit::FakeWebPage::Installation pages;
};

TEST_F(SignViewTest, AnEmptyFieldComesFirstThenTheRuleThenTheConfirmation) {
    struct Case {
        const char* name;
        const char* email;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // Rows that could fail in two ways fix the order. The first has both an empty name and a bad
    // password and reports the empty field; the fourth has an empty confirmation, which also
    // differs from the password, and still reports the empty field. In the last row the passwords
    // differ only in the case of one letter, so the comparison is case-sensitive.
    const Case cases[] = {
        {"", "ada@example.com", "bad", "bad", "SIGNIN_EMPTY_FIELD_ERROR"}, // even with a bad password
        {"ada", "", "Secret1pass", "Secret1pass", "SIGNIN_EMPTY_FIELD_ERROR"},
        {"ada", "ada@example.com", "", "Secret1pass", "SIGNIN_EMPTY_FIELD_ERROR"},
        {"ada", "ada@example.com", "Secret1pass", "", "SIGNIN_EMPTY_FIELD_ERROR"},
        {"ada", "ada@example.com", "secret1pass", "secret1pass", "SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"},
        {"ada", "ada@example.com", "Secret1pass", "secret1pass", "SIGNIN_PASSWORDS_DO_NOT_MATCH_ERROR"},
    };
    // One form serves all rows, so each row also depends on the previous one having left the busy
    // state.
    openSign(SignType::signUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        alerts().clear();
        fill(c.name, c.email, c.password, c.confirmation);
        toolkit::testing::tap(form()->signButton());
        // The tap sets the busy state at once, while the alert is checked only after events have
        // run.
        ASSERT_TRUE(form()->isLoading());
        settle();
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().alerts().first().title, text("TEXT_ERROR"));
        EXPECT_EQ(alerts().alerts().first().message, text(c.message));
        // A refused form leaves no record behind.
        EXPECT_EQ(form()->user(), std::nullopt);
        // The alert's button ends the busy state and brings the title back.
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        EXPECT_FALSE(form()->isLoading());
        EXPECT_EQ(form()->signButton()->titleFor(toolkit::Button::State::Normal),
                  text("PROFILE_SIGNUP_BUTTON_TITLE"));
    }
}

TEST_F(SignViewTest, TheScreensSignUpRegistersTheDigestAndLogsNoSecret) {
    openSign(SignType::signUp);
    fill("ada", "ada@example.com", "Lovelace1ada", "Lovelace1ada");
    // Captures from here to the end of the test, so whatever is logged while the sign-up runs is
    // in entries.
    platform::ScopedLogCapture captured;
    pressSign();
    // sign turns null once the screen has been destroyed, which is how the test sees the sign-up
    // end. form() must not be used after this.
    ASSERT_TRUE(pumpUntil([&] { return sign.isNull(); }));
    drain();
    const std::vector<FakeCommunityServer::Request> requests = server->requests();
    // Found by its path, because the server may have received other requests too.
    const auto registered = std::find_if(requests.begin(), requests.end(),
                                         [](const auto& request) { return request.path == "/api/register"; });
    ASSERT_NE(registered, requests.end());
    // The password must travel as its salted digest and must not appear in plain text anywhere in
    // the body.
    EXPECT_NE(registered->body.find(ProfileUser::passwordDigest("Lovelace1ada", secrets.salt)),
              std::string::npos);
    EXPECT_EQ(registered->body.find("Lovelace1ada"), std::string::npos);
    const std::string token = shell::UserSettings::vmraToken();
    for (const platform::LogEntry& entry : captured.entries) {
        EXPECT_EQ(entry.text.find("Lovelace1ada"), std::string::npos) << entry.text;
        // An empty token has to be skipped: searching for an empty string succeeds at position 0
        // of any text, so the check would fail for each entry.
        if (!token.empty()) {
            EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
        }
    }
}

TEST_F(SignViewTest, WithoutAPresentingScreenNoAlertShowsAndTheFormStaysBusy) {
    openSign(SignType::signUp);
    fill("ada", "", "Secret1pass", "Secret1pass");
    // Takes away both ways to the screen, the controller above the form and its delegate, so there
    // is nothing left to show an alert on.
    form()->setSuperViewController(nullptr);
    form()->setDelegate(nullptr);
    toolkit::testing::tap(form()->signButton());
    // Called directly, the check still refuses the empty e-mail and returns no record, just
    // without a message.
    EXPECT_EQ(form()->makeSignUpUser(), std::nullopt);
    settle();
    EXPECT_TRUE(alerts().alerts().isEmpty());
    // The busy state normally ends with the alert's button. With no alert, only stopLoading ends
    // it.
    EXPECT_TRUE(form()->isLoading());
    form()->stopLoading();
    EXPECT_FALSE(form()->isLoading());
}

TEST_F(SignViewTest, TheSignUpRecordCarriesTheDigestAndTheLocalesValues) {
    // Set before the form is opened. The language fr and the country France expected below come
    // from this locale.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    openSign(SignType::signUp);
    fill(" ", "ada@example.com", "Secret1pass", "Secret1pass"); // blanks are text
    const std::optional<ProfileUser> made = form()->makeSignUpUser();
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(made->login, " ");
    EXPECT_EQ(made->email, "ada@example.com");
    // The record carries the digest, and the plain password field beside it stays empty.
    EXPECT_EQ(made->passcrypte, ProfileUser::passwordDigest("Secret1pass", secrets.salt));
    EXPECT_EQ(made->pass, "");
    EXPECT_EQ(made->actif, 1);
    EXPECT_EQ(made->activity, 0);
    EXPECT_EQ(made->points, 0);
    EXPECT_EQ(made->avatar, std::nullopt);
    EXPECT_EQ(made->appLang, "fr");
    EXPECT_EQ(made->country, "France");
    // No birth date: today by the form's clock.
    EXPECT_EQ(made->ddn, "2024-03-05");
    // The form keeps the record it returned, so user() gives the same one afterwards.
    EXPECT_EQ(form()->user(), made);

    // The fields are still filled in, yet this record takes neither name, e-mail nor password from
    // them. Only values such as the country still come from the locale.
    const ProfileUser external = form()->makeThirdPartyUser();
    EXPECT_EQ(external.login, "");
    EXPECT_EQ(external.email, "");
    EXPECT_EQ(external.passcrypte, ProfileUser::passwordDigest("", secrets.salt));
    EXPECT_EQ(external.country, "France");
}

TEST_F(SignViewTest, LogInFillsTheStoredValuesAndSignUpEmptiesOnlyNameAndPassword) {
    openSign(SignType::logIn);
    EXPECT_EQ(form()->nameTextField()->text(), QString());
    EXPECT_EQ(form()->passwordTextField()->text(), QString());

    // Stored only after the form was opened. Applying the log-in mode again, though it is already
    // the current one, has to read the settings anew.
    shell::UserSettings::setLoginName(std::string("ada"));
    ASSERT_TRUE(shell::UserSettings::setRememberedPassword("Secret1pass"));
    sign->applySignType(SignType::logIn);
    EXPECT_EQ(form()->nameTextField()->text(), QStringLiteral("ada"));
    EXPECT_EQ(form()->passwordTextField()->text(), QStringLiteral("Secret1pass"));

    // These three are hidden in log-in mode but still hold text. They are filled here to show that
    // the switch to sign-up leaves them alone.
    form()->emailTextField()->setText(QStringLiteral("ada@example.com"));
    form()->confirmPasswordTextField()->setText(QStringLiteral("kept"));
    form()->birthdateTextField()->setText(QStringLiteral("1990-04-02"));
    sign->applySignType(SignType::signUp);
    EXPECT_EQ(form()->nameTextField()->text(), QString());
    EXPECT_EQ(form()->passwordTextField()->text(), QString());
    EXPECT_EQ(form()->emailTextField()->text(), QStringLiteral("ada@example.com"));
    EXPECT_EQ(form()->confirmPasswordTextField()->text(), QStringLiteral("kept"));
    EXPECT_EQ(form()->birthdateTextField()->text(), QStringLiteral("1990-04-02"));

    // Going back fills both fields again, so the switch to sign-up emptied the fields and not the
    // stored values.
    sign->applySignType(SignType::logIn);
    EXPECT_EQ(form()->nameTextField()->text(), QStringLiteral("ada"));
    EXPECT_EQ(form()->passwordTextField()->text(), QStringLiteral("Secret1pass"));
}

TEST_F(SignViewTest, EachModeShowsItsControlsAndMarksItsPlaceholders) {
    openSign(SignType::logIn);
    // Applied three times on purpose: a star added on each pass would turn the placeholder into
    // one ending in three stars.
    for (int i = 0; i < 3; ++i) sign->applySignType(SignType::signUp);
    for (toolkit::TextField* field : {form()->nameTextField(), form()->passwordTextField()}) {
        EXPECT_TRUE(field->placeholderText().endsWith(QLatin1Char('*')));
        EXPECT_FALSE(field->placeholderText().endsWith(QLatin1String("**")));
    }
    EXPECT_EQ(form()->nameTextField()->placeholderText(),
              text("PROFILE_SIGNUP_NAME_TEXTFIELD_PLACEHOLDER") + "*");
    EXPECT_TRUE(form()->emailTextField()->isVisible());
    EXPECT_TRUE(form()->starLabel()->isVisible());
    EXPECT_FALSE(form()->forgottenPasswordButton()->isVisible());
    EXPECT_FALSE(form()->whiteView()->isVisible());
    // No star here: the birth date is optional, and the sign-up record falls back to today without
    // it.
    EXPECT_EQ(form()->birthdateTextField()->placeholderText(),
              text("PROFILE_SIGNUP_BIRTHDATE_TEXTFIELD_PLACEHOLDER"));

    sign->applySignType(SignType::logIn);
    // The exact text, so the star from sign-up must be gone again.
    EXPECT_EQ(form()->nameTextField()->placeholderText(), text("PROFILE_SIGNUP_NAME_TEXTFIELD_PLACEHOLDER"));
    EXPECT_EQ(form()->passwordTextField()->placeholderText(), text("GALLERY_CONNECT_PASSWORD"));
    EXPECT_FALSE(form()->emailTextField()->isVisible());
    EXPECT_FALSE(form()->confirmPasswordTextField()->isVisible());
    EXPECT_FALSE(form()->birthdateTextField()->isVisible());
    EXPECT_TRUE(form()->forgottenPasswordButton()->isVisible());
    EXPECT_EQ(form()->signButton()->titleFor(toolkit::Button::State::Normal),
              text("PROFILE_LOGIN_BUTTON_TITLE"));
    // Both password fields hide their text after the mode changes.
    EXPECT_EQ(form()->passwordTextField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form()->confirmPasswordTextField()->echoMode(), QLineEdit::Password);
}

TEST_F(SignViewTest, ThePlatformButtonLeadsTheThirdPartyStackExceptInTheVrTheme) {
    openSign(SignType::signUp);
    QLayout* stack = form()->thirdPartyStackView()->layout();
    // A layout keeps the items of hidden widgets, so the count is 2 even though neither button is
    // visible on this system.
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->itemAt(0)->widget(), form()->signInAppleButton());
    EXPECT_EQ(form()->signInAppleButton()->type(), SignType::signUp);
    sign->applySignType(SignType::logIn);
    // Still two after the mode change: the platform button follows the new mode without a second
    // one being added to the stack.
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(form()->signInAppleButton()->type(), SignType::logIn);
    // No provider on this system: both buttons stay hidden, and "or" with them.
    EXPECT_FALSE(form()->signInAppleButton()->isVisible());
    EXPECT_FALSE(form()->facebookButton()->isVisible());
    EXPECT_FALSE(form()->orLabel()->isVisible());

    // The third argument turns the VR theme on. This opens a new form, so the stack has to be
    // fetched again.
    openSign(SignType::logIn, false, true);
    stack = form()->thirdPartyStackView()->layout();
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->itemAt(0)->widget(), form()->facebookButton());
}

TEST_F(SignViewTest, WithProvidersInstalledBothThirdPartyButtonsShow) {
    auto provider = std::make_shared<RecordingAccountSignInProvider>();
    auto sdk = std::make_shared<RecordingSocialLoginSdk>();
    // Starts from a copy of the installed services and changes only the social login SDK, so the
    // fixture's other fakes stay in use.
    ClientServices withSdk = installedClientServices()->services;
    withSdk.socialLoginSdk = sdk;
    std::shared_ptr<const InstalledClientServices> servicesBefore = installClientServices(std::move(withSdk));
    std::shared_ptr<AccountSignInProvider> providerBefore = installAccountSignInProvider(provider);
    // Opened after both providers are in place, so the form is built with them available.
    openSign(SignType::logIn);
    EXPECT_TRUE(form()->signInAppleButton()->isVisible());
    EXPECT_TRUE(form()->facebookButton()->isVisible());
    EXPECT_TRUE(form()->orLabel()->isVisible());
    EXPECT_EQ(form()->signInAppleButton()->titleFor(toolkit::Button::State::Normal),
              text("PROFILE_SIGN_PLATFORM_SIGNIN_BUTTON_TITLE"));
    // Both installations are global and are undone by hand, in reverse order. Only EXPECT checks
    // stand between, since a failing ASSERT would return early and skip this.
    installAccountSignInProvider(std::move(providerBefore));
    restoreClientServices(std::move(servicesBefore));
}

TEST_F(SignViewTest, ReturnMovesThroughTheFieldsOfTheMode) {
    openSign(SignType::logIn);
    form()->nameTextField()->setFocus();
    toolkit::testing::key(form()->nameTextField(), Qt::Key_Return);
    EXPECT_TRUE(form()->passwordTextField()->hasFocus());
    toolkit::testing::key(form()->passwordTextField(), Qt::Key_Return);
    // The password is the last field when logging in, so Return lets go of the focus instead of
    // moving it.
    EXPECT_FALSE(form()->passwordTextField()->hasFocus());

    // The same form with a longer chain: name, e-mail, password, confirmation, then the birth
    // date.
    sign->applySignType(SignType::signUp);
    form()->nameTextField()->setFocus();
    toolkit::testing::key(form()->nameTextField(), Qt::Key_Return);
    EXPECT_TRUE(form()->emailTextField()->hasFocus());
    toolkit::testing::key(form()->emailTextField(), Qt::Key_Return);
    EXPECT_TRUE(form()->passwordTextField()->hasFocus());
    toolkit::testing::key(form()->passwordTextField(), Qt::Key_Return);
    EXPECT_TRUE(form()->confirmPasswordTextField()->hasFocus());
    toolkit::testing::key(form()->confirmPasswordTextField(), Qt::Key_Return);
    settle();
    // On to the birth date, entered through its picker.
    EXPECT_NE(form()->datePicker(), nullptr);
}

TEST_F(SignViewTest, TheBirthDatePickerEndsAtTheBuildDayAndWritesGregorianDates) {
    // Thailand's Buddhist calendar counts 2024 as 2567, and Thai has digits of its own. A date
    // written the locale's way would therefore differ from the text expected below.
    QLocale::setDefault(QLocale(QStringLiteral("th_TH")));
    openSign(SignType::signUp);
    form()->showDatePicker();
    settle();
    toolkit::PickerPopover* picker = form()->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->maximumDate(), QDate(2024, 3, 5));
    // One day past the maximum is refused, and the picker keeps the date it had.
    EXPECT_FALSE(picker->setDate(QDate(2024, 3, 6)));
    EXPECT_EQ(picker->doneButton()->titleFor(toolkit::Button::State::Normal),
              text("PROJECT_MENU_DONE_BUTTON"));
    // Done without a move: the build day, in the Gregorian calendar with ASCII digits.
    toolkit::testing::tap(picker->doneButton());
    // Lets the popover finish closing before the field is read and the picker is opened again.
    finishAll();
    EXPECT_EQ(form()->birthdateTextField()->text(), QStringLiteral("2024-03-05"));

    form()->showDatePicker();
    settle();
    ASSERT_NE(form()->datePicker(), nullptr);
    // A date in the allowed range is accepted, and Done then writes it over the one from the first
    // round.
    ASSERT_TRUE(form()->datePicker()->setDate(QDate(1990, 4, 2)));
    toolkit::testing::tap(form()->datePicker()->doneButton());
    finishAll();
    EXPECT_EQ(form()->birthdateString(), QStringLiteral("1990-04-02"));
}

TEST_F(SignViewTest, TheEyeShowsAndHidesThePassword) {
    openSign(SignType::logIn);
    QAction* eye = form()->showPasswordButton();
    ASSERT_NE(eye, nullptr);
    // The action's object name carries the name of its icon, which lets the test tell the two
    // icons apart. The slashed eye goes with hidden text.
    EXPECT_EQ(eye->objectName(), QStringLiteral("eye.slash"));
    eye->trigger();
    EXPECT_EQ(form()->passwordTextField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->objectName(), QStringLiteral("eye"));
    eye->trigger();
    EXPECT_EQ(form()->passwordTextField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(eye->objectName(), QStringLiteral("eye.slash"));
}

TEST_F(SignViewTest, TheLegalLinksPushThePageOfTheLocalesLanguageThenTellTheHost) {
    struct Case {
        const char* locale;
        bool terms;
        shell::LegalPage page;
        const char* language;
    };
    // The first two rows keep language and country apart: en_FR is English in France and must open
    // the English page, so the country plays no part.
    const Case cases[] = {
        {"fr_CA", true, shell::LegalPage::LegalTerms, "fr"},
        {"en_FR", true, shell::LegalPage::LegalTerms, "en"},
        {"fr_FR", false, shell::LegalPage::PrivacyPolicy, "fr"},
        {"de_DE", false, shell::LegalPage::PrivacyPolicy, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        openSign(SignType::logIn);
        // Lives on the stack for one pass of the loop, which is why the delegate is cleared at the
        // end of the pass.
        RecordingHost host(sign);
        host.top = [this] { return top(); };
        form()->setDelegate(&host);
        toolkit::testing::tap(c.terms ? form()->termsButton() : form()->privacyPolicyButton());
        finishAll();
        auto* web = qobject_cast<shell::WebViewController*>(top());
        ASSERT_NE(web, nullptr);
        // The expected address is built from the page and the bare language code, fr for fr_CA.
        EXPECT_EQ(web->urlString(), shell::legalPageUrl(c.page, QString::fromLatin1(c.language)).toString());
        EXPECT_EQ(host.calls, QStringList{QString::fromLatin1(c.terms ? "terms" : "privacy")});
        EXPECT_EQ(host.topWhenTold, web); // pushed first, then told
        form()->setDelegate(nullptr);
    }
}

TEST_F(SignViewTest, ForgottenTellsTheHostFirstThenPushesTheEditorInResetMode) {
    static const bool registered = [] {
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(account::kEditProfileScreen), {},
                                                [] { return new StandInEditor; });
        return true;
    }();
    ASSERT_TRUE(registered);
    // Opened in the VR theme so that the flag can be seen to reach the editor; its default there
    // is false.
    openSign(SignType::logIn, false, true);
    RecordingHost host(sign);
    host.top = [this] { return top(); };
    form()->setDelegate(&host);
    toolkit::testing::tap(form()->forgottenPasswordButton());
    finishAll();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("forgotten")});
    // The sign-in screen was still on top when the host was told, so the push came afterwards, the
    // reverse of the legal links.
    EXPECT_EQ(host.topWhenTold, sign.data());
    auto* editor = qobject_cast<StandInEditor*>(top());
    ASSERT_NE(editor, nullptr);
    // This value is what puts the editor in reset mode; the form passes it by property name.
    EXPECT_EQ(editor->profileInfo, QStringLiteral("reset"));
    EXPECT_TRUE(editor->shouldDisplayVRTheme);
    form()->setDelegate(nullptr);
}

TEST_F(SignViewTest, ARegularScreenSpacesTheStackByOrientation) {
    struct Case {
        QSize size;
        int spacing;
    };
    openSign(SignType::logIn);
    // Measured, not fixed: the spacing at the default compact size serves as the reference for the
    // last check.
    const int compact = form()->stackView()->spacing();
    const Case cases[] = {
        {QSize(1024, 768), 20}, // regular-regular, landscape
        {QSize(768, 1024), 30}, // regular-regular, portrait
    };
    for (const Case& c : cases) {
        // Each size gets a newly opened form, so the spacing is read from one built at that size.
        openSign(SignType::logIn, false, false, c.size);
        settle();
        EXPECT_EQ(form()->stackView()->spacing(), c.spacing) << c.size.width();
    }
    // A phone-sized window brings back the compact value, so the regular spacings don't carry over
    // from the forms opened before.
    openSign(SignType::logIn, false, false, QSize(375, 667));
    EXPECT_EQ(form()->stackView()->spacing(), compact);
}

TEST_F(SignViewTest, TheDescriptionPanelFollowsTheModeAndKeepsItsBuildLayout) {
    openSign(SignType::logIn);
    account::DescriptionView* panel = sign->descriptionView();
    EXPECT_EQ(panel->signLabel()->text(), text("PROFILE_LOGIN_ACCOUNT_NOT_EXISTS"));
    EXPECT_EQ(panel->signButton()->titleFor(toolkit::Button::State::Normal),
              text("GALLERY_CONNECT_CREATE_ACCOUNT_TEXT"));
    EXPECT_EQ(panel->descriptionLabel()->text(), text("PROFILE_SIGN_DESCRIPTION_LABEL_TEXT"));
    EXPECT_EQ(panel->highlightLabel()->text(), text("PROFILE_SIGN_CONTENT_LABEL6_TEXT"));
    // Compared again after the switch, because the new title must not lose the button's color.
    const QColor green = toolkit::Palette::homeGreen().toQColor();
    EXPECT_EQ(panel->signButton()->titleColorFor(toolkit::Button::State::Normal), green);

    // The switch goes through the screen to both views.
    toolkit::testing::tap(panel->signButton());
    settle();
    EXPECT_EQ(panel->signType(), SignType::signUp);
    // Only the panel's button was tapped. The form has changed too, so the two can't end up in
    // different modes.
    EXPECT_EQ(form()->signType(), SignType::signUp);
    EXPECT_EQ(panel->signLabel()->text(), text("PROFILE_SIGNUP_ACCOUNT_ALREADY_EXISTS"));
    EXPECT_EQ(panel->signButton()->titleFor(toolkit::Button::State::Normal),
              text("PROFILE_LOGIN_BUTTON_TITLE"));
    EXPECT_EQ(panel->signButton()->titleColorFor(toolkit::Button::State::Normal), green);

    // Built compact: the features stay hidden after the window grows to regular.
    EXPECT_FALSE(panel->stackView()->isVisible());
    // The screen now has the room for the features, but the panel chose its layout when it was
    // built and doesn't choose again.
    panel->window()->resize(1024, 768);
    settle();
    EXPECT_FALSE(panel->stackView()->isVisible());

    // Built regular-regular: shown.
    auto* host = new toolkit::ViewController;
    // The window has to have its regular size before the panel is constructed, because that is
    // when the panel picks its layout. Building it first would give the compact one.
    window(QSize(1024, 768), host);
    settle();
    auto* wide = new account::DescriptionView(host);
    wide->show();
    settle();
    EXPECT_TRUE(wide->stackView()->isVisible());
}

} // namespace

} // namespace community::testing

#include "SignViewTest.moc"
