#pragma once
// The form of the sign-in screen: the login, e-mail, password, confirmation and
// birth-date fields, the sign button with its spinner, the forgotten-password link, the
// platform-account and social-network buttons and the links to the legal pages. Two
// modes: log-in shows the login and password (filled from the stored session) and the
// link; sign-up shows every field. The form reports its taps to its delegate, checks a
// sign-up and builds the record the host registers; the host reads the log-in fields
// itself and stops the spinner when its request is answered. The platform-account and
// social-network buttons show only where the system offers that sign-in.
//
// The country and language of a record are the default locale's (QLocale()); the dates
// (the picker's latest day, an empty birth date) come from the clock, replaceable in
// tests.
//
// Owned by its parent; the delegate and the screen that presents its alerts and pages
// are watched, not owned. Main thread.

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Account/SignType.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QAction;
class QLabel;
class QVBoxLayout;

namespace toolkit {
class TextField;
}

namespace account {

inline constexpr toolkit::TextKey kStarLabelText{"PROFILE_SIGNUP_STAR_LABEL_TEXT"};
inline constexpr toolkit::TextKey kNamePlaceholder{"PROFILE_SIGNUP_NAME_TEXTFIELD_PLACEHOLDER"};
inline constexpr toolkit::TextKey kEmailPlaceholder{"PROFILE_SIGNUP_EMAIL_TEXTFIELD_PLACEHOLDER"};
inline constexpr toolkit::TextKey kPasswordPlaceholder{"GALLERY_CONNECT_PASSWORD"};
inline constexpr toolkit::TextKey kConfirmPlaceholder{
    "PROFILE_SIGNUP_CONFIRM_PASSWORD_TEXTFIELD_PLACEHOLDER"};
inline constexpr toolkit::TextKey kBirthdatePlaceholder{"PROFILE_SIGNUP_BIRTHDATE_TEXTFIELD_PLACEHOLDER"};
inline constexpr toolkit::TextKey kForgottenPasswordText{"PROFILE_LOGIN_FORGOTTEN_PASSWORD_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kOrLabelText{"PROFILE_SIGN_OR_LABEL_TEXT"};
inline constexpr toolkit::TextKey kSocialButtonText{"PROFILE_SIGN_FACEBOOK_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kTermsButtonText{"PROFILE_SIGN_TERMS_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kAndLabelText{"PROFILE_SIGN_AND_LABEL_TEXT"};
inline constexpr toolkit::TextKey kPrivacyPolicyButtonText{"PROFILE_SIGN_PRIVACY_POLICY_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kPlatformSignUpText{"PROFILE_SIGN_PLATFORM_SIGNUP_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kPlatformSignInText{"PROFILE_SIGN_PLATFORM_SIGNIN_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kLogInButtonText{"PROFILE_LOGIN_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kSignUpButtonText{"PROFILE_SIGNUP_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kEmptyFieldError{"SIGNIN_EMPTY_FIELD_ERROR"};
inline constexpr toolkit::TextKey kInvalidPasswordError{"SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"};
inline constexpr toolkit::TextKey kPasswordsDifferError{"SIGNIN_PASSWORDS_DO_NOT_MATCH_ERROR"};
inline constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
inline constexpr toolkit::TextKey kDoneButtonText{"PROJECT_MENU_DONE_BUTTON"};

// The screens opened from the form, by name; the profile editor takes the mode "reset"
// in its property "profileInfo" and the theme in "shouldDisplayVRTheme".
inline constexpr const char* kWebScreen = "WebViewController";
inline constexpr const char* kEditProfileScreen = "EditProfileViewController";
inline constexpr const char* kResetProfileInfo = "reset";
// The birth date as the service reads it: Gregorian, ASCII digits.
inline constexpr const char* kBirthdateFormat = "yyyy-MM-dd";

// Whether `password` keeps the community service's rule: eight characters or more, only
// ASCII letters and digits and the signs ! @ # $ % ^ & * ( ) - _ = + { } | ? > . < , : ;
// ~ ` ’ /, with at least one digit, one lower-case and one upper-case letter.
bool isValidCommunityPassword(const QString& password);

// The button of the sign-in with the platform's account: black, 50 points high, the
// neutral account mark and our title for signing up or signing in.
class PlatformAccountButton : public toolkit::Button {
    Q_OBJECT
public:
    PlatformAccountButton(SignType type, QWidget* parent = nullptr);
    SignType type() const { return type_; }

    static constexpr double kHeight = 50;

private:
    SignType type_;
};

class SignView : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // Replaces the clock of the forms built from now on (empty: the system's).
    static void setClock(Clock clock);

    explicit SignView(QWidget* parent = nullptr);
    ~SignView() override;

    SignType signType() const { return signType_; }
    // Stores the mode, shows the mode's controls, fills (log-in: the stored login name and
    // remembered password) or empties the login and password fields, marks the required
    // placeholders and puts the platform-account button of the mode in place.
    void setSignType(SignType type);
    // Ends the sign button's busy state: the spinner goes, the mode's title comes back.
    void stopLoading();
    bool isLoading() const;

    // Checks the sign-up fields (none empty, the password rule, the confirmation) and
    // builds the record to register; on a failed check the alert of that check on the
    // presenting screen (its button stops the spinner) and no record.
    std::optional<community::ProfileUser> makeSignUpUser();
    // The skeleton of an external sign-in, which the host completes.
    community::ProfileUser makeThirdPartyUser();
    const std::optional<community::ProfileUser>& user() const { return user_; }
    // The birth date typed, else today's.
    QString birthdateString() const;
    static bool isValidPassword(const QString& password) { return isValidCommunityPassword(password); }

    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* screen) { superViewController_ = screen; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    // Set before the first mode is applied.
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    QVBoxLayout* stackView() const { return stackView_; }
    QLabel* starLabel() const { return starLabel_; }
    toolkit::TextField* nameTextField() const { return nameTextField_; }
    toolkit::TextField* emailTextField() const { return emailTextField_; }
    toolkit::TextField* passwordTextField() const { return passwordTextField_; }
    toolkit::TextField* confirmPasswordTextField() const { return confirmPasswordTextField_; }
    toolkit::TextField* birthdateTextField() const { return birthdateTextField_; }
    toolkit::Button* forgottenPasswordButton() const { return forgottenPasswordButton_; }
    toolkit::Button* signButton() const { return signButton_; }
    QWidget* whiteView() const { return whiteView_; }
    QLabel* orLabel() const { return orLabel_; }
    QWidget* thirdPartyStackView() const { return thirdPartyStackView_; }
    toolkit::Button* facebookButton() const { return facebookButton_; }
    toolkit::Button* termsButton() const { return termsButton_; }
    QLabel* andLabel() const { return andLabel_; }
    toolkit::Button* privacyPolicyButton() const { return privacyPolicyButton_; }
    PlatformAccountButton* signInAppleButton() const { return signInAppleButton_; }
    toolkit::Button* appleButton() const { return signInAppleButton_; }
    QAction* showPasswordButton() const { return showPasswordButton_; }
    // The date picker while it is open.
    toolkit::PickerPopover* datePicker() const { return datePicker_; }
    // The latest day the picker offers: the day the form was built.
    QDate maximumDate() const { return builtAt_.date(); }

    // Opens the birth-date picker over the presenting screen, at the last day picked.
    void showDatePicker();
    // Writes `date` into the birth-date field and closes the picker.
    void dateDonePressed(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void signButtonTouched();
    void appleButtonTouched();
    void forgottenPasswordButtonTouched();
    void termsButtonTouched();
    void privacyPolicyButtonTouched();
    void showPasswordButtonTouched();
    void pushLegalPage(bool terms);
    void applyTexts();
    void applyTheme();
    void applyPlaceholderMarks();
    void updateSpacing();
    void showCheckAlert(toolkit::TextKey message);
    community::ProfileUser::AccountFields deviceFields() const;
    static std::string passwordSalt();

    SignType signType_ = SignType::logIn;
    community::DelegatePointer<ProfileDelegate> delegate_;
    QPointer<toolkit::ViewController> superViewController_;
    std::optional<community::ProfileUser> user_;
    bool shouldDisplayVRTheme_ = false;
    Clock clock_;
    QDateTime builtAt_;
    QDate pickerDate_;

    QVBoxLayout* stackView_ = nullptr;
    int nibSpacing_ = 0;
    QLabel* starLabel_ = nullptr;
    toolkit::TextField* nameTextField_ = nullptr;
    toolkit::TextField* emailTextField_ = nullptr;
    toolkit::TextField* passwordTextField_ = nullptr;
    toolkit::TextField* confirmPasswordTextField_ = nullptr;
    toolkit::TextField* birthdateTextField_ = nullptr;
    toolkit::Button* forgottenPasswordButton_ = nullptr;
    toolkit::Button* signButton_ = nullptr;
    QWidget* whiteView_ = nullptr;
    QLabel* orLabel_ = nullptr;
    QWidget* thirdPartyStackView_ = nullptr;
    toolkit::Button* facebookButton_ = nullptr;
    toolkit::Button* termsButton_ = nullptr;
    QLabel* andLabel_ = nullptr;
    toolkit::Button* privacyPolicyButton_ = nullptr;
    QPointer<PlatformAccountButton> signInAppleButton_;
    QAction* showPasswordButton_ = nullptr;
    QPointer<toolkit::PickerPopover> datePicker_;
};

} // namespace account
