// The profile table over the community service's stand-in: the values shown from the
// stored member, the password row's height by profile type, the screens its rows open
// (chosen by the row, also when two labels read the same), the newsletter switch against
// the service's answers, sign-out and account deletion (with the social network's
// revocation and the sign-in screen left in the profile's place), the avatar change, and
// the accessories' tints as drawn.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Account/EditProfileViewController.h"
#include "GUI/Account/EditView.h"
#include "GUI/Account/EditViewController.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/ActivityLabel.h"
#include "GUI/CommunityClient/Screens/EditTableViewController.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace community::testing {

namespace {

using Table = EditTableViewController;
using Info = EditTableViewController::ProfileInfo;

class EditTableTest : public SignViewControllerTest {
protected:
    // The base SetUp has to run first, since the hooks take the address of its server. They also
    // put the recording kit in place of the real one, so no test opens a social login.
    void SetUp() override {
        SignViewControllerTest::SetUp();
        hooks = std::make_unique<ScopedClientHooks>(ClientHooks{nullptr, sdk, server->baseAddress(), {}});
        editors.clear();
        // The factory notes each editor it builds, which lets a test check how many a tap opened
        // and for which value.
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kEditorFile), {}, [this] {
            auto* editor = new account::EditProfileViewController;
            editors.push_back(editor);
            return editor;
        });
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kAboutFile), {}, [] {
            auto* about = new toolkit::ViewController;
            about->setObjectName(QStringLiteral("About"));
            return about;
        });
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kLibraryFile),
                                                QString::fromLatin1(Table::kLibraryIdentifier), [] {
                                                    auto* library = new toolkit::ViewController;
                                                    library->setObjectName(QStringLiteral("Library"));
                                                    return library;
                                                });
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(shell::kSignScreen.file), {},
                                                [] { return new SignViewController; });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the hooks name the server's address, so they go
        // before the base class tears its part down.
        hooks.reset();
        SignViewControllerTest::TearDown();
    }

    // A member of the stand-in signed in with `type`, stored as the session's.
    void signInMember(CommunityUser user, int64_t type = 1, const std::string& password = "Secret12") {
        // The service assigns the id, so the record starts at 0 and takes the returned id and
        // token afterwards; the stored member and the service's member then agree.
        user.id = 0;
        memberId = service->addMember(user, password);
        user.id = memberId;
        user.token = service->signIn(memberId);
        shell::UserSettings::setCurrentUser(user);
        // The token is stored twice, inside the user record and as a setting of its own;
        // signedOut() looks at the latter.
        shell::UserSettings::setVmraToken(*user.token);
        session->session().setProfileType(type);
        shell::UserSettings::setRememberedPassword(password);
    }
    // The table as the root of a stack that "Home" presents, as the profile screen is.
    Table* open(QSize size = QSize(375, 1100)) {
        // The profile stack is presented on "Home" rather than made the window's root, so that
        // signing out has a screen to dismiss to and to present the sign-in screen on.
        home = new toolkit::ViewController;
        home->setObjectName(QStringLiteral("Home"));
        window(size, home);
        settle();
        table = new Table;
        stack = new toolkit::NavigationController(table);
        home->present(stack, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, true);
        settle();
        advance(1);
        settle();
        return table;
    }
    // Calls the table's selection method with the row's index path instead of sending a pointer
    // event, so a row is reached even if it is scrolled out of view or has no height.
    void tap(Table::Row row) {
        table->didSelectItem(*table->tableView(), Table::indexPath(row));
        settle();
        advance(1);
    }
    // The method must match exactly but the path only has to contain the text, so "permissions"
    // finds the revocation whatever member id comes before it in the path.
    std::vector<FakeCommunityServer::Request> requests(const std::string& method, const std::string& path) {
        std::vector<FakeCommunityServer::Request> found;
        for (const FakeCommunityServer::Request& request : server->requests())
            if (request.method == method && request.path.find(path) != std::string::npos)
                found.push_back(request);
        return found;
    }
    // Both signs are needed: signInMember stores a token for each type, and type 0 alone is also a
    // value a test may sign in with.
    bool signedOut() {
        return shell::UserSettings::vmraToken().empty() && shell::UserSettings::profileType() == 0;
    }

    // Shared with the hooks, so a test can set the kit's token beforehand and read its recorded
    // calls afterwards.
    std::shared_ptr<RecordingSocialLoginSdk> sdk = std::make_shared<RecordingSocialLoginSdk>();
    std::unique_ptr<ScopedClientHooks> hooks;
    std::vector<QPointer<account::EditProfileViewController>> editors;
    // Guarded pointers, because signing out or deleting the account takes the profile off the
    // screen and may destroy the table and its stack in the middle of a test.
    QPointer<Table> table;
    QPointer<toolkit::NavigationController> stack;
    int64_t memberId = 0;
};

