// The profile editor against the community service's stand-in on the loopback: one key
// per save, what the stored member keeps, the pickers, the password change through a
// fresh sign-in, the renewal of the session and the password reset.
#include <QCollator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <algorithm>

#include "GUI/Account/EditProfileViewController.h"
#include "GUI/Account/SignView.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/Md5.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"
#include "Platform/LogCapture.h"

namespace {

using account::EditProfileViewController;
using account::ProfileInfo;
using community::testing::SignViewControllerTest;

// The same name and password go into the service's account and into the stored session, so a fresh
// sign-in with the remembered password succeeds.
constexpr const char* kLogin = "marie";
constexpr const char* kPassword = "Current1pass";
// openssl enc -aes-256-cbc -base64 -A of kPassword under the tests' key and vector.
constexpr const char* kEncryptedPassword = "rUqjP/0+AsSItNmiRHX7rJ==";
// Twelve characters with capitals, small letters and digits. The failing password cases rely on
// this one passing the format check, so that only their own fault is met.
constexpr const char* kNewPassword = "New2Passw0rd";
// A fixed day, so the picker's upper limit and the date text written from it are constants.
const QDate kToday(2024, 3, 5);

// Each test runs as a signed-in member known to both the service and the stored session. SetUp()
// prepares the two, open() builds the window and sets editor and navigation, and the helpers below
// act on the editor opened last, so they need open() first.
class EditProfileTest : public SignViewControllerTest {
protected:
    void SetUp() override {
        SignViewControllerTest::SetUp();
        previousLocale = QLocale();
        // Registered under the very name that open() looks up; the factory makes a new editor at
        // each call.
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(EditProfileViewController::kScreenName),
                                                {}, [] { return new EditProfileViewController; });
        EditProfileViewController::setClock([] { return QDateTime(kToday, QTime(10, 30)); });
        // The hook reads the member at each call, so a test can change the language after SetUp()
        // as long as it does so before open(). It holds this, which is why TearDown() has to clear
        // it.
        EditProfileViewController::setLanguage([this] { return language; });
        community::CommunityUser user;
        user.login = kLogin;
        user.email = "marie@example.org";
        user.firstName = "Marie";
        user.country = "France";
        user.activity = 1;
        // The id comes from the service and is set on the local copy afterwards, so the stored
        // member, the token and the path in usersPath() all mean the same account.
        memberId = service->addMember(user, kPassword);
        user.id = memberId;
        token = service->signIn(memberId);
        signInAs(user);
    }
    void TearDown() override {
        // Both hooks are static and would outlive the fixture; the language hook would then read a
        // member of a destroyed object.
        EditProfileViewController::setClock({});
        EditProfileViewController::setLanguage({});
        // The default locale belongs to the whole process, and the birth date test changes it.
        QLocale::setDefault(previousLocale);
        SignViewControllerTest::TearDown();
    }

    // Taken by value because the token is put on the copy. Tests call it again to replace the
    // stored member while staying signed in with the same token.
    void signInAs(community::CommunityUser user) {
        user.token = token;
        community::SessionWrite write(session->session());
        write.vmraToken(token).profileType(1).currentUser(user).loginName(kLogin).rememberedPassword(
            kPassword);
        // A failure here leaves only this helper, since ASSERT returns from the function it stands
        // in. When it is called from SetUp(), gtest then skips the test body.
        ASSERT_TRUE(write.apply());
    }

    // A first screen in a navigation stack, the editor pushed on it as openers do: by
    // name, its kind set by number.
    EditProfileViewController* open(ProfileInfo kind) {
        // Each call builds a new home, stack and editor and overwrites the pointers, so a test
        // that loops over cases starts every round with a fresh screen.
        home = new toolkit::ViewController;
        home->setObjectName(QStringLiteral("Home"));
        navigation = new toolkit::NavigationController(home);
        window(QSize(375, 667), navigation);
        settle();
        toolkit::ViewController* screen =
            toolkit::ScreenRegistry::instantiate(QString::fromLatin1(EditProfileViewController::kScreenName));
        editor = qobject_cast<EditProfileViewController*>(screen);
        // EXPECT instead of ASSERT because this function returns a value, and ASSERT needs a void
        // one. The caller's own ASSERT_NE on the null result stops the test.
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        // The kind is set before the push, so the editor has it by the time it is shown.
        editor->setProperty("profileInfo", static_cast<int>(kind));
        navigation->push(editor, true);
        settle();
        // The push is animated; the clock is moved on before a test touches the screen.
        advance(1);
        return editor;
    }

    void pressDone() { toolkit::testing::tap(editor->doneButton()); }

    // Done, then the queue until an alert shows.
    bool saveAndWait() {
        // The count is taken before the press, so alerts left from earlier rounds do not end the
        // wait, and one shown during the press itself still counts. The result is false when no
        // new alert comes.
        const qsizetype before = alerts().alerts().size();
        pressDone();
        return pumpUntil([&] { return alerts().alerts().size() > before; });
    }

