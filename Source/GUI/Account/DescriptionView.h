#pragma once
// The header of the sign-in screen: a line that says what the other mode is for and the
// button that switches to it (reported to the delegate, which changes the mode).
//
// Owned by its parent; the delegate is watched, not owned. Main thread.

#include <QWidget>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Account/SignType.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/Toolkit/Texts.h"

class QLabel;

namespace toolkit {
class Button;
}

namespace account {

inline constexpr toolkit::TextKey kAccountMissingText{"PROFILE_LOGIN_ACCOUNT_NOT_EXISTS"};
inline constexpr toolkit::TextKey kAccountExistsText{"PROFILE_SIGNUP_ACCOUNT_ALREADY_EXISTS"};
inline constexpr toolkit::TextKey kCreateAccountText{"GALLERY_CONNECT_CREATE_ACCOUNT_TEXT"};

class DescriptionView : public QWidget {
    Q_OBJECT
public:
    explicit DescriptionView(QWidget* parent = nullptr);

    SignType signType() const { return signType_; }
    // Log-in: "no account yet" and the create-account button; sign-up: "already have one"
    // and the log-in button.
    void setSignType(SignType type);

    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    QLabel* signLabel() const { return signLabel_; }
    toolkit::Button* signButton() const { return signButton_; }

private:
    SignType signType_ = SignType::logIn;
    community::DelegatePointer<ProfileDelegate> delegate_;
    bool shouldDisplayVRTheme_ = false;
    QLabel* signLabel_ = nullptr;
    toolkit::Button* signButton_ = nullptr;
};

} // namespace account
