#pragma once
// The panel beside the sign-in form: what the community offers (an introduction and,
// on a regular-regular screen, six features), the prompt of the current mode and the
// button that switches to the other mode (reported to the delegate, which changes it).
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
inline constexpr toolkit::TextKey kDescriptionText{"PROFILE_SIGN_DESCRIPTION_LABEL_TEXT"};
inline constexpr toolkit::TextKey kFeatureTexts[] = {
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL1_TEXT"),
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL2_TEXT"),
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL3_TEXT"),
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL4_TEXT"),
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL5_TEXT"),
    toolkit::TextKey("PROFILE_SIGN_CONTENT_LABEL6_TEXT"),
};

class DescriptionView : public QWidget {
    Q_OBJECT
public:
    // The features show only when the panel is built on a regular-regular screen: decided
    // when it first shows in its window, and kept when the window changes.
    explicit DescriptionView(QWidget* parent = nullptr);

    SignType signType() const { return signType_; }
    // Log-in: "no account yet" and the create-account button; sign-up: "already have one"
    // and the log-in button.
    void setSignType(SignType type);

    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    // Set before the first mode is applied.
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    QLabel* signLabel() const { return signLabel_; }
    toolkit::Button* signButton() const { return signButton_; }
    QLabel* descriptionLabel() const { return descriptionLabel_; }
    QWidget* stackView() const { return stackView_; }
    QLabel* shareLabel() const { return featureLabels_[0]; }
    QLabel* customLabel() const { return featureLabels_[1]; }
    QLabel* choooseLabel() const { return featureLabels_[2]; }
    QLabel* inspireLabel() const { return featureLabels_[3]; }
    QLabel* downloadLabel() const { return featureLabels_[4]; }
    QLabel* highlightLabel() const { return featureLabels_[5]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void signButtonTouched();
    // The switch's title shrinks until it fits the button's width.
    void fitSignButtonFont();

    SignType signType_ = SignType::logIn;
    community::DelegatePointer<ProfileDelegate> delegate_;
    bool shouldDisplayVRTheme_ = false;
    bool featuresDecided_ = false;
    QLabel* signLabel_ = nullptr;
    toolkit::Button* signButton_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QWidget* stackView_ = nullptr;
    QLabel* featureLabels_[6] = {};
};

} // namespace account