    // Gives copies in the order of the server's list, so back() is the latest match. The list
    // grows through the whole test; callers compare counts taken before and after a step.
    std::vector<community::testing::FakeCommunityServer::Request> requestsTo(const std::string& method,
                                                                             const std::string& path) const {
        std::vector<community::testing::FakeCommunityServer::Request> found;
        for (const auto& request : server->requests())
            if (request.method == method && request.path == path) found.push_back(request);
        return found;
    }
    std::string usersPath() const { return "/api/users/" + std::to_string(memberId); }
    std::vector<community::testing::FakeCommunityServer::Request> patches() const {
        return requestsTo("PATCH", usersPath());
    }
    // A body that is not a JSON object gives an empty object, which then differs from any expected
    // body holding a key.
    static QJsonObject json(const std::string& body) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    }

    // The field focused as a user clicks into it, and the picker it opens.
    toolkit::PickerPopover* openPicker() {
        toolkit::testing::tap(editor->textField());
        settle();
        advance(toolkit::Presenter::kTransitionDuration);
        // Null when the tap opened no picker, so callers check the result before using it.
        return editor->picker();
    }
    void pickerDone() {
        ASSERT_NE(editor->picker(), nullptr);
        toolkit::testing::tap(editor->picker()->doneButton());
        // Lets the closing transition end before the test goes on to the editor's own Done button.
        advance(toolkit::Presenter::kTransitionDuration);
    }

    bool isTop(toolkit::ViewController* screen) const { return navigation->topViewController() == screen; }

    // The screen on top of everything presented from the stack.
    toolkit::ViewController* presentedTop() const {
        // Follows the chain of presented screens to its end. If that end is a navigation stack,
        // its top screen is the answer; with nothing presented, that is the top of the test's own
        // stack.
        toolkit::ViewController* screen = navigation;
        while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
        if (auto* stack = qobject_cast<toolkit::NavigationController*>(screen))
            return stack->topViewController();
        return screen;
    }

    // What the language hook answers; English unless a test changes it before open().
    QString language = QStringLiteral("en");
    QLocale previousLocale;
    int64_t memberId = 0;
    std::string token;
    toolkit::NavigationController* navigation = nullptr;
    // Becomes null by itself when the editor is destroyed, unlike the raw pointers beside it.
    QPointer<EditProfileViewController> editor;
};

// ---- One key per save