// A member with each shown value filled in. It has no id, token or avatar; signInMember supplies
// the first two.
CommunityUser member() {
    CommunityUser user;
    user.login = std::string("camille");
    user.email = std::string("camille@example.org");
    user.firstName = std::string("Camille");
    user.lastName = std::string("Martin");
    user.country = std::string("France");
    user.birthDate = std::string("1990-04-12");
    user.gender = std::string("f");
    user.activity = 3;
    return user;
}

TEST_F(EditTableTest, RowsShowTheStoredMemberReadAtEachAppearance) {
    signInMember(member());
    open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->detail(Table::UsernameRow), QStringLiteral("camille"));
    // The password is shown as one bullet (U+2022) per character: the default "Secret12" has 8, so
    // 8 bullets.
    EXPECT_EQ(table->detail(Table::PasswordRow), QString(8, QChar(0x2022)));
    EXPECT_EQ(table->detail(Table::GenderRow), text("PROFILE_EDIT_FEMALE_LABEL_TEXT"));
    ASSERT_TRUE(table->cell(Table::CountryRow));
    EXPECT_EQ(table->cell(Table::CountryRow)->detailText(), QStringLiteral("France"));
    EXPECT_EQ(table->cell(Table::LibraryRow)->text(), text("PROFILE_EDIT_LIBRARY_LABEL_TEXT"));
    EXPECT_EQ(table->tableView()->numberOfSections(), 4);

    // Absent, empty and unlabelled values, read at the next appearance.
    struct Case {
        std::optional<std::string> login;
        std::optional<int64_t> activity;
        std::optional<std::string> gender;
        std::string password;
        QString login_shown, activity_shown, gender_shown, password_shown;
    };
    const QString none = QStringLiteral("-");
    // An absent and an empty login both show "-", as do an absent activity and activity 0, while
    // an absent or empty gender shows the default gender text. Activity 2 has no label and shows
    // nothing. Gender codes are matched exactly: "m" and "Mal" read as male, "Fem" and "mme" as
    // female, but "M" and "male" match none and show nothing.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, "", none, none, text("PROFILE_DEFAULT_GENDER_TYPE_TEXT"),
         ""},
        {std::string(), 0, std::string(), "", none, none, text("PROFILE_DEFAULT_GENDER_TYPE_TEXT"), ""},
        {std::string("x"), 2, std::string("M"), "abc", "x", "", "", QString(3, QChar(0x2022))},
        {std::string("x"), 2, std::string("male"), "", "x", "", "", ""},
        {std::string("x"), 1, std::string("m"), "", "x", QString::fromStdString(activityLabel(1)),
         text("PROFILE_EDIT_MALE_LABEL_TEXT"), ""},
        {std::string("x"), 1, std::string("Mal"), "", "x", QString::fromStdString(activityLabel(1)),
         text("PROFILE_EDIT_MALE_LABEL_TEXT"), ""},
        {std::string("x"), 1, std::string("Fem"), "", "x", QString::fromStdString(activityLabel(1)),
         text("PROFILE_EDIT_FEMALE_LABEL_TEXT"), ""},
        {std::string("x"), 1, std::string("mme"), "", "x", QString::fromStdString(activityLabel(1)),
         text("PROFILE_EDIT_FEMALE_LABEL_TEXT"), ""},
    };
    for (const Case& c : cases) {
        // Starts from the stored user and replaces three fields, so the id and token of the
        // signed-in member survive each case.
        CommunityUser user = shell::UserSettings::currentUser();
        user.login = c.login;
        user.activity = c.activity;
        user.gender = c.gender;
        shell::UserSettings::setCurrentUser(user);
        shell::UserSettings::setRememberedPassword(c.password);
        // Called directly in place of a new appearance; the values written above do not reach the
        // rows until it runs.
        table->fillUserValues();
        SCOPED_TRACE(c.gender.value_or("(none)"));
        EXPECT_EQ(table->detail(Table::UsernameRow), c.login_shown);
        EXPECT_EQ(table->detail(Table::ActivityRow), c.activity_shown);
        EXPECT_EQ(table->detail(Table::GenderRow), c.gender_shown);
        EXPECT_EQ(table->detail(Table::PasswordRow), c.password_shown);
        // Checks the cell as well as the table's own value, since a refilled value could otherwise
        // stay behind the text already drawn in the row.
        EXPECT_EQ(table->cell(Table::GenderRow)->detailText(), c.gender_shown);
    }
}

