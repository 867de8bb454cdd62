// The sign-in form's own checks before a sign-up, and the records it builds.
#include <gtest/gtest.h>

#include <QDate>

#include "GUI/Account/SignView.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/Toolkit/TextField.h"

namespace community::testing {

namespace {

// Calls the rule directly, with no window open. Most refused rows break one condition and keep the
// others: "Ab1'xxxxx" has nine characters, both cases and a digit, so only the apostrophe can
// refuse it. The last row is a valid password followed by a line break, which a pattern ended by a
// plain end-of-line anchor would let through.
TEST(SignViewPasswordRule, KeepsTheServicesRule) {
    struct Case {
        const char* password;
        bool valid;
    };
    const Case cases[] = {
        {"Abcdef12", true},
        {"Abcdef1", false},  // seven characters
        {"abcdef12", false}, // no upper-case letter
        {"ABCDEF12", false}, // no lower-case letter
        {"Abcdefgh", false}, // no digit
        {"Ab1!@#$%^&*()-_=+{}|?>.<,:;~`/", true},
        {"Ab1\u2019xxxxx", true},  // the right single quotation mark is allowed
        {"Ab1'xxxxx", false},      // the straight apostrophe is not
        {"Ab1 xxxxx", false},      // nor a blank
        {"Ab1\u00e9xxxxx", false}, // nor a letter outside ASCII
        {"Ab1\u0663xxxxx", false}, // nor a digit outside ASCII
        {"Abcdef12\n", false},     // the whole text, a line break included
    };
    // The rows hold UTF-8 bytes, so another decoding would turn the quotation mark or the Arabic
    // digit into several characters and test something else.
    for (const Case& c : cases)
        EXPECT_EQ(account::SignView::isValidPassword(QString::fromUtf8(c.password)), c.valid) << c.password;
}

class SignViewForm : public SignViewControllerTest {
protected:
    // Needs openSign() first, since the form is reached through sign. An empty argument must clear
    // what an earlier row left: the second failed check counts on it for the confirmation.
    void fill(const char* name, const char* email, const char* password, const char* confirmation) {
        account::SignView* form = sign->signView();
        type(form->nameTextField(), QString::fromUtf8(name));
        type(form->emailTextField(), QString::fromUtf8(email));
        type(form->passwordTextField(), QString::fromUtf8(password));
        type(form->confirmPasswordTextField(), QString::fromUtf8(confirmation));
    }
};

// The rows follow the order of the checks: empty fields, then the password rule, then the
// confirmation. "Secret1pasS" differs from "Secret1pass" by the case of one letter, so the
// comparison has to be case-sensitive.
TEST_F(SignViewForm, AFailedCheckShowsItsAlertAndBuildsNoRecord) {
    struct Case {
        const char* name;
        const char* email;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    const Case cases[] = {
        {"", "ada@example.com", "Secret1pass", "Secret1pass", "SIGNIN_EMPTY_FIELD_ERROR"},
        {"ada", "ada@example.com", "Secret1pass", "", "SIGNIN_EMPTY_FIELD_ERROR"},
        {"ada", "ada@example.com", "short1A", "short1A", "SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"},
        {"ada", "ada@example.com", "Secret1pass", "Secret1pasS", "SIGNIN_PASSWORDS_DO_NOT_MATCH_ERROR"},
        // Both wrong: the rule comes before the confirmation.
        {"ada", "ada@example.com", "secret", "other", "SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"},
    };
    openSign(account::SignType::signUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One form serves all rows; without clearing, the count of one alert below would fail from
        // the second row on.
        alerts().clear();
        fill(c.name, c.email, c.password, c.confirmation);
        EXPECT_EQ(sign->signView()->makeSignUpUser(), std::nullopt);
        settle();
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().alerts().first().title, text("TEXT_ERROR"));
        EXPECT_EQ(alerts().alerts().first().message, text(c.message));
        ASSERT_TRUE(answer(text("PROJECT_MENU_DONE_BUTTON")));
        settle();
    }
}

TEST_F(SignViewForm, TheSignUpRecordCarriesTheFieldsAndThePasswordDigestOnly) {
    openSign(account::SignType::signUp);
    // Blanks are text: nothing is trimmed.
    fill(" ", "ada@example.com", "Secret1pass", "Secret1pass");
    const std::optional<ProfileUser> made = sign->signView()->makeSignUpUser();
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(made->login, " ");
    EXPECT_EQ(made->email, "ada@example.com");
    // The digest depends on the salt of the fixture's secrets, and pass stays empty, so the clear
    // password is not in the record.
    EXPECT_EQ(made->passcrypte, ProfileUser::passwordDigest("Secret1pass", secrets.salt));
    EXPECT_EQ(made->pass, "");
    EXPECT_EQ(made->nom, "");
    EXPECT_EQ(made->prenom, "");
    EXPECT_EQ(made->gender, "");
    // With no birth date chosen, the record takes today's date in the same year-month-day form as
    // the picker's text.
    EXPECT_EQ(made->ddn, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    EXPECT_EQ(made->activity, 0);
    EXPECT_EQ(made->points, 0);
    EXPECT_EQ(made->actif, 1);
    EXPECT_TRUE(made->country.has_value());
    // value_or makes a missing language fail in the same way as an empty one.
    EXPECT_FALSE(made->appLang.value_or("").empty());
    EXPECT_EQ(made->facebookId, std::nullopt);
    // The form keeps the record it built last, and user() hands back an equal one.
    EXPECT_EQ(sign->signView()->user(), made);

    // The birth date comes from its picker, not the keyboard.
    sign->signView()->birthdateTextField()->setText(QStringLiteral("1990-04-02"));
    EXPECT_EQ(sign->signView()->makeSignUpUser()->ddn, "1990-04-02");

    // The name, address and password typed above are still in the fields, yet of the typed values
    // this record takes the birth date alone.
    const ProfileUser external = sign->signView()->makeThirdPartyUser();
    EXPECT_EQ(external.login, "");
    EXPECT_EQ(external.email, "");
    EXPECT_EQ(external.ddn, "1990-04-02");
    EXPECT_EQ(external.actif, 1);
    EXPECT_EQ(external.passcrypte, ProfileUser::passwordDigest("", secrets.salt));
}

} // namespace

} // namespace community::testing