TEST_F(EditProfileTest, EachTypedFieldSendsItsOneKeyAndKeepsTheValueOnceTheServiceAnswers) {
    struct Case {
        ProfileInfo kind;
        QString typed;
        QJsonObject body;
    };
    // Each kind has its own key. The text goes out as typed for the names and the country, while
    // gender is turned into a code: the male label gives m, and another text such as Other gives
    // f. The two gender rows run in this order, so f is what stays stored at the end.
    const QList<Case> cases{
        {ProfileInfo::firstname, "Jeanne", {{"prenom", "Jeanne"}}},
        {ProfileInfo::lastname, "Martin", {{"nom", "Martin"}}},
        {ProfileInfo::country, "Frankreich", {{"country", "Frankreich"}}},
        {ProfileInfo::gender, text("PROFILE_EDIT_MALE_LABEL_TEXT"), {{"gender", "m"}}},
        {ProfileInfo::gender, "Other", {{"gender", "f"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Requests add up over the rounds; the check below wants exactly one more than this count.
        const size_t sent = patches().size();
        ASSERT_NE(open(c.kind), nullptr);
        type(editor->textField(), c.typed);
        // The country and gender fields may have opened their picker by now. It is dismissed
        // without its Done button, so the value saved is the typed text and not a row.
        if (editor->picker()) editor->picker()->dismiss(false);
        advance(toolkit::Presenter::kTransitionDuration);
        ASSERT_TRUE(saveAndWait());
        ASSERT_EQ(patches().size(), sent + 1);
        const auto request = patches().back();
        EXPECT_EQ(json(request.body), c.body);
        EXPECT_EQ(request.headers.at("content-type"), "application/merge-patch+json");
        EXPECT_EQ(request.headers.at("authorization"), "Bearer " + token);
        // The confirmation names the field, in lower case, and closes the screen.
        EXPECT_EQ(alerts().last()->title, text("ALERT_TITLE"));
        // The expected text is built from the caption on screen: a caption Name would stand in the
        // message as name.
        EXPECT_EQ(alerts().last()->message,
                  text("PROFILE_UPDATE_USERDATA_SUCCESS_DESCRIPTION")
                      .replace(QStringLiteral("%@"), editor->label()->text().toLower()));
        // The editor stays in its loading state behind the confirmation; it closes only once the
        // alert is answered.
        EXPECT_TRUE(editor->isLoading());
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        advance(1);
        EXPECT_TRUE(isTop(home));
    }
    // Read after all five rounds, so it also shows that each save changed its own field and kept
    // those saved before it. The token must come through the saves unchanged.
    const community::CommunityUser stored = shell::UserSettings::currentUser();
    EXPECT_EQ(stored.firstName, "Jeanne");
    EXPECT_EQ(stored.lastName, "Martin");
    EXPECT_EQ(stored.country, "Frankreich");
    EXPECT_EQ(stored.gender, "f");
    EXPECT_EQ(stored.token, token);
    // The service's own copy, to show that the value was accepted there and not merely kept on the
    // device.
    EXPECT_EQ(service->member(memberId)->firstName, "Jeanne");
}

// A typed format sign must reach the message as typed, never be read as a format.
TEST_F(EditProfileTest, TheConfirmationPutsTheCaptionInPlaceOfTheTokenOnly) {
    ASSERT_NE(open(ProfileInfo::firstname), nullptr);
    // The caption itself holds the token %@. QString::replace does not look again at text it has
    // put in, so the expected message keeps the caption's own %@, %s and %1 as they are.
    editor->label()->setText(QStringLiteral("Name %@ %s %1"));
    type(editor->textField(), QStringLiteral("%s%n"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(alerts().last()->message, text("PROFILE_UPDATE_USERDATA_SUCCESS_DESCRIPTION")
                                            .replace(QStringLiteral("%@"), QStringLiteral("name %@ %s %1")));
    // The typed value must reach the body untouched as well.
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"prenom", "%s%n"}}));
}

TEST_F(EditProfileTest, AnEmptyFieldIsRefusedWithoutARequest) {
    ASSERT_NE(open(ProfileInfo::lastname), nullptr);
    // SetUp() gives the member no last name, and the empty text leaves nothing to save.
    type(editor->textField(), QString());
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
    EXPECT_EQ(alerts().last()->message, text("SIGNIN_EMPTY_FIELD_ERROR"));
    // A refusal keeps the loading state too, until its alert is answered. After that the button
    // has its usual caption again and the screen stays open for another try.
    EXPECT_TRUE(editor->isLoading());
    ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    EXPECT_FALSE(editor->isLoading());
    EXPECT_EQ(editor->doneButton()->titleFor(toolkit::Button::State::Normal), text("ALERT_OK_BUTTON"));
    EXPECT_TRUE(patches().empty());
}

TEST_F(EditProfileTest, ARefusedTokenOffersSignInWhichSignsOut) {
    ASSERT_NE(open(ProfileInfo::firstname), nullptr);
    // The tokens expire after the editor has opened, so it is the save that meets the refusal.
    service->expireTokens();
    type(editor->textField(), QStringLiteral("Jeanne"));
    ASSERT_TRUE(saveAndWait());
    const auto* alert = alerts().last();
    // Checked with ASSERT because the next line reads the first action by its index.
    ASSERT_EQ(alert->actions.size(), 2);
    EXPECT_EQ(alert->actions[0].title, text("PROFILE_LOGIN_BUTTON_TITLE"));
    // The refused value is not kept.
    EXPECT_EQ(shell::UserSettings::currentUser().firstName, "Marie");
    // The stored member changes only on a good answer, but what the user typed stays in the field.
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("Jeanne"));
    ASSERT_TRUE(answer(text("PROFILE_LOGIN_BUTTON_TITLE")));
    advance(1);
    // Choosing to sign in first clears the session: no token, profile type 0. Then the sign-in
    // screen is presented over the stack.
    EXPECT_EQ(shell::UserSettings::vmraToken(), "");
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
    EXPECT_NE(qobject_cast<community::SignViewController*>(presentedTop()), nullptr);
}

// ---- The user name and the renewal of the session

TEST_F(EditProfileTest, ANewUserNameIsKeptAndTheMemberSignsInAgainFiveSecondsLater) {
    ASSERT_NE(open(ProfileInfo::username), nullptr);
    EXPECT_EQ(editor->textField()->text(), QString::fromLatin1(kLogin));
    type(editor->textField(), QStringLiteral("marie2"));
    pressDone();
    // No alert announces this save, so the wait is on the stored name. The request alone would be
    // too early a sign, as the server records it before the editor has handled the answer.
    ASSERT_TRUE(
        pumpUntil([&] { return !patches().empty() && shell::UserSettings::loginName() == "marie2"; }));
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"login", "marie2"}}));
    EXPECT_EQ(shell::UserSettings::currentUser().login, "marie2");
    // Up to the renewal alert the user sees no message, and the editor stays in its loading state.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_TRUE(editor->isLoading());
    // Three seconds fall short of the delay, so nothing may show yet. The further step of a whole
    // delay then passes its end wherever in the wait it began.
    advance(3.0);
    EXPECT_TRUE(alerts().alerts().isEmpty());
    advance(EditProfileViewController::kTokenRenewalDelay);
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->title, text("PROFILE_TOKEN_RENEW_TITLE"));
    EXPECT_EQ(alerts().last()->message, text("PROFILE_TOKEN_RENEW_DESCRIPTION"));
    // The alert's button carries the same text as its title, hence the same key.
    ASSERT_TRUE(answer(text("PROFILE_TOKEN_RENEW_TITLE")));
    advance(1);
    // Signed out: the member, the type and the token are gone; the log-in form is filled
    // with the new login name and the remembered password.
    EXPECT_EQ(shell::UserSettings::currentUser().id, 0);
    // Signing out resets the type and the token, but the login name below must survive as marie2
    // for the next sign-in.
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
    EXPECT_EQ(shell::UserSettings::vmraToken(), "");
    EXPECT_EQ(shell::UserSettings::loginName(), "marie2");
    auto* sign = qobject_cast<community::SignViewController*>(presentedTop());
    ASSERT_NE(sign, nullptr);
    // An absent property would read as an invalid value and so as false; the check therefore needs
    // the opener to have set it.
    EXPECT_TRUE(sign->property("shouldHideCloseButton").toBool());
}