TEST_F(EditTableTest, PasswordRowHidesForExternalSignInsAndTheLogoShows) {
    // Each pass signs in another member and opens a new table. Types 2 and 3 are the external
    // sign-ins: for them the password row is 0 high and the header's logo shows, while types 0 and
    // 1 keep the default height and no logo.
    for (int64_t type : {0, 1, 2, 3}) {
        signInMember(member(), type);
        open();
        SCOPED_TRACE(type);
        const double height = table->heightForRow(*table->tableView(), Table::indexPath(Table::PasswordRow));
        const bool external = type == 2 || type == 3;
        EXPECT_EQ(height, external ? 0.0 : toolkit::TableView::kDefaultRowHeight);
        // The email row is the control: it keeps its height for each type, so the change is
        // limited to the password row.
        EXPECT_EQ(table->heightForRow(*table->tableView(), Table::indexPath(Table::EmailRow)),
                  toolkit::TableView::kDefaultRowHeight);
        EXPECT_EQ(table->header()->logoContainer()->isVisibleTo(table->header()), external);
        // The stack must leave "Home" before the next pass builds a new window and presents again.
        home->dismiss(false);
        settle();
    }
}

TEST_F(EditTableTest, ValueRowsOpenTheirEditorsEvenWhenLabelsReadTheSame) {
    signInMember(member());
    // Two labels that read the same in the interface language.
    toolkit::Texts::setTranslator([](const QString& key) {
        if (key == QLatin1String("PROFILE_EDIT_FIRSTNAME_LABEL_TEXT") ||
            key == QLatin1String("PROFILE_EDIT_LASTNAME_LABEL_TEXT"))
            return QStringLiteral("Nom");
        // Other keys come back unchanged, so the remaining labels stay distinct and just the two
        // name rows collide.
        return key;
    });
    open();
    const std::vector<std::pair<Table::Row, Info>> rows{
        {Table::UsernameRow, Info::username},   {Table::EmailRow, Info::email},
        {Table::PasswordRow, Info::password},   {Table::FirstnameRow, Info::firstname},
        {Table::LastnameRow, Info::lastname},   {Table::CountryRow, Info::country},
        {Table::BirthdateRow, Info::birthdate}, {Table::GenderRow, Info::gender},
        {Table::ActivityRow, Info::activity}};
    for (const auto& [row, info] : rows) {
        // Emptied before each tap, so a size of 1 means that this tap opened exactly one editor.
        editors.clear();
        tap(row);
        ASSERT_EQ(editors.size(), 1u) << row;
        ASSERT_TRUE(editors[0]);
        // With both name rows reading "Nom", a choice made by label would give firstname for the
        // last-name row too; this comparison passes because the row itself decides.
        EXPECT_EQ(static_cast<int>(editors[0]->profileInfo()), static_cast<int>(info)) << row;
        EXPECT_EQ(stack->topViewController(), editors[0].data());
        // Back to the table, so that the next editor is pushed on the root and not on the previous
        // editor.
        stack->popToRoot(false);
        settle();
    }
    // The title lookup keeps its order: the first equal label decides.
    EXPECT_EQ(Table::profileInfo(QStringLiteral("Nom")), Info::firstname);
    // A title that matches no label gives notInfo rather than some default row.
    EXPECT_EQ(Table::profileInfo(QStringLiteral("nothing")), Info::notInfo);
}

