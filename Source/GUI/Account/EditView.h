#pragma once
// The panel at the top of the profile list: the member's avatar in a round frame with its
// shadow, a round change button beside it, and (for an account signed in through the
// platform account or the social network) the round logo of the sign-in provider, which
// the list shows through setupThirdPartyLogo(). Both buttons ask the delegate for a new
// avatar. The avatar is filled once, when the panel is built: the stored user's picture
// through the avatar image cache, or the default avatar.
//
// Its content is built in code as one view (`view()`) over the panel's bounds; the panel
// itself is clear. Owned by its parent; the delegate is not owned. Main thread.

#include <QPointer>
#include <QWidget>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Community/DelegatePointer.h"

class QLabel;

namespace toolkit {
class ActivityIndicator;
class Button;
class ImageView;
class StyledView;
} // namespace toolkit

namespace account {

class EditView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDefaultAvatarImage = "avatar_default";
    static constexpr const char* kSocialNetworkLogo = "fblogo";
    // The logo the layout gives the provider's frame (the platform account's).
    static constexpr const char* kLayoutLogo = "account_provider_logo";
    static constexpr const char* kBorderColor = "BorderAlternateColor";
    static constexpr const char* kChangeSymbol = "square.and.pencil";
    static constexpr double kAvatarBorderWidth = 2;
    static constexpr double kLogoBorderWidth = 1;
    // The layout, in points.
    static constexpr double kPreferredHeight = 150;
    static constexpr double kAvatarSide = 100;
    static constexpr double kChangeSide = 34;
    static constexpr double kLogoSide = 30;

    explicit EditView(QWidget* parent = nullptr);
    ~EditView() override;

    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }

    // Shows the provider's round logo: the social network's for a profile of type 3; the
    // layout's otherwise.
    void setupThirdPartyLogo();

    QWidget* view() const { return view_; }
    toolkit::StyledView* avatarContainer() const { return avatarContainer_; }
    toolkit::Button* avatarButton() const { return avatarButton_; }
    toolkit::Button* changeButton() const { return changeButton_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }
    toolkit::StyledView* logoContainer() const { return logoContainer_; }
    toolkit::ImageView* thirdPartyImageView() const { return thirdPartyImageView_; }
    QLabel* label() const { return label_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void loadViewFromLayout();
    void setupAvatar();
    void avatarButtonTouched();
    void placeContent();

    QLabel* label_ = nullptr;
    QWidget* view_ = nullptr;
    toolkit::StyledView* avatarContainer_ = nullptr;
    toolkit::Button* avatarButton_ = nullptr;
    toolkit::Button* changeButton_ = nullptr;
    toolkit::ActivityIndicator* loading_ = nullptr;
    toolkit::StyledView* logoContainer_ = nullptr;
    toolkit::ImageView* thirdPartyImageView_ = nullptr;
    community::DelegatePointer<ProfileDelegate> delegate_;
};

} // namespace account