TEST_F(EditProfileTest, ANewAddressIsKeptAndRenewsTheSessionToo) {
    ASSERT_NE(open(ProfileInfo::email), nullptr);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("marie@example.org"));
    type(editor->textField(), QStringLiteral("marie@example.com"));
    pressDone();
    // As with the user name, the stored value is the only sign that the answer was handled.
    ASSERT_TRUE(pumpUntil([&] { return shell::UserSettings::currentUser().email == "marie@example.com"; }));
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"email", "marie@example.com"}}));
    EXPECT_TRUE(editor->isLoading());
    // One step of exactly the delay must be enough to bring the alert.
    advance(EditProfileViewController::kTokenRenewalDelay);
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->title, text("PROFILE_TOKEN_RENEW_TITLE"));
}

// ---- The password

TEST_F(EditProfileTest, APasswordChangeSignsInWithTheEncryptedCurrentOneThenSendsOnlyTheDigest) {
    // Opened before the editor, so the log lines of the whole password change are captured.
    platform::ScopedLogCapture capture;
    ASSERT_NE(open(ProfileInfo::password), nullptr);
    // This kind uses three fields: the current password, the ordinary text field for the new one,
    // and the confirmation.
    EXPECT_FALSE(editor->currentPasswordView()->isHidden());
    EXPECT_FALSE(editor->confirmNewPasswordView()->isHidden());
    // The casts give the braced list a single element type; all three fields must mask what is
    // typed.
    for (QLineEdit* field : {static_cast<QLineEdit*>(editor->currentPasswordTextField()),
                             static_cast<QLineEdit*>(editor->textField()),
                             static_cast<QLineEdit*>(editor->confirmNewPasswordTextField())})
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    type(editor->currentPasswordTextField(), QString::fromLatin1(kPassword));
    type(editor->textField(), QString::fromLatin1(kNewPassword));
    type(editor->confirmNewPasswordTextField(), QString::fromLatin1(kNewPassword));
    pressDone();
    // The new password is remembered only when the change has gone through, so by then both the
    // sign-in and the update are on the server's list.
    ASSERT_TRUE(pumpUntil([&] { return shell::UserSettings::rememberedPassword() == kNewPassword; }));
    const auto logins = requestsTo("POST", "/authentication_token");
    ASSERT_EQ(logins.size(), 1u);
    // The current password travels encrypted. The expected text is a constant worked out
    // beforehand, so a change of the client's cipher, key or vector shows here.
    EXPECT_EQ(json(logins[0].body), (QJsonObject{{"login", kLogin}, {"pass", kEncryptedPassword}}));
    ASSERT_EQ(patches().size(), 1u);
    // The digest is taken over the salt followed by the new password; the order matters, as the
    // reverse gives another digest.
    const std::string digest = community::md5Hex(secrets.salt + kNewPassword);
    EXPECT_EQ(json(patches()[0].body), (QJsonObject{{"passcrypte", QString::fromStdString(digest)}}));
    // The update goes with the token of the new sign-in, which the session keeps.
    const std::string renewed = shell::UserSettings::vmraToken();
    // Needed for the next check to prove anything: with equal tokens, an update sent before the
    // sign-in would look the same.
    EXPECT_NE(renewed, token);
    EXPECT_EQ(patches()[0].headers.at("authorization"), "Bearer " + renewed);
    EXPECT_EQ(shell::UserSettings::currentUser().token, renewed);
    // Neither password travels or is kept as typed anywhere else.
    for (const auto& request : server->requests()) {
        EXPECT_EQ(request.body.find(kPassword), std::string::npos);
        EXPECT_EQ(request.body.find(kNewPassword), std::string::npos);
    }
    // The session does give the new password back through rememberedPassword(), yet it must not
    // stand in plain form in the defaults file.
    EXPECT_EQ(session->defaultsFileBytes().find(kNewPassword), std::string::npos);
    // No password, in any form, and no token reaches a log line.
    for (const platform::LogEntry& entry : capture.entries)
        for (const std::string& secret : {std::string(kPassword), std::string(kNewPassword),
                                          std::string(kEncryptedPassword), digest, token, renewed})
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
    // Without a captured entry the loop above would pass without having looked at anything.
    EXPECT_FALSE(capture.entries.empty());
    EXPECT_TRUE(editor->isLoading());
    advance(EditProfileViewController::kTokenRenewalDelay);
    EXPECT_EQ(alerts().last()->title, text("PROFILE_TOKEN_RENEW_TITLE"));
}

