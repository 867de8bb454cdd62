#pragma once
// The screen on which the user logs in to the community service or creates an account
// there. It hosts the account views (a DescriptionView that switches the mode over a
// SignView form) and runs their flows as their delegate: the checks, the token and user
// requests or the registration, the stored session written in the flow's order, the
// error alerts, and the closing (with the first-launch flags of a first run). It also
// runs the sign-ins with the platform account and with the social network (where such a
// service is installed; none is on Linux, and the form hides their buttons).
//
// The screens that open it (by its registered name "SignViewController") set its three
// Qt properties before it loads: "signType" (0 sign-up, 1 log-in), "shouldHideCloseButton"
// and "shouldDisplayVRTheme". On a regular-regular screen its two views stand side by
// side, vertically centred, in landscape and one above the other in portrait; its scroll
// area leaves room for the on-screen keyboard.
//
// Owned by whoever presents or pushes it. Main thread.

#include <QMarginsF>
#include <QPointer>
#include <memory>
#include <string>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Account/SignType.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QBoxLayout;
class QScrollArea;
class QSpacerItem;

namespace account {
class DescriptionView;
class SignView;
} // namespace account

namespace community {

struct CommunityUser;

inline constexpr toolkit::TextKey kLogInTitle{"PROFILE_LOGIN_ACCOUNT_TITLE"};
inline constexpr toolkit::TextKey kSignUpTitle{"GALLERY_CONNECT_CREATE_ACCOUNT_TEXT"};
inline constexpr toolkit::TextKey kEmptyLoginError{"SIGNIN_EMPTY_USERNAME_ERROR"};
inline constexpr toolkit::TextKey kEmptyPasswordError{"PRINT3D_DRAVLIN_PLEASE_ENTER_PASSWORD"};
inline constexpr const char* kUnexpectedErrorKey = "ALERT_ERROR_OCCURED_DESCRITPION";
// Room kept between the keyboard and the content, in points.
inline constexpr double kKeyboardMargin = 20;

class SignViewController : public toolkit::ViewController,
                           public account::ProfileDelegate,
                           public shell::DismissHook {
    Q_OBJECT
    Q_PROPERTY(int signType READ signTypeValue WRITE setSignTypeValue)
    Q_PROPERTY(bool shouldHideCloseButton READ shouldHideCloseButton WRITE setShouldHideCloseButton)
    Q_PROPERTY(bool shouldDisplayVRTheme READ shouldDisplayVRTheme WRITE setShouldDisplayVRTheme)
public:
    explicit SignViewController(QWidget* parent = nullptr);
    ~SignViewController() override;

    account::SignType signType() const { return signType_; }
    void setSignType(account::SignType type) { signType_ = type; }
    int signTypeValue() const { return static_cast<int>(signType_); }
    // Any value but 0 is log-in.
    void setSignTypeValue(int value);
    bool shouldHideCloseButton() const { return shouldHideCloseButton_; }
    void setShouldHideCloseButton(bool hides) { shouldHideCloseButton_ = hides; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    // The title, then the description view's and the form's mode.
    void applySignType(account::SignType type);
    // Sets the first-launch flags during a first run, then closes, animated.
    void dismissController() override;
    // Stacks the two views for the orientation on a regular-regular screen.
    void updateLayoutForOrientation();

    // The profile delegate's operations this screen answers.
    void didTapSignInButton(QWidget* sender) override;
    void didTapSignUpButton(QWidget* sender) override;
    void didTapSignButton(QWidget* sender) override;
    // The platform-account sign-in; the social network's (signInWithSocialNetwork).
    void didTapAppleButton(QWidget* sender) override;
    void didTapFacebookButton(QWidget* sender) override;

    // The log-in and the sign-up flows.
    void signIn();
    void signUp();

    // The ends of the external sign-ins: the session stored in the order of its kind
    // (type 2 with the platform identifier, type 3 with the social access token), then
    // the closing; a failed write shows the error alert instead.
    void storePlatformAccountSignIn(const std::string& identifier, const CommunityUser& user);
    void storeSocialSignIn(const std::string& accessToken, const CommunityUser& user);
    // The failure alert of the external sign-ins: as the plain one, but its button only
    // closes it (these flows start no spinner).
    void showExternalSignInError(const CommunityError& error);
    void showExternalSignInErrorText(const QString& message);

    account::DescriptionView* descriptionView() const { return descriptionView_; }
    account::SignView* signView() const { return signView_; }
    QScrollArea* scrollView() const { return scrollView_; }
    QBoxLayout* stackView() const { return stackView_; }
    const toolkit::LayoutValue& stackViewVerticalCenterConstraint() const { return *verticalCenter_; }
    // The room kept around the content (the bottom one for the keyboard).
    QMarginsF contentInsets() const { return contentInsets_; }
    const std::optional<ProfileUser>& user() const { return user_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void observeKeyboard();
    void keyboardWillShow(const QVariantMap& userInfo);
    void keyboardWillHide();
    void setContentInsets(const QMarginsF& insets);
    void gotToken(const std::string& login, const std::string& password, const std::string& token);
    void storeSignIn(const std::string& login, const std::string& password, const std::string& token,
                     CommunityUser user);
    void storeSignUp(const CommunityUser& user);
    // The plain failure alert: the error's text through handleNetworkError; its button
    // stops the form's spinner.
    void showErrorAlert(const CommunityError& error);
    void showErrorAlertText(const QString& message);
    void showCheckAlert(toolkit::TextKey message);
    // The platform's answer to the sign-in request, and its error alert.
    void platformAuthorizationDone(const AccountAuthorization& authorization);
    void showAuthorizationErrorAlert(const std::string& description);

    account::SignType signType_ = account::SignType::logIn;
    bool shouldHideCloseButton_ = false;
    bool shouldDisplayVRTheme_ = false;
    std::optional<ProfileUser> user_;

    QScrollArea* scrollView_ = nullptr;
    QWidget* content_ = nullptr;
    QBoxLayout* stackView_ = nullptr;
    QSpacerItem* topSpace_ = nullptr;
    QSpacerItem* bottomSpace_ = nullptr;
    account::DescriptionView* descriptionView_ = nullptr;
    account::SignView* signView_ = nullptr;
    std::unique_ptr<toolkit::LayoutValue> verticalCenter_;
    QMarginsF contentInsets_;
    // Owns the keyboard observers, so that they end together.
    QPointer<QObject> keyboardObserver_;
};

} // namespace community