TEST_F(EditTableTest, AboutAndLibraryArePushedAndMissingScreensDoNothing) {
    signInMember(member());
    open();
    tap(Table::AboutRow);
    EXPECT_EQ(stack->topViewController()->objectName(), QStringLiteral("About"));
    stack->popToRoot(false);
    tap(Table::LibraryRow);
    EXPECT_EQ(stack->topViewController()->objectName(), QStringLiteral("Library"));
    stack->popToRoot(false);
    settle();

    // Registering a null factory under the same name replaces the one from SetUp, which stands for
    // a screen that cannot be built.
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kEditorFile), {}, nullptr);
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kAboutFile), {}, nullptr);
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kLibraryFile),
                                            QString::fromLatin1(Table::kLibraryIdentifier), nullptr);
    // An editor of another class is not opened either.
    for (Table::Row row : {Table::UsernameRow, Table::AboutRow, Table::NewsletterRow, Table::LibraryRow}) {
        tap(row);
        // A stack of 1 holds the table alone. The newsletter row is in the list because it opens
        // no screen in any case; its switch does the work.
        EXPECT_EQ(stack->viewControllers().size(), 1) << row;
    }
    // This factory does build a screen, but a plain ViewController and not the
    // EditProfileViewController the value rows need, so nothing may be pushed.
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Table::kEditorFile), {},
                                            [] { return new toolkit::ViewController; });
    tap(Table::EmailRow);
    EXPECT_EQ(stack->viewControllers().size(), 1);
}