TEST_F(EditProfileTest, APasswordChangeThatFailsACheckSendsNoUpdate) {
    // signsIn says whether the row gets as far as asking for a token. An empty message means that
    // the service's own refusal is expected.
    struct Case {
        const char* name;
        QString current, newPassword, confirmation;
        QString message;
        bool signsIn;
    };
    // Only the empty field is caught before the sign-in; the other rows sign in first and are
    // checked after. New2Passw0rx differs from a valid password in its last letter and gives the
    // mismatch text. short and shorter differ too, but as neither is valid the format text wins.
    // lowercaseonly matches its confirmation and still fails on format.
    const QList<Case> cases{
        {"empty confirmation", kPassword, kNewPassword, "", text("SIGNIN_EMPTY_FIELD_ERROR"), false},
        {"one valid, different", kPassword, kNewPassword, "New2Passw0rx",
         text("SIGNIN_NEW_PASSWORDS_DO_NOT_MATCH_ERROR"), true},
        {"none valid, different", kPassword, "short", "shorter", text("SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"),
         true},
        {"equal, no digit or capital", kPassword, "lowercaseonly", "lowercaseonly",
         text("SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"), true},
        {"wrong current password", "Wrong1pass", kNewPassword, kNewPassword, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t logins = requestsTo("POST", "/authentication_token").size();
        ASSERT_NE(open(ProfileInfo::password), nullptr);
        type(editor->currentPasswordTextField(), c.current);
        type(editor->textField(), c.newPassword);
        type(editor->confirmNewPasswordTextField(), c.confirmation);
        ASSERT_TRUE(saveAndWait());
        // With two sign-ins before the round, a row that signs in must leave three, and the empty
        // confirmation must leave two.
        EXPECT_EQ(requestsTo("POST", "/authentication_token").size(), logins + (c.signsIn ? 1 : 0));
        EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
        if (!c.message.isEmpty())
            EXPECT_EQ(alerts().last()->message, c.message);
        else
            EXPECT_EQ(alerts().last()->message,
                      QString::fromStdString(community::handleNetworkError("Invalid credentials.")));
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        EXPECT_FALSE(editor->isLoading());
        // No round may have sent an update, so the list is empty for the whole test, and the
        // remembered password is still the old one.
        EXPECT_TRUE(patches().empty());
        EXPECT_EQ(shell::UserSettings::rememberedPassword(), kPassword);
        // Removes this round's editor at once, before the next open() builds another stack.
        navigation->pop(false);
        settle();
    }
    // A sign-in that answered has renewed the session all the same.
    EXPECT_NE(shell::UserSettings::vmraToken(), token);
}

// ---- The pickers

TEST_F(EditProfileTest, TheCountryListIsNamedInTheDeviceLanguageAndSortedByName) {
    // The same country is looked for under its English and its German name, to show that the names
    // follow the language asked for.
    for (const auto& [lang, france] : {std::pair<QString, QString>{"en", "France"}, {"de", "Frankreich"}}) {
        const auto countries = EditProfileViewController::loadCountries(lang);
        ASSERT_GT(countries.size(), 200u);
        const auto found = std::find_if(countries.begin(), countries.end(),
                                        [&](const auto& country) { return country.name == france; });
        // Must stop here when nothing is found, since the next line reads through the iterator.
        ASSERT_NE(found, countries.end()) << lang.toStdString();
        // The flag is a pair of regional indicator symbols, here those for F and R.
        EXPECT_EQ(found->flag, QString::fromUtf8("\U0001F1EB\U0001F1F7"));
        // The order is that of a collator. Comparing code units would put a name such as
        // Österreich after those with Z. Two equal names in a row would pass, since the comparison
        // is strict.
        QCollator collator{QLocale()};
        EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end(), [&](const auto& a, const auto& b) {
            return collator.compare(a.name, b.name) < 0;
        }));
    }
    // An empty language falls back to a list that begins like the English one.
    EXPECT_EQ(EditProfileViewController::loadCountries(QString()).front().name,
              EditProfileViewController::loadCountries(QStringLiteral("en")).front().name);
}

