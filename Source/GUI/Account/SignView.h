#pragma once
// The form of the sign-in screen: the login, e-mail, password, confirmation and
// birth-date fields, the sign button with its spinner, the forgotten-password link and
// the platform-account and social-network buttons. Two modes: log-in shows the login and
// password (filled from the stored session) and the link; sign-up shows every field.
// The form reports its taps to its delegate and checks a sign-up before the host sends
// it; the host reads the log-in fields itself and stops the spinner when its request is
// answered. No platform account or social network exists on this desktop, so their
// buttons stay hidden.
//
// Owned by its parent; the delegate and the screen that presents its alerts are
// watched, not owned. Main thread.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Account/SignType.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QLabel;

namespace toolkit {
class Button;
class TextField;
} // namespace toolkit

namespace account {

inline constexpr toolkit::TextKey kLogInButtonText{"PROFILE_LOGIN_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kSignUpButtonText{"PROFILE_SIGNUP_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kEmptyFieldError{"SIGNIN_EMPTY_FIELD_ERROR"};
inline constexpr toolkit::TextKey kInvalidPasswordError{"SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"};
inline constexpr toolkit::TextKey kPasswordsDifferError{"SIGNIN_PASSWORDS_DO_NOT_MATCH_ERROR"};
inline constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
inline constexpr toolkit::TextKey kDoneButtonText{"PROJECT_MENU_DONE_BUTTON"};

class SignView : public QWidget {
    Q_OBJECT
public:
    explicit SignView(QWidget* parent = nullptr);

    SignType signType() const { return signType_; }
    // Stores the mode, shows the mode's fields and fills or empties the login and
    // password fields (log-in: the stored login name and password).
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

    // Whether `password` keeps the service's rule: eight characters or more, only ASCII
    // letters, digits and the listed signs, at least one digit, one lower-case and one
    // upper-case letter.
    static bool isValidPassword(const QString& password);

    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* screen) { superViewController_ = screen; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    toolkit::TextField* nameTextField() const { return nameTextField_; }
    toolkit::TextField* emailTextField() const { return emailTextField_; }
    toolkit::TextField* passwordTextField() const { return passwordTextField_; }
    toolkit::TextField* confirmPasswordTextField() const { return confirmPasswordTextField_; }
    toolkit::TextField* birthdateTextField() const { return birthdateTextField_; }
    toolkit::Button* signButton() const { return signButton_; }
    toolkit::Button* forgottenPasswordButton() const { return forgottenPasswordButton_; }
    toolkit::Button* appleButton() const { return appleButton_; }
    toolkit::Button* facebookButton() const { return facebookButton_; }

private:
    void signButtonTouched();
    void applyTheme();
    void showCheckAlert(toolkit::TextKey message);
    // The birth date, country and language of a new record.
    community::ProfileUser::AccountFields deviceFields() const;
    static std::string passwordSalt();

    SignType signType_ = SignType::logIn;
    community::DelegatePointer<ProfileDelegate> delegate_;
    QPointer<toolkit::ViewController> superViewController_;
    std::optional<community::ProfileUser> user_;
    bool shouldDisplayVRTheme_ = false;

    QLabel* starLabel_ = nullptr;
    toolkit::TextField* nameTextField_ = nullptr;
    toolkit::TextField* emailTextField_ = nullptr;
    toolkit::TextField* passwordTextField_ = nullptr;
    toolkit::TextField* confirmPasswordTextField_ = nullptr;
    toolkit::TextField* birthdateTextField_ = nullptr;
    toolkit::Button* forgottenPasswordButton_ = nullptr;
    toolkit::Button* signButton_ = nullptr;
    toolkit::Button* appleButton_ = nullptr;
    toolkit::Button* facebookButton_ = nullptr;
};

} // namespace account