TEST_F(EditTableTest, NewsletterFollowsTheServiceAnswer) {
    signInMember(member());
    open();
    toolkit::Switch* control = table->newsletterSwitch();
    ASSERT_TRUE(control);
    // The member has no newsletter choice stored yet, so the switch starts off and the first tap
    // below asks for 1.
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(control->onTint(), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(control->offBackground(), toolkit::Palette::vmraThirdColor().toQColor());
    ASSERT_TRUE(table->cell(Table::NewsletterRow));
    EXPECT_EQ(control->parentWidget(), table->cell(Table::NewsletterRow));

    // On, answered 1: stored true.
    toolkit::testing::tap(control);
    // Waits on the stored setting and not on the switch, because the tap itself already moves the
    // switch before the service has answered.
    ASSERT_TRUE(pumpUntil([&] { return shell::UserSettings::shouldSendNewsletter(); }));
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(service->newsletterOf(memberId), std::optional<int64_t>(1));

    // Off then on again, answered 0: stored false and the switch follows.
    shell::UserSettings::setShouldSendNewsletter(false);
    control->setOn(false);
    server->script("POST", "/api/user/newsletter", Answer::json(200, R"({"actif":0})"));
    // The first tap's request is still in the server's list, so the wait below looks for growth
    // past this count. Both conditions matter: the new request must have gone out and its answer
    // must have turned the switch off again.
    const size_t sent = requests("POST", "api/user/newsletter").size();
    toolkit::testing::tap(control);
    ASSERT_TRUE(
        pumpUntil([&] { return requests("POST", "api/user/newsletter").size() > sent && !control->isOn(); }));
    EXPECT_FALSE(shell::UserSettings::shouldSendNewsletter());
    // An answer of 0 is a valid reply, not a failure: the switch follows it silently.
    EXPECT_TRUE(alerts().alerts().isEmpty());

    // A failure puts the switch back and says so.
    shell::UserSettings::setShouldSendNewsletter(true);
    control->setOn(true);
    server->script("POST", "/api/user/newsletter", Answer::json(500, R"({"message":"boom"})"));
    toolkit::testing::tap(control);
    ASSERT_TRUE(pumpUntil([&] { return alerts().last() != nullptr; }));
    EXPECT_TRUE(control->isOn());
    EXPECT_TRUE(shell::UserSettings::shouldSendNewsletter());
    EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
    EXPECT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
}

TEST_F(EditTableTest, SignOutConfirmsThenLeavesTheSignInScreenInLogInMode) {
    CommunityUser user = member();
    // Type 3 with a stored social id is the case in which deletion revokes the permissions;
    // signing out with the same data must not send that request.
    signInMember(user, 3);
    shell::UserSettings::setFbUserId("fb-42");
    open();
    // Drops the lines that open() logged, since it also presents a NavigationController on "Home"
    // and would spoil the count of 1 below.
    clearLog();
    tap(Table::SignOutRow);
    ASSERT_TRUE(alerts().last());
    EXPECT_EQ(alerts().last()->title, text("PROFILE_EDIT_CONFIRM_SIGNOUT_ALERT_TITLE"));
    // The order is part of the check: the destructive sign-out comes first and cancel second.
    ASSERT_EQ(alerts().last()->actions.size(), 2);
    EXPECT_EQ(alerts().last()->actions[0].style, toolkit::AlertController::Action::Style::Destructive);
    EXPECT_EQ(alerts().last()->actions[1].title, text("ALERT_BUTTON_CANCEL"));
    ASSERT_TRUE(answer(text("PROFILE_EDIT_SIGNOUT_BUTTON_TITLE")));
    ASSERT_TRUE(
        pumpUntil([&] { return !log(QStringLiteral("present NavigationController on Home")).isEmpty(); }));
    drain();

    EXPECT_TRUE(signedOut());
    EXPECT_TRUE(requests("DELETE", "permissions").empty());
    EXPECT_FALSE(log(QStringLiteral("dismiss")).isEmpty()) << log().join('\n').toStdString();
    const QStringList presented = log(QStringLiteral("present NavigationController on Home"));
    ASSERT_EQ(presented.size(), 1) << log().join('\n').toStdString();
    EXPECT_TRUE(presented[0].contains(QStringLiteral("fullScreen crossDissolve")) ||
                presented[0].contains(QStringLiteral("FullScreen crossDissolve")))
        << presented[0].toStdString();
    // The sign-in screen sits as root of a new stack that "Home" presents, in the place the
    // profile had.
    auto* sign = qobject_cast<toolkit::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(sign);
    auto* signScreen = qobject_cast<SignViewController*>(sign->rootViewController());
    ASSERT_TRUE(signScreen);
    // After a sign-out the account still exists, so the screen opens for logging in; after a
    // deletion it opens for signing up.
    EXPECT_EQ(signScreen->signType(), account::SignType::logIn);
}

TEST_F(EditTableTest, CancellingTheConfirmationsKeepsTheSession) {
    signInMember(member());
    open();
    tap(Table::SignOutRow);
    ASSERT_TRUE(answer(text("ALERT_BUTTON_CANCEL")));
    tap(Table::DeleteRow);
    // Accepts the first question to bring up the second one, then cancels there: a single
    // confirmation must not be enough to delete.
    ASSERT_TRUE(answer(text("ALERT_BUTTON_SUPPR")));
    ASSERT_TRUE(answer(text("ALERT_BUTTON_CANCEL")));
    drain();
    EXPECT_FALSE(signedOut());
    // The missing request shows that nothing was sent before the second answer, not merely that
    // the service kept the member.
    EXPECT_TRUE(requests("GET", "api/me/delete").empty());
    EXPECT_TRUE(service->member(memberId));
}

TEST_F(EditTableTest, DeletionAsksTwiceThenDeletesRevokesAndSignsOut) {
    signInMember(member(), 3);
    shell::UserSettings::setFbUserId("fb-42");
    // The kit holds an unexpired token, which the revocation request is expected to carry as its
    // access_token.
    sdk->token = SocialAccessToken{"social-token", false};
    open();
    clearLog();
    tap(Table::DeleteRow);
    EXPECT_EQ(alerts().last()->title, text("PROFILE_EDIT_DELETE_ALERT_TITLE"));
    ASSERT_TRUE(answer(text("ALERT_BUTTON_SUPPR")));
    EXPECT_EQ(alerts().last()->title, text("PROFILE_EDIT_CONFIRM_DELETE_ALERT_TITLE"));
    ASSERT_TRUE(answer(text("ALERT_BUTTON_SUPPR")));
    // Deletion, revocation and sign-out finish through separate answers, so the wait asks for both
    // the cleared session and the recorded revocation before anything is checked.
    ASSERT_TRUE(pumpUntil([&] { return signedOut() && !requests("DELETE", "permissions").empty(); }));
    // The replacement screen comes after the session is cleared, so it has a wait of its own. The
    // casts are tested step by step because "Home" may for a while present nothing, or still the
    // old profile stack.
    ASSERT_TRUE(pumpUntil([&] {
        return home->presentedViewController() != nullptr &&
               qobject_cast<toolkit::NavigationController*>(home->presentedViewController()) &&
               qobject_cast<SignViewController*>(
                   qobject_cast<toolkit::NavigationController*>(home->presentedViewController())
                       ->rootViewController());
    }));
    EXPECT_EQ(requests("GET", "api/me/delete").size(), 1u);
    EXPECT_FALSE(service->member(memberId));
    // The id in the path is the one stored as the social user id, not the community member's id.
    EXPECT_NE(requests("DELETE", "permissions")[0].path.find("fb-42"), std::string::npos);
    // Read before the sign-out ended the kit's session and emptied the stored token.
    EXPECT_NE(requests("DELETE", "permissions")[0].target.find("access_token=social-token"),
              std::string::npos)
        << requests("DELETE", "permissions")[0].target;
    // The kit logged out only with the sign-out, after the revocation was sent.
    ASSERT_FALSE(sdk->calls.empty());
    // Being last in the recorded calls shows that the kit was not used again after its session
    // ended.
    EXPECT_EQ(sdk->calls.back(), "logOut");
    auto* sign = qobject_cast<SignViewController*>(
        qobject_cast<toolkit::NavigationController*>(home->presentedViewController())->rootViewController());
    EXPECT_EQ(sign->signType(), account::SignType::signUp);
}

TEST_F(EditTableTest, DeletionSignsOutEvenWithoutASignInScreen) {
    signInMember(member());
    // With a null factory for the sign-in screen there is nothing to put in the profile's place.
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(shell::kSignScreen.file), {}, nullptr);
    open();
    // Goes straight to the deletion and skips the two confirmations, which have their own tests.
    table->deleteAccount();
    ASSERT_TRUE(pumpUntil([&] { return signedOut(); }));
    EXPECT_FALSE(service->member(memberId));
    // The account and the session are gone, yet the profile stack stays presented, as no other
    // screen could replace it.
    EXPECT_EQ(home->presentedViewController(), stack.data());
}