TEST_F(EditProfileTest, TypingSelectsTheLastRowThatBeginsLikeTheTextAndHoldsIt) {
    const QStringList items{"Franconia", "France", "Africa", "French Guiana"};
    // The result is the row indexes in rising order. Fra fits rows 0 and 1; French Guiana in row 3
    // begins with Fre and joins only for the shorter Fr.
    EXPECT_EQ(EditProfileViewController::matchingRows(items, "Fra"), (std::vector<int>{0, 1}));
    EXPECT_EQ(EditProfileViewController::matchingRows(items, "Fr"), (std::vector<int>{0, 1, 3}));
    // ra stands inside Franconia and France but begins neither. The empty text matches no row,
    // although every string begins with it, so an emptied field selects nothing.
    EXPECT_EQ(EditProfileViewController::matchingRows(items, "ra"), (std::vector<int>{}));
    EXPECT_EQ(EditProfileViewController::matchingRows(items, ""), (std::vector<int>{}));

    ASSERT_NE(open(ProfileInfo::country), nullptr);
    toolkit::PickerPopover* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    // The stored country is the row shown.
    EXPECT_EQ(editor->countries()[static_cast<size_t>(picker->selectedRow())].name, QStringLiteral("France"));
    // Typing moves the picker's selection; selectedRow() is an index into countries().
    type(editor->textField(), QStringLiteral("Ger"));
    EXPECT_EQ(editor->countries()[static_cast<size_t>(picker->selectedRow())].name,
              QStringLiteral("Germany"));
    type(editor->textField(), QStringLiteral("Fra"));
    EXPECT_EQ(editor->countries()[static_cast<size_t>(picker->selectedRow())].name, QStringLiteral("France"));
    pickerDone();
    // After the picker's Done the field holds the full name of the selected row in place of the
    // typed Fra.
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("France"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"country", "France"}}));
}

TEST_F(EditProfileTest, AGermanDeviceSendsTheGermanNameOfTheRowPicked) {
    // Set before open(), so the editor gets the German list.
    language = QStringLiteral("de");
    ASSERT_NE(open(ProfileInfo::country), nullptr);
    toolkit::PickerPopover* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    QListWidget* list = picker->listWidget();
    const auto& countries = editor->countries();
    // The distance from the start is the row. If the name is missing it equals the size of the
    // list, which the assertion below catches.
    const auto row =
        std::find_if(countries.begin(), countries.end(),
                     [](const auto& country) { return country.name == QStringLiteral("Frankreich"); }) -
        countries.begin();
    ASSERT_LT(static_cast<size_t>(row), countries.size());
    // A row outside the visible part cannot be tapped, and visualItemRect() gives its place
    // relative to the viewport, so the list is scrolled first.
    list->scrollToItem(list->item(static_cast<int>(row)));
    toolkit::testing::tap(list->viewport(), list->visualItemRect(list->item(static_cast<int>(row))).center());
    // The tap alone already sets the selection and the field, before the picker's Done is pressed.
    EXPECT_EQ(editor->selectedData(), QStringLiteral("Frankreich"));
    EXPECT_EQ(editor->textField()->text(), QString::fromUtf8("Frankreich"));
    pickerDone();
    ASSERT_TRUE(saveAndWait());
    // What is sent is the name as shown in the list, not a country code.
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"country", "Frankreich"}}));
}

TEST_F(EditProfileTest, APickerClosedWithoutDoneOpensAgainFromTheField) {
    ASSERT_NE(open(ProfileInfo::gender), nullptr);
    ASSERT_NE(openPicker(), nullptr);
    toolkit::testing::key(editor->window(), Qt::Key_Escape);
    advance(toolkit::Presenter::kTransitionDuration);
    // Closing drops the picker and takes the focus from the field, so the next tap focuses it
    // afresh and opens a new picker. Nothing was picked and no gender is stored, hence the empty
    // text.
    EXPECT_EQ(editor->picker(), nullptr);
    EXPECT_FALSE(editor->textField()->hasFocus());
    EXPECT_TRUE(editor->textField()->text().isEmpty());
    toolkit::PickerPopover* again = openPicker();
    ASSERT_NE(again, nullptr);
    // One row each for the male and the female text.
    EXPECT_EQ(again->listWidget()->count(), 2);
}

TEST_F(EditProfileTest, TheStoredGenderAndActivityShowAsTheirTexts) {
    struct Case {
        ProfileInfo kind;
        const char* gender;
        int64_t activity;
        QString shown;
    };
    // Several stored spellings count as male or female. mme begins with m and is still female, so
    // the first letter alone does not decide. An unknown gender such as x, or an activity id such
    // as 42, leaves the field empty.
    const QList<Case> cases{
        {ProfileInfo::gender, "Mal", 0, text("PROFILE_EDIT_MALE_LABEL_TEXT")},
        {ProfileInfo::gender, "m", 0, text("PROFILE_EDIT_MALE_LABEL_TEXT")},
        {ProfileInfo::gender, "mme", 0, text("PROFILE_EDIT_FEMALE_LABEL_TEXT")},
        {ProfileInfo::gender, "Fem", 0, text("PROFILE_EDIT_FEMALE_LABEL_TEXT")},
        {ProfileInfo::gender, "x", 0, QString()},
        {ProfileInfo::activity, "", 3, text("PROFILE_EDIT_ARCHITECT_LABEL_TEXT")},
        {ProfileInfo::activity, "", 42, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gender);
        // Starts from the stored member so that the other fields stay, and stores it again before
        // open(), because the editor fills its field from the session.
        community::CommunityUser user = shell::UserSettings::currentUser();
        user.gender = c.gender;
        user.activity = c.activity;
        signInAs(user);
        ASSERT_NE(open(c.kind), nullptr);
        EXPECT_EQ(editor->textField()->text(), c.shown);
    }
}

TEST_F(EditProfileTest, TheBirthDateGoesUpToTodayAndIsWrittenInTheGregorianCalendar) {
    // The Thai locale uses the Buddhist calendar, where 2024 is the year 2567. The text and the
    // body must read 2024-03-05 under both locales.
    for (const char* locale : {"en_US", "th_TH"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ASSERT_NE(open(ProfileInfo::birthdate), nullptr);
        toolkit::PickerPopover* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        // The limit comes from the replaced clock; the picker also starts on that day.
        EXPECT_EQ(picker->maximumDate(), kToday);
        EXPECT_EQ(picker->date(), kToday);
        // 2024-03-06 is past the limit and refused. The picker's Done below then writes
        // 2024-03-05, so the refused date left no trace.
        EXPECT_FALSE(picker->setDate(kToday.addDays(1)));
        pickerDone();
        EXPECT_EQ(editor->textField()->text(), QStringLiteral("2024-03-05"));
        ASSERT_TRUE(saveAndWait());
        EXPECT_EQ(json(patches().back().body), (QJsonObject{{"ddn", "2024-03-05"}}));
        // Answered so that the next round does not begin with this alert still open.
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    }
}

// ---- Activities

class EditActivityTest : public EditProfileTest {
protected:
    // The base sets up the member and service first; the list must be in place before a test opens
    // the editor, since opening asks for it.
    void SetUp() override {
        EditProfileTest::SetUp();
        // Three activities, of which the second has the valid flag 2 and the others 1. With it
        // left out, row 1 of the picker is id 3, so mixing up rows and ids would show.
        service->setActivities(R"([
            {"membre_activite_id":"1","membre_activite_name":"artisan","membre_activite_valid":"1","content":"Craftsman"},
            {"membre_activite_id":"2","membre_activite_name":"old","membre_activite_valid":"2","content":"Withdrawn"},
            {"membre_activite_id":"3","membre_activite_name":"architect","membre_activite_valid":"1","content":"Architect"}])");
    }
    // Opens the activity kind and waits for the list.
    void openWithList() {
        ASSERT_NE(open(ProfileInfo::activity), nullptr);
        // The list arrives after the editor has opened, and rows can be picked only once it is
        // there.
        ASSERT_TRUE(pumpUntil([&] { return !editor->activities().empty(); }));
    }
    // The row counts from 0 among the activities offered, not in the service's full list. The
    // picker's Done is pressed here; the editor's is left to the test.
    void pickRow(int row) {
        toolkit::PickerPopover* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        QListWidget* list = picker->listWidget();
        toolkit::testing::tap(list->viewport(), list->visualItemRect(list->item(row)).center());
        pickerDone();
    }
};

TEST_F(EditActivityTest, WithdrawnActivitiesAreNotOfferedAndThePickedIdIsSentAsANumber) {
    openWithList();
    ASSERT_EQ(editor->activities().size(), 2u);
    // The id is still text here, as the service sent it.
    EXPECT_EQ(editor->activities()[1].id, "3");
    pickRow(1);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("Architect"));
    ASSERT_TRUE(saveAndWait());
    // The text 3 must become a number: a JSON 3 and a JSON string holding 3 do not compare equal.
    // The session keeps it as an integer too.
    EXPECT_EQ(json(patches().back().body), (QJsonObject{{"activity", 3}}));
    EXPECT_EQ(shell::UserSettings::currentUser().activity, 3);
}