TEST_F(EditTableTest, ExpiredTokenOnDeletionOffersTheSignIn) {
    signInMember(member());
    open();
    // Expired after the table is open, so the stored token still looks present to the client and
    // the refusal comes from the service.
    service->expireTokens();
    table->deleteAccount();
    ASSERT_TRUE(pumpUntil([&] { return alerts().last() != nullptr; }));
    EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
    // The refusal alone does not sign out; the session is cleared when the alert's log-in button
    // is chosen, as checked below.
    EXPECT_FALSE(signedOut());
    clearLog();
    ASSERT_TRUE(answer(text("PROFILE_LOGIN_BUTTON_TITLE")));
    drain();
    EXPECT_TRUE(signedOut());
    EXPECT_FALSE(log(QStringLiteral("present NavigationController")).isEmpty())
        << log().join('\n').toStdString();
}

TEST_F(EditTableTest, AvatarPickerOpensAsASheetAndAChoiceIsSentAndStored) {
    signInMember(member());
    open();
    clearLog();
    // Taps the real button here, so the header's wiring to the picker is covered as well.
    toolkit::testing::tap(table->header()->changeButton());
    settle();
    const QStringList presented = log(QStringLiteral("present NavigationController on"));
    ASSERT_EQ(presented.size(), 1) << log().join('\n').toStdString();
    EXPECT_TRUE(presented[0].contains(QStringLiteral("sheet"))) << presented[0].toStdString();
    advance(1);
    // Escape closes the sheet without a choice; the log line and the empty presentation over the
    // stack confirm it.
    toolkit::testing::key(table->window(), Qt::Key_Escape);
    settle();
    advance(1);
    EXPECT_FALSE(log(QStringLiteral("escape closes")).isEmpty()) << log().join('\n').toStdString();
    EXPECT_EQ(stack->presentedViewController(), nullptr);

    Avatar chosen;
    chosen.id = "robot_Blue_03";
    // Hands the choice to the table directly, in place of a pick in the avatar screen.
    table->didChooseAvatar(chosen);
    // The setting is written after the service has accepted the change, so waiting for it also
    // covers the request.
    ASSERT_TRUE(pumpUntil(
        [&] { return shell::UserSettings::avatar() == std::optional<std::string>("robot_Blue_03"); }));
    const std::vector<FakeCommunityServer::Request> patches =
        requests("PATCH", "api/users/" + std::to_string(memberId));
    ASSERT_EQ(patches.size(), 1u);
    // The update carries the avatar alone; sending other profile fields here would risk
    // overwriting them.
    EXPECT_EQ(patches[0].body, R"({"avatar":"robot_Blue_03"})");
    EXPECT_EQ(shell::UserSettings::currentUser().avatar, std::optional<std::string>("robot_Blue_03"));
    // This avatar has an id but no picture address, so the button keeps the default image.
    EXPECT_EQ(table->header()->avatarButton()->imageNameFor(toolkit::Button::State::Normal),
              QString::fromLatin1(Table::kDefaultAvatarImage));

    // A refused update changes nothing.
    service->expireTokens();
    Avatar other;
    other.id = "robot_Red_01";
    table->didChooseAvatar(other);
    ASSERT_TRUE(pumpUntil([&] { return alerts().last() != nullptr; }));
    EXPECT_EQ(shell::UserSettings::avatar(), std::optional<std::string>("robot_Blue_03"));
    EXPECT_EQ(shell::UserSettings::currentUser().avatar, std::optional<std::string>("robot_Blue_03"));
}