TEST_F(EditActivityTest, DoneWithoutAPickSendsNothing) {
    openWithList();
    // The member has activity 1 stored, but without a pick there is nothing new to save.
    pressDone();
    // Lets queued work run, so a request or an alert that was merely late would still be seen.
    drain();
    EXPECT_TRUE(patches().empty());
    EXPECT_FALSE(editor->isLoading());
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

// The picked activity used to be stored before the request went: a refusal left the
// profile showing an activity the account does not have.
TEST_F(EditActivityTest, ARefusedActivityLeavesTheStoredOneAsItWas) {
    openWithList();
    pickRow(1);
    // The server gives this refusal to the update in place of the service's normal answer.
    server->script(
        "PATCH", usersPath(),
        community::testing::FakeCommunityServer::Answer::json(400, R"({"code":400,"message":"Nope"})"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
    // Still the 1 from SetUp(), not the 3 that was picked.
    EXPECT_EQ(shell::UserSettings::currentUser().activity, 1);
}

TEST_F(EditActivityTest, AListThatFailsAtOpeningIsAskedAgainFromTheFieldAndASecondFailureCloses) {
    // Scripted before open(), because opening the editor already asks for the list. The same
    // failure meets the second request as well.
    server->script("GET", "/api/activities",
                   community::testing::FakeCommunityServer::Answer::json(500, R"({"message":"Down"})"));
    ASSERT_NE(open(ProfileInfo::activity), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", "/api/activities").size() == 1; }));
    drain();
    // The failure at opening stays silent; the user has not asked for the list yet.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    toolkit::testing::tap(editor->textField());
    settle();
    // Without a list there is nothing to show, so the tap opens no picker, gives up the focus and
    // asks the service again. The kind still counts as one with a picker.
    EXPECT_EQ(editor->picker(), nullptr);
    EXPECT_FALSE(editor->textField()->hasFocus());
    EXPECT_TRUE(editor->isPicker());
    ASSERT_TRUE(pumpUntil([&] { return !alerts().alerts().isEmpty(); }));
    EXPECT_EQ(requestsTo("GET", "/api/activities").size(), 2u);
    // The second failure is shown, with the service's message passed through the common error
    // handling, and answering it closes the editor.
    EXPECT_EQ(alerts().last()->message, QString::fromStdString(community::handleNetworkError("Down")));
    ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
    advance(1);
    EXPECT_TRUE(isTop(home));
}

// ---- The reset

TEST_F(EditProfileTest, TheSignInFormsLinkOpensTheResetWithTheStoredAddress) {
    // This test comes in by the sign-in form and not by open(), so editor and navigation stay null
    // and the reset screen is looked up on the form's own stack.
    openSign(account::SignType::logIn, false, true);
    toolkit::testing::tap(sign->signView()->forgottenPasswordButton());
    settle();
    advance(1);
    auto* reset = qobject_cast<EditProfileViewController*>(sign->navigationController()->topViewController());
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->profileInfo(), ProfileInfo::reset);
    EXPECT_TRUE(reset->shouldDisplayVRTheme());
    EXPECT_EQ(reset->title(), text("GALLERY_CONNECT_FORGOT_PASSWORD"));
    // The address is taken from the stored member.
    EXPECT_EQ(reset->textField()->text(), QStringLiteral("marie@example.org"));
    EXPECT_EQ(reset->doneButton()->titleFor(toolkit::Button::State::Normal),
              text("PROFILE_RESET_PASSWORD_BUTTON_TITLE"));
}

TEST_F(EditProfileTest, TheResetAsksForTheMailAndStaysOpen) {
    struct Case {
        const char* name;
        QString email;
        QString title;
    };
    // The empty address is refused on the device. The unknown one does go to the service, and the
    // error is the answer to it.
    const QList<Case> cases{
        {"empty", "", text("TEXT_ERROR")},
        {"known", "marie@example.org", text("PROFILE_RESET_PASSWORD_SUCCESS_TITLE")},
        {"unknown", "nobody@example.org", text("TEXT_ERROR")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(ProfileInfo::reset), nullptr);
        // Typed over the stored address that the field opens with.
        type(editor->textField(), c.email);
        const size_t before = requestsTo("POST", "/api/password_reset").size();
        ASSERT_TRUE(saveAndWait());
        EXPECT_EQ(alerts().last()->title, c.title);
        if (c.email.isEmpty()) {
            EXPECT_EQ(alerts().last()->message, text("SIGNIN_INVALID_EMAIL_FORMAT_ERROR"));
            EXPECT_EQ(requestsTo("POST", "/api/password_reset").size(), before);
        } else {
            const auto sent = requestsTo("POST", "/api/password_reset");
            // Exactly one more request; ASSERT guards the back() below.
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(json(sent.back().body), (QJsonObject{{"email", c.email}}));
        }
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        // Success and error end alike: the alert is answered, loading stops and the button has its
        // reset caption again. A field save closes the screen, but this one stays on top.
        EXPECT_FALSE(editor->isLoading());
        EXPECT_EQ(editor->doneButton()->titleFor(toolkit::Button::State::Normal),
                  text("PROFILE_RESET_PASSWORD_BUTTON_TITLE"));
        EXPECT_TRUE(isTop(editor));
    }
}

TEST_F(EditProfileTest, TheKindIsSetByNumberOrByName) {
    // This editor is never pushed or given a parent, so the test deletes it itself.
    auto* screen = new EditProfileViewController;
    // setProperty() returns true only for a declared property that accepts the value. A misspelt
    // name would make a dynamic property and return false.
    EXPECT_TRUE(screen->setProperty("profileInfo", 9));
    EXPECT_EQ(screen->profileInfo(), ProfileInfo::activity);
    EXPECT_TRUE(screen->setProperty("profileInfo", QStringLiteral("reset")));
    EXPECT_EQ(screen->profileInfo(), ProfileInfo::reset);
    delete screen;
}

} // namespace