// Fetches nothing: answers what the test gives.
class FakeImageFetcher : public toolkit::ImageFetcher {
public:
    // Returns true for an accepted fetch and keeps the reply, so the test decides when the picture
    // arrives.
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        urls.push_back(url);
        replies.push_back(std::move(reply));
        return true;
    }
    // The two lists grow together: replies[0] answers urls[0].
    std::vector<QUrl> urls;
    std::vector<Reply> replies;
};

TEST_F(EditTableTest, AChosenAvatarWithAPictureShowsItThroughTheImageCache) {
    FakeImageFetcher fetcher;
    toolkit::FakeWorkQueue work;
    QTemporaryDir cacheFolder;
    toolkit::ImageCache cache(fetcher, work, cacheFolder.path());
    // Installed for the whole program, not just this table, and the cache is a local of the test,
    // so it has to be taken out again at the end.
    shell::setAvatarImageCache(&cache);
    signInMember(member());
    open();

    Avatar chosen;
    chosen.id = "robot_Blue_03";
    chosen.imageUrl = Address::fromText("https://images.example.org/robot_Blue_03.png");
    table->didChooseAvatar(chosen);
    ASSERT_TRUE(pumpUntil([&] {
        // The fake queue runs its work when drained, so the wait drains it on every turn;
        // otherwise the cache's work before the fetch might never run. The loop goes on until a
        // pass has run nothing, since one job may queue another.
        while (work.drain() > 0) {
        }
        return !fetcher.urls.empty();
    }));
    EXPECT_EQ(fetcher.urls[0], QUrl(QStringLiteral("https://images.example.org/robot_Blue_03.png")));
    QImage picture(QSize(8, 8), QImage::Format_ARGB32);
    // One colour throughout, so scaling the 8 by 8 picture up to the button's size cannot change
    // what its middle shows.
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Delivers the encoded picture; the drain that follows runs the work the cache queues for it
    // before the button is looked at.
    fetcher.replies[0](png, {});
    while (work.drain() > 0) {
    }
    settle();
    const QColor middle = toolkit::testing::colorAt(
        toolkit::testing::picture(table->header()->avatarButton()),
        QPointF(account::EditView::kAvatarSide / 2, account::EditView::kAvatarSide / 2));
    // Samples the middle, away from the button's edge, and allows a difference of 20 for scaling
    // and drawing.
    EXPECT_TRUE(toolkit::testing::colorNear(middle, QColor(Qt::green), 20));
    shell::setAvatarImageCache(nullptr);
}

TEST_F(EditTableTest, AccessoriesAreTintedBlackAndDestructiveRowsRed) {
    signInMember(member());
    open();
    for (Table::Row row :
         {Table::UsernameRow, Table::ActivityRow, Table::AboutRow, Table::SignOutRow, Table::DeleteRow}) {
        toolkit::TableViewCell* cell = table->cell(row);
        ASSERT_TRUE(cell) << row;
        const bool red = row == Table::SignOutRow || row == Table::DeleteRow;
        // The tint property is checked first; the pixels below then show that the accessory is
        // really drawn in it.
        EXPECT_EQ(cell->accessoryTint(), red ? QColor(Qt::red) : QColor(Qt::black)) << row;
        const QImage drawn = cell->grab().toImage();
        const QRectF chevron = cell->accessoryRect();
        bool found = false;
        // Looks through the accessory's rectangle in steps of 1 and stops at the first pixel of
        // the right colour. One is enough, as most of the rectangle is background and the line's
        // edges are blended.
        for (double x = chevron.left(); x < chevron.right() && !found; x += 1)
            for (double y = chevron.top(); y < chevron.bottom() && !found; y += 1) {
                const QColor pixel = toolkit::testing::colorAt(drawn, QPointF(x, y));
                // Pure red (255, 0, 0) meets the first test and fails the second, whose red must
                // be under 60; black (0, 0, 0) does the opposite, so neither tint can pass for the
                // other.
                found = red ? pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80
                            : pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60;
            }
        EXPECT_TRUE(found) << row;
    }
    // The newsletter row holds the switch and opens nothing, so it has no accessory.
    EXPECT_EQ(table->cell(Table::NewsletterRow)->accessory(), toolkit::TableViewCell::Accessory::None);
}

TEST_F(EditTableTest, TheProfileScreenEmbedsTheTable) {
    signInMember(member());
    auto* profile = new account::EditViewController;
    window(QSize(375, 900), new toolkit::NavigationController(profile));
    settle();
    advance(1);
    // list() is typed more generally than the table; the cast fails if the profile screen embeds
    // another kind of list.
    EXPECT_TRUE(qobject_cast<Table*>(profile->list()));
}

} // namespace

} // namespace community::testing
